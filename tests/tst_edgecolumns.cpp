#include "controls/EdgeColumns.h"

#include <QList>
#include <QTest>

#include <iterator>
#include <vector>

namespace {

constexpr QRgb Key = 0xff008000;
// Pixels one bit away from the key, in colour and in the byte RGB32 keeps at 0xff,
// so that a comparison of fewer than all 32 bits shows.
constexpr QRgb NearKeys[] = {0xff008001, 0xff018000, 0xfe008000, 0x7f008000, 0xff000000};
constexpr QRgb Guard = 0x12345678;
constexpr int GuardPixels = 8;

} // namespace

class TestEdgeColumns : public QObject
{
    Q_OBJECT

private slots:
    void rampShowsThroughTheKeyPixels_data();
    void rampShowsThroughTheKeyPixels();
};

void TestEdgeColumns::rampShowsThroughTheKeyPixels_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QList<int>>("keys");

    QTest::newRow("empty row") << 0 << 0 << QList<int>{};
    QTest::newRow("one key pixel") << 1 << 0 << QList<int>{0};
    QTest::newRow("one text pixel") << 1 << 1 << QList<int>{};
    QTest::newRow("shorter than four") << 3 << 2 << QList<int>{0, 2};
    QTest::newRow("four, all key") << 4 << 0 << QList<int>{0, 1, 2, 3};
    QTest::newRow("four and one more, the last key") << 5 << 1 << QList<int>{4};
    QTest::newRow("keys at the edges of each four") << 16 << 0 << QList<int>{0, 3, 4, 7, 8, 11, 12, 15};
    QTest::newRow("the home pane's ramp, glyph pixels") << 15 << 0 << QList<int>{1, 2, 6, 7, 8, 13};
    QTest::newRow("the ramp from an odd column of the strip") << 15 << 3 << QList<int>{0, 5, 14};
    QTest::newRow("the ramp, no glyph") << 15 << 7 << QList<int>{};
    QTest::newRow("the ramp, all glyph") << 15 << 1 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    QTest::newRow("a ramp cut to three columns") << 3 << 5 << QList<int>{1};
    QTest::newRow("wider than the control's ramps") << 37 << 2 << QList<int>{0, 9, 10, 11, 31, 35, 36};
}

void TestEdgeColumns::rampShowsThroughTheKeyPixels()
{
    QFETCH(int, width);
    QFETCH(int, offset);
    QFETCH(QList<int>, keys);

    // The strip is read from column `offset` on, as the frame reads it at any scroll
    // position; its text pixels cycle through the near keys and other colours.
    std::vector<QRgb> strip(size_t(offset + width));
    for (size_t i = 0; i < strip.size(); ++i)
        strip[i] = i % 2 ? NearKeys[i / 2 % std::size(NearKeys)] : qRgb(int(i * 7 % 256), 200, 40);
    for (int key : keys)
        strip[size_t(offset + key)] = Key;
    std::vector<QRgb> ramp(static_cast<size_t>(width));
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = qRgb(20, 30, int(255 - i * 11 % 256));

    // Past the row's end nothing may be written.
    std::vector<QRgb> out(size_t(width + GuardPixels), Guard);
    composeEdgeColumns(strip.data() + offset, ramp.data(), out.data(), width, Key);

    for (int x = 0; x < width + GuardPixels; ++x) {
        const QRgb expected = x >= width ? Guard : keys.contains(x) ? ramp[size_t(x)] : strip[size_t(offset + x)];
        QVERIFY2(out[size_t(x)] == expected,
                 QByteArray("column " + QByteArray::number(x) + ": " + QByteArray::number(out[size_t(x)], 16)
                            + " instead of " + QByteArray::number(expected, 16))
                     .constData());
    }
}

QTEST_GUILESS_MAIN(TestEdgeColumns)
#include "tst_edgecolumns.moc"
