/*
 * Tests the document pane FormHTML as the running program builds it: its widgets and page-view
 * settings, the HTML pages stored as resources, LoadDocument, and how a click on a link becomes a
 * file handed to the desktop. initTestCase builds a temporary program folder whose "Documenti"
 * holds fixture entries, then starts Velmora once, so all tests share one main window and pane.
 * init points Documents at that folder, installs a fresh RecordingOpener and collects the viewer's
 * error messages in m_reports; cleanup undoes all three. Whether a link opens a file depends on
 * the name=size lines in FormMaster->Memo1 and on the entry found on disk.
 */
#include "TestPages.h"
#include "VelmoraTesting.h"
#include "controls/HtmlViewer.h"
#include "controls/Panel.h"
#include "documents/LocalDocuments.h"
#include "documents/VisHTML.h"
#include "platform/Accelerators.h"
#include "platform/Resources.h"
#include "shell/Master.h"
#include "shell/Velmora.h"
#include "tests/FileFixtures.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <iterator>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// These ten resource names all hold the same page, as resourcePages checks, and they supply the
// rows of two data tables.
const char *const PageNames[] = {"CONSCOMM",    "NORME",       "ABILITATI818", "NORMEDEO",   "ABILITATI494",
                                 "TARIFFAL143", "POLIMETRICA", "TARIFFA352",   "TARIFFAURB", "DM4IV"};

// Every shipped page carries this producer's link, and clicking it must open nothing.
const QString ProducerAddress = QStringLiteral("http://www.velmora-software.example/");

// Creates or truncates the file and sets its length, so only the size matters, never the content.
// It returns false if opening or resizing fails.
bool makeFile(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

} // namespace

// The document pane inside the main window, as the program starts it.
class TestVisHTML : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void paneAndPageViewSettings();
    void resourcePages_data();
    void resourcePages();
    void loadDocument_data();
    void loadDocument();
    void eachNameLoadsItsOwnPage_data();
    void eachNameLoadsItsOwnPage();
    void missingResourceChangesNothing();
    void hotSpotClick_data();
    void hotSpotClick();
    void documentoValidoReadsTheMemo();
    void clickOnWebLinkOpensTheDocument();
    void onlyTheCheckedFileIsHandedOver_data();
    void onlyTheCheckedFileIsHandedOver();
    void clickOnProducerLinkDoesNothing();
    void relativeLinkToListedDocumentDoesNothing();
    void pageAsDrawn();

private:
    QPoint pointOnText(const QString &text) const;

    // Owns the running program for the whole run and is created once in initTestCase.
    std::unique_ptr<Velmora> m_velmora;
    // The URL the desktop gets for an entry of the fixture's "Documenti".
    QUrl urlOf(const QString &entry) const;

    // The temporary program folder with its "Documenti" fixtures, kept for the whole run.
    std::unique_ptr<QTemporaryDir> m_program;
    // A folder outside the program folder, holding the target of the link whose row expects
    // nothing to open.
    std::unique_ptr<QTemporaryDir> m_elsewhere;
    // Recreated in init for each test, so opened() lists only the URLs handed over during that
    // test.
    std::unique_ptr<RecordingOpener> m_opener;
    // Collects messages from the viewer's error reporter; the click tests expect it to stay empty.
    QStringList m_reports;
};

