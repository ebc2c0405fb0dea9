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
// image mounted read-only at the path in "root", made from the edition folder in
// "edition"; "start-hidden" starts its velmora from another folder in a private
// mount namespace where the host's copies of what the medium carries are empty
// files, and its Qt plugins and Liberation fonts empty folders; "start-visible"
// starts it with the host as it is, and "start-autorun" runs the medium's autorun
// as start-hidden runs velmora. "stubs/xdg-open" is the desktop's opener, which
// appends what it is given to "opened.log" and writes its environment to
// "opener-environment".
struct Medium
{
    QString root;
    QString edition;
    QDir prepared;
    QString startHidden;
    QString startVisible;
    QString startAutorun;
};

QString firstLine(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QFile::decodeName(file.readLine()).trimmed() : QString();
}

Medium medium()
{
    const QDir prepared(qEnvironmentVariable("VELMORA_MEDIUM_TEST"));
    return {firstLine(prepared.filePath(QStringLiteral("root"))), firstLine(prepared.filePath(QStringLiteral("edition"))),
            prepared, prepared.filePath(QStringLiteral("start-hidden")),
            prepared.filePath(QStringLiteral("start-visible")), prepared.filePath(QStringLiteral("start-autorun"))};
}

// The home pane's links by index, as ScreenChecks::homeLink counts them, named after
// their pages.
const QStringList HomeLinkPages = {
    QStringLiteral("CONSCOMM"),    QStringLiteral("NORMEDEO"),   QStringLiteral("NORME"),
    QStringLiteral("ABILITATI818"), QStringLiteral("ABILITATI494"), QStringLiteral("TARIFFAL143"),
    QStringLiteral("TARIFFAURB"),  QStringLiteral("TARIFFA352"), QStringLiteral("DM4IV"),
    QStringLiteral("POLIMETRICA"),
};

// The index of the home link whose page in the edition links to document, which is
// that page's first link; -1 for none.
int homeLinkNaming(const QString &edition, const QString &document)
{
    for (int index = 0; index < HomeLinkPages.size(); ++index) {
        QFile page(QStringLiteral("%1/html/%2.htm").arg(edition, HomeLinkPages[index]));
        if (page.open(QIODevice::ReadOnly) && page.readAll().contains("/" + QFile::encodeName(document) + '"'))
            return index;
    }
    return -1;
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
    void comesUpOnX11FromTheMedium_data();
    void comesUpOnX11FromTheMedium();
    void comesUpOnWaylandFromTheMedium();
    void headingMatchesTheHostFonts();
    void pageLinkOpensTheMediumsDocument();

private:
    Medium m_medium;
};

void TestE2eMedium::initTestCase()
{
    m_medium = medium();
    QVERIFY2(!m_medium.root.isEmpty(), "VELMORA_MEDIUM_TEST names no prepared medium");
    QVERIFY2(QFileInfo(m_medium.root + QStringLiteral("/velmora")).isExecutable(), qPrintable(m_medium.root));
}

void TestE2eMedium::comesUpOnX11FromTheMedium_data()
{
    QTest::addColumn<bool>("throughAutorun");
    QTest::newRow("velmora started from another folder") << false;
    // As the desktop runs it when the medium is mounted: it hands over to velmora.
    QTest::newRow("autorun") << true;
}

void TestE2eMedium::comesUpOnX11FromTheMedium()
{
    QFETCH(bool, throughAutorun);
    XSession session(throughAutorun ? m_medium.startAutorun : m_medium.startHidden, Screen);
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

void TestE2eMedium::pageLinkOpensTheMediumsDocument()
{
    // The test edition's one local document, and the home link whose page links to it.
    const QDir documents(m_medium.root + QStringLiteral("/Documenti"));
    const QStringList files = documents.entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    const int link = homeLinkNaming(m_medium.edition, files.first());
    QVERIFY2(link >= 0, qPrintable(QStringLiteral("no page of %1 links to %2").arg(m_medium.edition, files.first())));

    const QString log = m_medium.prepared.filePath(QStringLiteral("opened.log"));
    const QString openerEnvironment = m_medium.prepared.filePath(QStringLiteral("opener-environment"));
    QFile::remove(log);
    QFile::remove(openerEnvironment);
    XSessionOptions options;
    options.environment.insert(QStringLiteral("PATH"), m_medium.prepared.filePath(QStringLiteral("stubs")) + u':'
                                                           + qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin")));
    options.environment.insert(QStringLiteral("BROWSER"), QStringLiteral("/bin/true"));
    XSession session(m_medium.startHidden, Screen, options);
    QVERIFY2(session.error().isEmpty(), qPrintable(session.error()));

    QVERIFY(session.click(ScreenChecks::homeLink(Screen, link).center()));
    bool met = false;
    const QImage page = session.waitForScreen([](const QImage &s) { return ScreenChecks::linkBox(s).width() > 20; },
                                              10000, &met);
    QVERIFY2(met, "the document page with its link did not show");
    QVERIFY(session.click(ScreenChecks::firstLinkBox(page).center()));
    const auto opened = [&log] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QVERIFY2(QTest::qWaitFor([&] { return opened().endsWith('\n'); }, 10000), "nothing reached the opener");
    const QString unsettled = session.settleOpener(
        page, QFile::encodeName(m_medium.prepared.filePath(QStringLiteral("stubs/xdg-open"))));
    QVERIFY2(unsettled.isEmpty(), qPrintable(unsettled));
    const QByteArrayList lines = opened().split('\n');
    QCOMPARE(lines.size(), 2); // one line and the end of it
    QVERIFY2(lines.first().startsWith("file://"), lines.first().constData());
    QCOMPARE(QFile::decodeName(QByteArray::fromPercentEncoding(lines.first().mid(7))), documents.filePath(files.first()));

    // Nothing in the opener's environment leads into the medium: the desktop's PDF
    // viewer, started from it, loads its own libraries.
    QFile environment(openerEnvironment);
    QVERIFY2(environment.open(QIODevice::ReadOnly), "the opener wrote no environment");
    const QByteArray root = QFile::encodeName(m_medium.root);
    for (const QByteArray &variable : environment.readAll().split('\0'))
        QVERIFY2(!variable.contains(root), variable.constData());
}

QTEST_GUILESS_MAIN(TestE2eMedium)
#include "tst_e2e_medium.moc"
