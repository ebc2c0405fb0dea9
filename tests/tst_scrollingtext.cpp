/*
 * Drives TScrollingText, a ticker that draws its text once into a strip image and keeps a fade
 * image with colour ramps at both edges. Each frame is put together from the strip and the fade
 * image at the current ScrollPos. Tickers are built the way a form loads them, with the timer
 * stopped, so each test moves the text by calling TimerTick and then reads ScrollPos and the three
 * images. checkFrame predicts every grabbed pixel from the strip, the key colour and FadeColor,
 * which gives the layout, wrap and ramp tests one shared model of a frame. Other tests cover which
 * writes rebuild the images, the timer, visibility and the click signals.
 */
#include "controls/FadeColor.h"
#include "controls/ScrollingText.h"
#include "platform/Fonts.h"
#include "platform/Text.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using Platform::ColorValue;
using Platform::rgbValue;

using Write = std::function<void(TScrollingText &)>;
// Registered so that data rows can carry, as a lambda, the write to apply to the ticker.
Q_DECLARE_METATYPE(Write)

namespace {

// A line wider than the test bands, in the program's single-byte text.
QString creditLine()
{
    return Platform::decodeAnsi("Velmora \x96 albo degli architetti, realizzato per l'Ordine");
}

// Defaults for makeTicker; each test overrides only the fields it needs, with designated
// initialisers.
struct TickerSetup
{
    int width = 60;
    int height = 19;
    QString text = QStringLiteral("Albo");
    TTextDirection direction = tdRightToLeft;
    ColorValue band = Platform::clNavyBackground;
    ColorValue fontColor = Platform::clWhite;
    int edgeFadeWidth = 15;
};

// A ticker set up as a form would load it: Loading(), properties, then Loaded(). Its own
// timer is stopped so that only the test moves the text.
std::unique_ptr<TScrollingText> makeTicker(const TickerSetup &setup)
{
    auto ticker = std::make_unique<TScrollingText>();
    ticker->Loading();
    // Speed 0 stops the timer, as speedDrivesTheTimer shows, so only explicit TimerTick calls move
    // the text.
    ticker->setSpeed(0);
    ticker->setGeometry(0, 0, setup.width, setup.height);
    ticker->setText(setup.text);
    ticker->setBackgroundColor(setup.band);
    ticker->setTextDirection(setup.direction);
    ticker->setFont(Platform::makeFont(QStringLiteral("Arial"), 13));
    ticker->setFontColor(setup.fontColor);
    ticker->setEdgeFadeWidth(setup.edgeFadeWidth);
    // Loaded is where the images are rebuilt for the geometry and properties written since
    // Loading.
    ticker->Loaded();
    return ticker;
}

int textWidth(const TScrollingText &ticker)
{
    // The strip holds the text cell with one band width of band on each side. For example, a
    // 60-wide ticker with a 150-pixel strip has text 30 pixels wide.
    return ticker.textBitmap().width() - 2 * ticker.width();
}

QRgb rgbOf(ColorValue value)
{
    // Alpha is masked off so that colours compare equal to pixels read from images of any format.
    return Platform::toQColor(value).rgb() & 0xFFFFFF;
}

// The colour a glyph takes in column x: the step of the nearer-to-the-middle ramp that
// reaches the column, or the font colour where no ramp does.
QRgb columnColour(int x, int width, int fade, ColorValue band, ColorValue font)
{
    // A step of -1 means that no ramp reaches the column.
    int step = -1;
    if (x < fade)
        step = x;
    // Both ramps reach a column when 2 * fade exceeds the width, and the larger step wins. For
    // example, with width 10 and fade 15, column 0 is step 0 from the left but step 9 from the
    // right, so it takes FadeColor(band, font, 10, 15).
    if (width - 1 - x < fade)
        step = std::max(step, width - 1 - x);
    // FadeColor counts its steps from 1, hence step + 1.
    return step < 0 ? rgbOf(font) : rgbOf(FadeColor(band, font, step + 1, fade));
}

struct FrameCount
{
    // Glyph pixels seen in the frame, and how many of them showed the plain font colour;
    // checkFrame returns -1 in both to mark a mismatch.
    int glyphPixels = 0;
    int fullColourGlyphPixels = 0;
};

// Checks the strip and one grabbed frame pixel by pixel. The strip holds only band and
// key pixels, the key ones within the text. In the frame a glyph pixel is its column's
// colour, everything else the strip covers is the band colour, and where the strip does
// not reach the ramps show.
FrameCount checkFrame(TScrollingText &ticker, ColorValue band, ColorValue font, int fade)
{
    FrameCount count;
    const QImage strip = ticker.textBitmap();
    const QRgb bandRgb = rgbOf(band);
    const QRgb keyRgb = rgbOf(ticker.KeyColor());
    const QImage frame = ticker.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Frame column x shows strip column x - pos.
    const int pos = ticker.ScrollPos();

    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb got = frame.pixel(x, y) & 0xFFFFFF;
            // The fade image's colour for this column, which shows through key pixels and wherever
            // the strip does not reach.
            const QRgb column = columnColour(x, frame.width(), fade, band, font);
            // Computed in 64 bits so the subtraction cannot overflow, whatever position the ticker
            // has run to.
            const std::int64_t sx = std::int64_t(x) - pos;
            QRgb expected = column;
            // Columns the strip does not cover keep the ramp or font colour of the fade image.
            if (sx >= 0 && sx < strip.width()) {
                const QRgb s = strip.pixel(int(sx), y) & 0xFFFFFF;
                // The strip may hold only two colours, so any third colour fails the frame at its
                // first pixel.
                if (s != bandRgb && s != keyRgb) {
                    qWarning("strip pixel %lld,%d is %06x, neither band nor key", qlonglong(sx), y, s);
                    return {-1, -1};
                }
                if (s == keyRgb) {
                    // Glyphs stay inside the text cell; the band either side of it never keys out.
                    if (sx < frame.width() || sx >= strip.width() - frame.width()) {
                        qWarning("strip pixel %lld,%d is keyed out outside the text", qlonglong(sx), y);
                        return {-1, -1};
                    }
                    // Every key pixel within the covered columns counts as a glyph pixel, whatever
                    // colour the frame shows there.
                    ++count.glyphPixels;
                    // Glyphs show the plain font colour only in columns that no ramp reaches;
                    // framesArePixelExact relies on this count.
                    if (got == rgbOf(font))
                        ++count.fullColourGlyphPixels;
                } else {
                    expected = bandRgb;
                }
            }
            if (got != expected) {
                qWarning("frame pixel %d,%d at position %d is %06x, expected %06x", x, y, pos, got, expected);
                return {-1, -1};
            }
        }
    }
    return count;
}