void TestVisHTML::initTestCase()
{
    // The documents folder: listed files at, below and above their sizes, and entries
    // that are no regular files.
    m_program = std::make_unique<QTemporaryDir>();
    QVERIFY(m_program->isValid());
    QVERIFY(QDir(m_program->path()).mkdir(QStringLiteral("Documenti")));
    const QDir dir(QDir(m_program->path()).filePath(QStringLiteral("Documenti")));
    QVERIFY(makeFile(dir.filePath(QStringLiteral("nuovatar.pdf")), 584061));
    QVERIFY(makeFile(dir.filePath(QStringLiteral("tabA-calcolo_protetta.zip")), 4619));
    QVERIFY(makeFile(dir.filePath(QStringLiteral("altro.pdf")), 100));
    QVERIFY(makeFile(dir.filePath(QStringLiteral("nuovatar_testo.pdf")), 95029));
    QVERIFY(makeFile(dir.filePath(QStringLiteral("nuovatar_tabelle.pdf")), 133775));
    QVERIFY(makeFile(dir.filePath(QStringLiteral("NUOVATAR_METODI_NOTE.PDF")), 61576));
    // The file is read-only for its owner, yet its hot-spot row expects it to open, so write
    // permission must not be required.
    QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("NUOVATAR_METODI_NOTE.PDF")), QFile::ReadOwner));
    // A folder here and a FIFO below both carry listed names. They are entries that are not
    // regular files, and their rows expect nothing to open.
    QVERIFY(dir.mkdir(QStringLiteral("nuovatar_esempi.pdf")));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("nuovatar_esempi_quadro.pdf"))).constData(), 0600), 0);
    // Links of listed names: to a file of the listed size in the folder, and to one
    // of the listed size kept elsewhere.
    QVERIFY(makeFile(dir.filePath(QStringLiteral(".integrale")), 186188));
    // The row for this link expects the URL of ".integrale" itself, so the link's target inside
    // the folder is what gets handed over.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral(".integrale")),
                        dir.filePath(QStringLiteral("nuovatar_metodi_integrale.pdf"))));
    m_elsewhere = std::make_unique<QTemporaryDir>();
    QVERIFY(m_elsewhere->isValid());
    const QString outside = QDir(m_elsewhere->path()).filePath(QStringLiteral("unica.pdf"));
    QVERIFY(makeFile(outside, 83010));
    // This link points outside Documenti, and its row expects nothing to open even though the
    // target has a listed size.
    QVERIFY(QFile::link(outside, dir.filePath(QStringLiteral("nuovatar_metodi_unica.pdf"))));

    m_velmora = std::make_unique<Velmora>();
    m_velmora->showMainWindow();
    // Geometry checks and simulated clicks need the main window on screen, so the run waits until
    // it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(FormMaster));
}

void TestVisHTML::init()
{
    m_reports.clear();
    // This is set before every test because onlyTheCheckedFileIsHandedOver points Documents at a
    // folder of its own.
    Documents::setProgramFolder(QFile::encodeName(m_program->path()));
    m_opener = std::make_unique<RecordingOpener>();
    // Routes the viewer's messages into m_reports so tests can assert that a click raised none.
    FormHTML->HTML->setErrorReporter([this](const QString &message) { m_reports << message; });
}

void TestVisHTML::cleanup()
{
    m_opener.reset();
    Documents::setProgramFolder({});
    // Clears the hand-over hook, because the lambda in onlyTheCheckedFileIsHandedOver captures
    // that test's locals by reference and must not outlive them.
    FormHTML->setBeforeHandOver({});
}

void TestVisHTML::cleanupTestCase()
{
    m_velmora.reset();
    // Destroying the program must leave the global FormHTML pointer null.
    QVERIFY(FormHTML == nullptr);
}

QUrl TestVisHTML::urlOf(const QString &entry) const
{
    const QByteArray folder = QFile::encodeName(QDir(m_program->path()).filePath(QStringLiteral("Documenti")));
    // The folder goes through realPath because the handed-over path is expected in that resolved
    // form, as onlyTheCheckedFileIsHandedOver checks. Every byte except '/' is then
    // percent-encoded.
    const QByteArray path = realPath(folder) + '/' + QFile::encodeName(entry);
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"));
}

QPoint TestVisHTML::pointOnText(const QString &text) const
{
    // Finds the first occurrence of the text in the viewer's document; a null cursor means the
    // text is absent, and (-1, -1) is returned.
    const QTextCursor found = FormHTML->HTML->document()->find(text);
    if (found.isNull())
        return {-1, -1};
    QTextCursor middle(FormHTML->HTML->document());
    // Taking the middle character, for example 3 for "tariffa" of length 7, keeps the point inside
    // the word rather than on its edge. cursorRect gives viewport coordinates, which pageAsDrawn
    // maps into the pane.
    middle.setPosition(found.selectionStart() + int(text.size()) / 2);
    return FormHTML->HTML->cursorRect(middle).center();
}

