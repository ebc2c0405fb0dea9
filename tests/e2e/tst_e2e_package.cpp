#include "ScreenChecks.h"
#include "XSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

constexpr QSize Screen(1024, 768);
const QRect Ticker = ScreenChecks::tickerBand(Screen);
// The grid's rows wholly in view on this screen below the header: members 1 to 26.
constexpr int RowsInView = 26;
constexpr int Members = 45; // in the register the program is built with

// Where the grid shows the name of the member on a row, without the line above it,
// which under the first row is the header's edge.
QRect nameCell(int row)
{
    return QRect(ScreenChecks::NameColumn.left(), ScreenChecks::gridRow(Screen.width(), row).top() + 1,
                 ScreenChecks::NameColumn.width(), ScreenChecks::RowPitch - 1);
}

// Empty when the navigation bar is navy and the ticker runs its text; otherwise what is wrong.
QString paintProblem(const QImage &shot)
{
    if (ScreenChecks::navyShare(shot.copy(0, 0, Screen.width(), ScreenChecks::NavBar)) <= 0.6)
        return QStringLiteral("the navigation bar is not navy");
    return ScreenChecks::tickerProblem(shot.copy(Ticker));
}

// A key of the desktop entry's main group.
QString desktopKey(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool mainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'['))
            mainGroup = line == QLatin1String("[Desktop Entry]");
        else if (mainGroup && line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return {};
}

// The class part of a window's WM_CLASS, which docks and task bars match against
// the desktop entries' StartupWMClass.
QString windowClass(const XSession &session)
{
    QProcess xprop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), session.display());
    xprop.setProcessEnvironment(environment);
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), session.mainWindow(), QStringLiteral("WM_CLASS")});
    if (!xprop.waitForFinished(10000))
        return {};
    // WM_CLASS(STRING) = "instance", "class"
    static const QRegularExpression pattern(QStringLiteral("\"[^\"]*\", \"([^\"]*)\""));
    return pattern.match(QString::fromLocal8Bit(xprop.readAllStandardOutput())).captured(1);
}

} // namespace

// The program of the unpacked Debian package, started through its link in usr/bin
// from a folder of its own, as a desktop starts it from its menu entry.
// scripts/test-package names the link in VELMORA_PACKAGED_PROGRAM.
class TestE2ePackage : public QObject
{
    Q_OBJECT

private slots:
    void startsThroughItsLink();
    void showsTheRegisterAsTheBuiltProgram();
};

void TestE2ePackage::startsThroughItsLink()
{
    const QString link = qEnvironmentVariable("VELMORA_PACKAGED_PROGRAM");
    QVERIFY2(!link.isEmpty(), "VELMORA_PACKAGED_PROGRAM names no program");
    const QFileInfo info(link);
    QVERIFY2(info.isSymLink(), qPrintable(link + QStringLiteral(" is not a link")));
    QVERIFY2(QDir::current().canonicalPath() != QFileInfo(info.canonicalFilePath()).absolutePath(),
             "started from the program's own folder");

    XSession session(link, Screen);
    QVERIFY2(session.error().isEmpty(), qPrintable(session.error()));
    QCOMPARE(session.windowGeometry(), QRect(QPoint(0, 0), Screen));

    // The order's heading, and the logo the slideshow starts with, as the sources hold
    // it: the texts and pictures inside the program file came with it.
    const ScreenChecks::KnownPictures known;
    QVERIFY2(known.complete(), "the known pictures did not load");
    const QRect show = ScreenChecks::showArea(Screen);
    bool met = false;
    const QImage home = session.waitForScreen(
        [&](const QImage &s) {
            return ScreenChecks::headingProblem(s).isEmpty()
                   && ScreenChecks::showsPicture(s.copy(show), known.logo, known);
        },
        10000, &met);
    QVERIFY2(met, qPrintable(ScreenChecks::headingProblem(home) + u' '
                             + ScreenChecks::pictureDistances(home.copy(show), known)));

    // The navigation bar on the program's navy, and the credits ticker running along
    // the bottom.
    const QImage painted = session.waitForScreen([](const QImage &s) { return paintProblem(s).isEmpty(); }, 10000, &met);
    QVERIFY2(met, qPrintable(paintProblem(painted)));
    // Compared with a shot known to be painted, so the first paint cannot pass for movement.
    const QImage later = session.waitForScreen(
        [&](const QImage &s) {
            return XSession::changed(painted.copy(Ticker), s.copy(Ticker)).value_or(0.0) > 0.001
                   && ScreenChecks::tickerProblem(s.copy(Ticker)).isEmpty();
        },
        5000, &met);
    QVERIFY2(met, qPrintable(QStringLiteral("the credits ticker stands still ") + ScreenChecks::tickerProblem(later.copy(Ticker))));

    // The desktop finds the window's entry, and with it the icon, by the window's class.
    const QDir prefix(QFileInfo(link).absolutePath() + QStringLiteral("/.."));
    const QString entry = prefix.filePath(QStringLiteral("share/applications/example.velmora_software.Velmora.desktop"));
    const QString className = windowClass(session);
    QVERIFY2(!className.isEmpty(), "the window has no class");
    QCOMPARE(className, desktopKey(entry, QStringLiteral("StartupWMClass")));
}

