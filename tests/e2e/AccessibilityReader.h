#pragma once

#include "XSession.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

// The program read as a screen reader reads it: an accessibility bus of its own on
// the test's private session bus (run the test inside dbus-run-session), and Debian's
// pyatspi reading the program over it (atspi_reader.py). The viewer needs
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 in its environment.
class AccessibilityReader final
{
public:
    static constexpr int TimeoutMs = 60000;

    // Starts the bus and waits until it is up.
    AccessibilityReader();
    ~AccessibilityReader();
    AccessibilityReader(const AccessibilityReader &) = delete;
    AccessibilityReader &operator=(const AccessibilityReader &) = delete;

    // Empty when the bus came up; otherwise what failed.
    QString error() const { return m_error; }

    // The reader's JSON answer to a command ("dump", "press NAME") about the session's viewer.
    QJsonObject read(XSession &session, const QStringList &arguments) const;
    // Dumps until the answer satisfies done, for up to TimeoutMs; the last answer.
    template<typename Done>
    QJsonObject readUntil(XSession &session, Done done) const
    {
        QElapsedTimer clock;
        clock.start();
        QJsonObject answer;
        do {
            answer = read(session, {QStringLiteral("dump")});
            if (done(answer))
                break;
            QThread::msleep(300);
        } while (clock.elapsed() < TimeoutMs);
        return answer;
    }

private:
    mutable QProcess m_bus;
    QString m_error;
};
