/*
 * Tests PictureShow, the control that brings a picture in over what it currently shows, both
 * through its free helper functions and through a live control. The helpers are checked one at a
 * time: the percents a transition walks, the band width for a percent, the wait after a frame,
 * where a frame stands on the control, how a frame is composed and how SqueezeLevels narrows a
 * picture into a band. Most control tests use HomeShow, which sets up the home pane's settings
 * over a quadrant background. They call advance directly, so frame counts and pixels are exact,
 * and only a few let the control's own timer run. Pixels are checked with VERIFY_PIXEL against the
 * separate colours of the quadrants and picture halves, so each probe tells which image, and which
 * part of it, is shown.
 */
#include "controls/PictureShow.h"
#include "controls/TransitionFrames.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

using Platform::PictureShow;

namespace {

// The home pane's picture show: a 342 x 253 control bringing in 350 x 200 pictures.
constexpr QSize ControlSize(342, 253);
constexpr QSize PictureSize(350, 200);

// Each colour differs from every other by far more than the tolerance of near in at least one
// channel, so no probe can mistake one for another.
const QColor BgTopLeft(200, 40, 40);
const QColor BgTopRight(40, 200, 40);
const QColor BgBottomLeft(40, 40, 200);
const QColor BgBottomRight(200, 200, 40);
const QColor FirstLeft(255, 128, 0);
const QColor FirstRight(0, 200, 200);
const QColor SecondLeft(200, 0, 200);
const QColor SecondRight(128, 255, 0);
// The colour near expects wherever the control's own colour shows through; HomeShow sets that
// colour to clNavyBackground.
const QColor Navy(0, 0, 120);

// A picture whose left and right halves differ, so that a band shows whether the
// whole picture was squeezed into it or only a part slid in.
QImage halves(const QSize &size, const QColor &left, const QColor &right)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(right);
    // The left colour covers width / 2 columns, rounded down. For 350 columns each half is 175
    // wide, so column 174 is the last left one.
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), left);
    return image;
}

QImage quadrants(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // The split falls at width / 2 and height / 2, and the right and bottom quadrants take any odd
    // leftover. For 350 x 200 the split is at column 175 and row 100, which the probes throughout
    // rely on.
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    QPainter painter(&image);
    painter.fillRect(0, 0, w, h, BgTopLeft);
    painter.fillRect(w, 0, size.width() - w, h, BgTopRight);
    painter.fillRect(0, h, w, size.height() - h, BgBottomLeft);
    painter.fillRect(w, h, size.width() - w, size.height() - h, BgBottomRight);
    return image;
}

bool near(QRgb actual, const QColor &expected, int tolerance = 3)
{
    // Each colour channel may be off by up to the tolerance. The alpha channel is not compared.
    return qAbs(qRed(actual) - expected.red()) <= tolerance && qAbs(qGreen(actual) - expected.green()) <= tolerance
        && qAbs(qBlue(actual) - expected.blue()) <= tolerance;
}

QByteArray describe(QRgb pixel)
{
    // Formats a pixel as r,g,b for failure messages.
    return QByteArray::number(qRed(pixel)) + ',' + QByteArray::number(qGreen(pixel)) + ','
        + QByteArray::number(qBlue(pixel));
}

// Fails the current test function, returning from it, with the pixel's actual colour in the
// message. Image, x and y are evaluated more than once.
#define VERIFY_PIXEL(image, x, y, colour)                                                                        \
    QVERIFY2(near((image).pixel((x), (y)), (colour)),                                                            \
             QByteArray("pixel " + QByteArray::number(x) + ',' + QByteArray::number(y) + " is "                 \
                        + describe((image).pixel((x), (y))))                                                     \
                 .constData())

// A pixel and the colour expected there.
struct Probe
{
    QPoint at;
    QColor colour;
};
using Probes = QList<Probe>;

// Checks every probe in turn and stops at the first failure, since VERIFY_PIXEL returns from the
// test. The loop has no braces, so the macro stays a single statement.
#define VERIFY_PIXELS(image, probes)                                                                             \
    for (const Probe &probe : (probes))                                                                          \
    VERIFY_PIXEL(image, probe.at.x(), probe.at.y(), probe.colour)

// The home pane's settings, with the quadrant picture as the background.
struct HomeShow
{
    // The frame and the quadrant background are both stretched over the 342 x 253 control, so both
    // map onto it by the same scale.
    HomeShow()
    {
        show.resize(ControlSize);
        show.setStretch(true);
        show.setColor(Platform::clNavyBackground);
        show.setBgPicture(quadrants(PictureSize));
        show.setBgMode(PictureShow::bmStretched);
    }