void TestVisHTML::paneAndPageViewSettings()
{
    QCOMPARE(FormHTML->objectName(), QStringLiteral("FormHTML"));
    QCOMPARE(FormHTML->parentWidget(), FormMaster->PnlMaster);
    QCOMPARE(FormHTML->windowTitle(), QStringLiteral("Visualizzatore documenti"));
    QCOMPARE(FormHTML->palette().color(QPalette::Window), QColor(0, 0, 120));
    QCOMPARE(FormHTML->Panel1->objectName(), QStringLiteral("Panel1"));
    QCOMPARE(FormHTML->Panel1->parentWidget(), FormHTML);
    QCOMPARE(FormHTML->Panel1->bevelOuter(), Platform::Bevel::None);
    QCOMPARE(FormHTML->HTML->objectName(), QStringLiteral("HTML"));
    QCOMPARE(FormHTML->HTML->parentWidget(), FormHTML->Panel1);

    const Platform::HtmlViewer *view = FormHTML->HTML;
    QCOMPARE(view->defBackground(), Platform::ColorValue(7864320));
    QCOMPARE(view->defFontName(), QStringLiteral("Times New Roman"));
    QCOMPARE(view->defPreFontName(), QStringLiteral("Courier New"));
    QCOMPARE(view->defFontSize(), 12);
    QCOMPARE(view->defFontColor(), Platform::clWhite);
    QCOMPARE(view->defHotSpotColor(), Platform::clAqua);
    QCOMPARE(view->defVisitedLinkColor(), Platform::clSilver);
    QCOMPARE(view->visitedMaxCount(), 50);
    QVERIFY(view->noSelect());
    QCOMPARE(view->borderStyle(), Platform::HtmlViewer::BorderStyle::Focused);
    QCOMPARE(view->marginWidth(), 10);
    QCOMPARE(view->marginHeight(), 5);
    QVERIFY(!Platform::takesTypedCharacters(view));

    // Once shown, the pane fills the host and the page view fills the pane.
    FormHTML->showInFront();
    QCOMPARE(FormHTML->geometry(), FormMaster->PnlMaster->rect());
    QCOMPARE(FormHTML->Panel1->geometry(), FormHTML->rect());
    QCOMPARE(FormHTML->HTML->geometry(), FormHTML->Panel1->rect());
}

void TestVisHTML::resourcePages_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : PageNames)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestVisHTML::resourcePages()
{
    QFETCH(QString, name);
    const std::optional<Platform::Resource> resource = Platform::Resource::find(u"HTML", name);
    QVERIFY(resource);
    const QByteArray page = resource->bytes().toByteArray();
    // Every page is 856 bytes, with exactly one byte 0xE0 (the letter loadDocument expects to read
    // as "à" in "Qualità") and no UTF-8 byte-order mark.
    QCOMPARE(page.size(), 856);
    QCOMPARE(page.count('\xE0'), 1);
    QVERIFY(!page.startsWith("\xEF\xBB\xBF"));
    // Every line ends with CR LF, and CR appears nowhere else.
    QCOMPARE(page.count('\r'), page.count('\n'));
    QCOMPARE(page.count("\r\n"), page.count('\n'));
    QVERIFY(page.endsWith("\r\n"));
    const QByteArray lower = page.toLower();
    // The pages are fragments: no document type, html, head or body tag, no charset declaration
    // and no https address.
    for (const char *absent : {"<!doctype", "<html", "<head", "<body", "charset", "https:"})
        QVERIFY2(!lower.contains(absent), absent);
    QCOMPARE(lower.count("<hr>"), 3);
    QVERIFY(page.startsWith("<hr>"));
    QCOMPARE(lower.count("<p align=\"center\">"), 11);
    QVERIFY(page.contains("All'interno di questo documento potrete\r\ninserire"));
    QVERIFY(page.contains("<a href=\"" + ProducerAddress.toLatin1() + "\">" + ProducerAddress.toLatin1() + "</a>"));
    QVERIFY(page.endsWith("<hr>\r\n<p align=\"center\">&nbsp;</p>\r\n"));

    // All ten hold the same page: each is compared with the next in the list, the last
    // with the first.
    const auto self = std::find_if(std::begin(PageNames), std::end(PageNames),
                                   [&name](const char *page) { return name == QLatin1String(page); });
    QVERIFY(self != std::end(PageNames));
    // Each row makes one comparison; over the ten rows the chain wraps from DM4IV back to
    // CONSCOMM, making all ten pages equal.
    const auto next = std::next(self) == std::end(PageNames) ? std::begin(PageNames) : std::next(self);
    const std::optional<Platform::Resource> other = Platform::Resource::find(u"HTML", QString::fromLatin1(*next));
    QVERIFY(other);
    // Guards against the next name being the row's own, which would only compare a page with
    // itself.
    QVERIFY(QLatin1String(*next) != name);
    QCOMPARE(page, other->bytes().toByteArray());
}

