/*
 * Loads the test edition from disk into an Edition::Folder, changes entries in memory (writes a
 * file, removes an entry, or puts a folder or other kind of entry in its place), runs
 * Edition::check, and compares the formatted problem lines with the expected ones, in order. Each
 * data-driven slot is paired with its _data slot, which QTest runs first to fill the rows. Other
 * slots test Edition::toWindows1252, Edition::pageReferences and Edition::writeBuilt on their own.
 * testEdition() reads the folder again for every test, so no test sees another test's changes.
 */
#include "edition/Conversion.h"
#include "edition/EditionCheck.h"
#include "edition/EditionFolder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The test data root is a string-literal macro, joined at compile time with "/edition".
const QString TestEditionFolder = QStringLiteral(VELMORA_TEST_DATA "/edition");
const QByteArray Header = Edition::RegisterHeader;
// The header as text, read as Latin-1, so it can be put into the expected messages through %1.
const QString HeaderText = QString::fromLatin1(Edition::RegisterHeader);

// One change to the test edition: a file written, an entry removed, or an entry of
// another kind (a folder, or something that is neither, such as a link).
struct Change
{
    // Write carries bytes. Remove requires the path to exist. MakeFolder and MakeOther replace
    // whatever entry was at the path.
    enum class Action { Write, Remove, MakeFolder, MakeOther };

    Action action = Action::Write;
    // A key of Edition::Folder, relative to the edition root, such as "html/NORME.htm".
    QByteArray path;
    // Used only by Write. For the other actions it stays empty.
    QByteArray bytes;
};
using Changes = QList<Change>;

Change written(const QByteArray &path, const QByteArray &bytes)
{
    return {Change::Action::Write, path, bytes};
}

Change removed(const QByteArray &path)
{
    return {Change::Action::Remove, path, {}};
}

Change folder(const QByteArray &path)
{
    return {Change::Action::MakeFolder, path, {}};
}

Change other(const QByteArray &path)
{
    return {Change::Action::MakeOther, path, {}};
}

// The return value of QImage::save is not checked, so a format Qt cannot write gives whatever
// bytes reached the buffer, possibly none.
QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// A plain navy picture of the given size, encoded as PNG, BMP or JPEG, so that only the size or
// format differs from what the check wants.
QByteArray picture(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 120));
    return encoded(image, format);
}

// One palette entry, and every pixel at index 0. Saved as BMP, this is the row where the check is
// expected to report 4 bits a pixel.
QImage indexedPicture(QSize size)
{
    QImage image(size, QImage::Format_Indexed8);
    image.setColorTable({qRgb(0, 0, 120)});
    image.fill(0);
    return image;
}

QByteArray registerOf(const QByteArrayList &members)
{
    return (QByteArrayList{Header} + members).join("\r\n");
}

// A page of the test edition's kind holding the given body.
QByteArray page(const QByteArray &body)
{
    return "<html><body>\n" + body + "\n</body></html>\n";
}

// Keeps the order of the problems, so QCOMPARE against a QStringList checks both the wording and
// the order.
QStringList lines(const Edition::Problems &problems)
{
    QStringList formatted;
    for (const Edition::Problem &problem : problems)
        formatted << Edition::formatted(problem);
    return formatted;
}

// The read error is discarded. A failed read gives an empty Folder, which faults() catches with
// its !edition.empty() check.
Edition::Folder testEdition()
{
    QString error;
    const std::optional<Edition::Folder> folder = Edition::readFolder(QFile::encodeName(TestEditionFolder), &error);
    return folder.value_or(Edition::Folder{});
}

} // namespace

// Lets Changes be used as a QTest column type in faults_data.
Q_DECLARE_METATYPE(Changes)

// The edition check: the test edition passes and converts as saved twice; each fault
// the check refuses, alone and several at once, gives exactly the lines expected.
class TestEdition : public QObject
{
    Q_OBJECT

private slots:
    void testEditionPasses();
    void registerSavedAsUtf8ConvertsToItsWindows1252Copy();
    // QTest runs faults() once for each row added here.
    void faults_data();
    void faults();
    void conversion_data();
    void conversion();
    void pageReferences_data();
    void pageReferences();
    void folderOnDiskGivesWhatTheProgramHolds();
};

