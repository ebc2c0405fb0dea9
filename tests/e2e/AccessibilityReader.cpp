/*
 * Starts a private AT-SPI bus launcher and runs a Python reader script against the viewer over it.
 * The constructor leaves m_error empty only once the launcher owns its bus name. read runs the
 * reader once and parses its JSON answer, while Live keeps one reader running for line-by-line
 * talk. Every reader gets the session's DISPLAY and the viewer's process id.
 */
#include "AccessibilityReader.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcessEnvironment>

AccessibilityReader::AccessibilityReader()
{
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        m_error = QStringLiteral("run inside dbus-run-session");
        return;
    }
    // The launcher's runtime folder is made readable only by its owner; if it cannot be made or
    // restricted, setup stops.
    if (!m_runtime.isValid() || !QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        m_error = QStringLiteral("no runtime folder for the accessibility bus");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the launcher is pointed at the private folder, so its socket lands there.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    m_bus.setProcessEnvironment(environment);
    m_bus.setProgram(QStringLiteral("/usr/libexec/at-spi-bus-launcher"));
    m_bus.setArguments({QStringLiteral("--launch-immediately")});
    XSession::endWithTheTest(m_bus);
    m_bus.start();
    if (!m_bus.waitForStarted()) {
        m_error = m_bus.errorString();
        return;
    }
    // The launcher is ready once it owns its name; asked without starting another by activation.
    QElapsedTimer clock;
    clock.start();
    // Polls for up to 20 s, giving each query 5 s and pausing 200 ms between tries; running out of
    // time leaves the error below.
    while (clock.elapsed() < 20000) {
        QProcess ask;
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.DBus"),
                   QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                   QStringLiteral("string:org.a11y.Bus")});
        if (ask.waitForFinished(5000) && ask.readAllStandardOutput().contains("boolean true"))
            return;
        QThread::msleep(200);
    }
    m_error = QStringLiteral("the accessibility bus did not come up");
}

AccessibilityReader::~AccessibilityReader()
{
    if (m_bus.state() != QProcess::NotRunning)
        XSession::end(m_bus);
}

namespace {

// The reader run on the session's display about its viewer: the command, the viewer's
// process id, then the command's own arguments.
void startReader(QProcess &reader, const XSession &session, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), session.display());
    reader.setProcessEnvironment(environment);
    // The script's error output goes to the test's log, while its standard output stays readable
    // as the answer.
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Arguments go in the order script, command, viewer pid, then the rest: {"press", "OK"} gives
    // script press <pid> OK. arguments must not be empty.
    QStringList all{QStringLiteral(VELMORA_ATSPI_READER), arguments.first(), QString::number(session.viewerPid())};
    all << arguments.mid(1);
    reader.start(QStringLiteral("/usr/bin/python3"), all);
}

} // namespace

QJsonObject AccessibilityReader::read(const XSession &session, const QStringList &arguments) const
{
    QProcess reader;
    startReader(reader, session, arguments);
    // A reader still running after TimeoutMs is ended and yields an empty object, as does output
    // that is not a JSON object.
    if (!reader.waitForFinished(TimeoutMs)) {
        XSession::end(reader);
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

AccessibilityReader::Live::Live(const XSession &session, const QStringList &arguments)
{
    XSession::endWithTheTest(m_process);
    startReader(m_process, session, arguments);
    // Starts the clock that timedOut measures, so the TimeoutMs budget counts from the reader's
    // start across all later calls.
    m_clock.start();
}

AccessibilityReader::Live::~Live()
{
    XSession::end(m_process);
}

QByteArray AccessibilityReader::Live::nextLine(int waitMs)
{
    QElapsedTimer waited;
    waited.start();
    // Waits in 100 ms slices until a whole line is buffered, waitMs passes, the budget is spent or
    // the reader ends; lines buffered before it ended are still returned.
    while (!m_process.canReadLine() && waited.elapsed() < waitMs && !timedOut()
           && m_process.state() != QProcess::NotRunning)
        m_process.waitForReadyRead(100);
    return m_process.canReadLine() ? m_process.readLine().trimmed() : QByteArray();
}

bool AccessibilityReader::Live::runs(int waitMs)
{
    return m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(waitMs);
}

void AccessibilityReader::Live::write(const QByteArray &line)
{
    m_process.write(line + '\n');
}

QByteArray AccessibilityReader::Live::answer()
{
    if (runs(TimeoutMs))
        return {};
    // Only the last line of the remaining output is the answer.
    return m_process.readAllStandardOutput().trimmed().split('\n').last();
}