void TestVisHTML::loadDocument_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : PageNames)
        QTest::newRow(name) << QString::fromLatin1(name);
    // Resource names match regardless of case, so "normedeo" finds NORMEDEO.
    QTest::newRow("name in lower case") << QStringLiteral("normedeo");
}

void TestVisHTML::loadDocument()
{
    QFETCH(QString, name);
    // Loading another page first shows that LoadDocument replaced it; 12 is the byte length of
    // "<p>prima</p>".
    FormHTML->HTML->LoadFromBuffer("<p>prima</p>", 12);
    QVERIFY(LoadDocument(name));
    const QString text = FormHTML->HTML->document()->toPlainText();
    QVERIFY2(text.startsWith(QStringLiteral("\nDOCUMENTO DIMOSTRATIVO\n")), qPrintable(text)); // after the rule
    // The source's line break inside a paragraph is a space; the accent is decoded.
    QVERIFY(text.contains(QStringLiteral("All'interno di questo documento potrete inserire")));
    QVERIFY(text.contains(QStringLiteral("Qualit\u00e0")));
    QVERIFY(text.contains(ProducerAddress));
    // A page loaded from a resource has no current file, and both scroll bars are back at zero.
    QVERIFY(FormHTML->HTML->currentFile().isEmpty());
    QCOMPARE(FormHTML->HTML->verticalScrollBar()->value(), 0);
    QCOMPARE(FormHTML->HTML->horizontalScrollBar()->value(), 0);
}

void TestVisHTML::eachNameLoadsItsOwnPage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    for (const TestPages::Page &page : TestPages::All)
        QTest::newRow(page.name) << QString::fromLatin1(page.name) << QString::fromLatin1(page.text);
    // std::end(...)[-1] is the table's last page, reused here with its name in lower case.
    const TestPages::Page &last = std::end(TestPages::All)[-1];
    QTest::newRow("name in lower case") << QString::fromLatin1(last.name).toLower() << QString::fromLatin1(last.text);
}

void TestVisHTML::eachNameLoadsItsOwnPage()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    // Held for the whole test, so LoadDocument serves the distinct TestPages texts that the
    // comparison expects. trimmed() drops surrounding whitespace such as a leading line break.
    const TestPages::Using pages;
    QVERIFY(LoadDocument(name));
    QCOMPARE(FormHTML->HTML->document()->toPlainText().trimmed(), text);
}

void TestVisHTML::missingResourceChangesNothing()
{
    FormHTML->HTML->LoadFromBuffer("<p>prima</p>", 12);
    const bool shown = FormHTML->isVisible();
    // Both an unknown name and an empty name return false and leave the loaded text and the pane's
    // visibility as they were.
    QVERIFY(!LoadDocument(QStringLiteral("NOSUCHPAGE")));
    QVERIFY(!LoadDocument(QString()));
    QCOMPARE(FormHTML->HTML->document()->toPlainText(), QStringLiteral("prima"));
    QCOMPARE(FormHTML->isVisible(), shown);
}