// The unmodified test edition must give no problem lines at all, including notes, and must build
// with the expected name, heading and caption.
void TestEdition::testEditionPasses()
{
    const Edition::Checked checked = Edition::check(testEdition());
    QCOMPARE(lines(checked.problems), QStringList());
    QVERIFY(checked.built);
    QCOMPARE(checked.built->name, QStringLiteral("velmora-prova"));
    QCOMPARE(checked.built->heading, QStringLiteral("ORDINE DI PROVA DEGLI ARCHITETTI DI FORLÌ E DINTORNI"));
    QCOMPARE(checked.built->caption, QStringLiteral("ALBO 2026"));
    // No documents.txt: the list is made from the files in Documenti.
    QFile pdf(TestEditionFolder + QStringLiteral("/Documenti/prova.pdf"));
    // Each document entry is "name=size", and the size is taken from the file on disk, so the
    // expected value follows the file.
    QCOMPARE(checked.built->documents, QStringList{QStringLiteral("prova.pdf=%1").arg(pdf.size())});
    QCOMPARE(checked.built->pictures,
             QByteArrayList({"pictures/logo.jpg", "pictures/foto1.jpg", "pictures/foto2.jpg", "pictures/foto3.jpg",
                             "pictures/foto4.jpg", "pictures/logotipo.bmp"}));
    // Only the count is compared: there is one built page for each of Edition::pageNames.
    QCOMPARE(qsizetype(checked.built->pages.size()), Edition::pageNames().size());
}

