/*
 * Qt Test suite that drives the whole program through its main window (FormMaster) and its panes,
 * using button clicks, key events sent to the window handle, and screen or widget grabs. The
 * checks cover which pane is in front, where the keyboard focus lands, how letters with and
 * without Alt are routed, and how bevels are painted. Before each test, init starts a fresh
 * program into m_velmora; cleanup destroys it and checks that the global form pointers are
 * cleared, so no state carries between tests. Data-driven tests pair a *_data slot, which declares
 * columns and rows, with a slot that reads each row through QFETCH. Qt Test runs the slots in
 * declaration order, which is why uscitaEndsTheProgram comes last.
 */
#include "VelmoraTesting.h"
#include "controls/HtmlViewer.h"
#include "controls/Panel.h"
#include "controls/SpeedButton.h"
#include "controls/StringGrid.h"
#include "controls/TextLabel.h"
#include "documents/VisHTML.h"
#include "platform/Colors.h"
#include "platform/Screen.h"
#include "platform/Timer.h"
#include "register/Albo.h"
#include "register/Dettagli.h"
#include "shell/Master.h"
#include "shell/Principale.h"
#include "shell/Velmora.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

// Brings panes to the front as a user would: "Albo", "Principale", "Dettagli", "Enter"
// in the register grid, or "link", a click on the home pane's first document link.
void showPanes(const QStringList &steps)
{
    // Steps run in list order, so {"Albo", "Principale"} leaves the home pane over an already
    // shown register pane. A string matching no branch is skipped without any error.
    for (const QString &step : steps) {
        if (step == QLatin1String("Albo")) {
            FormMaster->spbtnAlbo->click();
        } else if (step == QLatin1String("Principale")) {
            FormMaster->spbtnPrincipale->click();
        } else if (step == QLatin1String("Dettagli")) {
            FormMaster->spbtnDettagli->click();
        } else if (step == QLatin1String("Enter")) {
            // The key goes to the window handle rather than to a widget, so Qt delivers it to
            // whatever control has focus, as a real key press would. In the grid this brings up
            // the details pane.
            QTest::keyClick(FormMaster->windowHandle(), Qt::Key_Return);
        } else if (step == QLatin1String("link")) {
            // The home pane is brought to the front first, so that the click lands on a visible
            // link even when another pane was in front.
            FormMaster->spbtnPrincipale->click();
            // With no position given, QTest clicks at the centre of the widget.
            QTest::mouseClick(FormPrincipale->CONSCOMM, Qt::LeftButton);
        }
    }
}

// Whether the keyboard focus is on the window itself or on a control of pane.
bool focusWithin(const QWidget *pane)
{
    // A null focus widget and the window itself both count as inside the pane. Callers that need a
    // real focused control must check for that separately, as focusFollowsThePaneInFront does.
    const QWidget *focus = FormMaster->focusWidget();
    // isAncestorOf is true only for descendants within the same window, so focus on a control of a
    // covered pane makes this false.
    return !focus || focus == FormMaster || pane->isAncestorOf(focus);
}

} // namespace

// The main window with every form, as the program starts it.
class TestMaster : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shouldHaveDefaultValues();
    void coversTheScreen();
    void registerColumnWidths_data();
    void registerColumnWidths();
    void navigationShowsPanes_data();
    void navigationShowsPanes();
    void principaleKeepsTheRunningInterval();
    void panesStayAsTheyWereLeft();
    void accelerators_data();
    void accelerators();
    void plainLettersGoToTheSearchBox();
    void plainLettersActOnAFocusedLink_data();
    void plainLettersActOnAFocusedLink();
    void altLetterIsNeverTyped_data();
    void altLetterIsNeverTyped();
    void keysTheSearchBarKeeps_data();
    void keysTheSearchBarKeeps();
    void acceleratorsWithTheFieldListOpen_data();
    void acceleratorsWithTheFieldListOpen();
    void acceleratorsWithAnInactiveWindow_data();
    void acceleratorsWithAnInactiveWindow();
    void focusFollowsThePaneInFront_data();
    void focusFollowsThePaneInFront();
    void keysNeverReachACoveredPane();
    void tabStaysInThePaneInFront_data();
    void tabStaysInThePaneInFront();
    void activationKeepsTheFocusOutOfCoveredPanes();
    void focusMovedInAnInactiveWindowRepaints();
    void edgesEndOnTheLastPixel_data();
    void edgesEndOnTheLastPixel();
    void searchBarLettersBringTheRegisterPaneFirst_data();
    void searchBarLettersBringTheRegisterPaneFirst();
    void uscitaEndsTheProgram();

private:
    // Owns the running program for one test. Resetting it in cleanup tears down every form.
    std::unique_ptr<Velmora> m_velmora;
};

void TestMaster::init()
{
    // A failure in init is reported and the test function that follows is skipped.
    QVERIFY(startVelmora(m_velmora));
}

void TestMaster::cleanup()
{
    // Destroying the program first is what should null the global FormMaster. The check below
    // proves that the next init starts from nothing.
    m_velmora.reset();
    QVERIFY(FormMaster == nullptr);
}

