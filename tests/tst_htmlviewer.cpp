/*
 * Drives Platform::HtmlViewer through its own calls and through synthetic mouse and key events,
 * then checks document text, character formats, scroll positions and drawn pixels. For each slot,
 * init builds a fresh 400 × 300 view with a navy background, white text, aqua links, silver
 * visited links and selection off. It wires the hot-spot callback into m_clicks and the error
 * reporter into m_reports, and m_handle decides whether the callback claims a click. Helpers
 * locate text in the document and turn it into a format, a viewport point or a line top. Slots
 * that move into temporary folders rely on cleanup to destroy the view and restore the starting
 * folder.
 */
#include "controls/HtmlViewer.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

#include <sys/stat.h>

using Platform::HtmlViewer;

namespace {

// Concatenates count copies; a count of zero or less gives an empty array.
QByteArray repeated(const QByteArray &paragraph, int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += paragraph;
    return text;
}

// A page much taller and wider than the view, with anchors along the way.
QByteArray longPage()
{
    // The 300-character pre line makes the page wider than the view, and 120 filler paragraphs
    // make it taller. The link's #Sezione2 differs in case from the anchor sezione2, and Terza is
    // an anchor element with no text inside it.
    return "<p>Inizio <a href=\"#Sezione2\">vai</a></p>\r\n"
           "<pre>" + QByteArray(300, 'w') + "</pre>\r\n"
         + repeated("<p>riempitivo</p>\r\n", 40)
         + "<p><a name=\"sezione2\">Seconda sezione</a></p>\r\n"
         + repeated("<p>riempitivo</p>\r\n", 40)
         + "<p><a name=\"Terza\"></a>Terza sezione</p>\r\n"
         + repeated("<p>riempitivo</p>\r\n", 40);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Succeeds only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestHtmlViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void copiesTheBytesItIsGiven();
    void decodesCodePage1252();
    void freshLoadReplacesThePageFromTopLeft();
    void settingsOfThePage();
    void marginsAroundThePage();
    void lineEndsDoNotMoveCentredText();
    void scrollBarsOnlyWhenNeeded();
    void linkEvent_data();
    void linkEvent();
    void linkEventCarriesTheRawTarget_data();
    void linkEventCarriesTheRawTarget();
    void handledLinkIsNotFollowed();
    void mouseSelectsNoText();
    void anchor_data();
    void anchor();
    void clickOnAnchorLinkScrolls();
    void followsPageFromTheCurrentFolder();
    void ownRulesForOtherTargets_data();
    void ownRulesForOtherTargets();
    void showsPictureAsThePage();
    void followedLinksTurnSilver();
    void changesAfterTheImportAreOneEdit();
    void keyboardScrolls_data();
    void keyboardScrolls();
    void clickGivesFocusAndFrameShowsOnlyWithIt();
    void frameStaysWhileAnotherWindowIsActive();
    void doubleClickFollowsALinkOnce();
    void releaseOutsideTheViewFollowsNoLink();

private:
    // The size is passed explicitly, so the page never runs past the QByteArray's length.
    void load(const QByteArray &html) { m_view->LoadFromBuffer(html.constData(), html.size()); }
    int positionOf(const QString &text) const;
    QTextCharFormat formatOf(const QString &text) const;
    QPoint pointOn(const QString &text) const;
    int lineTopInView(const QString &text) const;
    // Grabs the whole view on each call, so the result reflects any repaint since the last check.
    QColor pixel(QPoint at) const { return m_view->grab().toImage().pixelColor(at); }

    // Recreated in init for every slot, so visited links, margins and the loaded page never carry
    // over between slots.
    std::unique_ptr<HtmlViewer> m_view;
    // Every link target the hot-spot callback has seen, in order, whether or not it claimed the
    // click.
    QStringList m_clicks;
    // Every message the view reported, such as a page or picture it could not open.
    QStringList m_reports;
    // Copied into handled by the callback; true stops the view from following the link itself.
    bool m_handle = false;
    // Restored in cleanup because several slots move into temporary folders that are removed when
    // the slot ends.
    QString m_startFolder;
};

void TestHtmlViewer::initTestCase()
{
    Platform::installFontSubstitutions();
    m_startFolder = QDir::currentPath();
}

void TestHtmlViewer::init()
{
    m_clicks.clear();
    m_reports.clear();
    m_handle = false;
    m_view = std::make_unique<HtmlViewer>();
    m_view->setDefBackground(Platform::clNavyBackground);
    m_view->setDefFontColor(Platform::clWhite);
    m_view->setDefHotSpotColor(Platform::clAqua);
    m_view->setDefVisitedLinkColor(Platform::clSilver);
    m_view->setNoSelect(true);
    // The callback also asserts that the sender is this view and that handled arrives false, so
    // any claim comes only from m_handle.
    m_view->setOnHotSpotClick([this](QObject *sender, const QString &src, bool &handled) {
        QCOMPARE(sender, m_view.get());
        QCOMPARE(handled, false);
        m_clicks << src;
        handled = m_handle;
    });
    m_view->setErrorReporter([this](const QString &message) { m_reports << message; });
    m_view->resize(400, 300);
    m_view->show();
    // cursorRect and grab depend on a laid-out, painted window, so every slot starts only once it
    // is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestHtmlViewer::cleanup()
{
    m_view.reset();
    QDir::setCurrent(m_startFolder);
}

// Where text begins in the document, or -1.
int TestHtmlViewer::positionOf(const QString &text) const
{
    const QTextCursor found = m_view->document()->find(text, 0, QTextDocument::FindCaseSensitively);
    // Returns -1 when the text is absent; callers that add to it then land near the document
    // start.
    return found.isNull() ? -1 : found.selectionStart();
}

// The format of text's first character.
QTextCharFormat TestHtmlViewer::formatOf(const QString &text) const
{
    QTextCursor cursor(m_view->document());
    // A cursor's charFormat is that of the character before it, so one past the start yields the
    // first character's format.
    cursor.setPosition(positionOf(text) + 1);
    return cursor.charFormat();
}

// A point in the viewport on the middle of text.
QPoint TestHtmlViewer::pointOn(const QString &text) const
{
    QTextCursor cursor(m_view->document());
    // Halfway into the text keeps the point clear of neighbouring words, so clicks land on the
    // intended link.
    cursor.setPosition(positionOf(text) + int(text.size()) / 2);
    return m_view->cursorRect(cursor).center();
}

// The top of the line where text begins, in viewport pixels.
int TestHtmlViewer::lineTopInView(const QString &text) const
{
    QTextCursor cursor(m_view->document());
    cursor.setPosition(positionOf(text));
    return m_view->cursorRect(cursor).top();
}

void TestHtmlViewer::copiesTheBytesItIsGiven()
{
    QByteArray bytes = "<p>Primo</p>SCARTO";
    // "<p>Primo</p>" is exactly 12 bytes, so SCARTO lies outside the count. Filling the array
    // afterwards must not change what the view shows.
    m_view->LoadFromBuffer(bytes.constData(), 12); // the count alone bounds the page
    bytes.fill('x');
    QCOMPARE(m_view->document()->toPlainText(), QStringLiteral("Primo"));
    // A page loaded from memory has no current file.
    QVERIFY(m_view->currentFile().isEmpty());

    // A null buffer with zero length yields an empty page.
    m_view->LoadFromBuffer(nullptr, 0);
    QCOMPARE(m_view->document()->toPlainText(), QString());
}

void TestHtmlViewer::decodesCodePage1252()
{
    load("<p>Citt\xE0 \x80 \x93x\x94 &agrave; &egrave;</p>");
    // Bytes 0x80, 0x93 and 0x94 come out as the euro sign and curly quotes of code page 1252,
    // where Latin-1 would give control characters.
    QCOMPARE(m_view->document()->toPlainText(),
             QStringLiteral("Citt\u00e0 \u20ac \u201cx\u201d \u00e0 \u00e8"));
    // A declared character set does not change how the bytes are read.
    load("<meta charset=\"utf-8\"><p>Citt\xC3\xA8</p>");
    // The two UTF-8 bytes of è come out as two separate characters, Ã and ¨.
    QCOMPARE(m_view->document()->toPlainText().trimmed(), QStringLiteral("Citt\u00c3\u00a8"));
}

void TestHtmlViewer::freshLoadReplacesThePageFromTopLeft()
{
    load(longPage());
    QScrollBar *vertical = m_view->verticalScrollBar();
    QScrollBar *horizontal = m_view->horizontalScrollBar();
    // The long page must scroll both ways, or the resets below would prove nothing.
    QVERIFY(vertical->maximum() > 0);
    QVERIFY(horizontal->maximum() > 0);
    vertical->setValue(vertical->maximum());
    horizontal->setValue(horizontal->maximum());

    load(longPage()); // the same page again starts at its top
    QCOMPARE(vertical->value(), 0);
    QCOMPARE(horizontal->value(), 0);

    // A different page also resets the horizontal bar, which this time was not moved.
    vertical->setValue(200);
    load("<p>Nuova pagina</p>");
    QCOMPARE(m_view->document()->toPlainText(), QStringLiteral("Nuova pagina"));
    QCOMPARE(vertical->value(), 0);
    QCOMPARE(horizontal->value(), 0);
}

void TestHtmlViewer::settingsOfThePage()
{
    load("<p>Corpo</p><pre>Fisso</pre><p><font size=\"4\">Grande</font></p><p><a href=\"x.pdf\">Collegamento</a></p>");

    const QTextCharFormat body = formatOf(QStringLiteral("Corpo"));
    const QFont bodyFont = m_view->document()->defaultFont();
    QCOMPARE(bodyFont.family(), QStringLiteral("Times New Roman"));
    QCOMPARE(bodyFont.pixelSize(), 16); // 12 points at 96 dots per inch
    // The body text carries no colour of its own; its white comes from the palette's Text role,
    // matching the default font colour set in init.
    QVERIFY(!body.hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(m_view->palette().color(QPalette::Text), QColor(Qt::white));
    QCOMPARE(m_view->palette().color(QPalette::Base), QColor(0, 0, 120));

    const QTextCharFormat pre = formatOf(QStringLiteral("Fisso"));
    QVERIFY2(pre.fontFamilies().toStringList().contains(QStringLiteral("Courier New")),
             qPrintable(pre.fontFamilies().toStringList().join(u',')));

    const QTextCharFormat large = formatOf(QStringLiteral("Grande"));
    // size="4" is one step above the HTML default of 3, hence an adjustment of 1.
    QCOMPARE(large.property(QTextFormat::FontSizeAdjustment).toInt(), 1);
    auto lineHeight = [this](const QString &text) {
        QTextCursor cursor(m_view->document());
        cursor.setPosition(positionOf(text) + 1);
        return m_view->cursorRect(cursor).height();
    };
    QVERIFY(lineHeight(QStringLiteral("Grande")) > lineHeight(QStringLiteral("Corpo")));

    const QTextCharFormat link = formatOf(QStringLiteral("Collegamento"));
    // Unvisited links take the aqua set by setDefHotSpotColor and are underlined.
    QCOMPARE(link.foreground().color(), QColor(0, 255, 255));
    QVERIFY(link.fontUnderline());

    // White text and an aqua link on the navy page, as drawn.
    const QImage shot = m_view->grab().toImage();
    bool white = false;
    bool aqua = false;
    // Scanning the whole grab shows both colours were painted somewhere, wherever the layout put
    // the text.
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            white = white || c == QColor(255, 255, 255);
            aqua = aqua || c == QColor(0, 255, 255);
        }
    }
    QVERIFY(white);
    QVERIFY(aqua);
    // Near the bottom centre of the 300 px high view, below the four short lines, only the navy
    // background shows.
    QCOMPARE(shot.pixelColor(200, 290), QColor(0, 0, 120));
}

void TestHtmlViewer::marginsAroundThePage()
{
    load("Testo");
    QTextCursor start(m_view->document());
    const QRect first = m_view->cursorRect(start);
    // With no margins set, the first character sits 10 px from the left and 5 px from the top of
    // the viewport.
    QCOMPARE(first.left(), 10);
    QCOMPARE(first.top(), 5);

    // The new margins take effect at once, without reloading the page.
    m_view->setMargins(20, 8);
    const QRect moved = m_view->cursorRect(QTextCursor(m_view->document()));
    QCOMPARE(moved.left(), 20);
    QCOMPARE(moved.top(), 8);
}

void TestHtmlViewer::lineEndsDoNotMoveCentredText()
{
    load("<p align=\"center\">Centrato</p><p>Dopo</p>");
    const int left = m_view->cursorRect(QTextCursor(m_view->document())).left();
    load("<p align=\"center\">Centrato</p>\r\n<p>Dopo</p>\r\n");
    // The CR LF between the paragraphs must not become a space or an extra line that shifts the
    // centred line; the same left edge and a single newline in the text show that it did not.
    QCOMPARE(m_view->cursorRect(QTextCursor(m_view->document())).left(), left);
    QCOMPARE(m_view->document()->toPlainText(), QStringLiteral("Centrato\nDopo"));
    load("<pre>fisso  </pre>");
    // Inside pre, blanks are kept, trailing ones included.
    QCOMPARE(m_view->document()->toPlainText(), QStringLiteral("fisso  "));
}

void TestHtmlViewer::scrollBarsOnlyWhenNeeded()
{
    load("<p>Breve</p>");
    QVERIFY(!m_view->verticalScrollBar()->isVisible());
    QVERIFY(!m_view->horizontalScrollBar()->isVisible());

    // Sixty paragraphs outgrow the 300 px height but not the width.
    load(repeated("<p>Lunga</p>", 60));
    QVERIFY(m_view->verticalScrollBar()->isVisible());
    QVERIFY(!m_view->horizontalScrollBar()->isVisible());

    // 200 unbroken characters outgrow the 400 px width but stay within the height.
    load("<pre>" + QByteArray(200, 'w') + "</pre>");
    QVERIFY(!m_view->verticalScrollBar()->isVisible());
    QVERIFY(m_view->horizontalScrollBar()->isVisible());
}

void TestHtmlViewer::linkEvent_data()
{
    QTest::addColumn<QString>("pressOn");
    QTest::addColumn<QString>("releaseOn");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("raised");

    // A click is raised whenever a left press inside the view ends over a link, wherever the press
    // began.
    QTest::newRow("press and release on the link") << "primo" << "primo" << Qt::LeftButton << true;
    QTest::newRow("pressed on text, released on the link") << "Testo" << "primo" << Qt::LeftButton << true;
    QTest::newRow("pressed on one link, released on another") << "primo" << "secondo" << Qt::LeftButton << true;
    QTest::newRow("pressed on the link, released on text") << "primo" << "Testo" << Qt::LeftButton << false;
    QTest::newRow("right button") << "primo" << "primo" << Qt::RightButton << false;
    // No press reaches the viewport, so the lone release must not count.
    QTest::newRow("released without a press inside") << QString() << "primo" << Qt::LeftButton << false;
}

void TestHtmlViewer::linkEvent()
{
    QFETCH(QString, pressOn);
    QFETCH(QString, releaseOn);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, raised);