// The register in the test edition is read as UTF-8 and must convert to the bytes of the stored
// Windows-1252 copy.
void TestEdition::registerSavedAsUtf8ConvertsToItsWindows1252Copy()
{
    QFile copy(QStringLiteral(VELMORA_TEST_DATA "/edition-albo-1252.txt"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    const QByteArray windows1252 = copy.readAll();
    // Guards the comparison below: if the copy held only ASCII, a conversion that changed nothing
    // would still pass.
    QVERIFY2(windows1252.contains("\xc0LVARO NICCOL\xd2"), "the copy holds accented letters as Windows-1252 bytes");

    const Edition::Checked checked = Edition::check(testEdition());
    QVERIFY(checked.built);
    QCOMPARE(checked.built->registerText, windows1252);

    // The copy itself is taken as it is, byte for byte.
    Edition::Folder edition = testEdition();
    // Replaces only the bytes of the existing entry, so its kind and size stay as read.
    edition["ALBO.txt"].bytes = windows1252;
    const Edition::Checked asSaved = Edition::check(edition);
    QVERIFY(asSaved.built);
    // Bytes that already are Windows-1252 must come out unchanged.
    QCOMPARE(asSaved.built->registerText, windows1252);
}

void TestEdition::faults_data()
{
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<QStringList>("expected");

    // Message endings shared by several rows. Only the part of each expected line that differs is
    // written out in the row.
    const QString member = QStringLiteral("a member line is six fields, each ended by \"|\"");
    // The ten page names, in the order the check lists them.
    const QString pages = QStringLiteral("CONSCOMM.htm, NORME.htm, ABILITATI818.htm, NORMEDEO.htm, ABILITATI494.htm, "
                                         "TARIFFAL143.htm, POLIMETRICA.htm, TARIFFA352.htm, TARIFFAURB.htm, DM4IV.htm");
    const QString twoOrFour = QStringLiteral("give two photos (foto1.jpg, foto2.jpg) or four (foto1.jpg to foto4.jpg)");
    const QString lacksDocument = QStringLiteral("which the document list lacks: a click on it would do nothing");
    const QString currentFolder =
        QStringLiteral("is neither a web address nor a place in this page: the page view would look for it in the "
                       "current folder and fail");

    // The register.
    QTest::newRow("register without its header")
        << Changes{written("ALBO.txt", "1|A|||||\r\n2|B|||||")}
        << QStringList{QStringLiteral("ALBO.txt:1: the first line is not the header of the six titles \"%1\"").arg(HeaderText)};
    // The right number of fields under the wrong titles still counts as a wrong header.
    QTest::newRow("header of other titles")
        << Changes{written("ALBO.txt", "Matr.|Nome|Indirizzo|E-Mail|Tel / Fax|Stato Prof/le|\r\n1|A|||||")}
        << QStringList{QStringLiteral("ALBO.txt:1: the first line is not the header of the six titles \"%1\"").arg(HeaderText)};
    // An empty register gets its own message, with no line number.
    QTest::newRow("empty register")
        << Changes{written("ALBO.txt", "")}
        << QStringList{QStringLiteral("ALBO.txt: empty: the register starts with the header line \"%1\"").arg(HeaderText)};
    QTest::newRow("five fields") << Changes{written("ALBO.txt", registerOf({"1|A|||||", "2|B||||"}))}
                                 << QStringList{QStringLiteral("ALBO.txt:3: 5 \"|\": ") + member};
    QTest::newRow("seven fields") << Changes{written("ALBO.txt", registerOf({"1|A||||||"}))}
                                  << QStringList{QStringLiteral("ALBO.txt:2: 7 \"|\": ") + member};
    // Six bars but trailing text: the line must end with its sixth "|".
    QTest::newRow("text after the last bar")
        << Changes{written("ALBO.txt", registerOf({"1|A|||||x"}))}
        << QStringList{QStringLiteral("ALBO.txt:2: text after the last \"|\": ") + member};
    QTest::newRow("empty line before members")
        << Changes{written("ALBO.txt", registerOf({"1|A|||||", "", "2|B|||||", "3|C|||||"}))}
        << QStringList{QStringLiteral(
               "ALBO.txt:3: an empty line ends the register at run time: 2 member lines after it would be lost")};
    // Blank lines with no member after them lose nothing, so the check reports nothing.
    QTest::newRow("empty lines at the end") << Changes{written("ALBO.txt", registerOf({"1|A|||||", "", ""}))}
                                            << QStringList();
    // The explicit length of 9 keeps the zero byte inside the QByteArray. The bar count stops
    // there too: "2|B" before the zero has 1 "|", so a second problem follows on the same line.
    QTest::newRow("zero byte")
        << Changes{written("ALBO.txt", registerOf({"1|A|||||", QByteArray("2|B\0|||||", 9)}))}
        << QStringList{QStringLiteral("ALBO.txt:3: a zero byte: the register's text would end there"),
                       QStringLiteral("ALBO.txt:3: 1 \"|\": ") + member};
    QTest::newRow("registration number twice")
        << Changes{written("ALBO.txt", registerOf({"7|A|||||", "8|B|||||", "7|C|||||"}))}
        << QStringList{QStringLiteral("ALBO.txt:4: the registration number 7 is used on line 2 already")};
    QTest::newRow("undefined bytes")
        << Changes{written("ALBO.txt", registerOf({"1|A\x81|||||", "2|\x8d\x8f\x90\x9d|||||"}))}
        << QStringList{QStringLiteral("ALBO.txt:2: column 4: the byte 0x81 is undefined in Windows-1252"),
                       QStringLiteral("ALBO.txt:3: column 3: the byte 0x8D is undefined in Windows-1252"),
                       QStringLiteral("ALBO.txt:3: column 4: the byte 0x8F is undefined in Windows-1252"),
                       QStringLiteral("ALBO.txt:3: column 5: the byte 0x90 is undefined in Windows-1252"),
                       QStringLiteral("ALBO.txt:3: column 6: the byte 0x9D is undefined in Windows-1252")};
    // Only the second member is reported. The first holds a UTF-8 sequence that converts. The
    // second, at column 3, has no Windows-1252 character.
    QTest::newRow("character Windows-1252 lacks")
        << Changes{written("ALBO.txt", registerOf({"1|ANDR\xc3\x89|||||", "2|\xc4\x80NNA|||||"}))}
        << QStringList{QStringLiteral("ALBO.txt:3: column 3: \"\u0100\" (U+0100) has no Windows-1252 character")};
    // Only a note, reported once at the first line that ends with LF alone. Notes do not stop the
    // build.
    QTest::newRow("lines ended by LF")
        << Changes{written("ALBO.txt", Header + "\r\n1|A|||||\n2|B|||||")}
        << QStringList{QStringLiteral("ALBO.txt:2: note: lines ended by LF alone are converted to CR LF")};

    // The pages.
    QTest::newRow("page missing") << Changes{removed("html/NORME.htm")}
                                  << QStringList{QStringLiteral("html/NORME.htm: missing: the page the home pane's link NORME opens")};
    // Page names are matched with case, so "conscomm.htm" is not "CONSCOMM.htm". The expected
    // order puts html/EXTRA.html first.
    QTest::newRow("page of another name")
        << Changes{written("html/conscomm.htm", page("x")), written("html/EXTRA.html", page("x"))}
        << QStringList{QStringLiteral("html/EXTRA.html: none of the ten pages, which are ") + pages,
                       QStringLiteral("html/conscomm.htm: none of the ten pages, which are ") + pages};
    // The page is removed first so a folder can take its path.
    QTest::newRow("page that is a folder")
        << Changes{removed("html/DM4IV.htm"), folder("html/DM4IV.htm")}
        << QStringList{QStringLiteral("html/DM4IV.htm: not a regular file: the page the home pane's link DM4IV opens")};
    QTest::newRow("unlisted local document")
        << Changes{written("html/NORME.htm", page("<p>\n<a href=\"http://www.ordine.example/doc/altro.pdf\">altro</a></p>"))}
        << QStringList{QStringLiteral("html/NORME.htm:3: the link \"http://www.ordine.example/doc/altro.pdf\" names the "
                                      "local document \"altro.pdf\", ") + lacksDocument};
    // Tags and attributes match in any case, values may be unquoted, and the scheme is found
    // anywhere in the value. "PROVA.PDF" matches the listed prova.pdf with case ignored, so only
    // "Manca.PDF" is reported.
    QTest::newRow("link in any case, anywhere, unquoted")
        << Changes{written("html/NORME.htm",
                           page("<A HREF=x.htm?v=hTTp://h/Manca.PDF>a</A>\n<a class=\"l\"\nhref='Http://h/PROVA.PDF'>b</a>"))}
        << QStringList{QStringLiteral("html/NORME.htm:2: the link \"x.htm?v=hTTp://h/Manca.PDF\" names the local "
                                      "document \"Manca.PDF\", ") + lacksDocument};
    // The link is reported after &amp; and &#46; are replaced by their characters, and the
    // document name is taken from that decoded form.
    QTest::newRow("character references in a link")
        << Changes{written("html/NORME.htm", page("<a href=\"http://h/a&amp;b&#46;pdf\">x</a>"))}
        << QStringList{QStringLiteral("html/NORME.htm:2: the link \"http://h/a&b.pdf\" names the local document "
                                      "\"a&b.pdf\", ") + lacksDocument};
    // A web page, a listed document, an in-page anchor, and a link inside a comment (which is
    // skipped): none of them gives a line.
    QTest::newRow("links that pass")
        << Changes{written("html/NORME.htm",
                           page("<a href=\"http://www.velmora-software.example/\">producer</a>\n"
                                "<a href=\"HTTP://h/x/prova.pdf\">listed</a> <a href=\"#fine\">here</a>\n"
                                "<!-- <a href=\"altro.htm\">in a comment</a> --> <a name=\"fine\">end</a>"))}
        << QStringList();
    // Relative targets fail whatever their extension. An https address ending in .HTML is reported
    // the same way as a relative one.
    QTest::newRow("relative page and picture links")
        << Changes{written("html/NORME.htm",
                           page("<a href=\"altro.htm#sez\">a</a>\n<a href=\"https://h/p.HTML\">b</a>\n"
                                "<a href=\"foto.JPEG\">c</a>"))}
        << QStringList{QStringLiteral("html/NORME.htm:2: the link \"altro.htm#sez\" ") + currentFolder,
                       QStringLiteral("html/NORME.htm:3: the link \"https://h/p.HTML\" ") + currentFolder,
                       QStringLiteral("html/NORME.htm:4: the link \"foto.JPEG\" ") + currentFolder};
    // A relative picture is an error, but a web picture is only a note.
    QTest::newRow("pictures in a page")
        << Changes{written("html/NORME.htm", page("<img src=\"logo.gif\">\n<IMG SRC=\"http://h/logo.gif\">"))}
        << QStringList{QStringLiteral("html/NORME.htm:2: the picture \"logo.gif\" ") + currentFolder,
                       QStringLiteral("html/NORME.htm:3: note: the picture \"http://h/logo.gif\" is not shown: the "
                                      "page view fetches nothing from the web")};
    // Unlike the http row above, an https link to a .pdf is not looked up in the list and only
    // gets a note.
    QTest::newRow("link that does nothing")
        << Changes{written("html/NORME.htm", page("<a href=\"https://h/doc.pdf\">x</a>"))}
        << QStringList{QStringLiteral("html/NORME.htm:2: note: the link \"https://h/doc.pdf\" does nothing when clicked")};
    // "<p>" fills columns 1 to 3, the first sequence at column 4 converts, and " 5 " fills columns
    // 5 to 7, so the arrow is at column 8.
    QTest::newRow("page with a character Windows-1252 lacks")
        << Changes{written("html/NORME.htm", page("<p>\xe2\x82\xac 5 \xe2\x86\x92 6</p>"))}
        << QStringList{QStringLiteral("html/NORME.htm:2: column 8: \"\u2192\" (U+2192) has no Windows-1252 character")};

    // The pictures.
    QTest::newRow("logo missing") << Changes{removed("pictures/logo.jpg")}
                                  << QStringList{QStringLiteral("pictures/logo.jpg: missing: the picture show's background")};
    // The check decodes the content: a PNG stored under a .jpg name is refused.
    QTest::newRow("photo that is no JPEG")
        << Changes{written("pictures/foto2.jpg", picture(QSize(350, 200), "PNG"))}
        << QStringList{QStringLiteral("pictures/foto2.jpg: does not decode as a JPEG picture")};
    // Width and height are checked separately here and in the next row. Either one being wrong
    // gives the same error.
    QTest::newRow("logotype of another size")
        << Changes{written("pictures/logotipo.bmp", picture(QSize(121, 19), "BMP"))}
        << QStringList{QStringLiteral("pictures/logotipo.bmp: is 121 x 19 pixels: the order's logotype is 120 x 19")};
    QTest::newRow("logotype of another height")
        << Changes{written("pictures/logotipo.bmp", picture(QSize(120, 20), "BMP"))}
        << QStringList{QStringLiteral("pictures/logotipo.bmp: is 120 x 20 pixels: the order's logotype is 120 x 19")};
    // A palette is only a note, since the logotype still draws.
    QTest::newRow("logotype with a palette")
        << Changes{written("pictures/logotipo.bmp", encoded(indexedPicture(QSize(120, 19)), "BMP"))}
        << QStringList{QStringLiteral("pictures/logotipo.bmp: note: has 4 bits a pixel: the logotype is drawn as "
                                      "24-bit colour on the navy background, with nothing made transparent")};
    QTest::newRow("logotype that is no BMP")
        << Changes{written("pictures/logotipo.bmp", picture(QSize(120, 19), "PNG"))}
        << QStringList{QStringLiteral("pictures/logotipo.bmp: does not decode as a BMP picture")};
    // A photo of the wrong size is only a note, since it is stretched.
    QTest::newRow("photo of another size")
        << Changes{written("pictures/foto3.jpg", picture(QSize(400, 300), "JPEG"))}
        << QStringList{QStringLiteral("pictures/foto3.jpg: note: is 400 x 300 pixels: it is stretched to 350 x 200")};
    // Two photos is an allowed count, so the check reports nothing.
    QTest::newRow("two photos") << Changes{removed("pictures/foto3.jpg"), removed("pictures/foto4.jpg")} << QStringList();
    // Three photos is reported once, against foto3.jpg.
    QTest::newRow("three photos")
        << Changes{removed("pictures/foto4.jpg")}
        << QStringList{QStringLiteral("pictures/foto3.jpg: three photos: the photo store's four places take them in "
                                      "order, so the first would follow itself and slide onto itself; ") + twoOrFour};
    // With only foto1.jpg left, the problem is reported as foto2.jpg missing.
    QTest::newRow("one photo")
        << Changes{removed("pictures/foto2.jpg"), removed("pictures/foto3.jpg"), removed("pictures/foto4.jpg")}
        << QStringList{QStringLiteral("pictures/foto2.jpg: missing: with one photo the picture show would slide it "
                                      "onto itself; ") + twoOrFour};
    // foto3 and foto4 without foto2 is a gap, not a count problem.
    QTest::newRow("gap among four photos")
        << Changes{removed("pictures/foto2.jpg")}
        << QStringList{QStringLiteral("pictures/foto2.jpg: missing: photo 2 of the picture show")};
    QTest::newRow("picture of no use")
        << Changes{written("pictures/foto5.jpg", picture(QSize(350, 200), "JPEG"))}
        << QStringList{QStringLiteral("pictures/foto5.jpg: none of the edition's pictures (logo.jpg, foto1.jpg to "
                                      "foto4.jpg, logotipo.bmp)")};

    // edition.txt.
    QTest::newRow("edition.txt missing")
        << Changes{removed("edition.txt")}
        << QStringList{QStringLiteral("edition.txt: missing: it names the edition and holds the home pane's heading "
                                      "and caption")};
    // Comment lines and blank lines are skipped. Problems tied to a line come first, in line
    // order, then the missing keys. A repeated key points back to its first line.
    QTest::newRow("key missing, key unknown, key twice")
        << Changes{written("edition.txt", "name = prova\n# a comment\n\nanno = 2026\nname = altra\ntitolo\n")}
        << QStringList{QStringLiteral("edition.txt:4: unknown key \"anno\": the keys are name, heading and caption"),
                       QStringLiteral("edition.txt:5: \"name\" is set on line 1 already"),
                       QStringLiteral("edition.txt:6: not a \"key = value\" line"),
                       QStringLiteral("edition.txt: no \"heading\": an edition sets name, heading and caption"),
                       QStringLiteral("edition.txt: no \"caption\": an edition sets name, heading and caption")};
    // Values are trimmed, so "caption =  " counts as empty. An empty heading is an error, but an
    // empty caption is only a note.
    QTest::newRow("empty heading and caption")
        << Changes{written("edition.txt", "name = prova\r\nheading =\r\ncaption =  \r\n")}
        << QStringList{QStringLiteral("edition.txt:2: the heading is empty"),
                       QStringLiteral("edition.txt:3: note: the caption is empty")};
    // Columns count from the start of the whole line. "heading = ORDINE DI " is 20 characters, so
    // the first sequence is at column 21, the one at 22 converts, "D" is 23, and 24 fails. In the
    // caption, "caption = ALBO " reaches 15, the sequence at 16 converts, " 2026 " fills 17 to 22,
    // and 23 fails.
    QTest::newRow("heading and caption Windows-1252 cannot hold")
        << Changes{written("edition.txt", "name = prova\nheading = ORDINE DI \xc5\x81\xc3\x93" "D\xc5\xb9\ncaption = ALBO \xe2\x80\x94 2026 \xe2\x84\x96\n")}
        << QStringList{QStringLiteral("edition.txt:2: the heading holds a character that Windows-1252 lacks: column "
                                      "21: \"\u0141\" (U+0141) has no Windows-1252 character"),
                       QStringLiteral("edition.txt:2: the heading holds a character that Windows-1252 lacks: column "
                                      "24: \"\u0179\" (U+0179) has no Windows-1252 character"),
                       QStringLiteral("edition.txt:3: the caption holds a character that Windows-1252 lacks: column "
                                      "23: \"\u2116\" (U+2116) has no Windows-1252 character")};
    QTest::newRow("names of other characters")
        << Changes{written("edition.txt", "name = prova_2026\nheading = H\ncaption = C\n")}
        << QStringList{QStringLiteral("edition.txt:1: the name \"prova_2026\" is not 1 to 16 letters, digits and "
                                      "\"-\": it names files and the disc")};
    // Seventeen letters: one more than the 16 allowed.
    QTest::newRow("name too long")
        << Changes{written("edition.txt", "name = abcdefghijklmnopq\nheading = H\ncaption = C\n")}
        << QStringList{QStringLiteral("edition.txt:1: the name \"abcdefghijklmnopq\" is not 1 to 16 letters, digits "
                                      "and \"-\": it names files and the disc")};
    // A byte-order mark, CR LF endings and a last line with no break are all accepted.
    QTest::newRow("edition.txt with a byte-order mark")
        << Changes{written("edition.txt", "\xef\xbb\xbfname = prova\r\nheading = FORL\xc3\x8c\r\ncaption = C")}
        << QStringList();
    // A lone lead byte makes the whole file invalid UTF-8, reported with no line number.
    QTest::newRow("edition.txt not UTF-8")
        << Changes{written("edition.txt", "name = prova\nheading = FORL\xcc\ncaption = C\n")}
        << QStringList{QStringLiteral("edition.txt: not UTF-8 text")};

    // Documenti and the document list.
    QTest::newRow("document names that cannot stand in the list")
        << Changes{written("Documenti/a=b.pdf", "x"), written("Documenti/riga\nnuova.pdf", "x"),
                   written("Documenti/caf\xe9.pdf", "x")}
        << QStringList{QStringLiteral("Documenti/a=b.pdf: the name holds \"=\", which ends a name in the document list"),
                       QStringLiteral("Documenti/caf%E9.pdf: the name is not UTF-8, so it cannot stand in the document list"),
                       QStringLiteral("Documenti/riga%0Anuova.pdf: the name holds a line break, which ends a line of "
                                      "the document list")};
    // Reported against the lowercase name, and points to the other.
    QTest::newRow("two names that differ in case only")
        << Changes{written("Documenti/PROVA.pdf", "x")}
        << QStringList{QStringLiteral("Documenti/prova.pdf: the same name as Documenti/PROVA.pdf when case is "
                                      "ignored, as the lookup ignores it")};
    // Folders and other kinds of entry under Documenti are each refused.
    QTest::newRow("documents that are no regular files")
        << Changes{folder("Documenti/cartella"), other("Documenti/collegamento.pdf")}
        << QStringList{QStringLiteral("Documenti/cartella: not a regular file: a local document is a plain file"),
                       QStringLiteral("Documenti/collegamento.pdf: not a regular file: a local document is a plain file")};
    // The real size, 594 in the expected line, comes from the test edition's prova.pdf.
    QTest::newRow("listed with another size")
        << Changes{written("documents.txt", "prova.pdf=1\n")}
        << QStringList{QStringLiteral("documents.txt:1: \"prova.pdf\" is listed with 1 bytes, but Documenti/prova.pdf "
                                      "has 594: a link to it would do nothing")};
    QTest::newRow("list lines that are wrong")
        << Changes{written("documents.txt", "PROVA.PDF=594\naltro.pdf\n=5\nnuovo.pdf=12 \nProva.pdf=594\nassente.pdf=7\n"),
                   written("Documenti/in-più.pdf", "12345")}
        << QStringList{QStringLiteral("documents.txt:2: not a \"name=size\" line"),
                       QStringLiteral("documents.txt:3: no name before \"=\""),
                       QStringLiteral("documents.txt:4: the size \"12 \" is not a plain decimal number of bytes"),
                       QStringLiteral("documents.txt:4: note: \"nuovo.pdf\" is not in Documenti: a link to it does "
                                      "nothing until it is"),
                       QStringLiteral("documents.txt:5: \"Prova.pdf\" is listed on line 1 already, and the lookup, "
                                      "which ignores case, takes the first"),
                       QStringLiteral("documents.txt:6: note: \"assente.pdf\" is not in Documenti: a link to it does "
                                      "nothing until it is"),
                       QStringLiteral("Documenti/in-più.pdf: note: not in documents.txt: no link can open it")};

    // Several at once, each file's in their order.
    QTest::newRow("several at once")
        << Changes{written("edition.txt", "name = prova\nheading =\n"),
                   written("ALBO.txt", registerOf({"1|A|||||", "", "1|B|||||"})), removed("html/TARIFFA352.htm"),
                   written("html/CONSCOMM.htm", page("<a href=\"http://h/manca.pdf\">x</a>")),
                   removed("pictures/foto4.jpg"), written("Documenti/PROVA.PDF", "x"), written("LEGGIMI.txt", "x")}
        << QStringList{QStringLiteral("edition.txt:2: the heading is empty"),
                       QStringLiteral("edition.txt: no \"caption\": an edition sets name, heading and caption"),
                       QStringLiteral("ALBO.txt:3: an empty line ends the register at run time: 1 member line after "
                                      "it would be lost"),
                       QStringLiteral("ALBO.txt:4: the registration number 1 is used on line 2 already"),
                       QStringLiteral("html/CONSCOMM.htm:2: the link \"http://h/manca.pdf\" names the local document "
                                      "\"manca.pdf\", ") + lacksDocument,
                       QStringLiteral("html/TARIFFA352.htm: missing: the page the home pane's link TARIFFA352 opens"),
                       QStringLiteral("pictures/foto3.jpg: three photos: the photo store's four places take them in "
                                      "order, so the first would follow itself and slide onto itself; ") + twoOrFour,
                       QStringLiteral("Documenti/prova.pdf: the same name as Documenti/PROVA.PDF when case is "
                                      "ignored, as the lookup ignores it"),
                       QStringLiteral("LEGGIMI.txt: note: not part of an edition: the build leaves it out")};
}

// Applies a row's changes in order, so a later change can act on an entry an earlier one made or
// removed.
void TestEdition::faults()
{
    QFETCH(Changes, changes);
    QFETCH(QStringList, expected);

    Edition::Folder edition = testEdition();
    QVERIFY(!edition.empty());
    for (const Change &change : changes) {
        switch (change.action) {
        case Change::Action::Write:
            // The entry size is the byte count, the same as a file read from disk.
            edition[change.path] = Edition::Entry{Edition::Entry::Kind::File, change.bytes.size(), change.bytes};
            break;
        case Change::Action::Remove:
            // Each removal must hit exactly one existing entry. The failure message names the
            // path, so a misspelt row does not pass because nothing was removed.
            QVERIFY2(edition.erase(change.path) == 1, change.path.constData());
            break;
        case Change::Action::MakeFolder:
            // Folders and other entries carry size 0 and no bytes.
            edition[change.path] = Edition::Entry{Edition::Entry::Kind::Folder, 0, {}};
            break;
        case Change::Action::MakeOther:
            edition[change.path] = Edition::Entry{Edition::Entry::Kind::Other, 0, {}};
            break;
        }
    }
    const Edition::Checked checked = Edition::check(edition);
    QCOMPARE(lines(checked.problems), expected);
    // Built exactly when nothing is wrong: notes never stop the build.
    QCOMPARE(bool(checked.built), !Edition::hasErrors(checked.problems));
}

// Runs the converter directly. Each row gives the input, the expected output and the problem
// lines.
void TestEdition::conversion_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("converted");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("ASCII stays") << QByteArray("abc\r\n") << QByteArray("abc\r\n") << QStringList();
    QTest::newRow("Windows-1252 stays") << QByteArray("caf\xe9 \x80") << QByteArray("caf\xe9 \x80") << QStringList();
    QTest::newRow("UTF-8 converted") << QByteArray("caf\xc3\xa9 \xe2\x82\xac") << QByteArray("caf\xe9 \x80")
                                     << QStringList();
    // The byte-order mark is dropped and reports nothing.
    QTest::newRow("byte-order mark dropped") << QByteArray("\xef\xbb\xbf" "abc") << QByteArray("abc") << QStringList();
    QTest::newRow("column counts characters, lines each break")
        << QByteArray("\xc3\xa0\r\n\xc3\xa8\r\xc3\xac\n\xc3\xb2x\xe4\xb8\xad") << QByteArray("\xe0\r\n\xe8\r\xec\n\xf2x?")
        << QStringList{QStringLiteral("t.txt:4: column 3: \"\u4e2d\" (U+4E2D) has no Windows-1252 character")};
    // A four-byte sequence is one character: one column, column 2, and one "?".
    QTest::newRow("character beyond the first plane")
        << QByteArray("a\xf0\x9f\x98\x80" "b") << QByteArray("a?b")
        << QStringList{QStringLiteral("t.txt:1: column 2: \"\U0001F600\" (U+1F600) has no Windows-1252 character")};
}

void TestEdition::conversion()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, converted);
    QFETCH(QStringList, expected);

    Edition::Problems problems;
    // The name given is used only as the prefix of problem lines. Problems are added to the list
    // passed in.
    QCOMPARE(Edition::toWindows1252(bytes, QStringLiteral("t.txt"), problems), converted);
    QCOMPARE(lines(problems), expected);
}