void TestMaster::shouldHaveDefaultValues()
{
    QVERIFY(FormMaster->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(FormMaster->windowTitle().isEmpty());
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Velmora"));
    QCOMPARE(FormMaster->NumFoto, 0);
    // The bar is 33 pixels high, and the host below it takes the rest. On the 1024 x 768 screen
    // that host is QRect(0, 33, 1024, 735).
    QCOMPARE(FormMaster->Panel1->height(), 33);
    QCOMPARE(FormMaster->Panel1->width(), FormMaster->width());
    QCOMPARE(FormMaster->PnlMaster->geometry(), QRect(0, 33, FormMaster->width(), FormMaster->height() - 33));
    // The hidden memo holds 15 lines of the form name=number. Only the count and the first line
    // are pinned here.
    QVERIFY(!FormMaster->Memo1->isVisible());
    QCOMPARE(FormMaster->Memo1->toPlainText().split(u'\n').size(), 15);
    QCOMPARE(FormMaster->Memo1->toPlainText().split(u'\n').first(), QStringLiteral("nuovatar.pdf=584061"));

    // One row per navigation button: each is 75 wide and sits right after the previous one, so the
    // lefts are 0, 75, 150 and 225.
    const struct
    {
        Platform::SpeedButton *button;
        const char *caption;
        const char *tip;
        int left;
    } buttons[] = {
        {FormMaster->spbtnPrincipale, "&Principale", "Schermata principale", 0},
        {FormMaster->spbtnAlbo, "&Albo", "Albo degli architetti", 75},
        {FormMaster->spbtnDettagli, "&Dettagli", "Dettagli nominativo selezionato", 150},
        {FormMaster->spbtnUscita, "&Uscita", "", 225},
    };
    for (const auto &b : buttons) {
        QCOMPARE(b.button->caption(), QString::fromLatin1(b.caption));
        QCOMPARE(b.button->toolTip(), QString::fromLatin1(b.tip));
        QCOMPARE(b.button->geometry(), QRect(b.left, 0, 75, 25));
        // NoFocus keeps a click from taking the keyboard focus away from the pane's control. The
        // focus tests rely on this.
        QCOMPARE(b.button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(b.button->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(b.button->font().bold());
        // No QAbstractButton shortcut is set, so the Alt accelerators checked in accelerators()
        // are handled elsewhere, not by the buttons' own shortcuts.
        QVERIFY(b.button->shortcut().isEmpty());
    }

    // The home pane is in front, the slideshow is running, the others lie hidden behind.
    QVERIFY(FormPrincipale->isVisible());
    // The slideshow timer runs from the start with a 5000 ms period.
    // principaleKeepsTheRunningInterval relies on that period.
    QVERIFY(FormPrincipale->TimerFoto->isEnabled());
    QCOMPARE(FormPrincipale->TimerFoto->interval(), 5000);
    QVERIFY(!FormAlbo->isVisible());
    QVERIFY(!FormDettagli->isVisible());
}

void TestMaster::coversTheScreen()
{
    // Every pixel number in this file rests on this 1024 x 768 screen, so the test fails early if
    // the environment differs.
    const QSize screen = Platform::screenSize();
    QCOMPARE(screen, QSize(1024, 768));
    // QTRY_ polls because the window system applies the geometry asynchronously.
    QTRY_COMPARE(FormMaster->geometry(), QRect(QPoint(0, 0), screen));
    QCOMPARE(FormMaster->minimumSize(), screen);
    // There is no upper limit, so the window can grow past the screen, as the 1100 x 800 resize
    // below does.
    QCOMPARE(FormMaster->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The button strip stays centred in the bar.
    QCOMPARE(FormMaster->pnlBottoni->geometry(), QRect(362, 3, 302, 25));

    // These widths are the "1024" row of registerColumnWidths_data.
    const QList<int> widths {40, 204, 256, 128, 128, 128};
    for (int col = 0; col < 6; ++col)
        QCOMPARE(FormAlbo->GrigliaDati->colWidth(col), widths.at(col));

    // Every resize brings the window back to the origin and the column widths along.
    FormMaster->move(40, 30);
    // The move to (40, 30) must be undone: the expected geometry is back at the origin.
    FormMaster->resize(1100, 800);
    QTRY_COMPARE(FormMaster->geometry(), QRect(0, 0, 1100, 800));
    // 1100 x 4% = 44 and 1100 / 4 = 275, the same fractions that the data rows show for other
    // widths.
    QCOMPARE(FormAlbo->GrigliaDati->colWidth(0), 44);
    QCOMPARE(FormAlbo->GrigliaDati->colWidth(2), 275);
    // It never becomes smaller than the screen.
    FormMaster->resize(500, 400);
    // The requested 500 x 400 is below minimumSize, so the window stays at the screen size.
    QTRY_COMPARE(FormMaster->size(), screen);
}

void TestMaster::registerColumnWidths_data()
{
    // Each row gives a window width and the six expected column widths. The rows match 4%, 20%,
    // 25%, 12.5%, 12.5% and 12.5% of the width, each truncated.
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("widths");

    QTest::newRow("1024") << 1024 << QList<int> {40, 204, 256, 128, 128, 128};
    QTest::newRow("800") << 800 << QList<int> {32, 160, 200, 100, 100, 100};
    QTest::newRow("1280") << 1280 << QList<int> {51, 256, 320, 160, 160, 160};
    // The truncation case: 1023 / 4 = 255.75 gives 255, and 1023 / 8 = 127.875 gives 127. 1023 x
    // 0.2 = 204.6 still gives 204.
    QTest::newRow("truncates") << 1023 << QList<int> {40, 204, 255, 127, 127, 127};
}

void TestMaster::registerColumnWidths()
{
    QFETCH(int, width);
    QFETCH(QList<int>, widths);
    // The global qualifier is needed because this slot has the same name as the free function it
    // tests.
    const std::array<int, 6> computed = ::registerColumnWidths(width);
    // The std::array is copied into a QList, so that QCOMPARE can print both sides when they
    // differ.
    QCOMPARE(QList<int>(computed.begin(), computed.end()), widths);
}

void TestMaster::navigationShowsPanes_data()
{
    // "from" is a button name, looked up by objectName through findChild.
    QTest::addColumn<QString>("from"); // the button that brings the starting pane to the front
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<bool>("slideshow");

    QTest::newRow("Albo") << "spbtnDettagli" << "spbtnAlbo" << "FormAlbo" << false;
    QTest::newRow("Dettagli") << "spbtnAlbo" << "spbtnDettagli" << "FormDettagli" << false;
    QTest::newRow("Principale") << "spbtnAlbo" << "spbtnPrincipale" << "FormPrincipale" << true;
}

void TestMaster::navigationShowsPanes()
{
    QFETCH(QString, from);
    QFETCH(QString, button);
    QFETCH(QString, pane);
    QFETCH(bool, slideshow);

    // Showing the register pane first means the "Principale" row starts from a real pane switch,
    // and the visibility checks at the end have two panes to look at.
    FormMaster->spbtnAlbo->click(); // every pane but the documents has been shown once
    FormMaster->findChild<Platform::SpeedButton *>(from)->click();
    auto *shown = FormMaster->findChild<QWidget *>(pane);
    // Precondition: the target pane must not already be in front, or the click would prove
    // nothing.
    QVERIFY(paneInFront() != shown);
    // The timer is set opposite to the expected result. For example, in the Albo row it is
    // switched on, so the click must switch it off.
    FormPrincipale->TimerFoto->setEnabled(!slideshow); // the button must change it
    FormMaster->findChild<Platform::SpeedButton *>(button)->click();
    QVERIFY(shown->isVisible());
    // In front: the topmost child of the host at its centre.
    QCOMPARE(paneInFront(), shown);
    QCOMPARE(FormPrincipale->TimerFoto->isEnabled(), slideshow);
    if (pane == QLatin1String("FormAlbo"))
        QVERIFY(FormAlbo->GrigliaDati->hasFocus());
    // Panes shown earlier stay visible behind.
    QVERIFY(FormAlbo->isVisible());
    QVERIFY(FormPrincipale->isVisible());
}

void TestMaster::principaleKeepsTheRunningInterval()
{
    // After 300 ms the remaining time has dropped to about 4700.
    QTest::qWait(300);
    const int before = FormPrincipale->TimerFoto->remainingTime();
    FormMaster->spbtnPrincipale->click();
    // A restart of the 5000 ms timer would raise the remaining time above the earlier value and
    // above 4900. Both checks below fail in that case.
    const int after = FormPrincipale->TimerFoto->remainingTime();
    QVERIFY2(after <= before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
    QVERIFY(after < 4900);
}

void TestMaster::panesStayAsTheyWereLeft()
{
    FormMaster->spbtnAlbo->click();
    // The search field index, the text and the applied search are all state that must survive the
    // trip through other panes.
    FormAlbo->ComboBox1->setCurrentIndex(2);
    FormAlbo->Edit1->setText(QStringLiteral("ro"));
    FormAlbo->spbtnApplica->click();
    const int rows = FormAlbo->GrigliaDati->rowCount();
    // setCurrentCell takes the column first and then the row. The checks below read column 2 and
    // row rows - 1 back.
    FormAlbo->GrigliaDati->setCurrentCell(2, rows - 1);
    FormMaster->spbtnDettagli->click();
    // The details text for the selected entry is taken before leaving, to compare after returning.
    const QString shown = FormDettagli->StaticText1->text();
    FormMaster->spbtnPrincipale->click();
    FormMaster->spbtnAlbo->click();
    QCOMPARE(FormAlbo->ComboBox1->currentIndex(), 2);
    QCOMPARE(FormAlbo->Edit1->text(), QStringLiteral("ro"));
    QCOMPARE(FormAlbo->GrigliaDati->rowCount(), rows);
    QCOMPARE(FormAlbo->GrigliaDati->currentRow(), rows - 1);
    QCOMPARE(FormAlbo->GrigliaDati->currentCol(), 2);
    QCOMPARE(FormDettagli->StaticText1->text(), shown);
}

void TestMaster::accelerators_data()
{
    QTest::addColumn<bool>("alt");
    QTest::addColumn<int>("key");
    // A plain letter acts as a pane accelerator only where the focused control does not take text,
    // such as the grid or the window itself.
    QTest::addColumn<QString>("from"); // the button pressed first; a plain letter goes to the grid
    QTest::addColumn<QString>("pane");

    QTest::newRow("Alt+A from the home pane") << true << int(Qt::Key_A) << "spbtnPrincipale" << "FormAlbo";
    QTest::newRow("Alt+D") << true << int(Qt::Key_D) << "spbtnPrincipale" << "FormDettagli";
    QTest::newRow("Alt+P") << true << int(Qt::Key_P) << "spbtnAlbo" << "FormPrincipale";
    QTest::newRow("plain A on the details pane") << false << int(Qt::Key_A) << "spbtnDettagli" << "FormAlbo";
    QTest::newRow("plain D in the grid") << false << int(Qt::Key_D) << "spbtnAlbo" << "FormDettagli";
    QTest::newRow("plain P in the grid") << false << int(Qt::Key_P) << "spbtnAlbo" << "FormPrincipale";
}

void TestMaster::accelerators()
{
    QFETCH(bool, alt);
    QFETCH(int, key);
    QFETCH(QString, from);
    QFETCH(QString, pane);

    // The grid takes the focus with its pane; the details pane leaves it to the window
    // itself. Neither takes typed characters.
    if (!alt)
        FormMaster->spbtnAlbo->click();
    FormMaster->findChild<Platform::SpeedButton *>(from)->click();
    auto *shown = FormMaster->findChild<QWidget *>(pane);
    QVERIFY(paneInFront() != shown);
    if (!alt) {
        // After spbtnAlbo the grid holds the focus. After spbtnDettagli it is the window itself.
        QWidget *focused = from == QLatin1String("spbtnAlbo") ? static_cast<QWidget *>(FormAlbo->GrigliaDati) : FormMaster;
        QCOMPARE(FormMaster->focusWidget(), focused);
    }
    // The key goes where the window system delivers it: to the focused control.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : FormMaster;
    QTest::keyClick(target, Qt::Key(key), alt ? Qt::AltModifier : Qt::NoModifier);
    QVERIFY(shown->isVisible());
    QCOMPARE(paneInFront(), shown);
}

void TestMaster::plainLettersGoToTheSearchBox()
{
    FormMaster->spbtnAlbo->click();
    FormAlbo->Edit1->setFocus();
    QTRY_VERIFY(FormAlbo->Edit1->hasFocus());
    // Letters that act as accelerators elsewhere (d and p) are typed into the box here instead of
    // switching panes.
    QTest::keyClicks(FormAlbo->Edit1, QStringLiteral("dpau"));
    QCOMPARE(FormAlbo->Edit1->text(), QStringLiteral("dpau"));
    QVERIFY(FormAlbo->isVisible());
    QVERIFY(!FormDettagli->isVisible());
    // With Alt the letter still acts from the edit box.
    QTest::keyClick(FormAlbo->Edit1, Qt::Key_R, Qt::AltModifier);
    // Alt+R from the edit box moves the focus to the selector, while the register pane stays in
    // front.
    QVERIFY(FormAlbo->ComboBox1->hasFocus());
}

void TestMaster::plainLettersActOnAFocusedLink_data()
{
    // One Tab or Backtab from the window alone must land on a link label on the home pane.
    QTest::addColumn<int>("tab"); // Tab or Backtab from the window itself
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("pane");

    QTest::newRow("Tab, then A") << int(Qt::Key_Tab) << int(Qt::Key_A) << "FormAlbo";
    QTest::newRow("Tab, then D") << int(Qt::Key_Tab) << int(Qt::Key_D) << "FormDettagli";
    QTest::newRow("Shift+Tab, then A") << int(Qt::Key_Backtab) << int(Qt::Key_A) << "FormAlbo";
}

void TestMaster::plainLettersActOnAFocusedLink()
{
    QFETCH(int, tab);
    QFETCH(int, key);
    QFETCH(QString, pane);

    // A real Backtab arrives with Shift held, so the modifier is added to match.
    QTest::keyClick(FormMaster->windowHandle(), Qt::Key(tab), tab == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    auto *link = qobject_cast<Platform::TextLabel *>(FormMaster->focusWidget());
    QVERIFY(link);
    // Precondition: the focus is on a label of the link kind, so the letter below is tested
    // against a focused link.
    QCOMPARE(link->kind(), Platform::TextLabel::Kind::Link);
    QTest::keyClick(FormMaster->windowHandle(), Qt::Key(key));
    QCOMPARE(paneInFront(), FormMaster->findChild<QWidget *>(pane));
}

void TestMaster::altLetterIsNeverTyped_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    // Rows mix Alt with Alt+Shift, so that Shift cannot turn an unbound Alt letter into typed
    // text.
    const int alt = Qt::AltModifier;
    const int altShift = Qt::AltModifier | Qt::ShiftModifier;
    QTest::newRow("Alt+X in the search box") << "Edit1" << int(Qt::Key_X) << alt;
    QTest::newRow("Alt+Shift+Z in the search box") << "Edit1" << int(Qt::Key_Z) << altShift;
    QTest::newRow("Alt+N in the selector") << "ComboBox1" << int(Qt::Key_N) << alt;
    QTest::newRow("Alt+Shift+T in the selector") << "ComboBox1" << int(Qt::Key_T) << altShift;
    QTest::newRow("Alt+N in the grid") << "GrigliaDati" << int(Qt::Key_N) << alt;
    QTest::newRow("Alt+B in the grid") << "GrigliaDati" << int(Qt::Key_B) << alt;
}

void TestMaster::altLetterIsNeverTyped()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    FormMaster->spbtnAlbo->click();
    // A known starting state: field index 0, text "ros", and column 1 of row 3 current in the
    // grid.
    FormAlbo->ComboBox1->setCurrentIndex(0);
    FormAlbo->Edit1->setText(QStringLiteral("ros"));
    FormAlbo->GrigliaDati->setCurrentCell(1, 3);
    auto *focus = FormAlbo->findChild<QWidget *>(control);
    focus->setFocus();
    QCOMPARE(FormMaster->focusWidget(), focus);
    // The selection is saved, because an Alt letter reaching the grid could move or extend it.
    const QRect selection = FormAlbo->GrigliaDati->selection();

    // The key is sent to the window handle so that it goes to the focused control, as from a real
    // keyboard.
    QTest::keyClick(FormMaster->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(FormAlbo->Edit1->text(), QStringLiteral("ros"));
    QCOMPARE(FormAlbo->ComboBox1->currentIndex(), 0);
    QCOMPARE(FormAlbo->GrigliaDati->selection(), selection);
    QCOMPARE(FormAlbo->GrigliaDati->currentRow(), 3);
    QCOMPARE(FormMaster->focusWidget(), focus);
    QCOMPARE(paneInFront(), FormAlbo);

    // The same letter without Alt is the control's own: typed, or chosen from the list.
    if (control != QLatin1String("GrigliaDati")) {
        // Only Alt is removed; Shift stays, so the Alt+Shift rows check the shifted letter.
        QTest::keyClick(FormMaster->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers & ~Qt::AltModifier));
        // Either result counts: the edit box typed the letter, or the selector jumped to a
        // matching entry.
        QVERIFY(FormAlbo->Edit1->text() != QStringLiteral("ros") || FormAlbo->ComboBox1->currentIndex() != 0);
    }
}

void TestMaster::keysTheSearchBarKeeps_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");   // what the key event carries
    QTest::addColumn<bool>("selectAll"); // the search box's "ros" selected first
    QTest::addColumn<QString>("edit");   // the search box's text after the key
    QTest::addColumn<QString>("selected");
    // The clipboard is set to "bianchi" before each key. A row that expects "ros" there checks
    // that Ctrl+C copied the selection.
    QTest::addColumn<QString>("clipboard"); // "bianchi" before the key
    QTest::addColumn<bool>("listOpen");

    const QString euro(QChar(0x20AC));
    // AltGr on an X server is the group switch; on Windows it arrives as Ctrl+Alt.
    QTest::newRow("AltGr+ò types @") << "Edit1" << int(Qt::Key_At) << int(Qt::GroupSwitchModifier) << "@" << false
                                     << "ros@" << "" << "bianchi" << false;
    QTest::newRow("AltGr+E types the euro sign") << "Edit1" << int(Qt::Key_E) << int(Qt::GroupSwitchModifier) << euro
                                                 << false << "ros" + euro << "" << "bianchi" << false;
    QTest::newRow("Ctrl+Alt+Q types @") << "Edit1" << int(Qt::Key_Q) << int(Qt::ControlModifier | Qt::AltModifier)
                                        << "@" << false << "ros@" << "" << "bianchi" << false;
    // The text column carries the control character that a real Ctrl+letter event has, here 0x01
    // for Ctrl+A.
    QTest::newRow("Ctrl+A selects the text") << "Edit1" << int(Qt::Key_A) << int(Qt::ControlModifier) << "\x01"
                                             << false << "ros" << "ros" << "bianchi" << false;
    QTest::newRow("Ctrl+C copies") << "Edit1" << int(Qt::Key_C) << int(Qt::ControlModifier) << "\x03" << true
                                   << "ros" << "ros" << "ros" << false;
    // QLineEdit::setText leaves the cursor at the end, so the paste appends and gives
    // "rosbianchi".
    QTest::newRow("Ctrl+V pastes") << "Edit1" << int(Qt::Key_V) << int(Qt::ControlModifier) << "\x16" << false
                                   << "rosbianchi" << "" << "bianchi" << false;
    QTest::newRow("Alt+Down opens the field list") << "ComboBox1" << int(Qt::Key_Down) << int(Qt::AltModifier) << ""
                                                   << false << "ros" << "" << "bianchi" << true;
}

void TestMaster::keysTheSearchBarKeeps()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, selectAll);
    QFETCH(QString, edit);
    QFETCH(QString, selected);
    QFETCH(QString, clipboard);
    QFETCH(bool, listOpen);

    FormMaster->spbtnAlbo->click();
    FormAlbo->Edit1->setText(QStringLiteral("ros"));
    if (selectAll)
        FormAlbo->Edit1->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("bianchi"));
    auto *focus = FormAlbo->findChild<QWidget *>(control);
    focus->setFocus();
    QCOMPARE(FormMaster->focusWidget(), focus);

    // sendKeyEvent is used instead of keyClick so the event carries the given text. AltGr+E has to
    // carry the euro sign, not an "e".
    QTest::sendKeyEvent(QTest::Click, FormMaster->windowHandle(), Qt::Key(key), text,
                        Qt::KeyboardModifiers(modifiers));
    QCOMPARE(FormAlbo->Edit1->text(), edit);
    QCOMPARE(FormAlbo->Edit1->selectedText(), selected);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QCOMPARE(FormAlbo->ComboBox1->view()->isVisible(), listOpen);
    QCOMPARE(paneInFront(), FormAlbo);
    // The popup is closed so that an open list does not outlive the row.
    FormAlbo->ComboBox1->hidePopup();
}