// The register pane of the packaged program beside that of the program built from the
// same sources, each on a display of its own: the same rows, pixel for pixel, at the
// top and after Ctrl+End at the bottom, where the last member stands on the last row.
void TestE2ePackage::showsTheRegisterAsTheBuiltProgram()
{
    const QString link = qEnvironmentVariable("VELMORA_PACKAGED_PROGRAM");
    QVERIFY2(!link.isEmpty(), "VELMORA_PACKAGED_PROGRAM names no program");
    XSession packaged(link, Screen);
    QVERIFY2(packaged.error().isEmpty(), qPrintable(packaged.error()));
    XSession built(QStringLiteral(VELMORA_BINARY), Screen);
    QVERIFY2(built.error().isEmpty(), qPrintable(built.error()));
    const QRect rows(0, ScreenChecks::gridRow(Screen.width(), 1).top(), Screen.width(),
                     RowsInView * ScreenChecks::RowPitch);
    const QRect lastRow = ScreenChecks::gridRow(Screen.width(), RowsInView);

    // Both programs' screens, once each shows rows and both agree; the built one's as it was.
    auto same = [&](const char *what) -> QString {
        bool met = false;
        const QImage reference = built.waitForScreen(ScreenChecks::showsRegister, 5000, &met);
        if (!met)
            return QStringLiteral("the built program shows no register %1").arg(QLatin1String(what));
        const QImage shot = packaged.waitForScreen(
            [&](const QImage &s) { return !s.isNull() && s.copy(rows) == reference.copy(rows); }, 5000, &met);
        if (!met) {
            int row = 1;
            while (row <= RowsInView
                   && shot.copy(ScreenChecks::gridRow(Screen.width(), row))
                          == reference.copy(ScreenChecks::gridRow(Screen.width(), row)))
                ++row;
            return QStringLiteral("row %1 %2 differs from the built program's").arg(row).arg(QLatin1String(what));
        }
        return {};
    };

    QVERIFY(packaged.key(QStringLiteral("alt+a")));
    QVERIFY(built.key(QStringLiteral("alt+a")));
    QString problem = same("at the top");
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QImage top = packaged.screenshot();
    for (int row = 1; row <= RowsInView; ++row)
        QVERIFY2(ScreenChecks::rowHasText(top, row), qPrintable(QStringLiteral("row %1 is empty").arg(row)));

    QVERIFY(packaged.key(QStringLiteral("ctrl+End")));
    QVERIFY(built.key(QStringLiteral("ctrl+End")));
    bool met = false;
    packaged.waitForScreen([&](const QImage &s) { return !s.isNull() && s.copy(lastRow) != top.copy(lastRow); }, 5000,
                           &met);
    QVERIFY2(met, "Ctrl+End did not bring the last member into view");
    problem = same("after Ctrl+End");
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The last member on the last row: the rows moved up so far that the member that
    // stood on row 20 heads the view.
    const QImage bottom = packaged.screenshot();
    const int firstInView = Members - RowsInView + 1;
    QVERIFY2(bottom.copy(nameCell(1)) == top.copy(nameCell(firstInView)),
             qPrintable(QStringLiteral("member %1 does not head the view after Ctrl+End").arg(firstInView)));
    QVERIFY(packaged.isRunning());
    QVERIFY(built.isRunning());
}

QTEST_GUILESS_MAIN(TestE2ePackage)
#include "tst_e2e_package.moc"
