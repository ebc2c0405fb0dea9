/*
 * Checks FadeColor, which gives step index of a count-step colour ramp, and TextKeyColor, which
 * picks a key colour from a font and a band. Each data slot fills rows that its matching slot
 * reads back with QFETCH. The ramp rows pin exact channel values, and the range rows pin both the
 * error text and the exception types. Two slots change the application palette so that system
 * colour constants resolve to known values, and a scope guard restores the palette afterwards.
 */
#include "controls/FadeColor.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScopeGuard>
#include <QTest>

using Platform::ColorValue;
using Platform::rgbValue;

class TestFadeColor : public QObject
{
    Q_OBJECT

private slots:
    void navyToWhiteRamp_data();
    void navyToWhiteRamp();
    void otherRamps_data();
    void otherRamps();
    void rangeError_data();
    void rangeError();
    void systemColoursResolveThroughPalette();
    void keyColor_data();
    void keyColor();
    void keyAvoidsBandResolvedFromSystemColour();
};

// Step i of 15 is navy plus (white − navy) × (i − 1) / 14 on each channel. Step 2 gives red 255/14
// = 18.2 → 18 and blue 120 + 135/14 = 129.6 → 130. Step 8 lands on the halves 127.5 and 187.5,
// which round up to 128 and 188.
void TestFadeColor::navyToWhiteRamp_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<ColorValue>("expected");

    // The home pane's band and font, fifteen steps from the edge inwards.
    const int steps[15][3] = {{0, 0, 120},       {18, 18, 130},    {36, 36, 139},    {55, 55, 149},
                              {73, 73, 159},     {91, 91, 168},    {109, 109, 178},  {128, 128, 188},
                              {146, 146, 197},   {164, 164, 207},  {182, 182, 216},  {200, 200, 226},
                              {219, 219, 236},   {237, 237, 245},  {255, 255, 255}};
    for (int i = 0; i < 15; ++i) {
        QTest::addRow("step %d", i + 1)
            << i + 1 << rgbValue(steps[i][0], steps[i][1], steps[i][2]);
    }
}

void TestFadeColor::navyToWhiteRamp()
{
    QFETCH(int, index);
    QFETCH(ColorValue, expected);
    // Index is 1-based, so 1 gives the navy band and 15 gives white exactly.
    QCOMPARE(FadeColor(Platform::clNavyBackground, Platform::clWhite, index, 15), expected);
}

void TestFadeColor::otherRamps_data()
{
    QTest::addColumn<ColorValue>("from");
    QTest::addColumn<ColorValue>("to");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<ColorValue>("expected");

    // 255 - 127.5 rounds away from zero on the falling side too.
    QTest::newRow("falling channel rounds half away from zero")
        << Platform::clWhite << Platform::clNavyBackground << 8 << 15 << rgbValue(127, 127, 187);
    // The last index of a ramp always yields the target itself; with two steps there is nothing in
    // between.
    QTest::newRow("two steps end at the target")
        << Platform::clBlack << Platform::clWhite << 2 << 2 << Platform::clWhite;
    // Index 2 of 3 is halfway: 10 + 240/2 = 130, 200 − 200/2 = 100, and blue stays 30 because both
    // ends match.
    QTest::newRow("channels move apart") << rgbValue(10, 200, 30) << rgbValue(250, 0, 30) << 2 << 3
                                         << rgbValue(130, 100, 30);
    // With count 1 there is no count − 1 to divide by, so the only step must be the start colour.
    QTest::newRow("one-step ramp is the band colour")
        << Platform::clNavyBackground << Platform::clWhite << 1 << 1 << Platform::clNavyBackground;
    QTest::newRow("one-step ramp takes no system bit")
        << ColorValue(rgbValue(1, 2, 3)) << Platform::clWhite << 1 << 1 << rgbValue(1, 2, 3);
    // Here 255 × (count − 1) is about 5.5 × 10^11, far past int's range, so both rows hold only if
    // that product is never formed in int.
    QTest::newRow("huge ramp first step") << Platform::clBlack << Platform::clWhite << 1
                                          << std::numeric_limits<int>::max() << Platform::clBlack;
    QTest::newRow("huge ramp last step") << Platform::clBlack << Platform::clWhite
                                         << std::numeric_limits<int>::max()
                                         << std::numeric_limits<int>::max() << Platform::clWhite;
}

void TestFadeColor::otherRamps()
{
    QFETCH(ColorValue, from);
    QFETCH(ColorValue, to);
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(ColorValue, expected);
    QCOMPARE(FadeColor(from, to, index, count), expected);
}