    // Renders the widget as it paints, so tests read what the control shows and not only the
    // frame.
    QImage grab() { return show.grab().toImage(); }

    // Starts the transition to the first picture and lets it take `frames` frames.
    void startFirst(int frames)
    {
        // start shows no frame by itself, and each advance shows the next one. At the default step
        // of 4, the 26th advance ends the transition, so 26 frames means a finished transition.
        show.setPicture(halves(PictureSize, FirstLeft, FirstRight));
        show.start();
        for (int i = 0; i < frames; ++i)
            show.advance();
    }

    // Where a frame pixel lands on the stretched control.
    static QPoint onControl(int x, int y)
    {
        // Integer scaling truncates: frame pixel (120, 180) lands at (117, 227), since 120 * 342 /
        // 350 = 117.25 and 180 * 253 / 200 = 227.7.
        return {x * ControlSize.width() / PictureSize.width(), y * ControlSize.height() / PictureSize.height()};
    }

    PictureShow show;
};

} // namespace

// Registers Probe so that Probes can serve as a QTest data column. The macro stands at global
// scope, after the anonymous namespace is closed.
Q_DECLARE_METATYPE(Probe)

class TestPictureShow : public QObject
{
    Q_OBJECT

private slots:
    void transitionPercents_data();
    void transitionPercents();
    void bandWidth_data();
    void bandWidth();
    void frameWait_data();
    void frameWait();
    void frameRect_data();
    void frameRect();
    void composeFrame_data();
    void composeFrame();
    void composeFrameFitsTheOldImage_data();
    void composeFrameFitsTheOldImage();
    void composeFrameWithoutPictureIsNull();
    void squeezeInto_data();
    void squeezeInto();

    void shouldHaveDefaultValues();
    void settingsAreHeldToTheirRange();
    void background_data();
    void background();
    void framesWalkFromFourToHundredPercent();
    void stopFreezesAtTheReachedFrame();
    void stopBeforeTheFirstFrameKeepsTheBackground();
    void nextTransitionComesInOverTheShownFrame_data();
    void nextTransitionComesInOverTheShownFrame();
    void stopWhenIdleDoesNothing();
    void startWithoutPictureDoesNothing();
    void startWhileRunningDoesNothing();
    void settingThePictureChangesNothingShown();
    void pictureIsACopy();
    void framesFollowOnTheirOwn();
    void receiverOfAFrameMayStop();
    void otherStylesSwapAtOnce();
    void unstretchedFrameStandsCentred();
};

void TestPictureShow::transitionPercents_data()
{
    // Style 2 walks in steps of step percent up to 100. Styles 0 and 1 give the single percent
    // 100.
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("step");
    QTest::addColumn<QList<int>>("percents");

    // 25 entries: 4, 8, ..., 100.
    QList<int> fours;
    for (int percent = 4; percent <= 100; percent += 4)
        fours.append(percent);
    // 100 entries, the walk for a step taken as 1.
    QList<int> ones;
    for (int percent = 1; percent <= 100; ++percent)
        ones.append(percent);

    QTest::newRow("squeeze by 4 percent") << 2 << 4 << fours;
    // 30, 60 and 90, then the last step is cut short so that it lands on 100 instead of passing
    // it.
    QTest::newRow("step not dividing 100 ends at 100") << 2 << 30 << QList<int>{30, 60, 90, 100};
    QTest::newRow("step of 100") << 2 << 100 << QList<int>{100};
    QTest::newRow("step above 100") << 2 << 150 << QList<int>{100};
    QTest::newRow("step of 0 taken as 1") << 2 << 0 << ones;
    QTest::newRow("negative step taken as 1") << 2 << -7 << ones;
    QTest::newRow("other style swaps") << 1 << 4 << QList<int>{100};
    QTest::newRow("style 0 swaps") << 0 << 4 << QList<int>{100};
}

void TestPictureShow::transitionPercents()
{
    QFETCH(int, style);
    QFETCH(int, step);
    QFETCH(QList<int>, percents);
    QCOMPARE(Platform::transitionPercents(style, step), percents);
}

void TestPictureShow::bandWidth_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("band");

    // band = percent * width / 100, truncated: 4 * 350 / 100 = 14, and 1 * 350 / 100 = 3.5 gives
    // 3.
    QTest::newRow("first frame") << 4 << 350 << 14;
    QTest::newRow("second frame") << 8 << 350 << 28;
    QTest::newRow("half way") << 52 << 350 << 182;
    QTest::newRow("last frame") << 100 << 350 << 350;
    QTest::newRow("a half truncates") << 1 << 350 << 3;
    // 33 * 303 / 100 = 99.99 gives 99.
    QTest::newRow("just under a whole truncates") << 33 << 303 << 99;
    QTest::newRow("zero percent") << 0 << 350 << 0;
    // The percent is held to 0 ... 100 before it is applied.
    QTest::newRow("above 100 held") << 120 << 350 << 350;
    QTest::newRow("below 0 held") << -4 << 350 << 0;
    // 100 * 30000000 exceeds the 32-bit int range, so this row checks that the product is formed
    // without overflow.
    QTest::newRow("wide picture does not overflow") << 100 << 30000000 << 30000000;
}