// Puts the application palette back however the test ends.
class PaletteGuard
{
public:
    PaletteGuard() = default;
    // Restores the palette captured at construction, so that colours set in one test do not leak
    // into later ones.
    ~PaletteGuard() { QApplication::setPalette(saved); }
    Q_DISABLE_COPY_MOVE(PaletteGuard)

    void setColor(QPalette::ColorRole role, const QColor &color)
    {
        QPalette palette = QApplication::palette();
        palette.setColor(role, color);
        QApplication::setPalette(palette);
    }

private:
    // Captured when the guard is built, before any setColor call.
    const QPalette saved = QApplication::palette();
};

// Counts Paint events as they are delivered.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets every event, Paint included, go on to the ticker.
        return false;
    }
};

} // namespace

class TestScrollingText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void shouldHaveDefaultValues();
    void loadingDefersRebuildToLoaded_data();
    void loadingDefersRebuildToLoaded();
    void writesRebuildOnlyWhenTheyShould_data();
    void writesRebuildOnlyWhenTheyShould();

    void tickSequence_data();
    void tickSequence();
    void tickCycle_data();
    void tickCycle();
    void runawayStaysAway();
    void tickPaintsAtOnce();
    void tickWithoutSurfaceOnlyMoves();

    void visibleAndEnabledFreeze();
    void speedDrivesTheTimer_data();
    void speedDrivesTheTimer();
    void timerMovesTheText();

    void directionChangeRestartsFromEntrySide();
    void directionWriteUsesTheStripBeforeItsRebuild();
    void textChangeKeepsPosition();
    void shorterTextRestartsOnNextTick();
    void resizeWhileRunningKeepsPosition();
    void fontChangeRebuilds();
    void pointSizedFontDrawsAsOnScreen();

    void rampColumns_data();
    void rampColumns();
    void textCellAndLayout_data();
    void textCellAndLayout();
    void framesArePixelExact_data();
    void framesArePixelExact();

    void clickEmitsClicked();
    void doubleClickIsOneClick();
    void createdInCodeRebuildsOnMoveAndResize_data();
    void createdInCodeRebuildsOnMoveAndResize();
};

void TestScrollingText::initTestCase()
{
    // Done once, before any ticker measures or draws text under the font names these tests use.
    Platform::installFontSubstitutions();
}

void TestScrollingText::shouldHaveDefaultValues()
{
    TScrollingText ticker;
    QCOMPARE(ticker.Text(), QStringLiteral("Text"));
    QCOMPARE(ticker.Speed(), 50);
    QCOMPARE(ticker.timer()->interval(), 50);
    QVERIFY(ticker.timer()->isActive());
    QCOMPARE(ticker.BackgroundColor(), Platform::clBtnFace);
    QCOMPARE(ticker.EdgeFadeWidth(), 15);
    QCOMPARE(ticker.Layout(), tlCenter);
    QCOMPARE(ticker.TextDirection(), tdLeftToRight);
    QCOMPARE(ticker.PixelJump(), 1);
    QVERIFY(ticker.isVisibleState());
    QVERIFY(ticker.isEnabled());
    QCOMPARE(ticker.FontColor(), Platform::clWindowText);
    QCOMPARE(ticker.size(), QSize(50, 18));
    // A freshly constructed ticker starts at minus its width, -50, not at the left-to-right entry
    // position that Loaded sets.
    QCOMPARE(ticker.ScrollPos(), -50);

    // The images already match the defaults, so a ticker used without a form runs "Text".
    const int tw = QFontMetrics(ticker.font(), &ticker).horizontalAdvance(QStringLiteral("Text"));
    QVERIFY(tw > 0);
    // For the default 50-pixel width, the strip is the text width plus 100: one band width on each
    // side.
    QCOMPARE(ticker.textBitmap().size(), QSize(tw + 100, 18));
    QCOMPARE(ticker.fadeBitmap().size(), QSize(50, 18));
    QCOMPARE(ticker.bufferBitmap().size(), QSize(50, 18));
    // Column 0 is the first ramp step, which is the band colour itself. Column 25 of a 50-wide
    // band lies beyond both 15-column ramps, so it is the plain font colour.
    QCOMPARE(ticker.fadeBitmap().pixel(0, 0) & 0xFFFFFF, rgbOf(Platform::clBtnFace));
    QCOMPARE(ticker.fadeBitmap().pixel(25, 9) & 0xFFFFFF, rgbOf(Platform::clWindowText));
}

void TestScrollingText::loadingDefersRebuildToLoaded_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("onScreen");

    QTest::newRow("left to right starts beyond the left edge") << int(tdLeftToRight) << false;
    QTest::newRow("right to left starts beyond the right edge") << int(tdRightToLeft) << false;
    // On screen, the moves and resizes reach the control at once and must still not rebuild.
    QTest::newRow("loaded on screen") << int(tdRightToLeft) << true;
}

