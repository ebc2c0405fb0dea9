/*
 * Checks how register text is cut into lines and how bar-terminated fields are read from those
 * lines. Splitting is compared between RegisterLines::fromText, which keeps its own bytes, and
 * RegisterLines::overLastingText, whose lines must lie inside the caller's text. fieldOf reads
 * field n of one line, and LeggiCampo reads field n of line l; an out-of-range line or field gives
 * an empty result. Both run on inline samples and on the demo register read from the source tree.
 */
#include "register/RegisterLines.h"

#include <QFile>
#include <QTest>

#include <array>

class TestRegisterLines : public QObject
{
    Q_OBJECT

private slots:
    void splitting_data();
    void splitting();
    void keepsItsOwnCopy();
    void fieldOf_data();
    void fieldOf();
    void leggiCampoBounds_data();
    void leggiCampoBounds();
    void shippedRegister();
    void hugeFieldNumberReturnsAtOnce();
};

void TestRegisterLines::splitting_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("lines");

    // The rows fix the line-break rules: CR LF, a lone CR and a lone LF each end a line, but LF
    // followed by CR is two breaks, and a break at the very end opens no further line.
    QTest::newRow("empty text gives no lines") << QByteArray() << QList<QByteArray> {};
    QTest::newRow("one line without break") << QByteArray("a|") << QList<QByteArray> {"a|"};
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << QList<QByteArray> {"a", "b"};
    QTest::newRow("lone CR") << QByteArray("a\rb") << QList<QByteArray> {"a", "b"};
    QTest::newRow("lone LF") << QByteArray("a\nb") << QList<QByteArray> {"a", "b"};
    QTest::newRow("LF CR ends two lines") << QByteArray("a\n\rb") << QList<QByteArray> {"a", "", "b"};
    QTest::newRow("break at the end adds no line") << QByteArray("a\r\n") << QList<QByteArray> {"a"};
    QTest::newRow("empty line in the middle") << QByteArray("a\r\n\r\nb") << QList<QByteArray> {"a", "", "b"};
    // A lone break still gives one empty line, unlike empty text, which gives none.
    QTest::newRow("only a break") << QByteArray("\r\n") << QList<QByteArray> {""};
    QTest::newRow("CR CR") << QByteArray("a\r\rb") << QList<QByteArray> {"a", "", "b"};
    // The explicit length of 9 keeps the bytes after the zero inside the QByteArray, so the row
    // shows that splitting stops at the first zero byte, not at the array's size.
    QTest::newRow("zero byte ends the text") << QByteArray("a\r\nb\0c\r\nd", 9) << QList<QByteArray> {"a", "b"};
    QTest::newRow("zero byte first") << QByteArray("\0a", 2) << QList<QByteArray> {};
    QTest::newRow("no bar at all") << QByteArray("plain") << QList<QByteArray> {"plain"};
}

void TestRegisterLines::splitting()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, lines);
    // A copy, and lines over the text itself, as the program holds its compiled-in
    // register: the same lines, the latter lying within the text.
    const RegisterLines copied = RegisterLines::fromText(text);
    // Lines made from overLastingText point into the caller's bytes, so the text must outlive
    // them.
    const RegisterLines over = RegisterLines::overLastingText(text);
    QCOMPARE(copied.count(), lines.size());
    QCOMPARE(over.count(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(copied.line(i).toByteArray(), lines.at(i));
        QCOMPARE(over.line(i).toByteArray(), lines.at(i));
        // Empty lines are left out of the range check; only non-empty views are required to point
        // into the text.
        QVERIFY(over.line(i).isEmpty() || (over.line(i).data() >= text.constData() &&
                                           over.line(i).data() + over.line(i).size() <= text.constData() + text.size()));
    }
}

void TestRegisterLines::keepsItsOwnCopy()
{
    QByteArray text("1|ROSSI|\r\n");
    const RegisterLines loaded = RegisterLines::fromText(text);
    // Overwriting the source after loading would change the loaded line if fromText only viewed
    // the caller's bytes.
    text.fill('x');
    QCOMPARE(loaded.line(0).toByteArray(), QByteArray("1|ROSSI|"));
}