    load("<p>Testo <a href=\"uno.pdf\">primo</a> e <a href=\"due.pdf\">secondo</a></p>");
    if (!pressOn.isEmpty())
        QTest::mousePress(m_view->viewport(), button, {}, pointOn(pressOn));
    QTest::mouseRelease(m_view->viewport(), button, {}, pointOn(releaseOn));

    // The raised target is always that of the link under the release.
    const QString expected = releaseOn == u"secondo" ? QStringLiteral("due.pdf") : QStringLiteral("uno.pdf");
    QCOMPARE(m_clicks, raised ? QStringList{expected} : QStringList{});
}

void TestHtmlViewer::linkEventCarriesTheRawTarget_data()
{
    QTest::addColumn<QByteArray>("href");
    QTest::addColumn<QString>("target");

    // The target reaches the callback as written: case, dot segments, spaces, fragment and percent
    // escapes are all kept, and only the HTML entity &amp; is decoded.
    QTest::newRow("web link as written") << QByteArray("HTTP://www.Example.IT/Doc/NUOVATAR.pdf")
                                         << QStringLiteral("HTTP://www.Example.IT/Doc/NUOVATAR.pdf");
    QTest::newRow("dot segments and spaces kept") << QByteArray("Sub Dir/../Pagina.HTM#Top")
                                                  << QStringLiteral("Sub Dir/../Pagina.HTM#Top");
    QTest::newRow("query and escapes kept") << QByteArray("http://x/a%20b.pdf?v=1&amp;w=2")
                                            << QStringLiteral("http://x/a%20b.pdf?v=1&w=2");
    QTest::newRow("anchor only") << QByteArray("#Fine") << QStringLiteral("#Fine");
    // The byte is decoded with the same code page as the page text.
    QTest::newRow("accented name") << QByteArray("citt\xE0.htm") << QStringLiteral("citt\u00e0.htm");
}