void TestMaster::acceleratorsWithTheFieldListOpen_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<bool>("listOpen");
    QTest::addColumn<QString>("focus");

    const int alt = Qt::AltModifier;
    QTest::newRow("Alt+P brings the home pane") << int(Qt::Key_P) << alt << "FormPrincipale" << false << "FormMaster";
    QTest::newRow("Alt+D brings the details") << int(Qt::Key_D) << alt << "FormDettagli" << false << "FormMaster";
    // Alt+C runs the search and leaves the focus on the grid, even with the list open.
    QTest::newRow("Alt+C searches") << int(Qt::Key_C) << alt << "FormAlbo" << false << "GrigliaDati";
    QTest::newRow("Alt+R leaves the focus on the selector") << int(Qt::Key_R) << alt << "FormAlbo" << false
                                                            << "ComboBox1";
    QTest::newRow("Alt+X is nothing") << int(Qt::Key_X) << alt << "FormAlbo" << true << "ComboBox1";
    // Without Alt the letter belongs to the open list, which keeps it and stays open.
    QTest::newRow("plain P stays with the list") << int(Qt::Key_P) << 0 << "FormAlbo" << true << "ComboBox1";
}

void TestMaster::acceleratorsWithTheFieldListOpen()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, pane);
    QFETCH(bool, listOpen);
    QFETCH(QString, focus);

    FormMaster->spbtnAlbo->click();
    Platform::DropDownList *selector = FormAlbo->ComboBox1;
    selector->setFocus();
    // Alt+Down opens the field list, as in the last row of keysTheSearchBarKeeps.
    QTest::keyClick(FormMaster->windowHandle(), Qt::Key_Down, Qt::AltModifier);
    // The popup list lives in its own top-level window, which is what becomes the active popup.
    QWidget *list = selector->view()->window();
    // The popup shows asynchronously, so the check polls.
    QTRY_VERIFY(list->isVisible());
    // Precondition: Qt routes key events to the active popup ahead of any window, which is what
    // this test depends on.
    QCOMPARE(QApplication::activePopupWidget(), list);

    // The window system hands the key to the window that has the keyboard: the list.
    QTest::keyClick(FormMaster->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(list->isVisible(), listOpen);
    QCOMPARE(paneInFront(), FormMaster->findChild<QWidget *>(pane));
    // The expected focus is named by objectName. "FormMaster" means the window itself holds it.
    QCOMPARE(FormMaster->focusWidget()->objectName(), focus);
    // Nothing was chosen from the list by the letter's Alt form.
    if (modifiers)
        QCOMPARE(selector->currentIndex(), 0);
    // This runs again for rows where the list is still open, so it does not remain for teardown.
    selector->hidePopup();
}