void TestPictureShow::bandWidth()
{
    QFETCH(int, percent);
    QFETCH(int, width);
    QFETCH(int, band);
    QCOMPARE(Platform::bandWidth(percent, width), band);
}

void TestPictureShow::frameWait_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<qint64>("frameMs");
    QTest::addColumn<int>("wait");

    // wait = delay - frameMs, never below 0: 40 - 15 = 25, and a frame of 250 ms gives 0, not
    // -210.
    QTest::newRow("instant frame") << 40 << qint64(0) << 40;
    QTest::newRow("frame takes part") << 40 << qint64(15) << 25;
    QTest::newRow("frame takes it all") << 40 << qint64(40) << 0;
    QTest::newRow("frame takes longer") << 40 << qint64(250) << 0;
    QTest::newRow("no delay") << 0 << qint64(3) << 0;
}

void TestPictureShow::frameWait()
{
    QFETCH(int, delay);
    QFETCH(qint64, frameMs);
    QFETCH(int, wait);
    QCOMPARE(Platform::frameWait(delay, frameMs), wait);
}

void TestPictureShow::frameRect_data()
{
    QTest::addColumn<QSize>("control");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QRect>("rect");

    // Stretched, the frame fills the control. Unstretched, it is centred by half the size
    // difference: (450 - 350) / 2 = 50 and (300 - 200) / 2 = 50.
    QTest::newRow("stretched over the home pane's control") << ControlSize << true << QRect(0, 0, 342, 253);
    QTest::newRow("centred in a larger control") << QSize(450, 300) << false << QRect(50, 50, 350, 200);
    // A picture wider than the control gets a negative left edge: (342 - 350) / 2 = -4, and (253 -
    // 200) / 2 = 26.5 truncates to 26.
    QTest::newRow("centred in the home pane's control") << ControlSize << false << QRect(-4, 26, 350, 200);
}

void TestPictureShow::frameRect()
{
    QFETCH(QSize, control);
    QFETCH(bool, stretch);
    QFETCH(QRect, rect);
    QCOMPARE(Platform::frameRect(control, PictureSize, stretch), rect);
}

void TestPictureShow::composeFrame_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("band");

    // Band widths are 350 * percent / 100 at the picture width of 350.
    QTest::newRow("no band at 0 percent") << 0 << 0;
    QTest::newRow("first frame") << 4 << 14;
    QTest::newRow("forty percent") << 40 << 140;
    QTest::newRow("ninety six percent") << 96 << 336;
    QTest::newRow("last frame") << 100 << 350;
}

void TestPictureShow::composeFrame()
{
    QFETCH(int, percent);
    QFETCH(int, band);

    // The old image and the picture share one size here, so the old image needs no scaling.
    const QImage old = quadrants(PictureSize);
    const QImage picture = halves(PictureSize, FirstLeft, FirstRight);
    const QImage frame = Platform::composeFrame(old, picture, percent);
    QCOMPARE(frame.size(), PictureSize);

    // At 0 percent the band is empty, so there is no band column to probe.
    if (band > 0) {
        // The band holds the whole picture: its left half at the band's left edge,
        // its right half at the band's right edge, top to bottom.
        for (int y : {0, 100, 199}) {
            VERIFY_PIXEL(frame, 0, y, FirstLeft);
            // band / 4 and band - 1 - band / 4 fall inside each half of the squeezed picture. For
            // a band of 14 they are columns 3 and 10.
            VERIFY_PIXEL(frame, band / 4, y, FirstLeft);
            VERIFY_PIXEL(frame, band - 1 - band / 4, y, FirstRight);
            VERIFY_PIXEL(frame, band - 1, y, FirstRight);
        }
    }
    // Beside the band the old image is untouched.
    for (int y = 0; y < PictureSize.height(); y += 7) {
        // Samples every fifth column and every seventh row. Each sample must match the old image
        // exactly, not only within the tolerance.
        for (int x = band; x < PictureSize.width(); x += 5)
            QCOMPARE(frame.pixel(x, y), old.pixel(x, y));
    }
    // With the band as wide as the picture, the frame is the picture itself, unscaled and
    // identical pixel for pixel.
    if (percent == 100)
        QCOMPARE(frame, picture);
    if (percent == 0)
        QCOMPARE(frame, old);
}

