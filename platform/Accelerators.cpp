#include "platform/Accelerators.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace Platform {

namespace {
constexpr char NoTypedCharactersProperty[] = "velmoraNoTypedCharacters";
}

void setTakesTypedCharacters(QWidget *control, bool takes)
{
    control->setProperty(NoTypedCharactersProperty, !takes);
}

bool takesTypedCharacters(const QWidget *control)
{
    return !control->property(NoTypedCharactersProperty).toBool();
}

Accelerators::Accelerators(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool Accelerators::fire(QChar letter) const
{
    const QList<QWidget *> controls = m_window->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        auto *target = dynamic_cast<AcceleratorTarget *>(control);
        if (!target || target->acceleratorLetter() != letter)
            continue;
        if (!control->isEnabled() || !control->isVisible())
            continue;
        if (m_beforeTrigger)
            m_beforeTrigger(control);
        if (target->triggerAccelerator())
            return true;
    }
    return false;
}

bool Accelerators::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Each key press reaches the filter once per receiver as it propagates; act
    // only for the one sent to the window's focused control (or the window itself).
    // The application's focus widget would not do: it is null while the window is
    // inactive, as it is on an X server without a window manager.
    if (!widget || widget->window() != m_window)
        return false;
    QWidget *focus = m_window->focusWidget();
    if (widget != (focus ? focus : m_window))
        return false;

    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() < Qt::Key_A || key->key() > Qt::Key_Z)
        return false;
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const bool withAlt = modifiers == Qt::AltModifier;
    const bool plain = modifiers == Qt::NoModifier && (!focus || !takesTypedCharacters(focus));
    if (!withAlt && !plain)
        return false;
    return fire(QChar(u'A' + (key->key() - Qt::Key_A)));
}

} // namespace Platform