void TestMaster::acceleratorsWithAnInactiveWindow_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<QString>("pane");

    // Each row lists showPanes steps to run before the other window takes activation. An empty
    // list keeps the home pane as it starts.
    QTest::newRow("plain A on the home pane") << QStringList {} << int(Qt::Key_A) << false << "FormAlbo";
    QTest::newRow("plain D in the grid") << QStringList {"Albo"} << int(Qt::Key_D) << false << "FormDettagli";
    QTest::newRow("plain P in the grid") << QStringList {"Albo"} << int(Qt::Key_P) << false << "FormPrincipale";
    QTest::newRow("Alt+D on the home pane") << QStringList {} << int(Qt::Key_D) << true << "FormDettagli";
    QTest::newRow("plain A in the page view") << QStringList {"link"} << int(Qt::Key_A) << false << "FormAlbo";
}

void TestMaster::acceleratorsWithAnInactiveWindow()
{
    QFETCH(QStringList, steps);
    QFETCH(int, key);
    QFETCH(bool, alt);
    QFETCH(QString, pane);

    showPanes(steps);
    // Another window is active, as on an X server without a window manager before
    // anything hands our window the focus: the application has no focus widget, but
    // the key still goes to our window's focused control.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    // Precondition: the key below reaches a window that is not active.
    QVERIFY(!FormMaster->isActiveWindow());
    // The key goes to FormMaster's window handle directly, as from a window system that delivers
    // keys to an inactive window.
    QTest::keyClick(FormMaster->windowHandle(), Qt::Key(key), alt ? Qt::AltModifier : Qt::NoModifier);
    QCOMPARE(paneInFront(), FormMaster->findChild<QWidget *>(pane));
}