void TestVisHTML::hotSpotClick_data()
{
    QTest::addColumn<QString>("src");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QString>("opened"); // the file of the documents folder opened, or empty

    // The opened column gives the entry's name as it is on disk, whatever the case in the link.
    // The name matched is the part after the last slash.
    QTest::newRow("listed at its size") << "http://www.example.it/documenti/nuovatar.pdf" << true << "nuovatar.pdf";
    QTest::newRow("in capitals") << "HTTP://WWW.EXAMPLE.IT/NUOVATAR.PDF" << true << "nuovatar.pdf";
    QTest::newRow("prefix in mixed case") << "hTtP://x/NuovaTar.Pdf" << true << "nuovatar.pdf";
    QTest::newRow("web address inside a query") << "pagina.htm?u=http://x/nuovatar.pdf" << true << "nuovatar.pdf";
    QTest::newRow("zip in capitals") << "HTTP://X/TABA-CALCOLO_PROTETTA.ZIP" << true << "tabA-calcolo_protetta.zip";
    QTest::newRow("read-only file opens") << "http://x/nuovatar_metodi_note.pdf" << true << "NUOVATAR_METODI_NOTE.PDF";
    // A size one byte off the listed one, an absent listed file and a present unlisted file are
    // all handled, yet none opens anything.
    QTest::newRow("one byte short") << "http://x/nuovatar_testo.pdf" << true << "";
    QTest::newRow("one byte long") << "http://x/nuovatar_tabelle.pdf" << true << "";
    QTest::newRow("listed, absent") << "http://x/nuovatar_esempi_tab_b1.pdf" << true << "";
    QTest::newRow("present, unlisted") << "http://x/altro.pdf" << true << "";
    QTest::newRow("folder of a listed name") << "http://x/nuovatar_esempi.pdf" << true << "";
    QTest::newRow("FIFO of a listed name") << "http://x/nuovatar_esempi_quadro.pdf" << true << "";
    QTest::newRow("link to a listed file in the folder") << "http://x/nuovatar_metodi_integrale.pdf" << true
                                                         << ".integrale";
    QTest::newRow("link to a file outside the folder") << "http://x/nuovatar_metodi_unica.pdf" << true << "";
    // A trailing slash leaves an empty last part, and a query or anchor stays part of the name, so
    // none of these match a listed name.
    QTest::newRow("ends with a slash") << "http://x/nuovatar.pdf/" << true << "";
    QTest::newRow("query kept in the name") << "http://x/nuovatar.pdf?v=2" << true << "";
    QTest::newRow("anchor kept in the name") << "http://x/nuovatar.pdf#page=2" << true << "";
    QTest::newRow("producer's address") << ProducerAddress << true << "";
    QTest::newRow("secure prefix is no web link") << "https://x/nuovatar.pdf" << false << "";
    QTest::newRow("relative link to a listed name") << "nuovatar.pdf" << false << "";
    QTest::newRow("anchor") << "#inizio" << false << "";
}

void TestVisHTML::hotSpotClick()
{
    QFETCH(QString, src);
    QFETCH(bool, handled);
    QFETCH(QString, opened);

    bool result = !handled; // written on every call, whatever it held
    FormHTML->HTMLHotSpotClick(FormHTML->HTML, src, result);
    QCOMPARE(result, handled);
    const QList<QUrl> expected = opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{urlOf(opened)};
    QCOMPARE(m_opener->opened(), expected);
}

void TestVisHTML::documentoValidoReadsTheMemo()
{
    const QString list = FormMaster->Memo1->toPlainText();
    // Names are compared against the memo's name=size lines without regard to case.
    QVERIFY(FormHTML->DocumentoValido(QStringLiteral("NUOVATAR.PDF")));
    QVERIFY(!FormHTML->DocumentoValido(QStringLiteral("ALTRO.PDF")));

    // Lines without '=' are passed over, and the added entry makes altro.pdf valid at its real
    // size of 100.
    FormMaster->Memo1->setPlainText(list + QStringLiteral("\nnota senza uguale\naltro.pdf=100"));
    QVERIFY(FormHTML->DocumentoValido(QStringLiteral("ALTRO.PDF")));
    // With two entries for the name, the first one (99) decides, and it differs from the file's
    // size of 100.
    FormMaster->Memo1->setPlainText(QStringLiteral("altro.pdf=99\n") + list + QStringLiteral("\naltro.pdf=100"));
    QVERIFY(!FormHTML->DocumentoValido(QStringLiteral("ALTRO.PDF")));
    FormMaster->Memo1->setPlainText(list);
    // Restoring the memo makes altro.pdf invalid again, so the list is read anew on each call.
    QVERIFY(!FormHTML->DocumentoValido(QStringLiteral("ALTRO.PDF")));
}

