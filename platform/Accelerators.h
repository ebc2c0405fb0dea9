#pragma once

#include <QChar>
#include <QList>
#include <QObject>

#include <functional>

class QWidget;

namespace Platform {

// A control that an accelerator letter can act on (a button clicks, a label moves
// the focus to its control).
class AcceleratorTarget
{
public:
    virtual ~AcceleratorTarget() = default;
    // The upper-case letter its caption marks, or a null QChar.
    virtual QChar acceleratorLetter() const = 0;
    // Acts; false when it cannot (nothing to focus, say), so the search goes on.
    virtual bool triggerAccelerator() = 0;
};

// Marks a focusable control that takes no typed characters (the register grid, the
// page view): while it has the focus, plain letters act as accelerators.
void setTakesTypedCharacters(QWidget *control, bool takes);
bool takesTypedCharacters(const QWidget *control);

// Delivers accelerators for one window: Alt with a letter anywhere in it, and the
// plain letter while the window's focused control takes no typed characters. The
// first enabled, showing target in the window with that letter acts. The focused
// control is the window's own, the one Qt hands the key to, so accelerators work
// alike whether or not the window is the active one.
//
// Alt with a letter is a system key: it is an accelerator or nothing, and never
// reaches a control as a typed character. While a list dropped down from one of the
// window's controls has the keyboard, Alt with a letter closes the list and then
// acts as it would with the list closed; plain letters stay with the list.
class Accelerators final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Accelerators)

public:
    // Watches the application's key presses for window; owned by window.
    explicit Accelerators(QWidget *window);

    // Looks up and fires the target for letter; true when one acted.
    bool fire(QChar letter) const;

    // Runs just before a target acts, so the window can first bring the target's
    // pane to the front.
    void setBeforeTrigger(std::function<void(QWidget *target)> beforeTrigger)
    {
        m_beforeTrigger = std::move(beforeTrigger);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The enabled, showing targets of the window whose letter is letter.
    QList<QWidget *> targets(QChar letter) const;

    QWidget *m_window;
    std::function<void(QWidget *target)> m_beforeTrigger;
};

} // namespace Platform
