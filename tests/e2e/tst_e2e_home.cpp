#include "ScreenChecks.h"
#include "XSession.h"

#include <QTest>

namespace {

using ScreenChecks::HeadingBand;
using ScreenChecks::MiddleBand;
using ScreenChecks::NavBar;
// Well below the difference between any two of the known pictures, well above what
// stretching and the transition's last frame leave.
constexpr double SamePicture = 0.08;

// Where the home pane's parts stand on a screen of the given size.
struct HomeGeometry
{
    explicit HomeGeometry(QSize screen)
        : show(screen.width() / 3, NavBar + HeadingBand, screen.width() - 2 * (screen.width() / 3), MiddleBand)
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

bool isNavyPage(const QImage &crop)
{
    qint64 navy = 0, white = 0;
    for (int y = 0; y < crop.height(); ++y) {
        for (int x = 0; x < crop.width(); ++x) {
            const QRgb c = crop.pixel(x, y);
            navy += ScreenChecks::isNavy(c);
            white += qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
        }
    }
    const qint64 all = qint64(crop.width()) * crop.height();
    return all > 0 && navy > all * 6 / 10 && white > 0;
}

// The pictures the slideshow may show: the logo it starts with, then the two photos.
struct KnownPictures
{
    QImage logo = load("logo.jpg");
    QImage first = load("foto1.jpg");
    QImage second = load("foto2.jpg");

    static QImage load(const char *name)
    {
        return QImage(QStringLiteral(VELMORA_SOURCE_DIR "/editions/demo/pictures/") + QLatin1String(name));
    }
    bool complete() const { return !logo.isNull() && !first.isNull() && !second.isNull(); }
};

// Whether crop shows picture, and no other known picture comes as close.
bool shows(const QImage &crop, const QImage &picture, const KnownPictures &known)
{
    const double distance = ScreenChecks::pictureDistance(crop, picture);
    if (distance >= SamePicture)
        return false;
    for (const QImage *other : {&known.logo, &known.first, &known.second})
        if (other->cacheKey() != picture.cacheKey() && ScreenChecks::pictureDistance(crop, *other) <= distance)
            return false;
    return true;
}

QString distances(const QImage &crop, const KnownPictures &known)
{
    return QStringLiteral("distance to the logo %1, photo 1 %2, photo 2 %3")
        .arg(ScreenChecks::pictureDistance(crop, known.logo), 0, 'f', 3)
        .arg(ScreenChecks::pictureDistance(crop, known.first), 0, 'f', 3)
        .arg(ScreenChecks::pictureDistance(crop, known.second), 0, 'f', 3);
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
    const KnownPictures known;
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
            return ScreenChecks::headingProblem(s).isEmpty() && shows(region(s, home.show), known.logo, known);
        },
        10000, &met);
    QVERIFY2(!first.isNull(), "no screenshot");
    QCOMPARE(first.size(), screen);
    QVERIFY2(met, qPrintable(ScreenChecks::headingProblem(first) + u' ' + distances(region(first, home.show), known)));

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
    shot = session.waitForScreen([&](const QImage &s) { return shows(region(s, home.show), known.first, known); },
                                 12000, &met);
    QVERIFY2(met, qPrintable(QStringLiteral("photo 1 did not come in over the logo: ")
                             + distances(region(shot, home.show), known)));
    QVERIFY2(alive().isEmpty(), qPrintable(alive()));

    // A link shows its page in the document pane.
    session.click(home.firstLink.center());
    shot = session.waitForScreen([&](const QImage &s) { return isNavyPage(region(s, home.show)); }, 5000, &met);
    QVERIFY2(met, "the link did not show the document page");
    QVERIFY2(alive().isEmpty(), qPrintable(alive()));

    // "Principale" brings the home pane back: its heading, a photo of the slideshow
    // (the slideshow stopped while the page was in front) and the running ticker.
    session.click(home.principale);
    shot = session.waitForScreen(
        [&](const QImage &s) {
            const QImage show = region(s, home.show);
            return ScreenChecks::headingProblem(s).isEmpty()
                   && (shows(show, known.first, known) || shows(show, known.second, known))
                   && ScreenChecks::tickerProblem(region(s, home.ticker)).isEmpty();
        },
        5000, &met);
    QVERIFY2(met, qPrintable(QStringLiteral("Principale did not bring the home pane back: ")
                             + ScreenChecks::headingProblem(shot) + u' '
                             + ScreenChecks::tickerProblem(region(shot, home.ticker)) + u' '
                             + distances(region(shot, home.show), known)));
    QTest::qWait(300);
    const std::optional<double> movedAgain =
        XSession::changed(region(shot, home.ticker), region(session.screenshot(), home.ticker));
    QVERIFY2(movedAgain, "a screenshot failed");
    QVERIFY2(*movedAgain > 0.001, "the ticker stands still on the home pane brought back");
    QVERIFY2(alive().isEmpty(), qPrintable(alive()));
}

QTEST_GUILESS_MAIN(TestE2eHome)
#include "tst_e2e_home.moc"
