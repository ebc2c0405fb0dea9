#include "platform/Accelerators.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace Platform {

namespace {
constexpr char NoTypedCharactersProperty[] = "velmoraNoTypedCharacters";

// Whether window is a list dropped down from a control of owner, a popup of its own.
bool isPopupOf(const QWidget *window, const QWidget *owner)
{
    return window->windowType() == Qt::Popup && window->parentWidget() && window->parentWidget()->window() == owner;
}

// What a key press names as an accelerator: the upper-case letter of a key A to Z
// held with Alt alone or with no modifier (Shift and the keypad aside), and whether
// Alt was held; a null letter for any other key, or for a letter held with Ctrl,
// Meta or AltGr (the group switch), which belong to the control or the layout.
struct AcceleratorKey
{
    QChar letter;
    bool alt = false;
};

AcceleratorKey acceleratorKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return {};
    const Qt::KeyboardModifiers held = modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (held != Qt::AltModifier && held != Qt::NoModifier)
        return {};
    return {QChar(u'A' + (key - Qt::Key_A)), held == Qt::AltModifier};
}

} // namespace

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

QList<QWidget *> Accelerators::targets(QChar letter) const
{
    QList<QWidget *> found;
    const QList<QWidget *> controls = m_window->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        const auto *target = dynamic_cast<const AcceleratorTarget *>(control);
        if (target && target->acceleratorLetter() == letter && control->isEnabled() && control->isVisible())
            found << control;
    }
    return found;
}

bool Accelerators::fire(QChar letter) const
{
    const QList<QWidget *> found = targets(letter);
    for (QWidget *control : found) {
        if (m_beforeTrigger)
            m_beforeTrigger(control);
        if (dynamic_cast<AcceleratorTarget *>(control)->triggerAccelerator())
            return true;
    }
    return false;
}

bool Accelerators::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    // A dropped-down list is a window of its own that has the keyboard while open.
    QWidget *window = widget->window();
    const bool inPopup = window != m_window;
    if (inPopup && !isPopupOf(window, m_window))
        return false;
    // Each key press reaches the filter once per receiver as it propagates; act
    // only for the one sent to the window's focused control (or the window itself).
    // The application's focus widget would not do: it is null while the window is
    // inactive, as it is on an X server without a window manager.
    QWidget *focus = window->focusWidget();
    if (widget != (focus ? focus : window))
        return false;

    const auto *key = static_cast<QKeyEvent *>(event);
    const AcceleratorKey pressed = acceleratorKey(key->key(), key->modifiers());
    if (pressed.letter.isNull())
        return false;
    if (inPopup) {
        // The list selects by typed letters; Alt with one leaves the list first.
        if (!pressed.alt)
            return false;
        if (!targets(pressed.letter).isEmpty()) {
            window->close();
            fire(pressed.letter);
        }
        return true;
    }
    if (pressed.alt) {
        fire(pressed.letter);
        return true;
    }
    return (!focus || !takesTypedCharacters(focus)) && fire(pressed.letter);
}

} // namespace Platform