void TestHtmlViewer::linkEventCarriesTheRawTarget()
{
    QFETCH(QByteArray, href);
    QFETCH(QString, target);

    // Claiming every click keeps the view from trying to open these targets.
    m_handle = true;
    load("<p><a href=\"" + href + "\">collegamento</a></p>");
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, pointOn(QStringLiteral("collegamento")));
    QCOMPARE(m_clicks, QStringList{target});
}

void TestHtmlViewer::handledLinkIsNotFollowed()
{
    m_handle = true;
    load("<p><a href=\"assente.htm\">pagina</a></p>");
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, pointOn(QStringLiteral("pagina")));
    // One click is recorded, and because it was claimed, nothing loads and nothing is reported.
    QCOMPARE(m_clicks.size(), 1);
    QVERIFY(m_reports.isEmpty());
    QCOMPARE(m_view->document()->toPlainText(), QStringLiteral("pagina"));

    // Left unhandled, the same click is followed, and the missing page reported.
    m_handle = false;
    // The second click reaches the callback again; unclaimed, the view tries assente.htm, which
    // does not exist.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, pointOn(QStringLiteral("pagina")));
    QCOMPARE(m_clicks.size(), 2);
    QCOMPARE(m_reports.size(), 1);
}

void TestHtmlViewer::mouseSelectsNoText()
{
    load("<p>Una riga di testo da non selezionare</p>");
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, pointOn(QStringLiteral("Una")));
    QTest::mouseMove(m_view->viewport(), pointOn(QStringLiteral("riga")));
    QTest::mouseMove(m_view->viewport(), pointOn(QStringLiteral("selezionare")));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, pointOn(QStringLiteral("selezionare")));
    // With setNoSelect(true) from init, neither a drag nor a double click leaves a selection.
    QVERIFY(!m_view->textCursor().hasSelection());
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, pointOn(QStringLiteral("testo")));
    QVERIFY(!m_view->textCursor().hasSelection());
}