void TestEdition::pageReferences_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("links and pictures, with their lines")
        << QStringLiteral("<p><a href=\"a\">x</a>\n<img\nsrc='b' alt=\"<a href=c>\">\r\n<a name=n href = d>")
        << QStringList{QStringLiteral("link 1 a"), QStringLiteral("picture 3 b"), QStringLiteral("link 4 d")};
    // Only a and img tags count, so link and area are ignored, as is anything inside a comment.
    QTest::newRow("comments and other tags")
        << QStringLiteral("<!-- <a href=x> --><link href=s><area href=t><A HREF=\"y\">")
        << QStringList{QStringLiteral("link 1 y")};
    // A quoted value with no closing quote runs to the end of the text.
    QTest::newRow("unterminated") << QStringLiteral("<a href=\"open") << QStringList{QStringLiteral("link 1 open")};
}

// Puts each reference as "kind line target", so a whole row is compared at once.
void TestEdition::pageReferences()
{
    QFETCH(QString, page);
    QFETCH(QStringList, expected);

    QStringList found;
    for (const Edition::PageReference &reference : Edition::pageReferences(page))
        found << QStringLiteral("%1 %2 %3")
                     .arg(reference.kind == Edition::PageReference::Kind::Link ? u"link" : u"picture")
                     .arg(reference.line)
                     .arg(reference.target);
    QCOMPARE(found, expected);
}