void TestRegisterLines::fieldOf_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("field");

    // A field counts only when a bar closes it. Text after the last bar, a line with no bar, a
    // negative n and an empty line all give an empty field, and blanks inside a field are kept.
    QTest::newRow("first of two") << QByteArray("ab|cd|") << 0 << QByteArray("ab");
    QTest::newRow("second of two") << QByteArray("ab|cd|") << 1 << QByteArray("cd");
    QTest::newRow("past the last") << QByteArray("ab|cd|") << 2 << QByteArray();
    QTest::newRow("second without its bar") << QByteArray("ab|cd") << 1 << QByteArray();
    QTest::newRow("line starting with a bar") << QByteArray("|cd|") << 0 << QByteArray();
    QTest::newRow("empty field between bars") << QByteArray("a||c|") << 1 << QByteArray();
    QTest::newRow("after an empty field") << QByteArray("a||c|") << 2 << QByteArray("c");
    QTest::newRow("empty line") << QByteArray() << 0 << QByteArray();
    QTest::newRow("empty line, later field") << QByteArray() << 3 << QByteArray();
    QTest::newRow("negative field") << QByteArray("a|b|") << -1 << QByteArray();
    QTest::newRow("no bar") << QByteArray("abc") << 0 << QByteArray();
    // Reading does not stop at six fields: the seventh is returned when the line has one.
    QTest::newRow("seventh field beyond six") << QByteArray("1|2|3|4|5|6|7|") << 6 << QByteArray("7");
    QTest::newRow("sixth of five terminated") << QByteArray("1|2|3|4|5|6") << 5 << QByteArray();
    QTest::newRow("blanks kept") << QByteArray(" a |") << 0 << QByteArray(" a ");
}

void TestRegisterLines::fieldOf()
{
    QFETCH(QByteArray, line);
    QFETCH(int, n);
    QFETCH(QByteArray, field);
    QCOMPARE(::fieldOf(line, n).toByteArray(), field);
}

void TestRegisterLines::leggiCampoBounds_data()
{
    QTest::addColumn<int>("l");
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("field");

    QTest::newRow("header first") << 0 << 0 << QByteArray("Matr.");
    QTest::newRow("header sixth") << 0 << 5 << QByteArray("Stato Prof/le");
    QTest::newRow("header seventh") << 0 << 6 << QByteArray();
    QTest::newRow("member") << 1 << 1 << QByteArray("ROSSI");
    QTest::newRow("past the last line") << 2 << 0 << QByteArray();
    QTest::newRow("negative line") << -1 << 0 << QByteArray();
}

void TestRegisterLines::leggiCampoBounds()
{
    QFETCH(int, l);
    QFETCH(int, n);
    QFETCH(QByteArray, field);
    const RegisterLines lines = RegisterLines::fromText(
        "Matr.|Nome|Indirizzo Studio|E-Mail|Tel / Fax|Stato Prof/le|\r\n1|ROSSI|Via Roma||0100 1|Lib. Prof.|");
    QCOMPARE(LeggiCampo(lines, l, n).toByteArray(), field);
}

void TestRegisterLines::shippedRegister()
{
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/editions/demo/ALBO.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The size and line count pin the shipped file: a header plus 45 members, and each member's
    // first field holds its own line index.
    QCOMPARE(text.size(), 3853);
    const RegisterLines lines = RegisterLines::fromText(text);
    QCOMPARE(lines.count(), 46);
    QCOMPARE(LeggiCampo(lines, 0, 0).toByteArray(), QByteArray("Matr."));
    QCOMPARE(LeggiCampo(lines, 0, 5).toByteArray(), QByteArray("Stato Prof/le"));
    QCOMPARE(LeggiCampo(lines, 45, 0).toByteArray(), QByteArray("45"));
    // Index 46 equals the line count, so it is one past the last member.
    QCOMPARE(LeggiCampo(lines, 46, 0).toByteArray(), QByteArray());
    for (qint32 i = 1; i < lines.count(); ++i) {
        QCOMPARE(LeggiCampo(lines, i, 0).toInt(), i);
        const QByteArray status = LeggiCampo(lines, i, 5).toByteArray();
        QVERIFY2(status == "Lib. Prof." || status == "Dip. Com.", status.constData());
        QVERIFY(!LeggiCampo(lines, i, 1).isEmpty());
        // Members carry six fields like the header, so a seventh must be empty.
        QCOMPARE(LeggiCampo(lines, i, 6).toByteArray(), QByteArray());
    }
}

void TestRegisterLines::hugeFieldNumberReturnsAtOnce()
{
    // A line without bars must not be walked field by field.
    QCOMPARE(::fieldOf("no bars here", std::numeric_limits<qint32>::max()).toByteArray(), QByteArray());
    // A line with bars also gives an empty field for the huge index once its two closed fields are
    // used up.
    QCOMPARE(::fieldOf("a|b|", std::numeric_limits<qint32>::max()).toByteArray(), QByteArray());
}

// The tests need only a core application, with no GUI.
QTEST_GUILESS_MAIN(TestRegisterLines)
#include "tst_registerlines.moc"