void TestHtmlViewer::anchor_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("lineText");

    // Anchor names match regardless of case; the page writes this one as sezione2.
    QTest::newRow("as the page writes it") << "#sezione2" << "Seconda sezione";
    QTest::newRow("in capitals") << "#SEZIONE2" << "Seconda sezione";
    QTest::newRow("mixed case") << "#SeZiOnE2" << "Seconda sezione";
    // The Terza anchor wraps no text, so its line is found through the text that follows it.
    QTest::newRow("empty anchor element") << "#terza" << "Terza sezione";
    // A missing name, or a bare #, leaves both bars untouched and reports nothing.
    QTest::newRow("no such anchor") << "#quarta" << QString();
    QTest::newRow("hash alone") << "#" << QString();
}

void TestHtmlViewer::anchor()
{
    QFETCH(QString, target);
    QFETCH(QString, lineText);

    load(longPage());
    QScrollBar *vertical = m_view->verticalScrollBar();
    QScrollBar *horizontal = m_view->horizontalScrollBar();
    // Non-zero start values distinguish a jump that does nothing from one that resets.
    vertical->setValue(37);
    horizontal->setValue(25);

    m_view->followLink(target);
    QVERIFY(m_reports.isEmpty());
    if (lineText.isEmpty()) {
        QCOMPARE(vertical->value(), 37);
        QCOMPARE(horizontal->value(), 25);
        return;
    }
    // A found anchor puts its line at the top of the viewport and scrolls back to the left edge.
    QCOMPARE(lineTopInView(lineText), 0);
    QCOMPARE(horizontal->value(), 0);
}

