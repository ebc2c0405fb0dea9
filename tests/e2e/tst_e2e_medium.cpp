#include "ScreenChecks.h"
#include "XSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <optional>

namespace {

using ScreenChecks::HeadingBand;
using ScreenChecks::NavBar;

constexpr QSize Screen(1024, 768);
constexpr int StartTimeoutMs = 20000;

// What scripts/test-medium prepared, in the folder VELMORA_MEDIUM_TEST names: the
// image mounted read-only at the path in "root"; "start-hidden" starts its velmora
// from another folder in a private mount namespace where the host's copies of what
// the medium carries are empty files, and its Qt plugins and Liberation fonts empty
// folders; "start-visible" starts it with the host as it is.
struct Medium
{
    QString root;
    QString startHidden;
    QString startVisible;
};

Medium medium()
{
    const QDir prepared(qEnvironmentVariable("VELMORA_MEDIUM_TEST"));
    QFile root(prepared.filePath(QStringLiteral("root")));
    if (!root.open(QIODevice::ReadOnly))
        return {};
    return {QString::fromLocal8Bit(root.readAll()).trimmed(), prepared.filePath(QStringLiteral("start-hidden")),
            prepared.filePath(QStringLiteral("start-visible"))};
}

// The sonames packaging/medium/libraries.txt leaves to the host.
QStringList hostLibraries()
{
    QFile list(QStringLiteral(VELMORA_SOURCE_DIR "/packaging/medium/libraries.txt"));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList sonames;
    while (!list.atEnd()) {
        const QStringList words = QString::fromUtf8(list.readLine()).split(u' ', Qt::SkipEmptyParts);
        if (words.size() == 2 && words.first() == QLatin1String("host"))
            sonames << words.last().trimmed();
    }
    return sonames;
}

// The shared libraries a process has mapped, by path.
QStringList mappedLibraries(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression library(QStringLiteral("\\.so(\\.[0-9]+)*$"));
    QStringList libraries;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // "start-end perms offset dev inode   path"
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString path = QFile::decodeName(line.mid(slash));
        if (library.match(path).hasMatch() && !libraries.contains(path))
            libraries << path;
    }
    return libraries;
}

// Empty when every library the process has mapped lies on the medium or is one the
// medium leaves to the host, and the medium's Qt and platform plugin are among them;
// otherwise what is wrong.
QString librariesProblem(qint64 pid, const QString &root, const QString &platformPlugin)
{
    const QStringList mapped = mappedLibraries(pid);
    const QStringList host = hostLibraries();
    if (host.isEmpty())
        return QStringLiteral("packaging/medium/libraries.txt names no host library");
    QStringList foreign;
    for (const QString &path : mapped) {
        if (path.startsWith(root + u'/'))
            continue;
        const QString name = QFileInfo(path).fileName();
        const bool fromHost = std::any_of(host.cbegin(), host.cend(), [&name](const QString &soname) {
            return name == soname || name.startsWith(soname + u'.');
        });
        if (!fromHost)
            foreign << path;
    }
    if (!foreign.isEmpty())
        return QStringLiteral("libraries neither from the medium nor left to the host: ") + foreign.join(u' ');
    for (const QString &own : {root + QStringLiteral("/lib/libQt6Core.so.6"), root + QStringLiteral("/lib/libicudata.so.72"),
                               root + QStringLiteral("/plugins/platforms/") + platformPlugin})
        if (!mapped.contains(own))
            return own + QStringLiteral(" is not mapped; mapped: ") + mapped.join(u' ');
    return {};
}

// The order's heading, below the navigation bar.
QRect headingBand()
{
    return QRect(0, NavBar, Screen.width(), HeadingBand);
}

} // namespace

// The program of a disc or USB stick image, run from the image mounted read-only
// with the host's copies of everything it carries out of reach (scripts/test-medium
// prepares both): on Xvfb and under a headless Weston it comes up over the whole
// screen from the medium's own libraries, plugins and fonts.
class TestE2eMedium : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void comesUpOnX11FromTheMedium();
    void comesUpOnWaylandFromTheMedium();
    void headingMatchesTheHostFonts();

private:
    Medium m_medium;
};

void TestE2eMedium::initTestCase()
{
    m_medium = medium();
    QVERIFY2(!m_medium.root.isEmpty(), "VELMORA_MEDIUM_TEST names no prepared medium");
    QVERIFY2(QFileInfo(m_medium.root + QStringLiteral("/velmora")).isExecutable(), qPrintable(m_medium.root));
}