void TestMaster::focusFollowsThePaneInFront_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("focus");

    QTest::newRow("register pane: its grid") << QStringList {"Albo"} << "GrigliaDati";
    QTest::newRow("home pane after the register: the window")
        << QStringList {"Albo", "Principale"} << "FormMaster";
    QTest::newRow("details pane by its button: the window") << QStringList {"Albo", "Dettagli"} << "FormMaster";
    QTest::newRow("details pane by Enter in the grid: the window") << QStringList {"Albo", "Enter"} << "FormMaster";
    // "HTML" is the name of the document pane's page view. showPanes' "link" step opens it.
    QTest::newRow("document pane after the register: its page view") << QStringList {"Albo", "link"} << "HTML";
    QTest::newRow("home pane at start: the window") << QStringList {} << "FormMaster";
}

void TestMaster::focusFollowsThePaneInFront()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, focus);

    showPanes(steps);
    // A null focus widget would satisfy focusWithin, so a real focused control is required first.
    QVERIFY(FormMaster->focusWidget());
    QCOMPARE(FormMaster->focusWidget()->objectName(), focus);
    // The focused control must also belong to the pane in front, not to one it covers.
    QVERIFY(focusWithin(paneInFront()));
}

void TestMaster::keysNeverReachACoveredPane()
{
    // Albo -> Principale -> a document link, then Down and Enter: the page scrolls, the
    // covered grid keeps its row and the details pane stays where it is.
    FormMaster->spbtnAlbo->click();
    // The grid's row is recorded while the grid is focused and in front. Down or Enter reaching it
    // would change the row or bring up the details pane.
    const int row = FormAlbo->GrigliaDati->currentRow();
    showPanes({"Principale", "link"});
    QCOMPARE(paneInFront(), FormHTML);
    // A page longer than the view, so that Down has something to scroll.
    QByteArray longPage;
    // 200 paragraphs make the page taller than the view.
    for (int line = 0; line < 200; ++line)
        longPage += "<p>riga</p>";
    FormHTML->HTML->LoadFromBuffer(longPage.constData(), longPage.size());
    const QScrollBar *page = FormHTML->HTML->verticalScrollBar();
    // Precondition: the page can scroll, otherwise the value check at the end could not tell.
    QVERIFY(page->maximum() > 0);
    QTest::keyClick(FormMaster->windowHandle(), Qt::Key_Down);
    QTest::keyClick(FormMaster->windowHandle(), Qt::Key_Return);
    QCOMPARE(paneInFront(), FormHTML);
    QCOMPARE(FormAlbo->GrigliaDati->currentRow(), row);
    // Down went to the page view and scrolled it, while Enter left the pane in front unchanged.
    QVERIFY(page->value() > 0);

    // Letters typed on the home pane never reach the covered search box.
    FormMaster->spbtnAlbo->click();
    // The edit box is given the focus and then covered, so it is the control a stray letter would
    // reach.
    FormAlbo->Edit1->setFocus();
    FormMaster->spbtnPrincipale->click();
    for (const Qt::Key letter : {Qt::Key_X, Qt::Key_Y, Qt::Key_Z})
        QTest::keyClick(FormMaster->windowHandle(), letter);
    // The box starts empty in a freshly started program, so any of x, y or z getting in would show
    // here.
    QVERIFY(FormAlbo->Edit1->text().isEmpty());
    QCOMPARE(paneInFront(), FormPrincipale);
}