void TestHtmlViewer::clickOnAnchorLinkScrolls()
{
    load(longPage());
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, pointOn(QStringLiteral("vai")));
    // The callback sees the href exactly as written; left unclaimed, the view then scrolls to the
    // anchor spelled in lower case.
    QCOMPARE(m_clicks, QStringList{QStringLiteral("#Sezione2")});
    QCOMPARE(lineTopInView(QStringLiteral("Seconda sezione")), 0);
}

void TestHtmlViewer::followsPageFromTheCurrentFolder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("altra")));
    const QString second = QDir(folder.path()).filePath(QStringLiteral("Seconda.HTM"));
    // The filler puts the Fine anchor well below the first screen, so reaching it needs a scroll.
    QVERIFY(writeFile(second, "<p>Seconda pagina</p>" + repeated("<p>riempitivo</p>", 40)
                                  + "<p><a name=\"Fine\">In fondo</a></p>" + repeated("<p>riempitivo</p>", 40)));
    // Two Terza.html files, one inside altra and one at the top, reveal which folder a name was
    // resolved against.
    QVERIFY(writeFile(QDir(folder.path()).filePath(QStringLiteral("altra/Terza.html")), "<p>Terza pagina</p>"));
    QVERIFY(writeFile(QDir(folder.path()).filePath(QStringLiteral("Terza.html")), "<p>Terza sbagliata</p>"));
    QVERIFY(QDir::setCurrent(folder.path()));

    // A page from memory takes its names from the current folder; the extension in any case.
    load("<p><a href=\"Seconda.HTM#FINE\">avanti</a></p>");
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, pointOn(QStringLiteral("avanti")));
    QVERIFY2(m_reports.isEmpty(), qPrintable(m_reports.join(u'\n')));
    QVERIFY(m_view->document()->toPlainText().startsWith(QStringLiteral("Seconda pagina")));
    // Comparing QFileInfo objects accepts different spellings of the same path.
    QCOMPARE(QFileInfo(m_view->currentFile()), QFileInfo(second));
    // #FINE matched the anchor named Fine once the page loaded.
    QCOMPARE(lineTopInView(QStringLiteral("In fondo")), 0);

    // A page from a file takes its names from that file's folder.
    QVERIFY(QDir::setCurrent(QDir(folder.path()).filePath(QStringLiteral("altra"))));
    // Although the current folder is now altra, the name resolves against Seconda.HTM's folder and
    // reaches the top-level Terza.html.
    m_view->followLink(QStringLiteral("Terza.html"));
    QVERIFY(m_reports.isEmpty());
    QCOMPARE(m_view->document()->toPlainText(), QStringLiteral("Terza sbagliata"));
    // The new page starts at its top, although the previous one was scrolled to its anchor.
    QCOMPARE(m_view->verticalScrollBar()->value(), 0);

    // A declared base address is used before either.
    load("<base href=\"" + QFile::encodeName(folder.path()) + "/altra/\"><p>Base</p>");
    m_view->followLink(QStringLiteral("Terza.html"));
    QVERIFY(m_reports.isEmpty());
    // The base points into altra, so altra/Terza.html opens, ahead of both the file's folder and
    // the current folder.
    QCOMPARE(m_view->document()->toPlainText(), QStringLiteral("Terza pagina"));
}

void TestHtmlViewer::ownRulesForOtherTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reportedFile"); // empty: nothing is reported

    // A page or picture that cannot be shown, because it is missing, a FIFO, a folder or larger
    // than MaxFileBytes, is reported once with its name. PDF, ZIP, a name without an extension and
    // a web folder yield no report.
    QTest::newRow("missing page") << "assente.htm" << "assente.htm";
    // The fragment is not part of the reported name.
    QTest::newRow("missing page, long extension in capitals") << "ASSENTE.HTML#x" << "ASSENTE.HTML";
    QTest::newRow("missing picture") << "foto.png" << "foto.png";
    QTest::newRow("missing JPEG picture") << "foto.JPEG" << "foto.JPEG";
    QTest::newRow("secure web link to a page") << "https://www.example.it/pagina.htm" << "pagina.htm";
    QTest::newRow("page that is a FIFO") << "coda.htm" << "coda.htm";
    QTest::newRow("page that is a folder") << "cartella.htm" << "cartella.htm";
    QTest::newRow("picture that is a FIFO") << "coda.png" << "coda.png";
    QTest::newRow("page beyond the size bound") << "grande.htm" << "grande.htm";
    QTest::newRow("picture beyond the size bound") << "grande.gif" << "grande.gif";
    QTest::newRow("PDF does nothing") << "nuovatar.pdf" << QString();
    QTest::newRow("present PDF does nothing") << "presente.pdf" << QString();
    QTest::newRow("ZIP does nothing") << "tabA-calcolo_protetta.zip" << QString();
    QTest::newRow("no extension") << "documento" << QString();
    QTest::newRow("secure web link to a folder") << "https://www.example.it/" << QString();
}