void TestPictureShow::composeFrameFitsTheOldImage_data()
{
    QTest::addColumn<QImage>("old");
    QTest::addColumn<Probes>("probes");

    // The 100 x 50 quadrants are scaled to 350 x 200, so they split at column 175 and row 100.
    // Both probes lie past the 140-column band of 40 percent.
    QTest::newRow("smaller old image, scaled up")
        << quadrants(QSize(100, 50)) << Probes{{{200, 20}, BgTopRight}, {{150, 180}, BgBottomLeft}};
    // A null old image leaves black beside the band, while the band still holds the picture.
    QTest::newRow("no old image: black beside the band")
        << QImage() << Probes{{{10, 10}, FirstLeft}, {{300, 100}, QColor(Qt::black)}};
}

void TestPictureShow::composeFrameFitsTheOldImage()
{
    QFETCH(QImage, old);
    QFETCH(Probes, probes);

    // At 40 percent the band is 140 of 350 columns, and the frame takes the picture's size
    // whatever the old image's size.
    const QImage frame = Platform::composeFrame(old, halves(PictureSize, FirstLeft, FirstRight), 40);
    QCOMPARE(frame.size(), PictureSize);
    VERIFY_PIXELS(frame, probes);
}

void TestPictureShow::composeFrameWithoutPictureIsNull()
{
    // A null picture yields a null frame, even with a valid old image.
    QVERIFY(Platform::composeFrame(quadrants(PictureSize), QImage(), 40).isNull());
}

namespace {

// A picture whose red channel tells its column (16 a column) and whose green channel
// its row (16 a row), so that every squeezed pixel shows where it was taken from.
QImage numberedPicture(int width, int height)
{
    // Values stay within a channel only up to 16 columns and 16 rows, since 16 * 16 = 256.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(16 * x, 16 * y, 0));
    }
    return image;
}

} // namespace

void TestPictureShow::squeezeInto_data()
{
    // Each row gives a picture width, a band width and the expected red of every band column.
    QTest::addColumn<int>("pictureWidth");
    QTest::addColumn<int>("band");
    QTest::addColumn<QList<int>>("reds"); // each band column's red: the column it shows

    // Eight columns: levels 8, 4, 2 and 1 wide; each next one averages pairs, rounded down.
    QTest::newRow("band as wide as the picture") << 8 << 8 << QList<int> {0, 16, 32, 48, 64, 80, 96, 112};
    // Wider than 4 but narrower than 8, the band takes the 8-wide level and drops columns 1, 3 and
    // 6, keeping 0, 2, 4, 5 and 7.
    QTest::newRow("band of 5: the picture, centre columns") << 8 << 5 << QList<int> {0, 32, 64, 80, 112};
    // Each column here averages a pair of picture columns: (0 + 16) / 2 = 8, (32 + 48) / 2 = 40,
    // and so on.
    QTest::newRow("band of 4: the half-width level") << 8 << 4 << QList<int> {8, 40, 72, 104};
    // From the 4-wide level, columns 0, 2 and 3 are kept.
    QTest::newRow("band of 3: the half-width level, centre columns") << 8 << 3 << QList<int> {8, 72, 104};
    // (8 + 40) / 2 = 24 and (72 + 104) / 2 = 88.
    QTest::newRow("band of 2") << 8 << 2 << QList<int> {24, 88};
    // (24 + 88) / 2 = 56.
    QTest::newRow("band of 1: every column averaged") << 8 << 1 << QList<int> {56};
    QTest::newRow("no band") << 8 << 0 << QList<int> {};
    // Seven columns: the odd last column is kept as it is at the next level.
    QTest::newRow("odd width, band of 4") << 7 << 4 << QList<int> {8, 40, 72, 96};
    // (72 + 96) / 2 = 84.
    QTest::newRow("odd width, band of 2") << 7 << 2 << QList<int> {24, 84};
}

// Six rows: the first four are written together, the last two on their own.
void TestPictureShow::squeezeInto()
{
    QFETCH(int, pictureWidth);
    QFETCH(int, band);
    QFETCH(QList<int>, reds);
    constexpr int Rows = 6;
    // A fill that the squeeze must leave in every column from band onward.
    constexpr QRgb Untouched = 0xFF0000FF;

    // The levels are built from the numbered picture at its own size, six rows high.
    const Platform::SqueezeLevels levels(numberedPicture(pictureWidth, Rows), QSize(pictureWidth, Rows));
    QImage frame(pictureWidth, Rows, QImage::Format_RGB32);
    frame.fill(Untouched);
    levels.squeezeInto(frame, band);

    for (int y = 0; y < Rows; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            // Inside the band each pixel keeps its own row's green, so the squeeze mixes only
            // columns, never rows. Outside the band the fill must survive.
            const QRgb expected = x < band ? qRgb(reds.at(x), 16 * y, 0) : Untouched;
            QVERIFY2(frame.pixel(x, y) == expected,
                     QByteArray("pixel " + QByteArray::number(x) + ',' + QByteArray::number(y) + " is "
                                + describe(frame.pixel(x, y)) + ", not " + describe(expected))
                         .constData());
        }
    }
}

