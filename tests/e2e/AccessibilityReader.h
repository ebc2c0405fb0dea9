#pragma once

#include "XSession.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

// The program read as a screen reader reads it: an accessibility bus of its own on
// the test's private session bus (run the test inside dbus-run-session), and Debian's
// pyatspi reading the program over it (atspi_reader.py). The viewer needs
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 in its environment.
class AccessibilityReader final
{
public:
    static constexpr int TimeoutMs = 60000;

    // The reader run with a command that talks line by line while it runs ("listen",
    // "quiet"); ended with the test.
    class Live final
    {
    public:
        ~Live();
        Live(const Live &) = delete;
        Live &operator=(const Live &) = delete;

        // The reader's next line, waiting up to waitMs for it; null when none came, and
        // always once the reader has run for TimeoutMs.
        QByteArray nextLine(int waitMs);
        bool timedOut() const { return m_clock.elapsed() >= TimeoutMs; }
        // Whether the reader still runs, waiting up to waitMs for it to end.
        bool runs(int waitMs);
        void write(const QByteArray &line);
        // The reader's last line once it ends; null when it did not end in time.
        QByteArray answer();

    private:
        friend class AccessibilityReader;
        Live(const XSession &session, const QStringList &arguments);

        QProcess m_process;
        QElapsedTimer m_clock;
    };

    // Starts the bus and waits until it is up.
    AccessibilityReader();
    ~AccessibilityReader();
    AccessibilityReader(const AccessibilityReader &) = delete;
    AccessibilityReader &operator=(const AccessibilityReader &) = delete;

    // Empty when the bus came up; otherwise what failed.
    QString error() const { return m_error; }

    // The reader's JSON answer to a command ("dump", "press NAME") about the session's viewer.
    QJsonObject read(const XSession &session, const QStringList &arguments) const;
    // Dumps until the answer satisfies done, for up to TimeoutMs; the last answer.
    template<typename Done>
    QJsonObject readUntil(const XSession &session, Done done) const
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
    // The reader started with a command that talks while it runs, about the session's viewer.
    Live live(const XSession &session, const QStringList &arguments) const { return Live(session, arguments); }

private:
    // The bus's own runtime folder: in a shared one, a bus another test started or
    // ended could take the place of its socket.
    QTemporaryDir m_runtime;
    mutable QProcess m_bus;
    QString m_error;
};