void TestHtmlViewer::ownRulesForOtherTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, reportedFile);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Each row gets its own FIFOs, folder and oversized files in a fresh folder, then moves into
    // it so that relative targets resolve there.
    QCOMPARE(::mkfifo(QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("coda.htm"))).constData(), 0600), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("coda.png"))).constData(), 0600), 0);
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("cartella.htm")));
    // Sparse, so a view that read them would be slow and large, yet they cost nothing here.
    for (const QString &name : {QStringLiteral("grande.htm"), QStringLiteral("grande.gif")}) {
        QFile big(QDir(folder.path()).filePath(name));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // MaxFileBytes + 1 is the smallest size past the bound.
        QVERIFY(big.resize(HtmlViewer::MaxFileBytes + 1));
    }
    QVERIFY(writeFile(QDir(folder.path()).filePath(QStringLiteral("presente.pdf")), "%PDF-1.4"));
    QVERIFY(QDir::setCurrent(folder.path()));

    load("<p>Pagina di partenza</p>");
    m_view->followLink(target);
    // In every row the starting page stays and no file becomes current.
    QCOMPARE(m_view->document()->toPlainText(), QStringLiteral("Pagina di partenza"));
    QVERIFY(m_view->currentFile().isEmpty());
    if (reportedFile.isEmpty()) {
        QVERIFY(m_reports.isEmpty());
        return;
    }
    // Exactly one report per failed target, not one per attempt to read it.
    QCOMPARE(m_reports.size(), 1);
    QVERIFY2(m_reports.first().contains(reportedFile), qPrintable(m_reports.first()));
}

void TestHtmlViewer::showsPictureAsThePage()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The 40 × 30 solid red picture is small enough to test pixels both inside it and beside it.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(200, 0, 0));
    QVERIFY(picture.save(QDir(folder.path()).filePath(QStringLiteral("Rosso.PNG"))));
    QVERIFY(QDir::setCurrent(folder.path()));

    load("<p>Testo</p>");
    m_view->followLink(QStringLiteral("Rosso.PNG"));
    QVERIFY(m_reports.isEmpty());
    QVERIFY(!m_view->document()->toPlainText().contains(QStringLiteral("Testo")));
    // Showing a picture makes it the current file, as a page file would be.
    QVERIFY(m_view->currentFile().endsWith(QStringLiteral("Rosso.PNG")));
    // Inside the frame and the margins: left 1 + 10, top 1 + 5.
    QCOMPARE(pixel({11 + 20, 6 + 15}), QColor(200, 0, 0));
    // x = 56 lies past the picture's right edge at 11 + 40 = 51, so the navy background shows
    // there.
    QCOMPARE(pixel({11 + 45, 6 + 15}), QColor(0, 0, 120));

    // A picture inside a page from memory comes from the current folder too; one
    // that is a FIFO or beyond the size bound is not read, and the page still shows.
    QCOMPARE(::mkfifo(QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("coda.png"))).constData(), 0600), 0);
    QFile big(QDir(folder.path()).filePath(QStringLiteral("grande.png")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(HtmlViewer::MaxFileBytes + 1));
    big.close();
    // The FIFO and the oversized picture come first; the red one must still be drawn after them.
    load("<img src=\"coda.png\"><img src=\"grande.png\"><img src=\"Rosso.PNG\">");
    QVERIFY(m_view->currentFile().isEmpty());
    bool red = false;
    const QImage shot = m_view->grab().toImage();
    // Row 21 is inside the picture's height, and scanning the first 120 pixels finds it wherever
    // the two skipped images left it.
    for (int x = 0; x < 120 && !red; ++x)
        red = shot.pixelColor(x, 6 + 15) == QColor(200, 0, 0);
    QVERIFY(red);
}