void TestPictureShow::shouldHaveDefaultValues()
{
    // Declared const, so every getter called here must be callable on a const show.
    const PictureShow show;
    QCOMPARE(show.style(), Platform::SqueezeInFromLeft);
    QCOMPARE(show.step(), 4);
    QCOMPARE(show.delay(), 40);
    QVERIFY(!show.stretch());
    QCOMPARE(show.color(), Platform::clBtnFace);
    QCOMPARE(show.bgMode(), PictureShow::bmTiled);
    QVERIFY(show.bgPicture().isNull());
    QVERIFY(show.picture().isNull());
    QVERIFY(!show.isRunning());
    QVERIFY(show.currentFrame().isNull());
    QCOMPARE(show.framePercent(), 0);
}

void TestPictureShow::settingsAreHeldToTheirRange()
{
    PictureShow show;
    // Step is held to 1 ... 100, and delay is held to no less than 0.
    show.setStep(0);
    QCOMPARE(show.step(), 1);
    show.setStep(250);
    QCOMPARE(show.step(), 100);
    show.setDelay(-5);
    QCOMPARE(show.delay(), 0);

    // The design's names reach the same settings.
    QVERIFY(show.setProperty("Step", 8));
    QCOMPARE(show.step(), 8);
    // setProperty returns true only for declared properties, so each QVERIFY also proves the name
    // exists. The colour is passed as a uint.
    QVERIFY(show.setProperty("Color", uint(Platform::clNavyBackground)));
    QCOMPARE(show.color(), Platform::clNavyBackground);
    // The enum is wrapped with QVariant::fromValue so the property receives a BackgroundMode
    // value.
    QVERIFY(show.setProperty("BgMode", QVariant::fromValue(PictureShow::bmStretched)));
    QCOMPARE(show.bgMode(), PictureShow::bmStretched);
}

void TestPictureShow::background_data()
{
    QTest::addColumn<PictureShow::BackgroundMode>("mode");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");

    // The 350 x 200 quadrants over a 342 x 253 control.
    QTest::newRow("stretched: top left") << PictureShow::bmStretched << QPoint(5, 3) << BgTopLeft;
    QTest::newRow("stretched: top right") << PictureShow::bmStretched << QPoint(336, 3) << BgTopRight;
    QTest::newRow("stretched: bottom left") << PictureShow::bmStretched << QPoint(5, 249) << BgBottomLeft;
    QTest::newRow("stretched: bottom right") << PictureShow::bmStretched << QPoint(336, 249) << BgBottomRight;
    // Centred, the 200-row picture starts at row 26 of 253, so row 10 shows the colour.
    QTest::newRow("centred: colour above") << PictureShow::bmCentered << QPoint(171, 10) << Navy;
    // The centred picture's left edge is at -4, so control point (100, 30) is picture point (104,
    // 4), in the top-left quadrant.
    QTest::newRow("centred: own size") << PictureShow::bmCentered << QPoint(100, 30) << BgTopLeft;
    // Tiles repeat every 200 rows, so row 210 is row 10 of the second tile.
    QTest::newRow("tiled: starts again below") << PictureShow::bmTiled << QPoint(10, 210) << BgTopLeft;
    QTest::newRow("none: colour only") << PictureShow::bmNone << QPoint(10, 10) << Navy;
}

void TestPictureShow::background()
{
    QFETCH(PictureShow::BackgroundMode, mode);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);

    HomeShow home;
    home.show.setBgMode(mode);
    const QImage shown = home.grab();
    // The grab has the control's size, not the background picture's.
    QCOMPARE(shown.size(), ControlSize);
    VERIFY_PIXEL(shown, at.x(), at.y(), colour);
}

