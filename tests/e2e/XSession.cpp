/*
 * Runs the viewer on a private Xvfb display and drives and inspects it from outside with xdotool,
 * ImageMagick's import, xwininfo and /proc. The constructor starts Xvfb, clears the keyboard
 * focus, starts the viewer with DISPLAY set and waits for its visible window. It leaves m_error
 * empty only when all of that worked. Later calls pass the stored display to each helper process
 * they start. The destructor ends the viewer before Xvfb.
 */
#include "XSession.h"

#include "ScreenChecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <sys/prctl.h>
#include <xcb/xcb.h>

namespace {
constexpr int StartTimeoutMs = 20000;

// Moves the display's keyboard focus to no window; empty when done, else what failed.
QString takeTheFocusAway(const QString &display)
{
    // xcb_connect returns a connection object even on failure, so the error is read from it; the
    // unique_ptr disconnects on every return.
    xcb_connection_t *connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> owner(connection, &xcb_disconnect);
    if (xcb_connection_has_error(connection))
        return QStringLiteral("could not connect to %1 to move its keyboard focus").arg(display);
    const xcb_void_cookie_t cookie =
        xcb_set_input_focus_checked(connection, XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
    const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(connection, cookie),
                                                                         &std::free);
    if (error)
        return QStringLiteral("%1 refused to move its keyboard focus: X error %2").arg(display).arg(error->error_code);
    return {};
}
} // namespace

// A test that dies (an abort, its watchdog) takes the display and the viewer with it.
void XSession::endWithTheTest(QProcess &process)
{
    // The modifier runs in the child before exec, so it only takes effect on a process started
    // after this call.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

XSession::XSession(const QString &program, QSize screen, const XSessionOptions &options)
{
    // Xvfb picks a free display itself and writes its number once it accepts clients.
    // It must not reset when its last client leaves: an xdotool call that ends while
    // the viewer is still connecting would otherwise take the viewer's connection down.
    m_xvfb.setProgram(QStringLiteral("Xvfb"));
    m_xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    // Keeps stdout, where the display number arrives, apart from stderr, which goes into the
    // failure message.
    m_xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    endWithTheTest(m_xvfb);
    m_xvfb.start();
    if (!m_xvfb.waitForStarted()) {
        m_error = QStringLiteral("Xvfb did not start: %1").arg(m_xvfb.errorString());
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // Reads for the display number in 1 s waits; a wait that times out only fails once 20 s have
    // passed or Xvfb has stopped running.
    while (!m_xvfb.canReadLine()) {
        if (clock.elapsed() > StartTimeoutMs || !m_xvfb.waitForReadyRead(1000)) {
            if (clock.elapsed() > StartTimeoutMs || m_xvfb.state() != QProcess::Running) {
                m_error = QStringLiteral("Xvfb did not open a display: %1")
                              .arg(QString::fromLocal8Bit(m_xvfb.readAllStandardError()));
                return;
            }
        }
    }
    // Xvfb writes only the number, such as 99, which becomes ":99".
    m_display = QStringLiteral(":") + QString::fromLatin1(m_xvfb.readLine()).trimmed();
    // A fresh Xvfb gives the keys to whichever window is under the pointer, and the
    // full-screen viewer always is: keys would reach a viewer that never took the
    // keyboard. With the focus on nothing, only a window that takes it gets keys.
    m_error = takeTheFocusAway(m_display);
    if (!m_error.isEmpty())
        return;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    // Removed so the viewer's Qt is not sent to a platform or Wayland display inherited from the
    // test's environment.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The caller's variables go in last and override the system ones.
    environment.insert(options.environment);
    m_viewer.setProcessEnvironment(environment);
    m_viewer.setProgram(program);
    // With no log file, both channels pass through to the test's output; with one, stderr goes to
    // the file.
    if (options.errorLog.isEmpty()) {
        m_viewer.setProcessChannelMode(QProcess::ForwardedChannels);
    } else {
        m_viewer.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        m_viewer.setStandardErrorFile(options.errorLog);
    }
    endWithTheTest(m_viewer);
    m_viewer.start();
    if (!m_viewer.waitForStarted()) {
        m_error = QStringLiteral("the viewer did not start: %1").arg(m_viewer.errorString());
        return;
    }
    // Polls every 100 ms for a visible window of the viewer's pid, on the clock started for Xvfb,
    // so the 20 s budget covers both; the first id listed becomes m_window.
    while (m_window.isEmpty()) {
        const QString found = run(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                   QString::number(m_viewer.processId())});
        m_window = found.split(u'\n', Qt::SkipEmptyParts).value(0).trimmed();
        if (!m_window.isEmpty())
            break;
        if (!isRunning()) {
            m_error = m_viewer.exitStatus() == QProcess::CrashExit
                          ? QStringLiteral("the viewer crashed before its window appeared (signal %1)")
                                .arg(m_viewer.exitCode())
                          : QStringLiteral("the viewer ended before its window appeared, exit code %1")
                                .arg(m_viewer.exitCode());
            return;
        }
        if (clock.elapsed() > StartTimeoutMs) {
            m_error = QStringLiteral("the viewer's window did not appear within %1 ms").arg(StartTimeoutMs);
            return;
        }
        QThread::msleep(100);
    }
    // No window manager runs here, and nothing hands the window the keyboard: the
    // viewer must take it itself.
    QThread::msleep(500); // let the first frames paint
}

XSession::~XSession()
{
    // The viewer goes first, so it never runs without its display.
    end(m_viewer);
    end(m_xvfb);
}

void XSession::end(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // terminate asks the process to end; kill follows after 3 s, and the last wait is bounded too.
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

bool XSession::scriptRuns(const QByteArray &script)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        // Only numeric /proc entries are processes; the rest, and any whose cmdline cannot be
        // read, are skipped.
        entry.toLongLong(&isPid);
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (isPid && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(script))
            return true;
    }
    return false;
}

