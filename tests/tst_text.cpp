/*
 * Unit tests for the byte and text helpers of Platform and for Platform::mulDiv. Most checks are
 * data-driven: each _data slot declares the columns and rows, and QTest runs the matching slot
 * once per row, fetching each value by its column name.
 */
#include "platform/Text.h"
#include "platform/WinMath.h"

#include <QTest>

class TestText : public QObject
{
    Q_OBJECT

private slots:
    void containsIgnoringAsciiCase_data();
    void containsIgnoringAsciiCase();
    void asciiUpperLeavesOtherBytes();
    void asciiUpperOfText_data();
    void asciiUpperOfText();
    void decodeAnsi();
    void withoutMnemonic_data();
    void withoutMnemonic();
    void mulDiv_data();
    void mulDiv();
};

void TestText::containsIgnoringAsciiCase_data()
{
    QTest::addColumn<QByteArray>("haystack");
    QTest::addColumn<QByteArray>("needle");
    QTest::addColumn<bool>("found");

    QTest::newRow("lower case finds capitals") << QByteArray("ROSSI MARCO") << QByteArray("ssi") << true;
    QTest::newRow("mixed case") << QByteArray("Via Roma") << QByteArray("vIA r") << true;
    QTest::newRow("at the end") << QByteArray("ROSSI") << QByteArray("SI") << true;
    QTest::newRow("longer than haystack") << QByteArray("ROS") << QByteArray("ROSS") << false;
    QTest::newRow("empty needle matches nothing") << QByteArray("ROSSI") << QByteArray() << false;
    QTest::newRow("empty haystack") << QByteArray() << QByteArray("A") << false;
    // Only ASCII letters fold. 0xC0 and 0xE0 are different bytes, so the capital and the small
    // accented letter don't match, while the next row matches because it has the same byte in
    // both.
    QTest::newRow("accent folds not") << QByteArray("CITT\xC0") << QByteArray("citt\xE0") << false;
    QTest::newRow("accent same case") << QByteArray("CITT\xC0") << QByteArray("itt\xC0") << true;
    QTest::newRow("blank is kept") << QByteArray("ROSSI") << QByteArray(" ROSSI") << false;
    // The candidate at index 0 matches "aa" and then fails on 'a' against 'b'. The real match
    // starts at index 1, so later start positions must still be tried after a partial match.
    QTest::newRow("partial first candidates") << QByteArray("aaab") << QByteArray("AAB") << true;
    QTest::newRow("both cases of first letter") << QByteArray("xXxY") << QByteArray("xy") << true;
    QTest::newRow("non letter first") << QByteArray("0102 695751") << QByteArray("2 69") << true;
}

void TestText::containsIgnoringAsciiCase()
{
    QFETCH(QByteArray, haystack);
    QFETCH(QByteArray, needle);
    QFETCH(bool, found);
    QCOMPARE(Platform::containsIgnoringAsciiCase(haystack, needle), found);
}

void TestText::asciiUpperLeavesOtherBytes()
{
    // '@' and '`' sit just before 'A' and 'a', and '{' just after 'z', so these bytes test the
    // edges of the a-to-z range. 0xE0 and 0xFF must pass through unchanged.
    QCOMPARE(Platform::asciiUpper("az{}\xE0\xFF@`"), QByteArray("AZ{}\xE0\xFF@`"));
}

void TestText::asciiUpperOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");

    QTest::newRow("letters a to z") << QStringLiteral("http://abc.xyz/") << QStringLiteral("HTTP://ABC.XYZ/");
    QTest::newRow("accented letters stay") << QStringLiteral("citt\u00e0 \u00ff") << QStringLiteral("CITT\u00e0 \u00ff");
    QTest::newRow("sharp s stays one letter") << QStringLiteral("stra\u00dfe") << QStringLiteral("STRA\u00dfE");
    QTest::newRow("digits and signs") << QStringLiteral("a-1_b.PDF?x=#") << QStringLiteral("A-1_B.PDF?X=#");
    // U+0161 and U+0171 have the low bytes 0x61 and 0x71, which are 'a' and 'q'. A helper that
    // looked only at the low byte would change them, so the whole UTF-16 unit has to be checked.
    QTest::newRow("letters beyond ASCII whose low byte is a letter") << QStringLiteral("\u0161\u0171")
                                                                     << QStringLiteral("\u0161\u0171");
    QTest::newRow("empty") << QString() << QString();
}

void TestText::asciiUpperOfText()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);
    QCOMPARE(Platform::asciiUpper(QStringView(text)), upper);
}

void TestText::decodeAnsi()
{
    // The expected text turns byte 0x80 into U+20AC, so the decoding is not plain Latin-1, where
    // 0x80 maps to U+0080.
    QCOMPARE(Platform::decodeAnsi("citt\xE0 \x80"), QStringLiteral("citt\u00E0 \u20AC"));
    QCOMPARE(Platform::encodeAnsi(QStringLiteral("citt\u00E0")), QByteArray("citt\xE0"));
}

void TestText::withoutMnemonic_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("reads");
    QTest::newRow("marked first letter") << "&Principale" << "Principale";
    QTest::newRow("marked inner letter") << "Ce&rca" << "Cerca";
    QTest::newRow("doubled ampersand is one") << "Tel && Fax" << "Tel & Fax";
    QTest::newRow("trailing ampersand stays") << "Albo&" << "Albo&";
    QTest::newRow("no mark") << "Nome" << "Nome";
    QTest::newRow("empty") << "" << "";
}

void TestText::withoutMnemonic()
{
    QFETCH(QString, caption);
    QFETCH(QString, reads);
    QCOMPARE(Platform::withoutMnemonic(caption), reads);
}

void TestText::mulDiv_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("result");

    // 7 × 255 = 1785, and 1785 / 14 = 127.5, which rounds to 128. The next row gives −128, so
    // halves round away from zero.
    QTest::newRow("half rounds up") << 7 << 255 << 14 << 128;
    QTest::newRow("negative half rounds away from zero") << 7 << -255 << 14 << -128;
    QTest::newRow("below half") << 1 << 1 << 3 << 0;
    QTest::newRow("exact") << 324 << 647 << 647 << 324;
    // 100000 × 100000 = 10^10 doesn't fit in 32 bits, so the product must be held wider before it
    // is divided back down to 100000.
    QTest::newRow("product beyond 32 bits") << 100000 << 100000 << 100000 << 100000;
    QTest::newRow("zero divisor") << 5 << 5 << 0 << -1;
    QTest::newRow("points to pixels at 96 dpi") << 22 << 96 << 72 << 29;
}

void TestText::mulDiv()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, result);
    QCOMPARE(Platform::mulDiv(a, b, c), result);
}

QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