void TestPictureShow::framesWalkFromFourToHundredPercent()
{
    HomeShow home;
    home.show.setPicture(halves(PictureSize, FirstLeft, FirstRight));
    QSignalSpy frames(&home.show, &PictureShow::frameShown);
    QSignalSpy finished(&home.show, &PictureShow::finished);

    // start alone shows nothing. Frames come only from advance or from the timer.
    home.show.start();
    QVERIFY(home.show.isRunning());
    QCOMPARE(frames.count(), 0);

    for (int i = 1; i <= 25; ++i) {
        home.show.advance();
        const int percent = 4 * i;
        QCOMPARE(frames.count(), i);
        QCOMPARE(frames.last().at(0).toInt(), percent);
        QCOMPARE(home.show.framePercent(), percent);

        const QImage frame = home.show.currentFrame();
        QCOMPARE(frame.size(), PictureSize);
        const int band = 14 * i; // percent * 350 / 100, exact at this width
        VERIFY_PIXEL(frame, 0, 50, FirstLeft);
        VERIFY_PIXEL(frame, band - 1, 150, FirstRight);
        if (band < PictureSize.width()) {
            // Column band is the first column beside the band. It shows the background at picture
            // size, whose quadrants split at column 175.
            VERIFY_PIXEL(frame, band, 50, band < 175 ? BgTopLeft : BgTopRight);
            VERIFY_PIXEL(frame, PictureSize.width() - 1, 199, BgBottomRight);
        }
    }
    // At 100 percent the frame equals the picture.
    QCOMPARE(home.show.currentFrame(), home.show.picture());

    // The last frame has its wait too before the transition ends.
    QVERIFY(home.show.isRunning());
    QCOMPARE(finished.count(), 0);
    // This 26th advance ends the transition without showing a new frame.
    home.show.advance();
    QVERIFY(!home.show.isRunning());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(frames.count(), 25);

    // Once shown, the picture covers the whole control.
    const QImage shown = home.grab();
    // These points lie near opposite corners of the control, so the stretched picture must reach
    // both ends.
    VERIFY_PIXEL(shown, 2, 2, FirstLeft);
    VERIFY_PIXEL(shown, 339, 250, FirstRight);
}

void TestPictureShow::stopFreezesAtTheReachedFrame()
{
    HomeShow home;
    QSignalSpy frames(&home.show, &PictureShow::frameShown);
    QSignalSpy finished(&home.show, &PictureShow::finished);
    // Ten frames at step 4 reach 40 percent.
    home.startFirst(10);

    // stop ends a running transition at once and still emits finished.
    home.show.stop();
    QVERIFY(!home.show.isRunning());
    QCOMPARE(finished.count(), 1);
    const QImage reached = home.show.currentFrame();
    QCOMPARE(home.show.framePercent(), 40);

    // The control shows the 40 percent frame stretched: the squeezed picture in
    // the band of 140 of 350 columns, the background beside it.
    const QImage shown = home.grab();
    const Probes inFrame{{{10, 20}, FirstLeft},
                         {{120, 180}, FirstRight},
                         {{160, 20}, BgTopLeft},
                         {{250, 20}, BgTopRight},
                         {{250, 180}, BgBottomRight}};
    for (const Probe &probe : inFrame) {
        // Frame points go through onControl, because the frame is stretched over the control.
        const QPoint at = HomeShow::onControl(probe.at.x(), probe.at.y());
        VERIFY_PIXEL(shown, at.x(), at.y(), probe.colour);
    }

    // Nothing follows.
    QTest::qWait(200);
    QCOMPARE(frames.count(), 10);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(home.show.currentFrame(), reached);
    QCOMPARE(home.grab(), shown);
}
void TestPictureShow::stopBeforeTheFirstFrameKeepsTheBackground()
{
    HomeShow home;
    // Grabbed before any picture, as the reference for what stop must leave on screen.
    const QImage background = home.grab();
    QSignalSpy finished(&home.show, &PictureShow::finished);

    // Starts without a single advance, so no frame exists when stop comes. finished is emitted
    // even so.
    home.startFirst(0);
    home.show.stop();
    QCOMPARE(finished.count(), 1);
    QVERIFY(home.show.currentFrame().isNull());
    QCOMPARE(home.grab(), background);
}