void TestMaster::tabStaysInThePaneInFront_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("reached");

    // Each row gives the showPanes steps and the controls that Tab must reach. An empty list only
    // checks that the focus never leaves the pane.
    QTest::newRow("register pane") << QStringList {"Albo"} << QStringList {"ComboBox1", "Edit1", "GrigliaDati"};
    QTest::newRow("home pane over the register") << QStringList {"Albo", "Principale"} << QStringList {};
    QTest::newRow("details pane over the register") << QStringList {"Albo", "Dettagli"} << QStringList {};
    QTest::newRow("document pane over the register") << QStringList {"Albo", "link"} << QStringList {"HTML"};
}

void TestMaster::tabStaysInThePaneInFront()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, reached);

    showPanes(steps);
    QWidget *pane = paneInFront();
    QSet<QString> visited;
    // Forward with Tab, then backward with Shift+Backtab. Eight presses each way wrap the
    // three-control register pane more than once.
    for (const Qt::KeyboardModifier direction : {Qt::NoModifier, Qt::ShiftModifier}) {
        for (int press = 0; press < 8; ++press) {
            QTest::keyClick(FormMaster->windowHandle(), direction ? Qt::Key_Backtab : Qt::Key_Tab, direction);
            QVERIFY2(focusWithin(pane), qPrintable(FormMaster->focusWidget()->objectName()));
            // The focus can be on nothing or on the window itself, as focusWithin allows, so only
            // a real widget is recorded.
            if (FormMaster->focusWidget())
                visited.insert(FormMaster->focusWidget()->objectName());
        }
    }
    // Tabbing must never change the stacking.
    QCOMPARE(paneInFront(), pane);
    for (const QString &name : reached)
        QVERIFY2(visited.contains(name), qPrintable(name));
}

