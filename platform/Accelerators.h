#pragma once

#include <QChar>
#include <QObject>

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
// plain letter while the focused control takes no typed characters. The first
// enabled, showing target in the window with that letter acts.
class Accelerators final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Accelerators)

public:
    // Watches the application's key presses for window; owned by window.
    explicit Accelerators(QWidget *window);

    // Looks up and fires the target for letter; true when one acted.
    bool fire(QChar letter) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
};

} // namespace Platform