void TestVisHTML::clickOnWebLinkOpensTheDocument()
{
    FormHTML->showInFront();
    const QByteArray page = "<p><a href=\"HTTP://www.example.it/doc/Nuovatar.PDF\">tariffa</a></p>";
    FormHTML->HTML->LoadFromBuffer(page.constData(), page.size());
    // A real mouse click on the link's text. The mixed-case address still opens the listed file
    // under its on-disk name.
    QTest::mouseClick(FormHTML->HTML->viewport(), Qt::LeftButton, {}, pointOnText(QStringLiteral("tariffa")));
    QCOMPARE(m_opener->opened(), QList<QUrl>{urlOf(QStringLiteral("nuovatar.pdf"))});
    QVERIFY(m_reports.isEmpty());
}

void TestVisHTML::onlyTheCheckedFileIsHandedOver_data()
{
    QTest::addColumn<QByteArray>("swapIn"); // what replaces the checked file after the check, if anything
    QTest::addColumn<bool>("opened");

    QTest::newRow("nothing changes") << QByteArray() << true;
    QTest::newRow("another file of the same size") << QByteArray("altro.pdf") << false;
    QTest::newRow("a link to the very same file") << QByteArray("link") << false;
}

void TestVisHTML::onlyTheCheckedFileIsHandedOver()
{
    QFETCH(QByteArray, swapIn);
    QFETCH(bool, opened);

    // A program folder of its own, since the change happens between check and hand-over.
    QTemporaryDir program;
    QVERIFY(program.isValid());
    const QDir dir(program.path());
    QVERIFY(dir.mkdir(QStringLiteral("Documenti")));
    QVERIFY(makeFile(dir.filePath(QStringLiteral("Documenti/nuovatar.pdf")), 584061));
    // A file of the same size sits beside Documenti, so once it replaces the checked file a size
    // check alone cannot tell the two apart.
    QVERIFY(makeFile(dir.filePath(QStringLiteral("altro.pdf")), 584061));
    Documents::setProgramFolder(QFile::encodeName(program.path()));

    QByteArray handedOver;
    // The hook runs after the check and just before the hand-over, and receives the path about to
    // be handed over.
    FormHTML->setBeforeHandOver([&](const QByteArray &path) {
        handedOver = path;
        if (swapIn == "altro.pdf") {
            QCOMPARE(::rename(QFile::encodeName(dir.filePath(QStringLiteral("altro.pdf"))).constData(), path.constData()), 0);
        } else if (swapIn == "link") {
            // Moves the checked file aside and puts a symbolic link to it at its path, so the same
            // bytes are now reached through a link. The row still expects nothing to open.
            const QByteArray kept = path + ".kept";
            QCOMPARE(::rename(path.constData(), kept.constData()), 0);
            QCOMPARE(::symlink(kept.constData(), path.constData()), 0);
        }
    });
    bool handled = false;
    FormHTML->HTMLHotSpotClick(FormHTML->HTML, QStringLiteral("http://x/nuovatar.pdf"), handled);
    QVERIFY(handled);
    QVERIFY(!handedOver.isEmpty()); // the check passed and the hand-over was reached
    QCOMPARE(handedOver, realPath(QFile::encodeName(dir.filePath(QStringLiteral("Documenti")))) + "/nuovatar.pdf");
    // Only the row without a swap expects the hand-over to reach the opener.
    QCOMPARE(m_opener->opened(), opened ? QList<QUrl>{QUrl::fromEncoded("file://" + handedOver)} : QList<QUrl>{});
}