QString XSession::settleOpener(const QImage &shown, const QByteArray &script)
{
    // Any second hand-over comes from the click's own events. The pointer moved over
    // "Principale" after them frames the button once they are handled, and every
    // opener they started has been started by then.
    const QPoint principale = ScreenChecks::principaleButton(shown.width());
    // --sync makes xdotool wait until the pointer has arrived.
    if (!xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(principale.x()),
                  QString::number(principale.y())}))
        return QStringLiteral("xdotool did not move the pointer");
    const QRect navBar(0, 0, shown.width(), ScreenChecks::NavBar);
    bool met = false;
    // met is set when the navigation bar differs from shown within 5 s.
    waitForScreen([&](const QImage &s) { return !s.isNull() && s.copy(navBar) != shown.copy(navBar); }, 5000, &met);
    if (!met)
        return QStringLiteral("the pointer over Principale did not frame the button");
    QElapsedTimer clock;
    clock.start();
    // Then every process whose command line holds script must be gone within 10 s.
    while (scriptRuns(script)) {
        if (clock.elapsed() > 10000)
            return QStringLiteral("the opener did not end");
        QThread::msleep(100);
    }
    return {};
}

QString XSession::run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
    // A tool still running after 10 s is killed and yields an empty string, the same as no output.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QRect XSession::windowGeometry()
{
    // "X=0 Y=0 WIDTH=1024 HEIGHT=768 ..." from xdotool's shell output.
    const QString out = run(QStringLiteral("xdotool"),
                            {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), m_window});
    // A name missing from the output captures nothing, which toInt turns into 0; the pattern
    // allows negative positions.
    auto value = [&out](const char *name) {
        const QRegularExpression pattern(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(name)),
                                         QRegularExpression::MultilineOption);
        return pattern.match(out).captured(1).toInt();
    };
    return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
}