void TestPictureShow::nextTransitionComesInOverTheShownFrame_data()
{
    QTest::addColumn<int>("firstFrames");
    QTest::addColumn<QImage>("next");
    QTest::addColumn<int>("nextFrames");
    QTest::addColumn<int>("percent");
    QTest::addColumn<Probes>("inFrame");
    QTest::addColumn<Probes>("onControl");

    // 14 columns of the second picture, then what the 40 percent frame showed.
    QTest::newRow("after a stop at 40 percent")
        << 10 << halves(PictureSize, SecondLeft, SecondRight) << 1 << 4
        << Probes{{{0, 100}, SecondLeft},  {{13, 100}, SecondRight}, {{14, 100}, FirstLeft},
                  {{60, 20}, FirstLeft},   {{80, 20}, FirstRight},   {{139, 20}, FirstRight},
                  {{140, 20}, BgTopLeft},  {{200, 180}, BgBottomRight}}
        << Probes{};
    // The background, scaled to the picture's size, beside the band.
    QTest::newRow("after a stop before the first frame")
        << 0 << halves(PictureSize, FirstLeft, FirstRight) << 1 << 4
        << Probes{{{5, 5}, FirstLeft},      {{20, 5}, BgTopLeft},  {{170, 95}, BgTopLeft},
                  {{180, 105}, BgBottomRight}, {{349, 0}, BgTopRight}, {{20, 199}, BgBottomLeft}}
        << Probes{};
    // A frame of the new picture's size, still stretched over the whole control.
    QTest::newRow("a smaller picture after a whole transition")
        << 26 << halves(QSize(100, 50), SecondLeft, SecondRight) << 10 << 40
        << Probes{{{5, 25}, SecondLeft}, {{35, 25}, SecondRight}, {{45, 25}, FirstLeft}, {{90, 25}, FirstRight}}
        << Probes{{{5, 5}, SecondLeft}, {{330, 245}, FirstRight}};
}

void TestPictureShow::nextTransitionComesInOverTheShownFrame()
{
    QFETCH(int, firstFrames);
    QFETCH(QImage, next);
    QFETCH(int, nextFrames);
    QFETCH(int, percent);
    QFETCH(Probes, inFrame);
    QFETCH(Probes, onControl);

    HomeShow home;
    // Whatever frame the first transition reached, or none, becomes the old image the next picture
    // comes in over.
    home.startFirst(firstFrames);
    home.show.stop();

    // In the last row the old image is the finished 350 x 200 picture scaled to 100 x 50. Its
    // halves split at column 50, so column 45 shows FirstLeft.
    home.show.setPicture(next);
    home.show.start();
    for (int i = 0; i < nextFrames; ++i)
        home.show.advance();

    const QImage frame = home.show.currentFrame();
    // The frame takes the new picture's size, not the control's size or the previous frame's.
    QCOMPARE(frame.size(), next.size());
    QCOMPARE(home.show.framePercent(), percent);
    // In the first row, the 4 percent band is 14 columns: 0 to 6 hold the second picture's left
    // colour and 7 to 13 its right colour. From column 14 the 40 percent frame is unchanged; its
    // own band's halves split at column 70 and the band ends at 139.
    VERIFY_PIXELS(frame, inFrame);
    const QImage shown = home.grab();
    // The onControl probes are empty in the first two rows, so only the last row checks the
    // control.
    VERIFY_PIXELS(shown, onControl);
}
void TestPictureShow::stopWhenIdleDoesNothing()
{
    HomeShow home;
    QSignalSpy finished(&home.show, &PictureShow::finished);
    // With nothing running, stop emits nothing.
    home.show.stop();
    QCOMPARE(finished.count(), 0);

    // 26 advances finish the transition, which emits finished once by itself.
    home.startFirst(26);
    QCOMPARE(finished.count(), 1);
    // A second stop after the end adds no second finished, and the shown frame stays the picture.
    home.show.stop();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(home.show.currentFrame(), home.show.picture());
}
void TestPictureShow::startWithoutPictureDoesNothing()
{
    HomeShow home;
    const QImage background = home.grab();
    QSignalSpy frames(&home.show, &PictureShow::frameShown);

    // Without a picture, start is ignored, and the later advance shows no frame either.
    home.show.start();
    QVERIFY(!home.show.isRunning());
    home.show.advance();
    // Gives any timer time to fire, showing that none was started.
    QTest::qWait(100);
    QCOMPARE(frames.count(), 0);
    QCOMPARE(home.grab(), background);
}

void TestPictureShow::startWhileRunningDoesNothing()
{
    HomeShow home;
    QSignalSpy frames(&home.show, &PictureShow::frameShown);
    home.startFirst(3);

    // The new picture is stored, but start during a running transition is ignored, so the running
    // transition keeps its own picture.
    home.show.setPicture(halves(PictureSize, SecondLeft, SecondRight));
    home.show.start();
    home.show.advance();

    // The transition goes on where it was, with the picture it started with.
    QCOMPARE(frames.count(), 4);
    // The fourth frame is at 16 percent: a band of 56 of 350 columns.
    QCOMPARE(frames.last().at(0).toInt(), 16);
    VERIFY_PIXEL(home.show.currentFrame(), 0, 100, FirstLeft);
    // The band's right half covers columns 28 to 55, so column 55 shows the first picture's right
    // colour.
    VERIFY_PIXEL(home.show.currentFrame(), 55, 100, FirstRight);
}
void TestPictureShow::settingThePictureChangesNothingShown()
{
    HomeShow home;
    const QImage background = home.grab();
    // setPicture only stores the picture; the control and the frame stay as they were.
    home.show.setPicture(halves(PictureSize, FirstLeft, FirstRight));
    QCOMPARE(home.grab(), background);
    QVERIFY(home.show.currentFrame().isNull());

    // After a finished transition, replacing the picture still leaves the shown frame alone.
    home.startFirst(26);
    const QImage first = home.grab();
    // A QPixmap is accepted as well as a QImage.
    home.show.setPicture(QPixmap::fromImage(halves(PictureSize, SecondLeft, SecondRight)));
    QCOMPARE(home.grab(), first);
    VERIFY_PIXEL(home.show.picture(), 0, 0, SecondLeft);
}