void TestVisHTML::clickOnProducerLinkDoesNothing()
{
    FormHTML->showInFront();
    QVERIFY(LoadDocument(QStringLiteral("CONSCOMM")));
    const QString before = FormHTML->HTML->document()->toHtml();
    const QPoint link = pointOnText(ProducerAddress);
    // Confirms the point hits the anchor before clicking, so an empty opener list cannot come from
    // a missed click.
    QCOMPARE(FormHTML->HTML->anchorAt(link), ProducerAddress); // the click lands on the link
    QTest::mouseClick(FormHTML->HTML->viewport(), Qt::LeftButton, {}, link);
    QVERIFY(m_opener->opened().isEmpty());
    QVERIFY(m_reports.isEmpty());
    QCOMPARE(FormHTML->HTML->document()->toHtml(), before); // not even marked as followed
}

void TestVisHTML::relativeLinkToListedDocumentDoesNothing()
{
    // Not tested against the list: the page view's own rules do nothing for a PDF.
    QTemporaryDir current;
    QVERIFY(current.isValid());
    QVERIFY(makeFile(QDir(current.path()).filePath(QStringLiteral("nuovatar.pdf")), 584061));
    const QString startFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));
    FormHTML->showInFront();
    const QByteArray page = "<p><a href=\"nuovatar.pdf\">relativo</a></p>";
    FormHTML->HTML->LoadFromBuffer(page.constData(), page.size());
    const QPoint link = pointOnText(QStringLiteral("relativo"));
    QCOMPARE(FormHTML->HTML->anchorAt(link), QStringLiteral("nuovatar.pdf")); // the click lands on the link
    QTest::mouseClick(FormHTML->HTML->viewport(), Qt::LeftButton, {}, link);
    // The current folder is restored before the checks because a failing QVERIFY returns at once
    // and would leave the process in the temporary folder.
    QDir::setCurrent(startFolder);
    QVERIFY(m_opener->opened().isEmpty());
    QVERIFY(m_reports.isEmpty());
    // The text is unchanged, so the viewer didn't navigate away.
    QCOMPARE(FormHTML->HTML->document()->toPlainText(), QStringLiteral("relativo"));
}

void TestVisHTML::pageAsDrawn()
{
    FormHTML->showInFront();
    QVERIFY(LoadDocument(QStringLiteral("DM4IV")));
    FormHTML->HTML->clearFocus(); // no frame without the focus
    const QImage shot = FormHTML->grab().toImage();
    const QColor navy(0, 0, 120);
    int white = 0;
    int aqua = 0;
    int navyCount = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            white += c == QColor(255, 255, 255);
            aqua += c == QColor(0, 255, 255);
            navyCount += c == navy;
        }
    }
    // These are loose floors: some hundreds of white text pixels, some aqua link pixels, and navy
    // on more than nine tenths of the pane, using integer arithmetic.
    QVERIFY(white > 500);
    QVERIFY(aqua > 50);
    QVERIFY(navyCount > shot.width() * shot.height() * 9 / 10);
    // The margins and the space below the page are the page's navy.
    for (const QPoint at : {QPoint(0, 0), QPoint(5, 100), QPoint(shot.width() - 3, 100), QPoint(300, shot.height() - 2)})
        QCOMPARE(shot.pixelColor(at), navy);

    // The link lies centred in its paragraph, in aqua.
    const QPoint link = pointOnText(ProducerAddress);
    // pointOnText gives viewport coordinates, which are mapped here into the pane the shot was
    // taken of.
    const QPoint inPane = FormHTML->HTML->viewport()->mapTo(FormHTML, link);
    QVERIFY(qAbs(inPane.x() - shot.width() / 2) < 20);
    bool aquaOnLink = false;
    // The link's centre may fall between glyph strokes, so an aqua pixel is sought in a box of 81
    // by 13 pixels around it.
    for (int dy = -6; dy <= 6 && !aquaOnLink; ++dy)
        for (int dx = -40; dx <= 40 && !aquaOnLink; ++dx)
            aquaOnLink = shot.pixelColor(inPane + QPoint(dx, dy)) == QColor(0, 255, 255);
    QVERIFY(aquaOnLink);
}

QTEST_MAIN(TestVisHTML)
#include "tst_vishtml.moc"