void TestScrollingText::loadingDefersRebuildToLoaded()
{
    QFETCH(int, direction);
    QFETCH(bool, onScreen);

    QWidget form;
    form.resize(400, 400);
    if (onScreen) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    TScrollingText ticker(&form);
    // Between Loading and Loaded, moves, resizes and property writes do not rebuild the images.
    ticker.Loading();
    ticker.setSpeed(0);
    ticker.show();
    const QSize constructed = ticker.textBitmap().size();

    ticker.move(15, 45);
    ticker.resize(200, 19);
    ticker.move(15, 303);
    // The strip and the fade image keep their constructed sizes through the moves and the resize.
    QCOMPARE(ticker.textBitmap().size(), constructed);
    QCOMPARE(ticker.fadeBitmap().size(), QSize(50, 18));

    ticker.setTextDirection(TTextDirection(direction));
    ticker.Loaded();
    const int tw = textWidth(ticker);
    QCOMPARE(ticker.textBitmap().size(), QSize(tw + 400, 19));
    QCOMPARE(ticker.fadeBitmap().size(), QSize(200, 19));
    QCOMPARE(ticker.bufferBitmap().size(), QSize(200, 19));
    // Loaded puts the text at its entry side. Left to right starts at -(tw + width), fully off the
    // left edge; right to left starts at 0, with the text cell just beyond the right edge.
    QCOMPARE(ticker.ScrollPos(), direction == tdLeftToRight ? -(tw + 200) : 0);
}

void TestScrollingText::writesRebuildOnlyWhenTheyShould_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<bool>("rebuilds");

    // Writing a value the ticker already has does not rebuild, nor do speed, pixel jump,
    // visibility, enabled or ticks. The text comparison is case sensitive, and a move or resize of
    // a loaded control rebuilds.
    QTest::newRow("same text") << Write([](TScrollingText &t) { t.setText(QStringLiteral("Albo")); }) << false;
    QTest::newRow("text differing in case")
        << Write([](TScrollingText &t) { t.setText(QStringLiteral("ALBO")); }) << true;
    QTest::newRow("speed") << Write([](TScrollingText &t) { t.setSpeed(30); }) << false;
    QTest::newRow("same band colour")
        << Write([](TScrollingText &t) { t.setBackgroundColor(Platform::clBtnFace); }) << false;
    QTest::newRow("band colour") << Write([](TScrollingText &t) { t.setBackgroundColor(Platform::clWindow); })
                                 << true;
    QTest::newRow("same fade width") << Write([](TScrollingText &t) { t.setEdgeFadeWidth(15); }) << false;
    QTest::newRow("fade width") << Write([](TScrollingText &t) { t.setEdgeFadeWidth(4); }) << true;
    QTest::newRow("same layout") << Write([](TScrollingText &t) { t.setLayout(tlCenter); }) << false;
    QTest::newRow("layout") << Write([](TScrollingText &t) { t.setLayout(tlBottom); }) << true;
    QTest::newRow("same direction")
        << Write([](TScrollingText &t) { t.setTextDirection(tdRightToLeft); }) << false;
    QTest::newRow("direction") << Write([](TScrollingText &t) { t.setTextDirection(tdLeftToRight); }) << true;
    QTest::newRow("pixel jump") << Write([](TScrollingText &t) { t.setPixelJump(3); }) << false;
    QTest::newRow("visible") << Write([](TScrollingText &t) { t.setVisibleState(false); }) << false;
    QTest::newRow("enabled") << Write([](TScrollingText &t) { t.setEnabled(false); }) << false;
    QTest::newRow("same font colour")
        << Write([](TScrollingText &t) { t.setFontColor(Platform::clWhite); }) << false;
    QTest::newRow("font colour") << Write([](TScrollingText &t) { t.setFontColor(Platform::clAqua); }) << true;
    QTest::newRow("font") << Write([](TScrollingText &t) { t.setFont(Platform::makeFont("Arial", 14)); })
                          << true;
    QTest::newRow("ticks") << Write([](TScrollingText &t) { t.TimerTick(); t.TimerTick(); }) << false;
    QTest::newRow("move of a loaded control") << Write([](TScrollingText &t) { t.move(5, 7); }) << true;
    QTest::newRow("resize of a loaded control") << Write([](TScrollingText &t) { t.resize(70, 19); }) << true;
}

void TestScrollingText::writesRebuildOnlyWhenTheyShould()
{
    QFETCH(Write, write);
    QFETCH(bool, rebuilds);

    // The band is a system colour; a rebuild is seen by its new colour in the strip.
    auto ticker = makeTicker({.band = Platform::clBtnFace});
    ticker->show();
    QVERIFY(QTest::qWaitForWindowExposed(ticker.get()));
    // Declared after the ticker, so the guard restores the palette before the ticker is destroyed.
    PaletteGuard palette;
    // Both roles get the marker, so a rebuild after either band row's colour, clBtnFace or
    // clWindow, can show (1,2,3) at the strip corner.
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    // The strip still holds the colour resolved before the palette changed.
    QVERIFY(ticker->textBitmap().pixel(0, 0) != QColor(1, 2, 3).rgb());

    write(*ticker);
    // Lets queued geometry events reach the ticker before the strip is read.
    QCoreApplication::processEvents();
    QCOMPARE(ticker->textBitmap().pixel(0, 0) == QColor(1, 2, 3).rgb(), rebuilds);
}

