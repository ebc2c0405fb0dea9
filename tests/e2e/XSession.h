#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QThread>

// The real program on a virtual X display of its own: starts Xvfb at the given
// size, starts the viewer on it, drives it with xdotool and takes screenshots.
// Every process it starts is ended by its id when it goes.
class XSession final
{
public:
    XSession(const QString &program, QSize screen);
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Empty when the display and the program's window came up; otherwise what failed.
    QString error() const { return m_error; }

    QRect windowGeometry();
    QImage screenshot();

    void key(const QString &keys);          // xdotool key names: "alt+a", "Return", "u"
    void type(const QString &text);
    void click(QPoint at, int repeat = 1);  // left button, in screen coordinates

    // Whether the program is still running; waits up to timeoutMs for it to end.
    bool waitForExit(int timeoutMs);

    // Polls screenshots until predicate holds or timeoutMs pass; returns the last one.
    template<typename Predicate>
    QImage waitForScreen(Predicate predicate, int timeoutMs, bool *met);

private:
    QString run(const QString &tool, const QStringList &arguments);
    static void end(QProcess &process);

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
