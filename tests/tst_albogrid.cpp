/*
 * Checks the register grid by comparing every cell it shows with rows cut by hand from the demo
 * register file. `init` starts a fresh Velmora and `cleanup` destroys it, so each test begins from
 * the table as loaded at start-up. The search and current-row tests call `CaricaGriglia` with a
 * selector and a text, then compare the rebuilt grid with rows filtered by hand from the same
 * file. The malformed cases put parsed bytes into `ListaAlbo` before the rebuild. Every comparison
 * reads the grid through `shown()`.
 */
#include "VelmoraTesting.h"
#include "controls/StringGrid.h"
#include "register/Albo.h"
#include "register/Dettagli.h"
#include "shell/Velmora.h"

#include <QFile>
#include <QLabel>
#include <QTest>

#include <memory>

using Rows = QList<QStringList>;

namespace {

// The shipped register cut by hand: lines at CR LF, fields at "|", six a line.
Rows shippedByHand()
{
    // The path is joined at compile time from the source-directory macro, so the file is read from
    // the source tree.
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/editions/demo/ALBO.txt"));
    // An unreadable file gives an empty list. The size check of 46 then fails instead of the test
    // crashing.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Rows rows;
    // Each piece after splitting at LF becomes a row, so a trailing LF in the file would add an
    // all-empty row.
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Latin-1 maps each byte to one character. A line such as "1|A|B|C|D|E|" splits into seven
        // pieces, the last of them empty.
        QStringList fields = QString::fromLatin1(line.chopped(line.endsWith('\r') ? 1 : 0)).split(u'|');
        // Resizing to six drops the empty piece after the closing bar and pads short lines. For
        // example, "1|A|" gives ["1","A",""], which becomes six fields with four empty.
        fields.resize(6);
        rows << fields;
    }
    return rows;
}

} // namespace

// What the register table answers, cell by cell, through the grid's own cell
// accessor: the text every reader of the table (painting, the details pane,
// assistive tools) gets.
class TestAlboGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyCellOfTheShippedRegister();
    void searchShowsTheMatchingLinesWhole_data();
    void searchShowsTheMatchingLinesWhole();
    void currentRowAfterARebuild_data();
    void currentRowAfterARebuild();
    void malformedRegister_data();
    void malformedRegister();

private:
    Rows shown() const;
    // Owns the running application. It is reset in `cleanup` so the next `init` can create another
    // one.
    std::unique_ptr<Velmora> m_velmora;
};

void TestAlboGrid::init()
{
    QVERIFY(startVelmora(m_velmora));
}

void TestAlboGrid::cleanup()
{
    m_velmora.reset();
}

Rows TestAlboGrid::shown() const
{
    // Reads the grid through the global form, so this is valid only between `init` and `cleanup`.
    const Platform::StringGrid *grid = FormAlbo->GrigliaDati;
    Rows rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < grid->colCount(); ++col)
            cells << grid->cellText(col, row);
        rows << cells;
    }
    return rows;
}

void TestAlboGrid::everyCellOfTheShippedRegister()
{
    const Rows expected = shippedByHand();
    // The 46 rows are the header row plus members 1 to 45.
    QCOMPARE(expected.size(), 46);
    QCOMPARE(shown(), expected);
    // Nothing answers outside the table.
    const Platform::StringGrid *grid = FormAlbo->GrigliaDati;
    // These cells are one column past the end, one row past the end and a negative column. Each
    // must give empty text.
    QVERIFY(grid->cell(6, 1).isEmpty());
    QVERIFY(grid->cell(0, 46).isEmpty());
    QVERIFY(grid->cell(-1, 1).isEmpty());
}

void TestAlboGrid::searchShowsTheMatchingLinesWhole_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("text");

    // Selector 0 applies no filter. Selectors 1 to 6 test field selector−1, so "status" with
    // selector 6 searches field index 5.
    QTest::newRow("every member") << 0 << QString();
    QTest::newRow("name in lower case") << 2 << "rossi";
    QTest::newRow("registration number") << 1 << "4";
    QTest::newRow("e-mail") << 4 << "@";
    QTest::newRow("address") << 3 << "via";
    QTest::newRow("telephone") << 5 << "0";
    QTest::newRow("status") << 6 << "DIP";
    QTest::newRow("nothing") << 2 << "xyzzy";
}

void TestAlboGrid::searchShowsTheMatchingLinesWhole()
{
    QFETCH(int, selector);
    QFETCH(QString, text);

    // A full table first, as after start-up, so that every row is rewritten.
    const Rows all = shippedByHand();
    // The header row is always kept, whatever the filter.
    Rows expected {all.first()};
    for (qsizetype i = 1; i < all.size(); ++i) {
        // This is a case-insensitive substring match. For example, selector 2 with "rossi" tests
        // the name field at index 1.
        if (selector == 0 || all.at(i).at(selector - 1).contains(text, Qt::CaseInsensitive))
            expected << all.at(i);
    }
    // When nothing matches, the grid still shows one blank six-cell row under the header.
    if (expected.size() == 1)
        expected << QStringList(6);

    // The search text is passed as Latin-1 bytes, the same encoding the file is read with.
    FormAlbo->CaricaGriglia(selector, text.toLatin1());
    QCOMPARE(shown(), expected);
}

