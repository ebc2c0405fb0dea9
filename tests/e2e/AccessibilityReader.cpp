#include "AccessibilityReader.h"

#include <QJsonDocument>
#include <QProcessEnvironment>

AccessibilityReader::AccessibilityReader()
{
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        m_error = QStringLiteral("run inside dbus-run-session");
        return;
    }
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

QJsonObject AccessibilityReader::read(XSession &session, const QStringList &arguments) const
{
    QProcess reader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), session.display());
    reader.setProcessEnvironment(environment);
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList all{QStringLiteral(VELMORA_ATSPI_READER), arguments.first(), QString::number(session.viewerPid())};
    all << arguments.mid(1);
    reader.start(QStringLiteral("/usr/bin/python3"), all);
    if (!reader.waitForFinished(TimeoutMs)) {
        XSession::end(reader);
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}