void TestE2eMedium::comesUpOnX11FromTheMedium()
{
    XSession session(m_medium.startHidden, Screen);
    QVERIFY2(session.error().isEmpty(), qPrintable(session.error()));
    QCOMPARE(session.windowGeometry(), QRect(QPoint(0, 0), Screen));
    bool met = false;
    const QImage shot = session.waitForScreen([](const QImage &s) { return ScreenChecks::navyShare(s) > 0.6; },
                                              StartTimeoutMs, &met);
    QVERIFY2(met, "the window did not paint the screen navy");
    const QString problem = librariesProblem(session.viewerPid(), m_medium.root, QStringLiteral("libqxcb.so"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY2(session.isRunning(), "the viewer ended");
}

void TestE2eMedium::comesUpOnWaylandFromTheMedium()
{
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QVERIFY(QFile::setPermissions(runtime.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("velmora-medium"));
    environment.remove(QStringLiteral("DISPLAY"));

    QProcess weston;
    weston.setProcessEnvironment(environment);
    weston.setStandardOutputFile(runtime.filePath(QStringLiteral("weston.log")));
    weston.setStandardErrorFile(runtime.filePath(QStringLiteral("weston.log")));
    XSession::endWithTheTest(weston);
    weston.start(QStringLiteral("weston"),
                 {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                  QStringLiteral("--width=%1").arg(Screen.width()), QStringLiteral("--height=%1").arg(Screen.height()),
                  QStringLiteral("--socket=velmora-medium"), QStringLiteral("--idle-time=0"), QStringLiteral("--debug")});
    QVERIFY2(weston.waitForStarted(), qPrintable(weston.errorString()));
    const auto endWeston = qScopeGuard([&weston] { XSession::end(weston); });
    QVERIFY2(QTest::qWaitFor([&] { return QFile::exists(runtime.filePath(QStringLiteral("velmora-medium"))); },
                             StartTimeoutMs),
             "weston opened no socket");

    QProcess viewer;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    viewer.setProcessEnvironment(environment);
    viewer.setProcessChannelMode(QProcess::ForwardedChannels);
    XSession::endWithTheTest(viewer);
    viewer.start(m_medium.startHidden, {});
    QVERIFY2(viewer.waitForStarted(), qPrintable(viewer.errorString()));
    const auto endViewer = qScopeGuard([&viewer] { XSession::end(viewer); });

    // The output's picture, from weston-screenshooter.
    const QDir folder(runtime.path());
    auto screenshot = [&] {
        for (const QString &old : folder.entryList({QStringLiteral("wayland-screenshot*.png")}))
            QFile::remove(folder.filePath(old));
        QProcess shooter;
        shooter.setProcessEnvironment(environment);
        shooter.setWorkingDirectory(runtime.path());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        const QStringList shots = shooter.waitForFinished(15000) && shooter.exitCode() == 0
                                      ? folder.entryList({QStringLiteral("wayland-screenshot*.png")})
                                      : QStringList();
        return shots.isEmpty() ? QImage() : QImage(folder.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
    };
    QImage shot;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     shot = screenshot();
                     return ScreenChecks::navyShare(shot) > 0.6 || viewer.state() == QProcess::NotRunning;
                 },
                 StartTimeoutMs),
             "the window did not paint the output navy");
    QVERIFY2(viewer.state() == QProcess::Running,
             qPrintable(QStringLiteral("the viewer ended, exit code %1").arg(viewer.exitCode())));
    QCOMPARE(shot.size(), Screen);
    for (const QPoint corner : {QPoint(2, 2), QPoint(Screen.width() - 3, Screen.height() - 3)})
        QVERIFY2(ScreenChecks::isNavy(shot.pixel(corner)), "the window does not reach the output's corners");
    const QString problem = librariesProblem(viewer.processId(), m_medium.root, QStringLiteral("libqwayland-generic.so"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestE2eMedium::headingMatchesTheHostFonts()
{
    // The heading drawn with the medium's fonts alone, then by the same program with
    // the host's Liberation fonts in view: the same pixels.
    QImage heading[2];
    const QString starts[2] = {m_medium.startHidden, m_medium.startVisible};
    for (int run = 0; run < 2; ++run) {
        XSession session(starts[run], Screen);
        QVERIFY2(session.error().isEmpty(), qPrintable(session.error()));
        bool met = false;
        const QImage shot = session.waitForScreen(
            [](const QImage &s) { return ScreenChecks::headingProblem(s).isEmpty(); }, StartTimeoutMs, &met);
        QVERIFY2(met, qPrintable(ScreenChecks::headingProblem(shot)));
        heading[run] = shot.copy(headingBand());
    }
    const std::optional<double> changed = XSession::changed(heading[0], heading[1]);
    QVERIFY(changed.has_value());
    if (*changed > 0) {
        heading[0].save(QDir::temp().filePath(QStringLiteral("velmora-medium-heading.png")));
        heading[1].save(QDir::temp().filePath(QStringLiteral("velmora-host-heading.png")));
    }
    QVERIFY2(*changed == 0, qPrintable(QStringLiteral("%1 of the heading's pixels differ (both saved in %2)")
                                           .arg(*changed)
                                           .arg(QDir::tempPath())));
}

QTEST_GUILESS_MAIN(TestE2eMedium)
#include "tst_e2e_medium.moc"