// Writes the built edition to a temporary folder and checks that the files on disk hold what the
// built edition holds.
void TestEdition::folderOnDiskGivesWhatTheProgramHolds()
{
    const Edition::Checked checked = Edition::check(testEdition());
    QVERIFY(checked.built);
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QString error;
    QVERIFY2(Edition::writeBuilt(*checked.built, QFile::encodeName(TestEditionFolder), out.path(), &error), qPrintable(error));
    // A missing file reads as "(missing)", so the comparison fails and the output shows why.
    const auto read = [&out](const QString &name) {
        QFile file(out.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    };
    QCOMPARE(read(QStringLiteral("ALBO.txt")), checked.built->registerText);
    QCOMPARE(read(QStringLiteral("heading.txt")), checked.built->heading.toUtf8());
    // One line with no final break, and the size taken from Documenti.
    QCOMPARE(read(QStringLiteral("documents.txt")), QByteArray("prova.pdf=594"));
    // The page in Windows-1252, as the program holds it.
    QVERIFY(read(QStringLiteral("html/CONSCOMM.htm")).contains("Questa \xe8 la pagina CONSCOMM"));
    const QByteArray list = read(QStringLiteral("resources.qrc"));
    // Checks a sample of the resource aliases, one from each kind of built file.
    for (const QByteArray &address : {QByteArray("TEXT/ALBO"), QByteArray("EDITION/HEADING"), QByteArray("EDITION/CAPTION"),
                                      QByteArray("EDITION/DOCUMENTS"), QByteArray("HTML/DM4IV"), QByteArray("pictures/foto4.jpg"),
                                      QByteArray("pictures/logotipo.bmp")})
        QVERIFY2(list.contains("alias=\"" + address + "\""), address.constData());
}

// Supplies main() with a core application and no GUI. The .moc include is needed because Q_OBJECT
// is used in this .cpp.
QTEST_GUILESS_MAIN(TestEdition)
#include "tst_edition.moc"
