#pragma once

#include <QTimer>

namespace Platform {

// A timer with an enabled flag: enabling a running timer, or disabling a stopped
// one, changes nothing, so the running interval is never restarted by it.
class Timer final : public QTimer
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Timer)

public:
    explicit Timer(QObject *parent = nullptr) : QTimer(parent) {}

    bool isEnabled() const { return isActive(); }
    void setEnabled(bool enabled)
    {
        if (enabled && !isActive())
            start();
        else if (!enabled && isActive())
            stop();
    }
};

} // namespace Platform