void TestScrollingText::tickSequence_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("jump");
    QTest::addColumn<QList<int>>("positions");

    // Empty text on a 3-pixel band: the strip is 6 wide, so the bound is -3.
    QTest::newRow("left to right cycles -3 to -1")
        << int(tdLeftToRight) << 1 << QList<int>{-3, -2, -1, -3, -2, -1, -3};
    QTest::newRow("right to left cycles 0 to -2")
        << int(tdRightToLeft) << 1 << QList<int>{0, -1, -2, 0, -1, -2, 0};
    // Left to right restarts at the bound once a tick reaches or passes 0: -1 + 2 = 1, so the next
    // position is -3.
    QTest::newRow("left to right overshooting 0 restarts")
        << int(tdLeftToRight) << 2 << QList<int>{-3, -1, -3, -1};
    // -2 - 2 = -4 passes the bound of -3, so the position restarts at 0.
    QTest::newRow("right to left overshooting the bound restarts")
        << int(tdRightToLeft) << 2 << QList<int>{0, -2, 0, -2};
    // 0 - 3 = -3 reaches the bound on every tick, so each tick restarts at 0.
    QTest::newRow("jump as wide as the cycle") << int(tdRightToLeft) << 3 << QList<int>{0, 0, 0};
    QTest::newRow("jump 0 stands still") << int(tdLeftToRight) << 0 << QList<int>{-3, -3, -3};
    // A negative jump moves away from the side the wrap tests, so the position never wraps.
    QTest::newRow("negative jump runs left for good")
        << int(tdLeftToRight) << -1 << QList<int>{-3, -4, -5, -6, -7};
    QTest::newRow("negative jump runs right for good")
        << int(tdRightToLeft) << -2 << QList<int>{0, 2, 4, 6, 8};
}

void TestScrollingText::tickSequence()
{
    QFETCH(int, direction);
    QFETCH(int, jump);
    QFETCH(QList<int>, positions);

    // Empty text makes tw 0, so the strip is only the two 3-pixel band widths.
    auto ticker = makeTicker({.width = 3, .text = QString(), .direction = TTextDirection(direction)});
    ticker->setPixelJump(jump);
    QCOMPARE(ticker->textBitmap().width(), 6);
    QList<int> seen{ticker->ScrollPos()};
    while (seen.size() < positions.size()) {
        ticker->TimerTick();
        seen << ticker->ScrollPos();
    }
    QCOMPARE(seen, positions);
}

void TestScrollingText::tickCycle_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("jump");
    QTest::addColumn<bool>("narrower");

    QTest::newRow("narrow text right to left") << int(tdRightToLeft) << 80 << "Albo" << 1 << true;
    QTest::newRow("narrow text left to right") << int(tdLeftToRight) << 80 << "Albo" << 1 << true;
    QTest::newRow("wide text right to left") << int(tdRightToLeft) << 12 << creditLine() << 1 << false;
    QTest::newRow("wide text left to right") << int(tdLeftToRight) << 12 << creditLine() << 1 << false;
    QTest::newRow("wide text in jumps of 7") << int(tdRightToLeft) << 12 << creditLine() << 7 << false;
    QTest::newRow("narrow text in jumps of 7") << int(tdLeftToRight) << 80 << "Albo" << 7 << true;
}

void TestScrollingText::tickCycle()
{
    QFETCH(int, direction);
    QFETCH(int, width);
    QFETCH(QString, text);
    QFETCH(int, jump);
    QFETCH(bool, narrower);

    auto ticker = makeTicker({.width = width, .text = text, .direction = TTextDirection(direction)});
    ticker->setPixelJump(jump);
    const int tw = textWidth(*ticker);
    // Confirms that each row's text really is narrower or wider than its band.
    QCOMPARE(narrower, tw < width);

    // One cycle: from the entry side in steps of the jump, while the text has not wholly left.
    QList<int> cycle;
    if (direction == tdLeftToRight) {
        for (int pos = -(tw + width); pos < 0; pos += jump)
            cycle << pos;
    } else {
        for (int pos = 0; pos > -(tw + width); pos -= jump)
            cycle << pos;
    }
    QList<int> seen{ticker->ScrollPos()};
    // Two full cycles plus one more tick show that the wrap lands exactly on the entry position,
    // both times.
    while (seen.size() < 2 * cycle.size() + 1) {
        ticker->TimerTick();
        seen << ticker->ScrollPos();
    }
    QCOMPARE(seen, cycle + cycle + QList<int>{cycle.first()});
}

void TestScrollingText::runawayStaysAway()
{
    auto ticker = makeTicker({.direction = tdRightToLeft});
    // From the right-to-left start at 0, the first tick jumps by the largest positive int.
    ticker->setPixelJump(-std::numeric_limits<int>::max());
    for (int i = 0; i < 4; ++i)
        ticker->TimerTick();
    // The position stays at INT_MAX over the further ticks rather than wrapping around the int
    // range.
    QCOMPARE(ticker->ScrollPos(), std::numeric_limits<int>::max());
    const FrameCount count = checkFrame(*ticker, Platform::clNavyBackground, Platform::clWhite, 15);
    // The text cell then lies far to the right of the frame, which shows only band, ramps and font
    // colour.
    QCOMPARE(count.glyphPixels, 0);
}

void TestScrollingText::tickPaintsAtOnce()
{
    auto ticker = makeTicker({});
    ticker->show();
    QVERIFY(QTest::qWaitForWindowExposed(ticker.get()));
    // Flushes the paints that showing the window queued, so the counter sees only the tick's own.
    QCoreApplication::processEvents();
    PaintCounter counter;
    ticker->installEventFilter(&counter);

    ticker->TimerTick();
    // The tick paints inside the call itself, with no turn of the event loop.
    QCOMPARE(counter.paints, 1);

    ticker->setEnabled(false);
    QCoreApplication::processEvents();
    counter.paints = 0;
    ticker->TimerTick();
    // A disabled ticker neither moves nor paints on a tick.
    QCOMPARE(counter.paints, 0);
}

