#include "XSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

namespace {
constexpr int StartTimeoutMs = 20000;
}

XSession::XSession(const QString &program, QSize screen)
{
    // Xvfb picks a free display itself and writes its number once it accepts clients.
    m_xvfb.setProgram(QStringLiteral("Xvfb"));
    m_xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    m_xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    m_xvfb.start();
    if (!m_xvfb.waitForStarted()) {
        m_error = QStringLiteral("Xvfb did not start: %1").arg(m_xvfb.errorString());
        return;
    }
    QElapsedTimer clock;
    clock.start();
    while (!m_xvfb.canReadLine()) {
        if (clock.elapsed() > StartTimeoutMs || !m_xvfb.waitForReadyRead(1000)) {
            if (clock.elapsed() > StartTimeoutMs || m_xvfb.state() != QProcess::Running) {
                m_error = QStringLiteral("Xvfb did not open a display: %1")
                              .arg(QString::fromLocal8Bit(m_xvfb.readAllStandardError()));
                return;
            }
        }
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(m_xvfb.readLine()).trimmed();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_viewer.setProcessEnvironment(environment);
    m_viewer.setProgram(program);
    m_viewer.setProcessChannelMode(QProcess::ForwardedChannels);
    m_viewer.start();
    if (!m_viewer.waitForStarted()) {
        m_error = QStringLiteral("the viewer did not start: %1").arg(m_viewer.errorString());
        return;
    }
    while (m_window.isEmpty()) {
        const QString found = run(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                   QString::number(m_viewer.processId())});
        m_window = found.split(u'\n', Qt::SkipEmptyParts).value(0).trimmed();
        if (!m_window.isEmpty())
            break;
        if (clock.elapsed() > StartTimeoutMs || m_viewer.state() != QProcess::Running) {
            m_error = QStringLiteral("the viewer's window did not appear");
            return;
        }
        QThread::msleep(100);
    }
    // No window manager runs here: give the window the keyboard focus ourselves.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_window});
    QThread::msleep(500); // let the first frames paint
}

XSession::~XSession()
{
    end(m_viewer);
    end(m_xvfb);
}

void XSession::end(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

QString XSession::run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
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
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

void XSession::key(const QString &keys)
{
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"), keys});
    QThread::msleep(150);
}

void XSession::type(const QString &text)
{
    run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    QThread::msleep(150);
}

void XSession::click(QPoint at, int repeat)
{
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                    QString::number(at.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                                    QString::number(repeat), QStringLiteral("--delay"), QStringLiteral("80"),
                                    QStringLiteral("1")});
    QThread::msleep(200);
}

bool XSession::waitForExit(int timeoutMs)
{
    return m_viewer.waitForFinished(timeoutMs);
}