QImage XSession::screenshot()
{
    QProcess import;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    import.setProcessEnvironment(environment);
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!import.waitForFinished(15000))
        return {};
    // Converted to RGB32 so pixel() gives opaque colours that == can match against constants such
    // as Navy; a failed or slow capture gives a null image.
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

std::optional<double> XSession::changed(const QImage &a, const QImage &b)
{
    // Null or differently sized images give no fraction rather than 0.
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return std::nullopt;
    qint64 different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            different += a.pixel(x, y) != b.pixel(x, y);
    // The share of pixels that differ at all: 7864 differing pixels on 1024 by 768 give 0.01.
    return double(different) / (double(a.width()) * a.height());
}

bool XSession::key(const QString &keys)
{
    // xdotool takes "alt+a u" as one name it does not know, and sends nothing.
    if (keys.isEmpty() || keys.contains(QRegularExpression(QStringLiteral("\\s")))) {
        qWarning("not one key: \"%s\"", qPrintable(keys));
        return false;
    }
    // --delay 40 spaces the keys of a combination; the 150 ms pause afterwards lets the viewer
    // handle them before the next call.
    const bool sent = xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"), keys});
    QThread::msleep(150);
    return sent;
}

bool XSession::type(const QString &text)
{
    const bool sent = xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    QThread::msleep(150);
    return sent;
}

bool XSession::click(QPoint at, int repeat)
{
    // Moves the pointer, waiting for it to arrive, then clicks button 1 repeat times, 80 ms apart.
    const bool sent = xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                               QString::number(at.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                               QString::number(repeat), QStringLiteral("--delay"), QStringLiteral("80"),
                               QStringLiteral("1")});
    QThread::msleep(200);
    return sent;
}

bool XSession::xdotool(const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    // A call still running after timeoutMs is killed, logged and counted as failed.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        qWarning("xdotool %s took longer than %d ms", qPrintable(arguments.join(u' ')), timeoutMs);
        return false;
    }
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    if (!errors.isEmpty())
        qWarning("xdotool %s: %s", qPrintable(arguments.join(u' ')), qPrintable(errors.trimmed()));
    // Success needs a normal exit with code 0 and no unknown-key message on stderr, so an
    // unresolved key name fails whatever the exit code.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
           !errors.contains(QLatin1String("No such key name"));
}

QString XSession::focusedWindow()
{
    // xdotool fails when no window has the focus; with the focus at "pointer root" it
    // answers 1, X's PointerRoot, whatever window is under the pointer.
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed();
}

qint64 XSession::viewerPid() const
{
    // Returns -1 when the viewer is not running, so callers need not check its state.
    return m_viewer.state() == QProcess::NotRunning ? -1 : m_viewer.processId();
}

qint64 XSession::residentKiB() const
{
    const qint64 pid = viewerPid();
    // A missing pid, an unreadable status file or an absent VmRSS line each give -1.
    if (pid <= 0)
        return -1;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // "VmRSS:     37832 kB"
    static const QRegularExpression pattern(QStringLiteral("^VmRSS:\\s+(\\d+)\\s+kB$"),
                                            QRegularExpression::MultilineOption);
    // MultilineOption lets ^ and $ match at each line of the status file; the static pattern is
    // built once.
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

QStringList XSession::visibleWindows()
{
    const qint64 pid = viewerPid();
    if (pid <= 0)
        return {};
    const QStringList found =
        run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)})
            .split(u'\n', Qt::SkipEmptyParts);
    QStringList windows;
    for (const QString &line : found) {
        const QString id = line.trimmed();
        // The main window is kept without asking xwininfo.
        if (id == m_window) {
            windows << id;
            continue;
        }
        const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        // Other windows are kept only when xwininfo does not report them as override-redirect.
        if (!info.contains(QLatin1String("Override Redirect State: yes")))
            windows << id;
    }
    return windows;
}

bool XSession::waitForExit(int timeoutMs)
{
    // True only when the viewer ends within timeoutMs; QProcess also answers false for a process
    // that has already finished.
    return m_viewer.waitForFinished(timeoutMs);
}
