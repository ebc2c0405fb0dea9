#include "platform/Focus.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace Platform {

bool isFocusedControl(const QWidget *control)
{
    return control && control->window()->focusWidget() == control;
}

namespace {

// Follows one window's focused control. Input is what moves the focus, so after each
// key or button event has been handled it looks whether the focused control changed,
// and repaints the one left and the one entered.
class FocusRepainter final : public QObject
{
public:
    explicit FocusRepainter(QWidget *window)
        : QObject(window)
        , m_window(window)
        , m_focus(window->focusWidget())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (!m_checkPosted) {
                m_checkPosted = true;
                QMetaObject::invokeMethod(this, &FocusRepainter::check, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void check()
    {
        m_checkPosted = false;
        QWidget *focus = m_window->focusWidget();
        if (focus == m_focus)
            return;
        repaint(m_focus);
        repaint(focus);
        m_focus = focus;
    }

    // A control draws its focus looks on its own surface, which may be a child of its
    // own, as a scroll area's viewport is.
    static void repaint(QWidget *control)
    {
        if (!control)
            return;
        control->update();
        const QList<QWidget *> parts = control->findChildren<QWidget *>();
        for (QWidget *part : parts)
            part->update();
    }

    QWidget *m_window;
    QPointer<QWidget> m_focus;
    bool m_checkPosted = false;
};

} // namespace

void repaintFocusChanges(QWidget *window)
{
    new FocusRepainter(window); // owned by the window
}

QWidget *nextTabControlWithin(const QWidget *area, QWidget *from, bool next)
{
    if (!area || !from)
        return nullptr;
    auto step = [next](QWidget *w) { return next ? w->nextInFocusChain() : w->previousInFocusChain(); };
    for (QWidget *candidate = step(from); candidate && candidate != from; candidate = step(candidate)) {
        if (area->isAncestorOf(candidate) && (candidate->focusPolicy() & Qt::TabFocus)
            && candidate->isVisibleTo(area) && candidate->isEnabled() && !candidate->focusProxy())
            return candidate;
    }
    return nullptr;
}

} // namespace Platform