void TestHtmlViewer::followedLinksTurnSilver()
{
    const QColor aqua(0, 255, 255);
    const QColor silver(192, 192, 192);
    load("<p><a href=\"#uno\">Uno</a> <a href=\"#due\">Due</a> <a href=\"#tre\">Tre</a> <a href=\"altro.pdf\">Altro</a></p>"
         "<p><a name=\"uno\">A</a> <a name=\"due\">B</a> <a name=\"tre\">C</a></p>");
    auto colourOf = [this](const QString &text) { return formatOf(text).foreground().color(); };

    QCOMPARE(colourOf(QStringLiteral("Uno")), aqua);
    // A link the view follows itself turns silver, while the other links keep aqua.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, pointOn(QStringLiteral("Uno")));
    QCOMPARE(colourOf(QStringLiteral("Uno")), silver);
    QCOMPARE(colourOf(QStringLiteral("Due")), aqua);
    // isVisited matches the target regardless of case.
    QVERIFY(m_view->isVisited(QStringLiteral("#UNO")));

    // A link the control did not follow itself stays aqua.
    m_handle = true;
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, pointOn(QStringLiteral("Due")));
    // value() returns an empty string on an empty list, so a missed click fails the compare
    // instead of reading past the end.
    QCOMPARE(m_clicks.value(m_clicks.size() - 1), QStringLiteral("#due")); // the click landed on the link
    QCOMPARE(colourOf(QStringLiteral("Due")), aqua);
    // A link with nothing to follow stays aqua too.
    m_handle = false;
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, pointOn(QStringLiteral("Altro")));
    QCOMPARE(m_clicks.value(m_clicks.size() - 1), QStringLiteral("altro.pdf"));
    QCOMPARE(colourOf(QStringLiteral("Altro")), aqua);

    // Only the most recent are remembered.
    m_view->setVisitedMaxCount(2);
    // With room for two entries, following #due and then #tre pushes out #uno, the oldest.
    m_view->followLink(QStringLiteral("#due"));
    m_view->followLink(QStringLiteral("#tre"));
    QCOMPARE(colourOf(QStringLiteral("Uno")), aqua);
    QCOMPARE(colourOf(QStringLiteral("Due")), silver);
    QCOMPARE(colourOf(QStringLiteral("Tre")), silver);

    // They stay remembered across loads of a page.
    load("<p><a href=\"#tre\">Tre</a></p><p><a name=\"tre\">C</a></p>");
    // Visited targets live in the view, not in the page, so a reload shows them silver again.
    QCOMPARE(colourOf(QStringLiteral("Tre")), silver);
}

void TestHtmlViewer::changesAfterTheImportAreOneEdit()
{
    // Every change of the document lays it out again; a page of nested tables takes
    // long to lay out, so trimming blanks and colouring links must not cost one
    // layout each.
    int changes = 0;
    // Each contentsChange signal counts as one edit of the document.
    connect(m_view->document(), &QTextDocument::contentsChange, this, [&changes] { ++changes; });
    auto changesToLoad = [&](int links) {
        changes = 0;
        load(repeated("<p><a href=\"#fine\">collegamento</a> </p>\r\n", links) + "<p><a name=\"fine\">Fine</a></p>");
        return changes;
    };
    const int forOneLink = changesToLoad(1);
    // Sixty links must cost no more edits than one, so the trimming and colouring after import do
    // not grow with the page.
    QCOMPARE(changesToLoad(60), forOneLink);

    changes = 0;
    m_view->followLink(QStringLiteral("#fine")); // recolours every link as visited
    // Recolouring every link as visited is one edit as well.
    QCOMPARE(changes, 1);
}

void TestHtmlViewer::keyboardScrolls_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("vertical");   // -1 less, 0 same, 1 more, 2 top, 3 bottom
    QTest::addColumn<int>("horizontal"); // -1 less, 0 same, 1 more

    QTest::newRow("Down") << int(Qt::Key_Down) << 1 << 0;
    QTest::newRow("Up") << int(Qt::Key_Up) << -1 << 0;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 1 << 0;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << -1 << 0;
    QTest::newRow("Home") << int(Qt::Key_Home) << 2 << 0;
    QTest::newRow("End") << int(Qt::Key_End) << 3 << 0;
    QTest::newRow("Right") << int(Qt::Key_Right) << 0 << 1;
    QTest::newRow("Left") << int(Qt::Key_Left) << 0 << -1;
    QTest::newRow("a letter does nothing") << int(Qt::Key_A) << 0 << 0;
}

void TestHtmlViewer::keyboardScrolls()
{
    QFETCH(int, key);
    QFETCH(int, vertical);
    QFETCH(int, horizontal);

    load(longPage());
    QScrollBar *vbar = m_view->verticalScrollBar();
    QScrollBar *hbar = m_view->horizontalScrollBar();
    // Starting halfway down and across lets every key move the view in either direction.
    vbar->setValue(vbar->maximum() / 2);
    hbar->setValue(hbar->maximum() / 2);
    const int v0 = vbar->value();
    const int h0 = hbar->value();
    // Key events go to the focused widget, so the view must have focus before the click.
    m_view->setFocus();

    QTest::keyClick(m_view.get(), Qt::Key(key));
    switch (vertical) {
    case -1: QVERIFY(vbar->value() < v0); break;
    case 0: QCOMPARE(vbar->value(), v0); break;
    case 1: QVERIFY(vbar->value() > v0); break;
    case 2: QCOMPARE(vbar->value(), 0); break;
    case 3: QCOMPARE(vbar->value(), vbar->maximum()); break;
    }
    if (key == Qt::Key_PageDown || key == Qt::Key_PageUp)
        QCOMPARE(qAbs(vbar->value() - v0), vbar->pageStep());
    switch (horizontal) {
    case -1: QVERIFY(hbar->value() < h0); break;
    case 0: QCOMPARE(hbar->value(), h0); break;
    case 1: QVERIFY(hbar->value() > h0); break;
    }
}