void TestScrollingText::tickWithoutSurfaceOnlyMoves()
{
    // A ticker never placed nor shown: the tick moves the text and has nothing to paint on.
    TScrollingText ticker;
    ticker.setSpeed(0);
    PaintCounter counter;
    ticker.installEventFilter(&counter);
    ticker.TimerTick();
    // One tick of the default jump moves the constructed -50 to -49, even without a window.
    QCOMPARE(ticker.ScrollPos(), -49);
    QCOMPARE(counter.paints, 0);
}

void TestScrollingText::visibleAndEnabledFreeze()
{
    auto ticker = makeTicker({});
    ticker->show();
    QVERIFY(QTest::qWaitForWindowExposed(ticker.get()));
    for (int i = 0; i < 5; ++i)
        ticker->TimerTick();
    QCOMPARE(ticker->ScrollPos(), -5);

    // setVisibleState(false) hides and disables the control together, and setVisibleState(true)
    // restores both.
    ticker->setVisibleState(false);
    QVERIFY(!ticker->isVisibleState());
    QVERIFY(!ticker->isEnabled());
    QVERIFY(ticker->isHidden());
    ticker->TimerTick();
    QCOMPARE(ticker->ScrollPos(), -5);

    ticker->setVisibleState(true);
    QVERIFY(ticker->isEnabled());
    QVERIFY(ticker->isVisible());
    ticker->TimerTick();
    QCOMPARE(ticker->ScrollPos(), -6);

    // Enabled alone freezes the text and leaves it in view.
    ticker->setEnabled(false);
    ticker->TimerTick();
    QCOMPARE(ticker->ScrollPos(), -6);
    QVERIFY(ticker->isVisible());
    QVERIFY(ticker->isVisibleState());
    ticker->setEnabled(true);
    ticker->TimerTick();
    QCOMPARE(ticker->ScrollPos(), -7);

    // A disabled parent is not the control's own Enabled: the ticker runs on.
    QWidget parent;
    ticker->setParent(&parent);
    parent.setEnabled(false);
    ticker->TimerTick();
    QCOMPARE(ticker->ScrollPos(), -8);
    ticker->setParent(nullptr);
}

void TestScrollingText::speedDrivesTheTimer_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<bool>("ticking");

    // A positive speed is the timer interval in milliseconds; zero or a negative speed stops the
    // timer.
    QTest::newRow("home pane speed") << 30 << true;
    QTest::newRow("one millisecond") << 1 << true;
    QTest::newRow("zero stops") << 0 << false;
    QTest::newRow("negative stops") << -20 << false;
}

void TestScrollingText::speedDrivesTheTimer()
{
    QFETCH(int, speed);
    QFETCH(bool, ticking);

    TScrollingText ticker;
    ticker.setSpeed(speed);
    QCOMPARE(ticker.Speed(), speed);
    QCOMPARE(ticker.timer()->isActive(), ticking);
    if (ticking)
        QCOMPARE(ticker.timer()->interval(), speed);

    // A stopped ticker starts again with the next positive speed.
    ticker.setSpeed(40);
    QVERIFY(ticker.timer()->isActive());
    QCOMPARE(ticker.timer()->interval(), 40);
}

void TestScrollingText::timerMovesTheText()
{
    auto ticker = makeTicker({});
    const int start = ticker->ScrollPos();
    ticker->setSpeed(5);
    // At a 5 ms interval, the timer must move the text at least two pixels within QTRY's timeout.
    QTRY_VERIFY(ticker->ScrollPos() <= start - 2);

    ticker->setSpeed(0);
    const int stopped = ticker->ScrollPos();
    // No movement over 50 ms shows that speed 0 stopped the timer.
    QTest::qWait(50);
    QCOMPARE(ticker->ScrollPos(), stopped);
}

void TestScrollingText::directionChangeRestartsFromEntrySide()
{
    auto ticker = makeTicker({.direction = tdLeftToRight});
    const int tw = textWidth(*ticker);
    for (int i = 0; i < 10; ++i)
        ticker->TimerTick();
    // Ten ticks of 1 from the left-to-right start of -(tw + 60).
    QCOMPARE(ticker->ScrollPos(), -(tw + 60) + 10);

    ticker->setTextDirection(tdRightToLeft);
    // Changing direction jumps to the new direction's entry side, wherever the text was.
    QCOMPARE(ticker->ScrollPos(), 0);
    ticker->TimerTick();
    QCOMPARE(ticker->ScrollPos(), -1);

    ticker->setTextDirection(tdLeftToRight);
    QCOMPARE(ticker->ScrollPos(), -(tw + 60));
}

void TestScrollingText::directionWriteUsesTheStripBeforeItsRebuild()
{
    // While loading, a resize leaves the strip as it was; the direction's start position
    // is taken from that strip, and only then is the strip rebuilt for the new width.
    TScrollingText ticker;
    ticker.Loading();
    ticker.setSpeed(0);
    ticker.setTextDirection(tdRightToLeft);
    const int tw = textWidth(ticker);
    ticker.resize(20, 18);
    ticker.setTextDirection(tdLeftToRight);
    // The strip is still tw + 100 from the 50-wide construction and the width is now 20, so the
    // left-to-right start is the width minus that old strip width, 20 - (tw + 100). The rebuilt
    // strip is then tw + 40.
    QCOMPARE(ticker.ScrollPos(), 20 - (tw + 100));
    QCOMPARE(ticker.textBitmap().width(), tw + 40);
}

void TestScrollingText::textChangeKeepsPosition()
{
    auto ticker = makeTicker({.direction = tdLeftToRight});
    for (int i = 0; i < 10; ++i)
        ticker->TimerTick();
    const int pos = ticker->ScrollPos();
    const int oldWidth = ticker->textBitmap().width();

    ticker->setText(creditLine());
    // The text write rebuilds the strip but keeps the position.
    QCOMPARE(ticker->ScrollPos(), pos);
    QVERIFY(ticker->textBitmap().width() > oldWidth);
    // 120 is two 60-pixel band widths; the rest of the strip matches the advance of the font with
    // antialiasing off.
    QCOMPARE(ticker->textBitmap().width(),
             120 + QFontMetrics([&] {
                       QFont f = ticker->font();
                       f.setStyleStrategy(QFont::NoAntialias);
                       return f;
                   }(),
                   ticker.get())
                       .horizontalAdvance(creditLine()));
}