void TestMaster::activationKeepsTheFocusOutOfCoveredPanes()
{
    // The home pane is in front over the register pane, whose grid took the focus first.
    showPanes({"Albo", "Principale"});
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    // Reactivating is where focus could be restored into the covered grid.
    FormMaster->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FormMaster));
    QVERIFY(focusWithin(FormPrincipale));
    // A plain D only brings up the details pane if it did not land in the covered grid or in
    // another control that keeps letters.
    QTest::keyClick(FormMaster->windowHandle(), Qt::Key_D);
    QCOMPARE(paneInFront(), FormDettagli);
}

void TestMaster::focusMovedInAnInactiveWindowRepaints()
{
    FormMaster->spbtnAlbo->click();
    Platform::StringGrid *grid = FormAlbo->GrigliaDati;
    // Column 1 of row 3 becomes current and focused while the window is still active.
    grid->setCurrentCell(1, 3);
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));

    // What the window shows: a pixel inside the current cell, clear of its text and of
    // the focus rectangle. The focused current cell keeps the background colour.
    const QRect cell = grid->cellRect(1, 3);
    // The point is two pixels in from the cell's right edge and one below its top, mapped from
    // viewport to window coordinates because grabWindow returns the whole window.
    const QPoint inside = grid->viewport()->mapTo(FormMaster, QPoint(cell.right() - 2, cell.top() + 1));
    auto shown = [inside] {
        // grabWindow reads what the window shows, so a repaint still waiting for activation would
        // show the old colour.
        return FormMaster->screen()->grabWindow(FormMaster->winId()).toImage().pixelColor(inside);
    };
    // Polled, because painting happens on a later pass of the event loop.
    QTRY_COMPARE(shown(), Platform::toQColor(Platform::clWindow));

    // Alt+R moves the focus to the selector; the grid's current cell joins the
    // highlighted selection on the screen at once, not when the window is next active.
    QTest::keyClick(FormMaster->windowHandle(), Qt::Key_R, Qt::AltModifier);
    QCOMPARE(FormMaster->focusWidget(), FormAlbo->ComboBox1);
    QVERIFY(!FormMaster->isActiveWindow());
    QTRY_COMPARE(shown(), Platform::toQColor(Platform::clHighlight));
}

void TestMaster::edgesEndOnTheLastPixel_data()
{
    using namespace Platform;
    QTest::addColumn<QString>("control"); // form.control
    QTest::addColumn<QString>("state");   // of a speed button: "hover" or "pressed"
    // The rectangle's right() and bottom() are the last pixels inside it. For QRect(0, 0, 75, 25)
    // they are 74 and 24.
    QTest::addColumn<QRect>("edge");    // in the control's own coordinates
    QTest::addColumn<ColorValue>("topLeft");
    QTest::addColumn<ColorValue>("bottomRight");

    // The window is 1024 x 768: the register grid below the bars is 1024 x 699, its
    // columns 40, 204, 256, 128, 128 and 128 pixels wide inside a two-pixel border.
    QTest::newRow("navigation bar, outer bevel raised")
        << "FormMaster.Panel1" << "" << QRect(0, 0, 1024, 33) << clBtnHighlight << clBtnShadow;
    // Each inner bevel is inset by one pixel on every side, so 1024 x 33 becomes 1022 x 31 at (1,
    // 1).
    QTest::newRow("navigation bar, inner bevel lowered")
        << "FormMaster.Panel1" << "" << QRect(1, 1, 1022, 31) << clBtnShadow << clBtnHighlight;
    QTest::newRow("search bar, outer bevel raised")
        << "FormAlbo.Panel2" << "" << QRect(0, 0, 1024, 36) << clBtnHighlight << clBtnShadow;
    QTest::newRow("search bar, inner bevel lowered")
        << "FormAlbo.Panel2" << "" << QRect(1, 1, 1022, 34) << clBtnShadow << clBtnHighlight;
    QTest::newRow("Principale under the mouse, raised")
        << "FormMaster.spbtnPrincipale" << "hover" << QRect(0, 0, 75, 25) << clBtnHighlight << clBtnShadow;
    QTest::newRow("Principale pressed, sunken")
        << "FormMaster.spbtnPrincipale" << "pressed" << QRect(0, 0, 75, 25) << clBtnShadow << clBtnHighlight;
    QTest::newRow("Cerca under the mouse, raised")
        << "FormAlbo.spbtnApplica" << "hover" << QRect(0, 0, 89, 22) << clBtnHighlight << clBtnShadow;
    QTest::newRow("Cerca pressed, sunken")
        << "FormAlbo.spbtnApplica" << "pressed" << QRect(0, 0, 89, 22) << clBtnShadow << clBtnHighlight;
    QTest::newRow("grid header, first cell raised")
        << "FormAlbo.GrigliaDati" << "" << QRect(2, 2, 40, 24) << clBtnHighlight << clBtnShadow;
    QTest::newRow("grid header, last cell raised")
        << "FormAlbo.GrigliaDati" << "" << QRect(763, 2, 128, 24) << clBtnHighlight << clBtnShadow;
    // 699 = 768 - 33 (navigation bar) - 36 (search bar).
    QTest::newRow("grid border, outer line sunken")
        << "FormAlbo.GrigliaDati" << "" << QRect(0, 0, 1024, 699) << clBtnShadow << clBtnHighlight;
    QTest::newRow("grid border, inner line sunken")
        << "FormAlbo.GrigliaDati" << "" << QRect(1, 1, 1022, 697) << cl3DDkShadow << cl3DLight;
    QTest::newRow("details, number box sunken")
        << "FormDettagli.StaticText0" << "" << QRect(0, 0, 113, 20) << clBtnShadow << clBtnHighlight;
    QTest::newRow("details, name box sunken")
        << "FormDettagli.StaticText1" << "" << QRect(0, 0, 882, 20) << clBtnShadow << clBtnHighlight;
}