namespace {

// A window that holds the view beside another control that takes the focus; the view
// goes back to the fixture, which owns it, however the test ends.
struct WindowWithView
{
    // Places the view at 0,0 at 400 × 300 in a 500 × 400 window, beside a 50 × 50 focusable widget
    // at x = 420 that can take focus from it.
    explicit WindowWithView(HtmlViewer *view)
        : view(view)
    {
        window.resize(500, 400);
        other = new QWidget(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(420, 0, 50, 50);
        view->setParent(&window);
        view->setGeometry(0, 0, 400, 300);
        window.show();
    }
    // Clearing the parent keeps the window from deleting the view that m_view owns; this body runs
    // before the window member is destroyed.
    ~WindowWithView() { view->setParent(nullptr); }
    Q_DISABLE_COPY_MOVE(WindowWithView)

    HtmlViewer *view;
    QWidget window;
    // Owned and deleted by window, so it needs no cleanup of its own.
    QWidget *other = nullptr;
};

} // namespace

void TestHtmlViewer::clickGivesFocusAndFrameShowsOnlyWithIt()
{
    WindowWithView shown(m_view.get());
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    shown.window.activateWindow();
    // Focus changes only take effect in an active window, so the slot waits for it.
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    shown.other->setFocus();
    load("<p>Testo</p>");

    QVERIFY(!m_view->hasFocus());
    // x = 0 is the frame column: navy without focus and the window-text colour with it. x = 1
    // stays navy, so the frame is one pixel wide.
    QCOMPARE(pixel({0, 150}), QColor(0, 0, 120));
    // (200, 200) is empty page area, so the click gives focus without touching a link.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, QPoint(200, 200));
    QVERIFY(m_view->hasFocus());
    QCOMPARE(pixel({0, 150}), Platform::toQColor(Platform::clWindowText));
    QCOMPARE(pixel({1, 150}), QColor(0, 0, 120));

    shown.other->setFocus();
    // Focus moving to the other widget in the same window removes the frame again.
    QCOMPARE(pixel({0, 150}), QColor(0, 0, 120));
}

void TestHtmlViewer::frameStaysWhileAnotherWindowIsActive()
{
    // The frame shows while the view is its window's focused control, whichever window
    // is the active one.
    WindowWithView shown(m_view.get());
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    load("<p>Testo</p>");
    m_view->setFocus();

    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    // hasFocus turns false once another window is active, yet the frame stays because the view is
    // still its window's focus widget.
    QVERIFY(!m_view->hasFocus());
    QCOMPARE(pixel({0, 150}), Platform::toQColor(Platform::clWindowText));

    shown.other->setFocus();
    // Focus moving within the view's own window is what clears the frame.
    QCOMPARE(pixel({0, 150}), QColor(0, 0, 120));
}

void TestHtmlViewer::doubleClickFollowsALinkOnce()
{
    m_handle = true;
    load("<p><a href=\"http://www.example.org/nuovatar.pdf\">collegamento</a></p>");
    const QPoint at = pointOn(QStringLiteral("collegamento"));
    const QPointF global = m_view->viewport()->mapToGlobal(QPointF(at));
    // What a widget receives of a double click: press, release, double click, release.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // Presses and the double click report the left button held, while releases report none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), global, Qt::LeftButton, held, {});
        // sendEvent delivers each event synchronously to the viewport, in exactly this order.
        QApplication::sendEvent(m_view->viewport(), &event);
    }
    // The four events reach the callback only once.
    QCOMPARE(m_clicks.size(), 1);
}

void TestHtmlViewer::releaseOutsideTheViewFollowsNoLink()
{
    m_handle = true;
    load(longPage());
    QScrollBar *vbar = m_view->verticalScrollBar();
    vbar->setValue(vbar->maximum() / 2);
    // The link at the page's top now lies above the view, under the navigation bar.
    const QPoint link = pointOn(QStringLiteral("vai"));
    QVERIFY2(link.y() < 0, "the link should be scrolled out of view");
    // anchorAt still finds the link by its coordinates above the viewport, so only the release
    // lying outside the view can stop the click.
    QVERIFY(!m_view->anchorAt(link).isEmpty());
    // The press lands inside the view, so the left-press condition for a click is met.
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, link);
    QVERIFY(m_clicks.isEmpty());

    // Scrolled back, the same release on the link is a click.
    vbar->setValue(0);
    const QPoint shown = pointOn(QStringLiteral("vai"));
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, shown);
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, shown);
    // The same link, scrolled into view, raises its raw target once.
    QCOMPARE(m_clicks, QStringList {QStringLiteral("#Sezione2")});
}

QTEST_MAIN(TestHtmlViewer)
#include "tst_htmlviewer.moc"