void TestAlboGrid::currentRowAfterARebuild_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QString>("member"); // the registration number the details then show

    // "4" finds 4, 14, 24, 34 and 40 to 45.
    QTest::newRow("kept inside a search") << 3 << 1 << "4" << 3 << "24";
    // The ten matches fill rows 1 to 10. Start row 40 lies beyond them, so the current row ends on
    // row 10, which holds member 45.
    QTest::newRow("moved to the last row of a search") << 40 << 1 << "4" << 10 << "45";
    // With no match, only the blank row 1 remains, and its number cell is empty.
    QTest::newRow("no match leaves the blank row") << 20 << 2 << "xyzzy" << 1 << "";
    QTest::newRow("kept when all are shown") << 12 << 0 << "" << 12 << "12";
}

void TestAlboGrid::currentRowAfterARebuild()
{
    QFETCH(int, startRow);
    QFETCH(int, selector);
    QFETCH(QString, text);
    QFETCH(int, currentRow);
    QFETCH(QString, member);

    Platform::StringGrid *grid = FormAlbo->GrigliaDati;
    // Only the row is checked afterwards.
    grid->setCurrentCell(2, startRow);
    FormAlbo->CaricaGriglia(selector, text.toLatin1());
    QCOMPARE(grid->currentRow(), currentRow);
    QCOMPARE(grid->cellText(0, currentRow), member);
    // The details pane reads the grid's current row here, so its first box must show the same
    // registration number.
    FormDettagli->MostraDettagli();
    QCOMPARE(FormDettagli->StaticText0->text(), member);
}

void TestAlboGrid::malformedRegister_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("search");
    QTest::addColumn<Rows>("rows");

    const QByteArray header("M|N|I|E|T|S|");
    const QStringList titles {"M", "N", "I", "E", "T", "S"};
    const QStringList blank(6);

    // Only fields closed by a bar are taken, so the trailing "E" is lost.
    QTest::newRow("last field without its bar")
        << header + "\r\n1|A|B|C|D|E" << 0 << QString() << Rows {titles, {"1", "A", "B", "C", "D", ""}};
    QTest::newRow("seven fields show six")
        << header + "\r\n1|A|B|C|D|E|F|" << 0 << QString() << Rows {titles, {"1", "A", "B", "C", "D", "E"}};
    QTest::newRow("fields missing read empty")
        << header + "\r\n1|A|" << 0 << QString() << Rows {titles, {"1", "A", "", "", "", ""}};
    QTest::newRow("line starting with a bar")
        << header + "\r\n|A|B|" << 0 << QString() << Rows {titles, {"", "A", "B", "", "", ""}};
    // Eight bars give only empty fields.
    QTest::newRow("only bars") << header + "\r\n||||||||" << 0 << QString() << Rows {titles, blank};
    // No field is closed by a bar, so the row stays blank.
    QTest::newRow("no bar at all") << header + "\r\nplain" << 0 << QString() << Rows {titles, blank};
    // Reading stops at the empty line, so "2|B|" is never shown.
    QTest::newRow("empty line ends what is shown")
        << header + "\r\n1|A|\r\n\r\n2|B|" << 0 << QString() << Rows {titles, {"1", "A", "", "", "", ""}};
    // A lone LF and a lone CR each end a line.
    QTest::newRow("lone LF and lone CR")
        << header + "\n1|A|\r2|B|" << 0 << QString()
        << Rows {titles, {"1", "A", "", "", "", ""}, {"2", "B", "", "", "", ""}};
    // The explicit length of 13 keeps the embedded zero byte and the bytes after it in the array.
    QTest::newRow("zero byte ends the register")
        << header + QByteArray("\r\n1|A|\0\r\n2|B|", 13) << 0 << QString() << Rows {titles, {"1", "A", "", "", "", ""}};
    // A header line with no bars gives a blank title row.
    QTest::newRow("header without bars") << QByteArray("Matr.\r\n1|A|") << 0 << QString()
                                         << Rows {blank, {"1", "A", "", "", "", ""}};
    QTest::newRow("header only") << header << 0 << QString() << Rows {titles, blank};
    // Even an empty register shows a blank header row and a blank data row.
    QTest::newRow("empty register") << QByteArray() << 0 << QString() << Rows {blank, blank};
    // Selector 6 searches the sixth field. Row 1's "E" has no closing bar, so that field is empty
    // there and only row 2 matches.
    QTest::newRow("a field without its bar matches nothing")
        << header + "\r\n1|A|B|C|D|E\r\n2|A|B|C|D|E|" << 6 << "E" << Rows {titles, {"2", "A", "B", "C", "D", "E"}};
    // "F" is a seventh field, which is never stored, so the search finds nothing.
    QTest::newRow("a seventh field is never searched")
        << header + "\r\n1|A|B|C|D|E|F|" << 6 << "F" << Rows {titles, blank};
}

void TestAlboGrid::malformedRegister()
{
    QFETCH(QByteArray, text);
    QFETCH(int, selector);
    QFETCH(QString, search);
    QFETCH(Rows, rows);

    // The register lines are replaced directly from bytes instead of being loaded from the file.
    FormAlbo->ListaAlbo = RegisterLines::fromText(text);
    FormAlbo->CaricaGriglia(selector, search.toLatin1());
    QCOMPARE(shown(), rows);
}

QTEST_MAIN(TestAlboGrid)
#include "tst_albogrid.moc"
