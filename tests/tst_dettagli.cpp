/*
 * Checks the details pane: the placement and style of its six caption and value pairs, that the
 * value boxes take no input, and that the details button copies the grid's current row into them.
 * Each test starts a fresh Velmora in `init` and destroys it in `cleanup`. `inkOf` finds the dark
 * pixels of a grabbed box, which is how the tests check where text starts and that "&" is drawn.
 * The pane changes only when the button is clicked, so several tests rebuild the grid first and
 * click afterwards.
 */
#include "VelmoraTesting.h"
#include "controls/SpeedButton.h"
#include "controls/StringGrid.h"
#include "controls/TextLabel.h"
#include "platform/Timer.h"
#include "register/Albo.h"
#include "register/Dettagli.h"
#include "shell/Master.h"
#include "shell/Principale.h"
#include "shell/Velmora.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

// The details pane, filled from the register grid's current row.
class TestDettagli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void takesNoInput();
    void dettagliRightAfterStartShowsTheFirstMember();
    void emptySearchGivesEmptyBoxes();
    void keepsThePreviousMemberUntilAsked();
    void widerPaneWidensTheLowerBoxesOnly();
    void boxesAreFoundByNameIgnoringCase();
    void markupIsShownAsText();
    void textStartsAtTheBoxEdge_data();
    void textStartsAtTheBoxEdge();
    void ampersandIsALiteralCharacter();

private:
    // Boxes are found by object name, so this returns null once a box has been renamed.
    QLabel *box(int i) const { return FormDettagli->findChild<QLabel *>(QStringLiteral("StaticText%1").arg(i)); }
    std::unique_ptr<Velmora> m_velmora;
};

void TestDettagli::init()
{
    QVERIFY(startVelmora(m_velmora));
}

void TestDettagli::cleanup()
{
    m_velmora.reset();
}

void TestDettagli::layout_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("rightAligned");

    QTest::newRow("Matricola") << 0 << "Matricola" << 14 << 113 << true;
    QTest::newRow("Nome") << 1 << "Nome" << 38 << 470 << false;
    QTest::newRow("Indirizzo Studio") << 2 << "Indirizzo Studio" << 62 << 470 << false;
    QTest::newRow("E-mail") << 3 << "E-mail" << 86 << 470 << false;
    QTest::newRow("Tel / Fax") << 4 << "Tel / Fax" << 110 << 470 << false;
    QTest::newRow("Stato Professionale") << 5 << "Stato Professionale" << 134 << 470 << false;
}

void TestDettagli::layout()
{
    QFETCH(int, line);
    QFETCH(QString, caption);
    QFETCH(int, top);
    QFETCH(int, width);
    QFETCH(bool, rightAligned);

    FormDettagli->showInFront();
    // Stretched boxes start at x 136 and end 6 px before the pane edge. At width 1024 that is
    // 1024−136−6=882.
    const int wide = FormDettagli->width() - 136 - 6; // the designed 6-pixel right margin
    QCOMPARE(FormDettagli->width(), 1024);
    // The captions are named Label12 to Label17, one per line.
    auto *label = FormDettagli->findChild<Platform::TextLabel *>(QStringLiteral("Label%1").arg(12 + line));
    QCOMPARE(label->caption(), caption);
    // Each caption sits 2 px below the top of its value box.
    QCOMPARE(label->pos(), QPoint(8, top + 2));
    QCOMPARE(label->height(), 16);
    QVERIFY(label->font().bold());
    QLabel *value = box(line);
    // A width of 470 in the data marks the stretched boxes. Only "Matricola" keeps the fixed width
    // of 113.
    QCOMPARE(value->geometry(), QRect(136, top, width == 470 ? wide : width, 20));
    QCOMPARE(bool(value->alignment() & Qt::AlignRight), rightAligned);
    QVERIFY(value->alignment() & Qt::AlignTop);
    QCOMPARE(value->frameShadow(), QFrame::Sunken);
    // The boxes stay empty until details are first requested.
    QVERIFY(value->text().isEmpty());
}

void TestDettagli::takesNoInput()
{
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(box(i)->focusPolicy(), Qt::NoFocus);
        QVERIFY(box(i)->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(box(i)->textInteractionFlags(), Qt::NoTextInteraction);
    }
}

void TestDettagli::dettagliRightAfterStartShowsTheFirstMember()
{
    // The details are requested straight after start-up, before the register pane has ever been
    // shown.
    FormMaster->spbtnDettagli->click();
    QVERIFY(FormDettagli->isVisible());
    QVERIFY(!FormAlbo->isVisible()); // the register pane was never shown
    QVERIFY(!FormPrincipale->TimerFoto->isEnabled());
    for (int i = 0; i < 6; ++i)
        QCOMPARE(box(i)->text(), FormAlbo->GrigliaDati->cellText(i, 1));
    QCOMPARE(box(0)->text(), QStringLiteral("1"));
}

void TestDettagli::emptySearchGivesEmptyBoxes()
{
    FormMaster->spbtnDettagli->click();
    QVERIFY(!box(1)->text().isEmpty());
    // With no match, the current row is the blank one, so the second click empties every box.
    FormAlbo->CaricaGriglia(2, "no such member");
    FormMaster->spbtnDettagli->click();
    for (int i = 0; i < 6; ++i)
        QVERIFY(box(i)->text().isEmpty());
}