void TestPictureShow::pictureIsACopy()
{
    PictureShow show;
    QImage source = halves(PictureSize, FirstLeft, FirstRight);
    show.setPicture(source);
    // Filling the source afterwards must not reach the picture held by the show.
    source.fill(Qt::black);
    VERIFY_PIXEL(show.picture(), 0, 0, FirstLeft);
}

void TestPictureShow::framesFollowOnTheirOwn()
{
    HomeShow home;
    home.show.setPicture(halves(PictureSize, FirstLeft, FirstRight));
    QSignalSpy frames(&home.show, &PictureShow::frameShown);
    QSignalSpy finished(&home.show, &PictureShow::finished);

    QElapsedTimer clock;
    clock.start();
    // Only start is called here; the control's own timer brings every frame and the end.
    home.show.start();
    QCOMPARE(frames.count(), 0);

    // Polls the event loop for up to 20 s until finished arrives.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(frames.count(), 25);
    QCOMPARE(frames.first().at(0).toInt(), 4);
    QCOMPARE(frames.last().at(0).toInt(), 100);
    // About a second; the bound only catches frames that do not wait at all.
    QVERIFY2(clock.elapsed() >= 800, QByteArray::number(clock.elapsed()).constData());
    // The timer-driven walk ends on the picture itself, just as the advance-driven one does.
    QCOMPARE(home.show.currentFrame(), home.show.picture());
}

void TestPictureShow::receiverOfAFrameMayStop()
{
    HomeShow home;
    // A delay of 5 ms keeps the timer-driven walk short.
    home.show.setDelay(5);
    home.show.setPicture(halves(PictureSize, FirstLeft, FirstRight));
    QSignalSpy frames(&home.show, &PictureShow::frameShown);
    QSignalSpy finished(&home.show, &PictureShow::finished);
    // The slot stops the show from inside the frameShown emission of the fifth frame (5 * 4 = 20
    // percent). The show must not go on once the handler returns.
    connect(&home.show, &PictureShow::frameShown, &home.show, [&home](int percent) {
        if (percent == 20)
            home.show.stop();
    });

    home.show.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    // After finished, a further wait gives any stray frame time to show before the counts are
    // checked.
    QTest::qWait(100);
    QCOMPARE(frames.count(), 5);
    QCOMPARE(home.show.framePercent(), 20);
    QVERIFY(!home.show.isRunning());
}

void TestPictureShow::otherStylesSwapAtOnce()
{
    HomeShow home;
    // A style that does not walk: transitionPercents gives it only 100.
    home.show.setStyle(0);
    home.show.setPicture(halves(PictureSize, FirstLeft, FirstRight));
    QSignalSpy frames(&home.show, &PictureShow::frameShown);
    home.show.start();
    // One advance shows the whole picture at 100 percent, and the next advance ends the
    // transition.
    home.show.advance();
    QCOMPARE(frames.count(), 1);
    QCOMPARE(frames.first().at(0).toInt(), 100);
    QCOMPARE(home.show.currentFrame(), home.show.picture());
    home.show.advance();
    QVERIFY(!home.show.isRunning());
}

void TestPictureShow::unstretchedFrameStandsCentred()
{
    HomeShow home;
    // Unstretched in a 450 x 300 control, the frame stands at (50, 50) at its 350 x 200 size,
    // covering columns 50 to 399 and rows 50 to 249.
    home.show.resize(450, 300);
    home.show.setStretch(false);
    // With no background picture, everything outside the frame is the colour.
    home.show.setBgMode(PictureShow::bmNone);
    // 25 advances reach the 100 percent frame, the whole picture, while the transition is still
    // running.
    home.startFirst(25);

    const QImage shown = home.grab();
    VERIFY_PIXELS(shown, (Probes{{{49, 150}, Navy},
                                 {{50, 150}, FirstLeft},
                                 {{399, 150}, FirstRight},
                                 {{400, 150}, Navy},
                                 {{225, 49}, Navy},
                                 {{225, 250}, Navy}}));
}
QTEST_MAIN(TestPictureShow)
#include "tst_pictureshow.moc"
