#include "ScreenChecks.h"
#include "XSession.h"

#include <QTest>

namespace {

using ScreenChecks::pictureDistances;
using ScreenChecks::showsPicture;

// Where the home pane's parts stand on a screen of the given size.
struct HomeGeometry
{
    explicit HomeGeometry(QSize screen)
        : show(ScreenChecks::showArea(screen))
        , ticker(ScreenChecks::tickerBand(screen))
        , firstLink(ScreenChecks::homeLink(screen, 0))
        , principale(ScreenChecks::principaleButton(screen.width()))
    {
    }

    QRect show;
    QRect ticker;
    QRect firstLink;
    QPoint principale;
};

QImage region(const QImage &shot, const QRect &rect)
{
    return shot.isNull() ? QImage() : shot.copy(rect);
}

} // namespace

// The home pane of the real viewer: heading, slideshow, links and ticker, on two
// screen sizes, with the viewer checked to be alive after every step.
class TestE2eHome : public QObject
{
    Q_OBJECT

private slots:
    void homePane_data();
    void homePane();
};

void TestE2eHome::homePane_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("800x600") << QSize(800, 600);
}

void TestE2eHome::homePane()
{
    QFETCH(QSize, screen);
    const ScreenChecks::KnownPictures known;
    QVERIFY2(known.complete(), "the known pictures did not load");
    XSession session(QStringLiteral(VELMORA_BINARY), screen);
    QVERIFY2(session.error().isEmpty(), qPrintable(session.error()));
    QCOMPARE(session.windowGeometry(), QRect(QPoint(0, 0), screen));
    const HomeGeometry home(screen);
    auto alive = [&session] {
        return session.isRunning() ? QString() : QStringLiteral("the viewer ended, exit code %1").arg(session.exitCode());
    };

    // Painted: the heading stands in its band and the show holds the logo.
    bool met = false;
    const QImage first = session.waitForScreen(
        [&](const QImage &s) {
            return ScreenChecks::headingProblem(s).isEmpty() && showsPicture(region(s, home.show), known.logo, known);
        },
        10000, &met);
    QVERIFY2(!first.isNull(), "no screenshot");
    QCOMPARE(first.size(), screen);
    QVERIFY2(met, qPrintable(ScreenChecks::headingProblem(first) + u' ' + pictureDistances(region(first, home.show), known)));

    // The ticker runs its text in white, faded at the edges, on navy, and moves on its own.
    QImage shot = session.waitForScreen(
        [&](const QImage &s) { return ScreenChecks::tickerProblem(region(s, home.ticker)).isEmpty(); }, 5000, &met);
    QVERIFY2(met, qPrintable(ScreenChecks::tickerProblem(region(shot, home.ticker))));
    QTest::qWait(300);
    const QImage later = session.screenshot();
    const std::optional<double> moved = XSession::changed(region(shot, home.ticker), region(later, home.ticker));
    QVERIFY2(moved, "a screenshot failed");
    QVERIFY2(*moved > 0.001, "the ticker stands still");
    QVERIFY2(ScreenChecks::tickerProblem(region(later, home.ticker)).isEmpty(),
             qPrintable(ScreenChecks::tickerProblem(region(later, home.ticker))));
    QVERIFY2(alive().isEmpty(), qPrintable(alive()));

    // About five seconds after start the first photo slides in over the logo.
    shot = session.waitForScreen([&](const QImage &s) { return showsPicture(region(s, home.show), known.first, known); },
                                 12000, &met);
    QVERIFY2(met, qPrintable(QStringLiteral("photo 1 did not come in over the logo: ")
                             + pictureDistances(region(shot, home.show), known)));
    QVERIFY2(alive().isEmpty(), qPrintable(alive()));

    // A link shows its page in the document pane.
    QVERIFY(session.click(home.firstLink.center()));
    shot = session.waitForScreen([](const QImage &s) { return ScreenChecks::documentPageProblem(s).isEmpty(); },
                                 5000, &met);
    QVERIFY2(met, qPrintable(QStringLiteral("the link did not show the document page: ")
                             + ScreenChecks::documentPageProblem(shot)));
    QVERIFY2(alive().isEmpty(), qPrintable(alive()));

    // "Principale" brings the home pane back: its heading, a photo of the slideshow
    // (the slideshow stopped while the page was in front) and the running ticker.
    QVERIFY(session.click(home.principale));
    shot = session.waitForScreen(
        [&](const QImage &s) {
            const QImage show = region(s, home.show);
            return ScreenChecks::headingProblem(s).isEmpty()
                   && (showsPicture(show, known.first, known) || showsPicture(show, known.second, known))
                   && ScreenChecks::tickerProblem(region(s, home.ticker)).isEmpty();
        },
        5000, &met);
    QVERIFY2(met, qPrintable(QStringLiteral("Principale did not bring the home pane back: ")
                             + ScreenChecks::headingProblem(shot) + u' '
                             + ScreenChecks::tickerProblem(region(shot, home.ticker)) + u' '
                             + pictureDistances(region(shot, home.show), known)));
    QTest::qWait(300);
    const std::optional<double> movedAgain =
        XSession::changed(region(shot, home.ticker), region(session.screenshot(), home.ticker));
    QVERIFY2(movedAgain, "a screenshot failed");
    QVERIFY2(*movedAgain > 0.001, "the ticker stands still on the home pane brought back");
    QVERIFY2(alive().isEmpty(), qPrintable(alive()));
}

QTEST_GUILESS_MAIN(TestE2eHome)
#include "tst_e2e_home.moc"