void TestScrollingText::shorterTextRestartsOnNextTick()
{
    auto ticker = makeTicker({.text = creditLine(), .direction = tdRightToLeft});
    const int tw = textWidth(*ticker);
    // tw ticks of 1 from 0 carry the long text to -tw, still inside its bound of -(tw + 60).
    for (int i = 0; i < tw; ++i)
        ticker->TimerTick();
    QCOMPARE(ticker->ScrollPos(), -tw);

    ticker->setText(QStringLiteral("A"));
    // The short text keeps -tw although that lies beyond its own bound, so the next tick restarts
    // at 0 instead of moving on.
    QCOMPARE(ticker->ScrollPos(), -tw);
    ticker->TimerTick();
    QCOMPARE(ticker->ScrollPos(), 0);
}

void TestScrollingText::resizeWhileRunningKeepsPosition()
{
    auto ticker = makeTicker({.direction = tdRightToLeft});
    ticker->show();
    QVERIFY(QTest::qWaitForWindowExposed(ticker.get()));
    const int tw = textWidth(*ticker);
    for (int i = 0; i < 20; ++i)
        ticker->TimerTick();

    // Resizing a loaded control rebuilds all three images at 100 by 25 while keeping the position
    // of -20.
    ticker->resize(100, 25);
    QCoreApplication::processEvents();
    QCOMPARE(ticker->ScrollPos(), -20);
    QCOMPARE(ticker->textBitmap().size(), QSize(tw + 200, 25));
    QCOMPARE(ticker->fadeBitmap().size(), QSize(100, 25));
    QCOMPARE(ticker->bufferBitmap().size(), QSize(100, 25));
    QVERIFY(checkFrame(*ticker, Platform::clNavyBackground, Platform::clWhite, 15).glyphPixels > 0);

    // The wrap now tests against the new widths.
    for (int i = 0; i < tw + 100 - 21; ++i)
        ticker->TimerTick();
    QCOMPARE(ticker->ScrollPos(), -(tw + 100) + 1);
    ticker->TimerTick();
    QCOMPARE(ticker->ScrollPos(), 0);
}

void TestScrollingText::fontChangeRebuilds()
{
    QWidget parent;
    parent.setFont(Platform::makeFont(QStringLiteral("Arial"), 10));
    TScrollingText ticker(&parent);
    ticker.setSpeed(0);
    ticker.setText(creditLine());
    ticker.Loaded();
    const int smallWidth = ticker.textBitmap().width();

    // The parent's font reaches a ticker that has no font of its own.
    parent.setFont(Platform::makeFont(QStringLiteral("Arial"), 20));
    // Read right after the parent's write, so the rebuild happens inside the font change itself.
    const int largeWidth = ticker.textBitmap().width();
    QVERIFY(largeWidth > smallWidth);

    // The ticker's own font overrides the inherited one and rebuilds again.
    ticker.setFont(Platform::makeFont(QStringLiteral("Courier New"), 20));
    QVERIFY(ticker.textBitmap().width() != largeWidth);
}

void TestScrollingText::pointSizedFontDrawsAsOnScreen()
{
    // 15 points on the 96 dpi test screen are 20 pixels.
    auto byPoints = makeTicker({.text = creditLine()});
    QFont points(QStringLiteral("Arial"));
    points.setPointSize(15);
    byPoints->setFont(points);
    auto byPixels = makeTicker({.text = creditLine()});
    byPixels->setFont(Platform::makeFont(QStringLiteral("Arial"), 20));

    QCOMPARE(byPoints->textBitmap().size(), byPixels->textBitmap().size());
    // The strips are identical pixel for pixel, not just in size.
    QCOMPARE(byPoints->textBitmap(), byPixels->textBitmap());
}

void TestScrollingText::rampColumns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("fade");
    QTest::addColumn<QList<ColorValue>>("columns");

    const ColorValue white = Platform::clWhite;
    const ColorValue navy = Platform::clNavyBackground;
    // The home pane's fifteen steps, navy to white.
    const QList<ColorValue> ramp{navy,
                                 rgbValue(18, 18, 130),
                                 rgbValue(36, 36, 139),
                                 rgbValue(55, 55, 149),
                                 rgbValue(73, 73, 159),
                                 rgbValue(91, 91, 168),
                                 rgbValue(109, 109, 178),
                                 rgbValue(128, 128, 188),
                                 rgbValue(146, 146, 197),
                                 rgbValue(164, 164, 207),
                                 rgbValue(182, 182, 216),
                                 rgbValue(200, 200, 226),
                                 rgbValue(219, 219, 236),
                                 rgbValue(237, 237, 245),
                                 white};
    // Step n is the ramp's n-th colour, counted from 1 as FadeColor counts.
    const auto step = [&](int n) { return ramp[n - 1]; };

    // Each column takes the larger step that reaches it: the edges end up nearer the font.
    QTest::newRow("overlapping ramps on a 10-pixel band")
        << 10 << 15
        << QList<ColorValue>{step(10), step(9), step(8), step(7), step(6),
                             step(6), step(7), step(8), step(9), step(10)};
    QTest::newRow("no fade") << 4 << 0 << QList<ColorValue>{white, white, white, white};
    QTest::newRow("negative fade") << 4 << -3 << QList<ColorValue>{white, white, white, white};
    // With fade 1 the only step is step 1, which is the band colour, so each edge column hides the
    // text.
    QTest::newRow("one-column fade hides the edge columns")
        << 5 << 1 << QList<ColorValue>{navy, white, white, white, navy};
    QTest::newRow("two-column fade") << 6 << 2 << QList<ColorValue>{navy, white, white, white, white, navy};
    // Width 4 and fade 2: columns 0 and 3 are at step 1, the band colour, and columns 1 and 2 are
    // reached at step 2, the font colour.
    QTest::newRow("ramps meeting in the middle") << 4 << 2 << QList<ColorValue>{navy, white, white, navy};
    // Width 2: each column is step 1 of one ramp and step 2 of the other, and the larger step, 2
    // of a million, wins.
    QTest::newRow("fade far wider than the band")
        << 2 << 1000000
        << QList<ColorValue>{FadeColor(navy, white, 2, 1000000), FadeColor(navy, white, 2, 1000000)};
    // The first fifteen columns take the ramp, the last fifteen mirror it, and columns 15 to 24
    // stay plain white.
    QList<ColorValue> homePane(40, white);
    for (int i = 0; i < 15; ++i)
        homePane[i] = homePane[39 - i] = ramp[i];
    QTest::newRow("home pane ramps with plain font colour between") << 40 << 15 << homePane;
}

