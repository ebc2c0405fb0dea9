#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QThread>

#include <optional>

// What a session may change about the viewer's process.
struct XSessionOptions
{
    QProcessEnvironment environment; // inserted into the viewer's environment
    QString errorLog;                // the viewer's standard error goes here when set
};

// The real program on a virtual X display of its own: starts Xvfb at the given
// size, starts the viewer on it, drives it with xdotool and takes screenshots.
// Every process it starts is ended by its id when it goes.
class XSession final
{
public:
    XSession(const QString &program, QSize screen, const XSessionOptions &options = {});
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Empty when the display and the program's window came up; otherwise what failed.
    QString error() const { return m_error; }

    QRect windowGeometry();
    // The whole display; null when the screenshot failed.
    QImage screenshot();
    // Share of pixels that differ between two crops of the same place, 0 to 1; none
    // when either is missing or their sizes differ, as after a failed screenshot.
    static std::optional<double> changed(const QImage &a, const QImage &b);

    // Each is false when xdotool failed, so that a test never goes on from keys or
    // clicks that were not sent.
    // One xdotool key name or chord: "alt+a", "Return", "u"; false for several at once.
    [[nodiscard]] bool key(const QString &keys);
    [[nodiscard]] bool type(const QString &text);
    [[nodiscard]] bool click(QPoint at, int repeat = 1); // left button, in screen coordinates
    // One xdotool invocation, commands chained ("mousemove 5 5 click 1 key Tab ...");
    // false when it failed, took longer than timeoutMs or named a key that does not
    // exist (xdotool only warns about those and succeeds).
    [[nodiscard]] bool xdotool(const QStringList &arguments, int timeoutMs = 30000);
    // The window that has the X keyboard focus as xdotool reports it; empty when
    // nothing has it.
    QString focusedWindow();

    QString display() const { return m_display; }
    QString mainWindow() const { return m_window; }
    qint64 viewerPid() const;
    // Without an event loop QProcess learns of the viewer's end only when asked to wait.
    bool isRunning() { return m_viewer.state() != QProcess::NotRunning && !m_viewer.waitForFinished(0); }
    int exitCode() const { return m_viewer.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_viewer.exitStatus(); }
    // The viewer's resident memory in KiB (VmRSS), or -1 once it is gone.
    qint64 residentKiB() const;
    // The viewer's visible top-level windows that are not popups: menus, drop-down
    // lists and tooltips are override-redirect windows and are left out, so a
    // message box or any other new window shows here beside the main window.
    QStringList visibleWindows();

    // Whether the program is still running; waits up to timeoutMs for it to end.
    bool waitForExit(int timeoutMs);

    // A process started with this ends when the test does, however the test ends.
    static void endWithTheTest(QProcess &process);
    // Ends a process: asked first, then killed.
    static void end(QProcess &process);
    // Whether a process runs with `script` in its command line: the program starts the
    // desktop's opener detached, so only /proc knows of it. A zombie's command line is empty.
    static bool scriptRuns(const QByteArray &script);
    // After a click on a link that hands something to the desktop's opener `script`:
    // waits until the click's own events are handled (the pointer moved over
    // "Principale" frames the button, which `shown`, taken before, lacks) and every
    // opener they started has ended, so its records are complete. Empty when so;
    // otherwise what did not happen.
    QString settleOpener(const QImage &shown, const QByteArray &script);

    // Polls screenshots until predicate holds or timeoutMs pass; returns the last one.
    template<typename Predicate>
    QImage waitForScreen(Predicate predicate, int timeoutMs, bool *met);

private:
    QString run(const QString &tool, const QStringList &arguments);

    QString m_display;
    QString m_window;
    QString m_error;
    QProcess m_xvfb;
    QProcess m_viewer;
};

template<typename Predicate>
QImage XSession::waitForScreen(Predicate predicate, int timeoutMs, bool *met)
{
    QImage shot;
    for (int waited = 0; waited <= timeoutMs; waited += 200) {
        shot = screenshot();
        if (predicate(shot)) {
            *met = true;
            return shot;
        }
        QThread::msleep(200);
    }
    *met = false;
    return shot;
}
