#include "ScreenChecks.h"
#include "XSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

using ScreenChecks::isNavy;
using ScreenChecks::NavBar;
using ScreenChecks::navyShare;

constexpr QSize Output(1024, 768);
constexpr int StartTimeoutMs = 20000;
constexpr int PanelHeight = 32; // the desktop shell's panel along the top

double meanGray(const QImage &crop)
{
    if (crop.isNull())
        return 0.0;
    double sum = 0;
    for (int y = 0; y < crop.height(); ++y)
        for (int x = 0; x < crop.width(); ++x)
            sum += qGray(crop.pixel(x, y));
    return sum / (double(crop.width()) * crop.height());
}

// Whether the shell has drawn its desktop: the dark panel along the top over the
// lighter background below it (the output is black before).
bool showsThePanel(const QImage &shot)
{
    return shot.size() == Output && meanGray(shot.copy(0, 0, Output.width(), PanelHeight)) < 70
           && meanGray(shot.copy(0, PanelHeight, Output.width(), PanelHeight)) > 90;
}

} // namespace

// The real program on Weston's headless backend, under its desktop shell with the
// shell's panel along the top: it must run, and cover the whole output, panel too.
class TestE2eWayland : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void coversTheOutput();

private:
    QProcessEnvironment environment() const;
    QImage screenshot();

    std::unique_ptr<QTemporaryDir> m_runtime;
    QProcess m_weston;
    QProcess m_viewer;
};

QProcessEnvironment TestE2eWayland::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("velmora-e2e"));
    environment.remove(QStringLiteral("DISPLAY"));
    return environment;
}

void TestE2eWayland::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    QVERIFY(QFile::setPermissions(m_runtime->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ExeOwner));

    // --debug lets weston-screenshooter take the output's picture; no idle blanking.
    m_weston.setProcessEnvironment(environment());
    m_weston.setProgram(QStringLiteral("weston"));
    m_weston.setArguments({QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                           QStringLiteral("--width=%1").arg(Output.width()),
                           QStringLiteral("--height=%1").arg(Output.height()),
                           QStringLiteral("--socket=velmora-e2e"), QStringLiteral("--idle-time=0"),
                           QStringLiteral("--debug")});
    m_weston.setStandardOutputFile(m_runtime->filePath(QStringLiteral("weston.log")));
    m_weston.setStandardErrorFile(m_runtime->filePath(QStringLiteral("weston.log")));
    XSession::endWithTheTest(m_weston);
    m_weston.start();
    QVERIFY2(m_weston.waitForStarted(), qPrintable(m_weston.errorString()));
    QElapsedTimer clock;
    clock.start();
    const QString socket = m_runtime->filePath(QStringLiteral("velmora-e2e"));
    while (!QFile::exists(socket)) {
        QVERIFY2(m_weston.state() == QProcess::Running, "weston ended before it opened its socket");
        QVERIFY2(clock.elapsed() < StartTimeoutMs, "weston opened no socket");
        QThread::msleep(100);
    }
    // The viewer starts on a desktop the shell has drawn, its panel up.
    QImage desktop;
    while (!showsThePanel(desktop = screenshot())) {
        QVERIFY2(m_weston.state() == QProcess::Running, "weston ended before its shell drew the panel");
        QVERIFY2(clock.elapsed() < StartTimeoutMs,
                 qPrintable(QStringLiteral("the shell drew no panel: the top band's mean grey is %1")
                                .arg(meanGray(desktop.copy(0, 0, Output.width(), PanelHeight)))));
        QThread::msleep(200);
    }

    QProcessEnvironment viewer = environment();
    viewer.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    m_viewer.setProcessEnvironment(viewer);
    m_viewer.setProgram(QStringLiteral(VELMORA_BINARY));
    m_viewer.setProcessChannelMode(QProcess::ForwardedChannels);
    XSession::endWithTheTest(m_viewer);
    m_viewer.start();
    QVERIFY2(m_viewer.waitForStarted(), qPrintable(m_viewer.errorString()));
}