void TestScrollingText::rampColumns()
{
    QFETCH(int, width);
    QFETCH(int, fade);
    QFETCH(QList<ColorValue>, columns);

    // Three rows are enough, since every row of a column has the same colour.
    auto ticker = makeTicker({.width = width, .height = 3, .edgeFadeWidth = fade});
    const QImage fadeBitmap = ticker->fadeBitmap();
    QCOMPARE(fadeBitmap.size(), QSize(width, 3));
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < 3; ++y)
            QCOMPARE(fadeBitmap.pixel(x, y) & 0xFFFFFF, rgbOf(columns[x]));
    }
}

void TestScrollingText::textCellAndLayout_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("height");

    QTest::newRow("top") << int(tlTop) << 40;
    QTest::newRow("centre, even height") << int(tlCenter) << 40;
    QTest::newRow("centre, odd height") << int(tlCenter) << 41;
    QTest::newRow("bottom") << int(tlBottom) << 40;
    QTest::newRow("centre, band lower than the text") << int(tlCenter) << 9;
    QTest::newRow("bottom, band lower than the text") << int(tlBottom) << 9;
}

void TestScrollingText::textCellAndLayout()
{
    QFETCH(int, layout);
    QFETCH(int, height);

    // The same text on a tall top-aligned band gives the glyphs' rows within their cell.
    auto reference = makeTicker({.width = 30, .height = 60, .text = creditLine()});
    reference->setLayout(tlTop);
    auto ticker = makeTicker({.width = 30, .height = height, .text = creditLine()});
    ticker->setLayout(TTextLayout(layout));

    QFont font = ticker->font();
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font, ticker.get());
    const int tw = metrics.horizontalAdvance(creditLine());
    const int th = metrics.height();
    // The strip is the text width plus two 30-pixel band widths, and as tall as the band.
    QCOMPARE(ticker->textBitmap().size(), QSize(tw + 60, height));

    // Where the cell's top row lands in the band. With a 14-pixel cell, centring in a 41-pixel
    // band gives 20 - 7 = 13. When the band is lower than the cell, top comes out negative or cuts
    // the cell off below.
    const int top = layout == tlTop ? 0 : layout == tlCenter ? height / 2 - th / 2 : height - th;
    const QImage strip = ticker->textBitmap();
    const QImage tall = reference->textBitmap();
    const QRgb key = rgbOf(ticker->KeyColor());
    int keyPixels = 0;
    for (int y = 0; y < tall.height(); ++y) {
        for (int x = 0; x < tall.width(); ++x) {
            const bool tallKey = (tall.pixel(x, y) & 0xFFFFFF) == key;
            if (tallKey) {
                // Glyphs lie inside the text cell, which starts one band width in.
                QVERIFY(x >= 30 && x < 30 + tw);
                QVERIFY(y < th);
            }
            const int sy = y + top;
            // Only the cell rows that land inside the band are compared; the band cuts the others
            // off.
            if (sy >= 0 && sy < height) {
                QCOMPARE((strip.pixel(x, sy) & 0xFFFFFF) == key, tallKey);
                keyPixels += tallKey;
            }
        }
    }
    // At least one glyph pixel must survive the cut, even on the 9-pixel band.
    QVERIFY(keyPixels > 0);
}

void TestScrollingText::framesArePixelExact_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("direction");
    QTest::addColumn<ColorValue>("band");
    QTest::addColumn<ColorValue>("font");
    QTest::addColumn<int>("fade");
    QTest::addColumn<int>("jump");

    const ColorValue navy = Platform::clNavyBackground;
    QTest::newRow("home pane look, narrow text")
        << 90 << "Albo degli" << int(tdRightToLeft) << navy << Platform::clWhite << 15 << 1;
    QTest::newRow("home pane look, wide text")
        << 40 << creditLine() << int(tdLeftToRight) << navy << Platform::clWhite << 15 << 3;
    QTest::newRow("overlapping ramps") << 10 << "Albo" << int(tdLeftToRight) << navy << Platform::clWhite << 15 << 1;
    QTest::newRow("green font") << 60 << "Albo" << int(tdRightToLeft) << navy << Platform::clGreen << 8 << 1;
    QTest::newRow("green band") << 60 << "Albo" << int(tdRightToLeft) << Platform::clGreen << Platform::clWhite << 8 << 1;
    QTest::newRow("green font on red band")
        << 60 << "Albo" << int(tdRightToLeft) << Platform::clRed << Platform::clGreen << 8 << 1;
    QTest::newRow("system colours") << 60 << "Albo" << int(tdLeftToRight) << Platform::clBtnFace
                                    << Platform::clWindowText << 15 << 1;
    QTest::newRow("no fade") << 60 << "Albo" << int(tdLeftToRight) << navy << Platform::clWhite << 0 << 1;
    QTest::newRow("empty text") << 20 << QString() << int(tdLeftToRight) << navy << Platform::clWhite << 15 << 1;
    QTest::newRow("text running away") << 60 << "Albo" << int(tdRightToLeft) << navy << Platform::clWhite << 15 << -2;
}