void TestMaster::edgesEndOnTheLastPixel()
{
    QFETCH(QString, control);
    QFETCH(QString, state);
    QFETCH(QRect, edge);
    QFETCH(Platform::ColorValue, topLeft);
    QFETCH(Platform::ColorValue, bottomRight);

    FormMaster->spbtnAlbo->click();
    // Showing the register and details panes once lays out every control named in the data rows.
    FormMaster->spbtnDettagli->click(); // every pane with an edge laid out
    const QStringList path = control.split(u'.');
    // FormMaster is named directly; any other form is found among its children by objectName.
    auto *form = path.first() == QLatin1String("FormMaster") ? FormMaster : FormMaster->findChild<QWidget *>(path.first());
    auto *widget = form->findChild<QWidget *>(path.last());
    QVERIFY(widget);
    // This is null for controls that are not speed buttons. Only button rows name a state.
    auto *button = qobject_cast<Platform::SpeedButton *>(widget);
    if (state == QLatin1String("hover"))
        button->setAttribute(Qt::WA_UnderMouse, true);
    else if (state == QLatin1String("pressed"))
        button->setDown(true);
    // grab renders the control off-screen in its own coordinates, which the data rectangles use.
    const QImage image = widget->grab().toImage();
    // The hover and pressed state is undone right after the grab, so the button is left as it was.
    if (button) {
        button->setAttribute(Qt::WA_UnderMouse, false);
        button->setDown(false);
    }

    const QColor light = Platform::toQColor(topLeft);
    const QColor dark = Platform::toQColor(bottomRight);
    // The two colours must differ, or corner pixels of either colour would pass.
    QVERIFY(light.rgb() != dark.rgb());
    // The check returns an empty string on a match, and otherwise a message naming the pixel and
    // both colours for QVERIFY2.
    auto check = [&image](int x, int y, const QColor &expected) {
        const QColor got = image.pixelColor(x, y);
        return got.rgb() == expected.rgb() ? QString()
                               : QStringLiteral("(%1,%2) is %3, not %4").arg(x).arg(y).arg(got.name(), expected.name());
    };
    // The first row and column up to the corners the last ones take; the last row
    // and column, the control's own edge pixels, to the end.
    for (int x = edge.left(); x <= edge.right(); ++x) {
        // The top row is light except its last pixel, which belongs to the right edge. For
        // QRect(0, 0, 75, 25), (74, 0) must be dark.
        const QString top = check(x, edge.top(), x < edge.right() ? light : dark);
        QVERIFY2(top.isEmpty(), qPrintable(top));
        const QString bottom = check(x, edge.bottom(), dark);
        QVERIFY2(bottom.isEmpty(), qPrintable(bottom));
    }
    for (int y = edge.top(); y <= edge.bottom(); ++y) {
        // Likewise the left column's last pixel belongs to the bottom edge. In the same example,
        // (0, 24) must be dark.
        const QString left = check(edge.left(), y, y < edge.bottom() ? light : dark);
        QVERIFY2(left.isEmpty(), qPrintable(left));
        const QString right = check(edge.right(), y, dark);
        QVERIFY2(right.isEmpty(), qPrintable(right));
    }
}

void TestMaster::searchBarLettersBringTheRegisterPaneFirst_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("rows");

    // The search bar holds "Nome" and a text that matches nobody, not yet searched.
    QTest::newRow("Alt+R from the home pane") << QStringList {"Albo", "Principale"} << int(Qt::Key_R)
                                              << "ComboBox1" << 46;
    QTest::newRow("Alt+C from the details pane") << QStringList {"Albo", "Dettagli"} << int(Qt::Key_C)
                                                 << "GrigliaDati" << 2;
    QTest::newRow("Alt+C from the document pane") << QStringList {"Albo", "link"} << int(Qt::Key_C)
                                                  << "GrigliaDati" << 2;
}

void TestMaster::searchBarLettersBringTheRegisterPaneFirst()
{
    QFETCH(QStringList, steps);
    QFETCH(int, key);
    QFETCH(QString, focus);
    QFETCH(int, rows);

    // The search bar is filled before the panes are shown, so the key below finds the field and
    // text already set.
    FormAlbo->ComboBox1->setCurrentIndex(2);
    FormAlbo->Edit1->setText(QStringLiteral("zzzz"));
    showPanes(steps);
    // The slideshow is switched on explicitly, so the check below shows that the key switched it
    // off, whichever pane was in front.
    FormPrincipale->TimerFoto->setEnabled(true);
    QTest::keyClick(FormMaster->windowHandle(), Qt::Key(key), Qt::AltModifier);
    QCOMPARE(paneInFront(), FormAlbo);
    QVERIFY(!FormPrincipale->TimerFoto->isEnabled());
    QCOMPARE(FormMaster->focusWidget()->objectName(), focus);
    QCOMPARE(FormAlbo->GrigliaDati->rowCount(), rows);
}

// Runs last: once the program has been told to end, no further event loop runs in this process.
void TestMaster::uscitaEndsTheProgram()
{
    FormMaster->spbtnAlbo->click();
    QEventLoop loop;
    bool ended = false;
    // The timer fires only once the loop is running. Plain U in the grid then acts as the Uscita
    // accelerator, as D and P do there.
    QTimer::singleShot(0, FormAlbo->GrigliaDati, [] { QTest::keyClick(FormAlbo->GrigliaDati, Qt::Key_U); });
    // After 5 s the loop exits with 1 and the test fails. It returns 0 only if the application is
    // told to quit.
    QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
    ended = loop.exec() == 0;
    QVERIFY(ended);
}

// QTEST_MAIN creates the QApplication and runs the private slots in declaration order, with init
// and cleanup around each one.
QTEST_MAIN(TestMaster)
#include "tst_master.moc"
