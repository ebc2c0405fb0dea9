#include "XSession.h"

#include <QTest>

#include <cmath>

namespace {

constexpr int NavBar = 33;
constexpr int HeadingBand = 129;
constexpr int MiddleBand = 253;

// Where the home pane's parts stand on a screen of the given size.
struct HomeGeometry
{
    explicit HomeGeometry(QSize screen)
        : show(screen.width() / 3, NavBar + HeadingBand, screen.width() - 2 * (screen.width() / 3), MiddleBand)
        , ticker(15, screen.height() - 50, screen.width() - 30, 19)
        , firstLink(4, NavBar + HeadingBand + 4, screen.width() / 3 - 8, 40)
        , principale(int(std::lround(324.0 * screen.width() / 647)) - 151 + 37, 16)
    {
    }

    QRect show;
    QRect ticker;
    QRect firstLink;
    QPoint principale;
};

QImage region(const QImage &shot, const QRect &rect)
{
    return shot.copy(rect);
}

// Share of pixels that differ between two crops of the same place.
double changed(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    qint64 different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            different += a.pixel(x, y) != b.pixel(x, y);
    return double(different) / (double(a.width()) * a.height());
}

bool isNavyPage(const QImage &crop)
{
    qint64 navy = 0, white = 0;
    for (int y = 0; y < crop.height(); ++y) {
        for (int x = 0; x < crop.width(); ++x) {
            const QRgb c = crop.pixel(x, y);
            navy += qRed(c) < 16 && qGreen(c) < 16 && qBlue(c) > 100 && qBlue(c) < 140;
            white += qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
        }
    }
    const qint64 all = qint64(crop.width()) * crop.height();
    return navy > all * 6 / 10 && white > 0;
}

} // namespace

// The home pane of the real viewer: slideshow, links and ticker, on two screen sizes.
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
    XSession session(QStringLiteral(VELMORA_BINARY), screen);
    QVERIFY2(session.error().isEmpty(), qPrintable(session.error()));
    QCOMPARE(session.windowGeometry(), QRect(QPoint(0, 0), screen));
    const HomeGeometry home(screen);

    // The ticker moves on its own.
    const QImage first = session.screenshot();
    QTest::qWait(300);
    const QImage second = session.screenshot();
    QVERIFY2(changed(region(first, home.ticker), region(second, home.ticker)) > 0.001, "the ticker stands still");

    // About five seconds after start a picture slides in over the logo.
    bool met = false;
    const QImage logo = region(first, home.show);
    QImage shot = session.waitForScreen(
        [&](const QImage &s) { return changed(region(s, home.show), logo) > 0.5; }, 12000, &met);
    QVERIFY2(met, "no picture came in over the logo");

    // A link shows its page in the document pane.
    session.click(home.firstLink.center());
    shot = session.waitForScreen([&](const QImage &s) { return isNavyPage(region(s, home.show)); }, 5000, &met);
    QVERIFY2(met, "the link did not show the document page");

    // "Principale" brings the home pane back, with the slideshow's picture.
    session.click(home.principale);
    shot = session.waitForScreen([&](const QImage &s) { return !isNavyPage(region(s, home.show)); }, 5000, &met);
    QVERIFY2(met, "Principale did not bring the home pane back");
}

QTEST_GUILESS_MAIN(TestE2eHome)
#include "tst_e2e_home.moc"