void TestScrollingText::framesArePixelExact()
{
    QFETCH(int, width);
    QFETCH(QString, text);
    QFETCH(int, direction);
    QFETCH(ColorValue, band);
    QFETCH(ColorValue, font);
    QFETCH(int, fade);
    QFETCH(int, jump);

    auto ticker = makeTicker({.width = width, .text = text, .direction = TTextDirection(direction),
                              .band = band, .fontColor = font, .edgeFadeWidth = fade});
    ticker->setPixelJump(jump);
    // A full cycle is tw + width pixels of travel; divided by the jump's size this gives the
    // ticks, and two more reach the wrap and go past it.
    const int frames = (textWidth(*ticker) + width) / std::abs(jump) + 2;

    int framesWithText = 0;
    int fullColourPixels = 0;
    for (int i = 0; i < frames; ++i) {
        const FrameCount count = checkFrame(*ticker, band, font, fade);
        QVERIFY2(count.glyphPixels >= 0, "frame differs");
        framesWithText += count.glyphPixels > 0;
        fullColourPixels += count.fullColourGlyphPixels;
        ticker->TimerTick();
    }
    // Empty text has no glyphs, and a negative jump from the entry side carries the text cell away
    // from the frame, so neither case may show a glyph.
    if (text.isEmpty() || jump < 0) {
        QCOMPARE(framesWithText, 0);
    } else {
        // The text must be in view for more than half the frames of the cycle.
        QVERIFY(framesWithText > frames / 2);
        // Overlapping ramps leave no column in the plain font colour.
        QCOMPARE(fullColourPixels > 0, 2 * fade < width);
    }
}

void TestScrollingText::clickEmitsClicked()
{
    auto ticker = makeTicker({});
    ticker->show();
    QVERIFY(QTest::qWaitForWindowExposed(ticker.get()));
    QSignalSpy clicked(ticker.get(), &TScrollingText::clicked);
    QSignalSpy pressed(ticker.get(), &TScrollingText::mousePressed);
    QSignalSpy released(ticker.get(), &TScrollingText::mouseReleased);

    QTest::mouseClick(ticker.get(), Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(released.count(), 1);
    // The press signal carries the position as its third argument.
    QCOMPARE(pressed.first().at(2).toPoint(), QPoint(10, 5));

    QTest::mouseClick(ticker.get(), Qt::RightButton, {}, QPoint(10, 5));
    // A right-button press is reported as a press but raises no click.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(pressed.count(), 2);

    // Released outside the control is no click.
    QTest::mousePress(ticker.get(), Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseRelease(ticker.get(), Qt::LeftButton, {}, QPoint(100, 5));
    QCOMPARE(clicked.count(), 1);
}

void TestScrollingText::doubleClickIsOneClick()
{
    auto ticker = makeTicker({});
    ticker->show();
    QVERIFY(QTest::qWaitForWindowExposed(ticker.get()));
    QSignalSpy clicked(ticker.get(), &TScrollingText::clicked);
    QSignalSpy pressed(ticker.get(), &TScrollingText::mousePressed);

    // What a widget receives of a double click: press, release, double click, release.
    const QPoint at(10, 5);
    const QPointF global = ticker->mapToGlobal(QPointF(at));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // Release events carry no held button, while the press and double-click events hold the
        // left one.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), global, Qt::LeftButton, held, {});
        QApplication::sendEvent(ticker.get(), &event);
    }
    // The double-click event counts as a second press but raises no second clicked.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(pressed.count(), 2); // the second press is still reported as a press
}

void TestScrollingText::createdInCodeRebuildsOnMoveAndResize_data()
{
    QTest::addColumn<bool>("onScreen");
    QTest::newRow("on screen") << true;
    // Qt reports a hidden control's new geometry when it is shown.
    QTest::newRow("placed while hidden, then shown") << false;
}

void TestScrollingText::createdInCodeRebuildsOnMoveAndResize()
{
    QFETCH(bool, onScreen);

    // Made in code, as a program without a stored form makes it: no Loading(), no Loaded().
    QWidget form;
    form.resize(400, 100);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TScrollingText ticker(&form);
    ticker.setSpeed(0);
    ticker.setText(QStringLiteral("Albo"));
    if (onScreen)
        ticker.show();
    // Placed after construction, while shown in one row and still hidden in the other.
    ticker.setGeometry(10, 20, 200, 19);
    ticker.show();
    // The geometry events arrive through the event loop, and handling them rebuilds the images.
    QCoreApplication::processEvents();
    const int tw = textWidth(ticker);
    QVERIFY(tw > 0);
    QCOMPARE(ticker.fadeBitmap().size(), QSize(200, 19));
    QCOMPARE(ticker.bufferBitmap().size(), QSize(200, 19));
    // Again the text width plus twice the band width, with no Loaded call involved.
    QCOMPARE(ticker.textBitmap().size(), QSize(tw + 400, 19));

    ticker.resize(120, 24);
    QCoreApplication::processEvents();
    QCOMPARE(ticker.fadeBitmap().size(), QSize(120, 24));
    // A later resize rebuilds the images again, keeping the same text width.
    QCOMPARE(ticker.textBitmap().size(), QSize(tw + 240, 24));
}

QTEST_MAIN(TestScrollingText)
#include "tst_scrollingtext.moc"