void TestFadeColor::rangeError_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("message");

    // The message always names 1 and the given count as the bounds, even when the count is 0 or −5
    // and no index can be valid.
    QTest::newRow("index zero") << 0 << 15 << "ColorIndex can't be less than 1 or greater than 15";
    QTest::newRow("index negative") << -3 << 15 << "ColorIndex can't be less than 1 or greater than 15";
    QTest::newRow("index past the count") << 16 << 15 << "ColorIndex can't be less than 1 or greater than 15";
    QTest::newRow("no steps") << 1 << 0 << "ColorIndex can't be less than 1 or greater than 0";
    QTest::newRow("negative count") << 1 << -5 << "ColorIndex can't be less than 1 or greater than -5";
    // The most negative int must still be refused rather than wrap into range through arithmetic
    // on it.
    QTest::newRow("smallest index") << std::numeric_limits<int>::min() << 1
                                    << "ColorIndex can't be less than 1 or greater than 1";
}

void TestFadeColor::rangeError()
{
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(QString, message);
    // QFAIL is reached only if FadeColor returns normally, so a missing throw fails the row.
    try {
        FadeColor(Platform::clNavyBackground, Platform::clWhite, index, count);
        QFAIL("no range error");
    } catch (const ERangeError &error) {
        QCOMPARE(QString::fromStdString(error.what()), message);
    }
    // Callers that only know the standard error still catch it.
    QVERIFY_THROWS_EXCEPTION(std::range_error,
                             FadeColor(Platform::clNavyBackground, Platform::clWhite, index, count));
}

void TestFadeColor::systemColoursResolveThroughPalette()
{
    // The palette is application-wide, so the guard puts it back even when a QCOMPARE returns
    // early, and later slots see the original colours.
    const QPalette saved = QGuiApplication::palette();
    const auto restore = qScopeGuard([&saved] { QGuiApplication::setPalette(saved); });
    QPalette palette = saved;
    palette.setColor(QPalette::Button, QColor(100, 50, 20));
    palette.setColor(QPalette::Text, QColor(200, 150, 20));
    QGuiApplication::setPalette(palette);

    // clBtnFace follows QPalette::Button and clWindowText follows QPalette::Text; the ends of the
    // ramp are exactly those palette colours.
    QCOMPARE(FadeColor(Platform::clBtnFace, Platform::clWindowText, 1, 3), rgbValue(100, 50, 20));
    // The middle of three steps is the average: (100 + 200)/2 = 150, (50 + 150)/2 = 100, and 20 on
    // the unchanged channel.
    QCOMPARE(FadeColor(Platform::clBtnFace, Platform::clWindowText, 2, 3), rgbValue(150, 100, 20));
    QCOMPARE(FadeColor(Platform::clBtnFace, Platform::clWindowText, 3, 3), rgbValue(200, 150, 20));
}

void TestFadeColor::keyColor_data()
{
    QTest::addColumn<ColorValue>("font");
    QTest::addColumn<ColorValue>("band");
    QTest::addColumn<ColorValue>("key");

    // If neither colour is green, the key is green. A green font or band moves it to red. The
    // red-font row still gets red, so only a red band pushes it on to ColorValue(0xFF0000).
    QTest::newRow("white on navy") << Platform::clWhite << Platform::clNavyBackground << Platform::clGreen;
    QTest::newRow("system colours") << Platform::clWindowText << Platform::clBtnFace << Platform::clGreen;
    QTest::newRow("green font") << Platform::clGreen << Platform::clNavyBackground << Platform::clRed;
    QTest::newRow("green band") << Platform::clWhite << Platform::clGreen << Platform::clRed;
    QTest::newRow("green on green") << Platform::clGreen << Platform::clGreen << Platform::clRed;
    QTest::newRow("red font on green band") << Platform::clRed << Platform::clGreen << Platform::clRed;
    QTest::newRow("red band alone keeps green") << Platform::clWhite << Platform::clRed << Platform::clGreen;
    // One step off green on one channel does not count, so the comparison is exact.
    QTest::newRow("near green is not green") << rgbValue(0, 0x81, 0) << Platform::clNavyBackground
                                             << Platform::clGreen;
    QTest::newRow("green font on red band takes blue")
        << Platform::clGreen << Platform::clRed << ColorValue(0xFF0000);
}

void TestFadeColor::keyColor()
{
    QFETCH(ColorValue, font);
    QFETCH(ColorValue, band);
    QFETCH(ColorValue, key);
    QCOMPARE(TextKeyColor(font, band), key);
}

void TestFadeColor::keyAvoidsBandResolvedFromSystemColour()
{
    const QPalette saved = QGuiApplication::palette();
    const auto restore = qScopeGuard([&saved] { QGuiApplication::setPalette(saved); });
    QPalette palette = saved;
    // Button is set before the call, so the band clBtnFace is judged by this palette colour rather
    // than by the constant.
    palette.setColor(QPalette::Button, QColor(0, 0x80, 0));
    QGuiApplication::setPalette(palette);

    QCOMPARE(TextKeyColor(Platform::clWhite, Platform::clBtnFace), ColorValue(0xFF0000));
}

QTEST_MAIN(TestFadeColor)
#include "tst_fadecolor.moc"