void TestDettagli::keepsThePreviousMemberUntilAsked()
{
    FormAlbo->GrigliaDati->setCurrentCell(0, 9);
    FormMaster->spbtnDettagli->click();
    QCOMPARE(box(0)->text(), QStringLiteral("9"));
    FormAlbo->CaricaGriglia(1, "2"); // 2, 12, 20..29, 32, 42
    // Rebuilding the grid alone does not refresh the pane.
    QCOMPARE(box(0)->text(), QStringLiteral("9"));
    FormMaster->spbtnDettagli->click();
    QCOMPARE(box(0)->text(), FormAlbo->GrigliaDati->cellText(0, FormAlbo->GrigliaDati->currentRow()));
    // The current row stays at 9. The matches 2, 12 and 20 to 26 fill rows 1 to 9, so row 9 holds
    // 26.
    QCOMPARE(box(0)->text(), QStringLiteral("26")); // row 9 of the new table
}

void TestDettagli::widerPaneWidensTheLowerBoxesOnly()
{
    FormMaster->spbtnDettagli->click();
    const QRect first = box(0)->geometry();
    const QRect caption = FormDettagli->Label13->geometry();
    QList<QRect> before;
    for (int i = 1; i < 6; ++i)
        before << box(i)->geometry();
    FormMaster->resize(FormMaster->width() + 200, FormMaster->height() + 100);
    // `QTRY_COMPARE` keeps processing events until the pane reports the new width of 1024+200.
    QTRY_COMPARE(FormDettagli->width(), 1224);
    QCOMPARE(box(0)->geometry(), first);
    QCOMPARE(FormDettagli->Label13->geometry(), caption);
    for (int i = 1; i < 6; ++i)
        QCOMPARE(box(i)->geometry(), before.at(i - 1).adjusted(0, 0, 200, 0));
}

void TestDettagli::boxesAreFoundByNameIgnoringCase()
{
    // The upper-case name must still be filled, which shows the lookup ignores case.
    box(2)->setObjectName(QStringLiteral("STATICTEXT2"));
    box(4)->setObjectName(QStringLiteral("NotABox"));
    // The pointer is taken now because `box(4)` will no longer find this label.
    auto *renamed = FormDettagli->findChild<QLabel *>(QStringLiteral("NotABox"));
    FormMaster->spbtnDettagli->click();
    QCOMPARE(FormDettagli->findChild<QLabel *>(QStringLiteral("STATICTEXT2"))->text(),
             FormAlbo->GrigliaDati->cellText(2, 1));
    QVERIFY(renamed->text().isEmpty()); // a name without its box is skipped
}

void TestDettagli::markupIsShownAsText()
{
    // Plain text keeps markup such as "<b>" from being interpreted.
    QCOMPARE(box(1)->textFormat(), Qt::PlainText);
}

namespace {

// The bounding box of the dark (text) pixels of a box, inside its frame.
QRect inkOf(QLabel *label)
{
    // The label is rendered into an image, and any pixel with a grey level under 128 counts as
    // ink.
    const QImage image = label->grab().toImage();
    const QRect inside = label->contentsRect();
    QRect ink;
    // The loop runs to `bottom()` and `right()` inclusive because those are the last rows and
    // columns inside a `QRect`.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

void TestDettagli::textStartsAtTheBoxEdge_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("rightAligned");

    QTest::newRow("name at the left edge") << 1 << false;
    QTest::newRow("number at the right edge") << 0 << true;
}

void TestDettagli::textStartsAtTheBoxEdge()
{
    QFETCH(int, line);
    QFETCH(bool, rightAligned);

    FormMaster->spbtnDettagli->click();
    QLabel *value = box(line);
    QVERIFY(!value->text().isEmpty());
    const QRect inside = value->contentsRect();
    const QRect ink = inkOf(value);
    QVERIFY(!ink.isEmpty());
    // A glyph's own side bearing and the font's internal leading stay; no indent is added.
    const int side = rightAligned ? inside.right() - ink.right() : ink.left() - inside.left();
    QVERIFY2(side <= 1, qPrintable(QStringLiteral("text starts %1 px in").arg(side)));
    QVERIFY2(ink.top() - inside.top() <= 2, qPrintable(QStringLiteral("text starts %1 px down").arg(ink.top() - inside.top())));
}

void TestDettagli::ampersandIsALiteralCharacter()
{
    // "&" in register text is a character like any other, never a mnemonic marker.
    FormAlbo->ListaAlbo = RegisterLines::fromText("Matr.|Nome|Indirizzo Studio|E-Mail|Tel / Fax|Stato Prof/le|\r\n"
                                                  "1|R&D|||||\r\n"
                                                  "2|RD|||||");
    // Selector 0 with an empty text shows every line.
    FormAlbo->CaricaGriglia(0, {});
    // The lambda selects a row and clicks the details button, then returns the ink width of the
    // name box.
    auto inkWidth = [this](int row) {
        FormAlbo->GrigliaDati->setCurrentCell(0, row);
        FormMaster->spbtnDettagli->click();
        return inkOf(box(1)).width();
    };
    const int literal = inkWidth(1);
    QCOMPARE(box(1)->text(), QStringLiteral("R&D"));
    const int plain = inkWidth(2);
    QCOMPARE(box(1)->text(), QStringLiteral("RD"));
    const int ampersand = QFontMetrics(box(1)->font()).horizontalAdvance(u'&');
    // If "&" were taken as a mnemonic marker, "R&D" would draw about as wide as "RD". The literal
    // text must be wider by the width of "&", less 1 px of slack.
    QVERIFY2(literal >= plain + ampersand - 1,
             qPrintable(QStringLiteral("R&D %1 px, RD %2 px, & %3 px").arg(literal).arg(plain).arg(ampersand)));
}

QTEST_MAIN(TestDettagli)
#include "tst_dettagli.moc"