void TestE2eWayland::cleanup()
{
    XSession::end(m_viewer);
    XSession::end(m_weston);
    m_runtime.reset();
}

QImage TestE2eWayland::screenshot()
{
    QDir folder(m_runtime->path());
    for (const QString &old : folder.entryList({QStringLiteral("wayland-screenshot*.png")}))
        folder.remove(old);
    QProcess shooter;
    shooter.setProcessEnvironment(environment());
    shooter.setWorkingDirectory(m_runtime->path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(15000) || shooter.exitCode() != 0)
        return {};
    const QStringList shots = folder.entryList({QStringLiteral("wayland-screenshot*.png")});
    if (shots.isEmpty())
        return {};
    return QImage(folder.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
}

void TestE2eWayland::coversTheOutput()
{
    // Without an event loop QProcess learns of the viewer's end only when asked to
    // wait; once it has learnt it, it no longer waits and reports the end by its state.
    auto alive = [this] { return m_viewer.state() != QProcess::NotRunning && !m_viewer.waitForFinished(0); };

    // The window painted: the home pane's heading stands in its band.
    QImage shot;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        shot = screenshot();
        if (ScreenChecks::headingProblem(shot).isEmpty() || !alive() || clock.elapsed() > StartTimeoutMs)
            break;
        QThread::msleep(200);
    }
    // The compositor would end a client that asked for a size against its configured
    // state at once; the viewer must still run after its first frames.
    QVERIFY2(alive(), qPrintable(QStringLiteral("the viewer ended, exit code %1").arg(m_viewer.exitCode())));
    QVERIFY2(!shot.isNull(), "weston-screenshooter took no picture");
    QCOMPARE(shot.size(), Output);
    QVERIFY2(ScreenChecks::headingProblem(shot).isEmpty(), qPrintable(ScreenChecks::headingProblem(shot)));
    // The navigation bar lies where the shell's panel would, and the navy reaches every corner.
    const double bar = navyShare(shot.copy(0, 1, Output.width(), NavBar - 2));
    QVERIFY2(bar > 0.8, qPrintable(QStringLiteral("the top band is %1 navy").arg(bar)));
    for (const QPoint corner : {QPoint(10, 10), QPoint(Output.width() - 10, 10), QPoint(10, Output.height() - 10),
                                QPoint(Output.width() - 10, Output.height() - 10)})
        QVERIFY2(isNavy(shot.pixel(corner)), qPrintable(QStringLiteral("(%1, %2) is %3")
                                                            .arg(corner.x())
                                                            .arg(corner.y())
                                                            .arg(QColor(shot.pixel(corner)).name())));
    QVERIFY(navyShare(shot) > 0.6);
    QVERIFY2(alive(), qPrintable(QStringLiteral("the viewer ended, exit code %1").arg(m_viewer.exitCode())));

    // It keeps running through its first slide change, five seconds after start, whose
    // frames it draws and hands to the compositor one after the other.
    const ScreenChecks::KnownPictures known;
    QVERIFY2(known.complete(), "the known pictures did not load");
    const QRect show = ScreenChecks::showArea(Output);
    clock.restart();
    while (!ScreenChecks::showsPicture(shot.copy(show), known.first, known) && alive() && clock.elapsed() < 12000) {
        QThread::msleep(200);
        shot = screenshot();
    }
    QVERIFY2(alive(), qPrintable(QStringLiteral("the viewer ended, exit code %1").arg(m_viewer.exitCode())));
    QVERIFY2(ScreenChecks::showsPicture(shot.copy(show), known.first, known),
             qPrintable(QStringLiteral("photo 1 did not come in: ") + ScreenChecks::pictureDistances(shot.copy(show), known)));
    QVERIFY2(ScreenChecks::headingProblem(shot).isEmpty(), qPrintable(ScreenChecks::headingProblem(shot)));
    QVERIFY2(alive(), qPrintable(QStringLiteral("the viewer ended, exit code %1").arg(m_viewer.exitCode())));
}

QTEST_GUILESS_MAIN(TestE2eWayland)
#include "tst_e2e_wayland.moc"
