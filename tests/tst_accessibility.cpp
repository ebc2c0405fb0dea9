/*
 * Qt Test cases for what a screen reader finds in the application: roles, names, actions,
 * shortcuts and label relations of the controls, the register grid as a table with header and cell
 * objects, the reports sent when the current cell or the rows change, keyboard use of the links,
 * and which panes count as showing. Qt Test runs init before each test function and cleanup after
 * it, so every function gets a newly started Velmora, with a RecordingOpener that records the
 * addresses a link asks to open. Several tests call table() before acting, so that the grid's
 * accessible interface already exists, as it would while a reader is reading the grid.
 * AccessibleEventCounter replaces Qt's update handler so that events about one object can be
 * counted.
 */
#include "TestPages.h"
#include "VelmoraTesting.h"

#include "accessibility/AccessibleGrid.h"
#include "accessibility/AccessiblePage.h"
#include "controls/HtmlViewer.h"
#include "controls/ScrollingText.h"
#include "controls/SpeedButton.h"
#include "controls/StringGrid.h"
#include "controls/TextLabel.h"
#include "documents/VisHTML.h"
#include "platform/Timer.h"
#include "register/Albo.h"
#include "register/Dettagli.h"
#include "shell/Foto.h"
#include "shell/Principale.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// Counts the accessibility events about one object while it lives, with accessibility
// switched on as a reader's arrival switches it on (the offscreen platform has no
// reader to do it), so that code sending events only to a listening reader sends
// them here too. Qt takes a plain function as its update handler, so the watched
// object and the count live where that function finds them.
class AccessibleEventCounter final
{
public:
    // Reads the platform's accessibility object and its active flag before changing anything, so
    // the destructor can restore both. It then points the shared state at the object, zeroes the
    // count, installs record as Qt's handler while keeping the previous one, and switches
    // accessibility on.
    explicit AccessibleEventCounter(QObject *object)
        : m_platform(QGuiApplicationPrivate::platformIntegration()->accessibility())
        , m_wasActive(m_platform->isActive())
    {
        watched() = object;
        counted() = 0;
        m_previous = QAccessible::installUpdateHandler(&record);
        m_platform->setActive(true);
    }
    // Undoes the constructor: it restores the old active flag and handler, then clears the watched
    // object so record counts nothing more. The watched object and the count are statics shared by
    // every instance, so only one counter can be alive at a time.
    ~AccessibleEventCounter()
    {
        m_platform->setActive(m_wasActive);
        QAccessible::installUpdateHandler(m_previous);
        watched() = nullptr;
    }
    // A copy would restore the handler and the active flag a second time when it is destroyed.
    Q_DISABLE_COPY_MOVE(AccessibleEventCounter)

    int count() const { return counted(); }

private:
    // Held in a QPointer, so it turns null if the watched object is destroyed, and record then
    // counts nothing.
    static QPointer<QObject> &watched()
    {
        static QPointer<QObject> object;
        return object;
    }
    static int &counted()
    {
        static int count = 0;
        return count;
    }
    // Counts an event when its object, or the object behind its interface, is the watched one.
    // Events are not passed on to the previous handler while the counter lives.
    static void record(QAccessibleEvent *event)
    {
        const QAccessibleInterface *iface = event->accessibleInterface();
        if (watched() && (event->object() == watched() || (iface && iface->object() == watched())))
            ++counted();
    }

    // The platform accessibility whose active flag the counter switches on and later restores.
    QPlatformAccessibility *m_platform;
    bool m_wasActive;
    // The handler in place before this counter, put back on destruction.
    QAccessible::UpdateHandler m_previous = nullptr;
};

} // namespace

class TestAccessibility final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsAsAReaderFindsThem_data();
    void controlsAsAReaderFindsThem();
    void labelsNameTheirControls_data();
    void labelsNameTheirControls();
    void literalAmpersandInACaptionMakesNoShortcut();
    void gridIsATableWithColumnHeaders();
    void cellObjectsAreMadeWhenAskedAndReleasedOnRebuild();
    void movingTheCurrentCellReportsItOnce_data();
    void movingTheCurrentCellReportsItOnce();
    void searchReportsTheNewRowsAndTheCurrentCell_data();
    void searchReportsTheNewRowsAndTheCurrentCell();
    void detailsValuesReadWithTheirCaptions();
    void tickerCarriesItsLineAndStaysQuiet();
    void linksTakeTheFocusInReadingOrder();
    void focusedLinkOpensOnEnterOrSpace_data();
    void focusedLinkOpensOnEnterOrSpace();
    void focusRectangleOnlyWhileFocused();
    void linkActionOpensTheDocumentNamedForIt_data();
    void linkActionOpensTheDocumentNamedForIt();
    void pageLinksActAsClicks();
    void pageLinksEndWithTheirPage();
    void neverShownIsNeverExposed();
    void panesBehindAreNotShowing();

private:
    QAccessibleInterface *ifaceOf(QObject *object) const { return QAccessible::queryAccessibleInterface(object); }
    // Asking for the grid's interface is what makes it exist; tests call this before acting to
    // stand in for a reader that is reading the grid.
    QAccessibleInterface *table() const { return ifaceOf(FormAlbo->GrigliaDati); }
    Platform::GridFocusReporter *reporter() const
    {
        // findChild gives null when the grid has no such child, and the spies built on it then
        // fail.
        return FormAlbo->GrigliaDati->findChild<Platform::GridFocusReporter *>();
    }
    void search(int selector, const QString &text);

    std::unique_ptr<Velmora> m_velmora;
    std::unique_ptr<RecordingOpener> m_opener;
};

// The opener exists before the application starts and is released only after it, so it outlives
// the application in every test.
void TestAccessibility::init()
{
    m_opener = std::make_unique<RecordingOpener>();
    QVERIFY(startVelmora(m_velmora));
}

void TestAccessibility::cleanup()
{
    m_velmora.reset();
    m_opener.reset();
}

// Opens the register pane, picks the field by its index (0 is Tutti, 2 is Nome), and types the
// text. The events are processed so the box holds the focus before Return, which runs the search
// from the box.
void TestAccessibility::search(int selector, const QString &text)
{
    table(); // a reader is reading the grid
    FormMaster->spbtnAlbo->click();
    FormAlbo->ComboBox1->setCurrentIndex(selector);
    FormAlbo->Edit1->setText(text);
    FormAlbo->Edit1->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(FormAlbo->Edit1, Qt::Key_Return);
}

// Each row names a control by object name and gives the role, name, press action and keyboard
// shortcut a reader should find; an empty shortcut means none.
void TestAccessibility::controlsAsAReaderFindsThem_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("shortcut");

    const QStringList press {QAccessibleActionInterface::pressAction()};
    QTest::newRow("window") << "FormMaster" << int(QAccessible::Window) << "Velmora" << QStringList() << "";
    QTest::newRow("button Principale") << "spbtnPrincipale" << int(QAccessible::Button) << "Principale" << press << "Alt+P";
    QTest::newRow("button Albo") << "spbtnAlbo" << int(QAccessible::Button) << "Albo" << press << "Alt+A";
    QTest::newRow("button Dettagli") << "spbtnDettagli" << int(QAccessible::Button) << "Dettagli" << press << "Alt+D";
    QTest::newRow("button Uscita") << "spbtnUscita" << int(QAccessible::Button) << "Uscita" << press << "Alt+U";
    QTest::newRow("heading") << "lblIntestazione" << int(QAccessible::Heading)
                             << "VELMORA DEGLI ARCHITETTI PIANIFICATORI, PAESAGGISTI E CONSERVATORI DELLA PROVINCIA DI --------"
                             << QStringList() << "";
    QTest::newRow("year heading") << "lblAlbo" << int(QAccessible::Heading) << "ALBO 2005" << QStringList() << "";
    QTest::newRow("first left link") << "CONSCOMM" << int(QAccessible::Link) << "Consiglio e Commissioni" << press << "";
    QTest::newRow("link with apostrophe") << "ABILITATI818" << int(QAccessible::Link) << "Elenco Abilitati 818/'84" << press << "";
    QTest::newRow("last right link") << "POLIMETRICA" << int(QAccessible::Link) << "Tabella polimetrica" << press << "";
    QTest::newRow("order's logotype") << "Image1" << int(QAccessible::Graphic) << "Logotipo dell'Ordine" << QStringList() << "";
    QTest::newRow("producer's logotype") << "Image2" << int(QAccessible::Graphic) << "Logotipo del produttore" << QStringList() << "";
    QTest::newRow("slideshow") << "PS" << int(QAccessible::Graphic) << "Fotografie dell'Ordine" << QStringList() << "";
    QTest::newRow("ticker") << "ScrText" << int(QAccessible::StaticText)
                            << "Velmora - realizzato da Studio Velmora Software, via delle Arti 1 - "
                               "informazioni e assistenza: www.velmora-software.example"
                            << press << "";
    QTest::newRow("search caption") << "Label11" << int(QAccessible::StaticText) << "Ricerca" << QStringList() << "Alt+R";
    // The selector's own name is its choice; its caption comes from the labelled-by relation.
    QTest::newRow("field selector") << "ComboBox1" << int(QAccessible::ComboBox) << "Tutti" << QStringList() << "Down";
    QTest::newRow("search box") << "Edit1" << int(QAccessible::EditableText) << "Testo da cercare" << QStringList() << "";
    QTest::newRow("search button") << "spbtnApplica" << int(QAccessible::Button) << "Cerca" << press << "Alt+C";
    QTest::newRow("grid") << "GrigliaDati" << int(QAccessible::Table) << "" << QStringList() << "";
    QTest::newRow("details caption") << "Label13" << int(QAccessible::StaticText) << "Nome" << QStringList() << "";
}

void TestAccessibility::controlsAsAReaderFindsThem()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QStringList, actions);
    QFETCH(QString, shortcut);

    // findChild searches only below the window, so the window itself is matched by its own name.
    QObject *object = control == FormMaster->objectName() ? FormMaster : FormMaster->findChild<QObject *>(control);
    QVERIFY(object);
    QAccessibleInterface *iface = ifaceOf(object);
    QVERIFY(iface && iface->isValid());
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QAccessibleActionInterface *action = iface->actionInterface();
    const QStringList names = action ? action->actionNames() : QStringList();
    // The press check is skipped only for a combo box expected to have no actions, so whatever
    // actions a combo box carries are left unchecked.
    if (!actions.isEmpty() || role != int(QAccessible::ComboBox))
        QCOMPARE(names.contains(QAccessibleActionInterface::pressAction()), actions.contains(QAccessibleActionInterface::pressAction()));
    QCOMPARE(iface->text(QAccessible::Accelerator), shortcut);
    // By this point the comparison above has shown that the action interface offers press, so
    // action is not null here; the press binding must be the shortcut and nothing else.
    if (actions.contains(QAccessibleActionInterface::pressAction()) && !shortcut.isEmpty())
        QCOMPARE(action->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList {shortcut});
}

// Each row pairs a control with the label that names it and the label's caption.
void TestAccessibility::labelsNameTheirControls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::newRow("field selector") << "ComboBox1" << "Label11" << "Ricerca";
    QTest::newRow("matricola") << "StaticText0" << "Label12" << "Matricola";
    QTest::newRow("nome") << "StaticText1" << "Label13" << "Nome";
    QTest::newRow("indirizzo") << "StaticText2" << "Label14" << "Indirizzo Studio";
    QTest::newRow("e-mail") << "StaticText3" << "Label15" << "E-mail";
    QTest::newRow("telefono") << "StaticText4" << "Label16" << "Tel / Fax";
    QTest::newRow("stato") << "StaticText5" << "Label17" << "Stato Professionale";
}

// The relation is checked in both directions: the control has exactly one label, with the expected
// caption, and that label lists the control among those it labels.
void TestAccessibility::labelsNameTheirControls()
{
    QFETCH(QString, control);
    QFETCH(QString, label);
    QFETCH(QString, caption);

    QAccessibleInterface *controlIface = ifaceOf(FormMaster->findChild<QObject *>(control));
    QAccessibleInterface *labelIface = ifaceOf(FormMaster->findChild<QObject *>(label));
    QVERIFY(controlIface && labelIface);

    const auto labelledBy = controlIface->relations(QAccessible::Label);
    QCOMPARE(labelledBy.size(), 1);
    QCOMPARE(labelledBy.first().first, labelIface);
    QCOMPARE(labelledBy.first().first->text(QAccessible::Name), caption);

    const auto labelFor = labelIface->relations(QAccessible::Labelled);
    QVERIFY(std::any_of(labelFor.begin(), labelFor.end(), [&](const auto &relation) { return relation.first == controlIface; }));
}

void TestAccessibility::literalAmpersandInACaptionMakesNoShortcut()
{
    // "&&" in a caption is a plain "&": the label neither grabs Alt with the character
    // after it nor reads it twice.
    QWidget window;
    // A standalone window with two edits, so the test does not depend on the application's panes.
    auto *label = new Platform::TextLabel(&window);
    auto *named = new QLineEdit(&window);
    auto *other = new QLineEdit(&window);
    label->setCaption(QStringLiteral("Nord && Sud"));
    // The label names the first edit; if "&&" made a shortcut, Alt with the following space would
    // move the focus to it.
    label->setFocusControl(named);
    named->move(0, 30);
    other->move(0, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    // Alt+Space is the key a mnemonic on the character after "&&" would take; the focus staying on
    // the other edit shows no shortcut was made.
    QTest::keyClick(other, Qt::Key_Space, Qt::AltModifier);
    QVERIFY(other->hasFocus());
    // The name reads a single ampersand, not the doubled one of the caption.
    QCOMPARE(ifaceOf(label)->text(QAccessible::Name), QStringLiteral("Nord & Sud"));
}

void TestAccessibility::gridIsATableWithColumnHeaders()
{
    FormMaster->spbtnAlbo->click();
    QAccessibleTableInterface *grid = table()->tableInterface();
    QVERIFY(grid);
    // Row counts leave out the header line: 45 members make 45 rows.
    QCOMPARE(grid->rowCount(), 45);
    QCOMPARE(grid->columnCount(), 6);
    // Six column headers come first, then one child per cell: 6 + 45 × 6 = 276 children.
    QCOMPARE(table()->childCount(), 6 + 45 * 6);

    const QStringList titles {"Matr.", "Nome", "Indirizzo Studio", "E-Mail", "Tel / Fax", "Stato Prof/le"};
    for (int col = 0; col < 6; ++col) {
        QCOMPARE(grid->columnDescription(col), titles.at(col));
        // The headers are the first six children, in column order.
        QAccessibleInterface *header = table()->child(col);
        QCOMPARE(header->role(), QAccessible::ColumnHeader);
        QCOMPARE(header->text(QAccessible::Name), titles.at(col));
        QCOMPARE(header->parent(), table());
    }

    // Row 0 is the first member, not the header line.
    QAccessibleInterface *first = grid->cellAt(0, 1);
    QCOMPARE(first->role(), QAccessible::Cell);
    QCOMPARE(first->text(QAccessible::Name), QStringLiteral("ROSSI ALESSANDRO"));
    // Row 44, column 0 holds the last member's registration number, 45.
    QAccessibleInterface *last = grid->cellAt(44, 0);
    QCOMPARE(last->text(QAccessible::Name), QStringLiteral("45"));
    // A row or column one past the end gives no cell.
    QCOMPARE(grid->cellAt(45, 0), nullptr);
    QCOMPARE(grid->cellAt(0, 6), nullptr);

    QAccessibleTableCellInterface *cell = first->tableCellInterface();
    QVERIFY(cell);
    QCOMPARE(cell->rowIndex(), 0);
    QCOMPARE(cell->columnIndex(), 1);
    QCOMPARE(cell->columnHeaderCells().size(), 1);
    QCOMPARE(cell->columnHeaderCells().first()->text(QAccessible::Name), QStringLiteral("Nome"));
    QCOMPARE(cell->table(), table());
    // A cell at row r and column c is child 6 + r × 6 + c; for row 0, column 1 that is 7.
    QCOMPARE(table()->indexOfChild(first), 6 + 1);
    QCOMPARE(table()->child(6 + 1), first);
    QCOMPARE(first->parent(), table());

    // A cell in view is found at its place on the screen.
    QCOMPARE(table()->childAt(first->rect().center().x(), first->rect().center().y()), first);
}

void TestAccessibility::cellObjectsAreMadeWhenAskedAndReleasedOnRebuild()
{
    // Cell objects are made only when a cell is asked for, not when rows are counted.
    auto *grid = static_cast<Platform::AccessibleGrid *>(table());
    QCOMPARE(grid->cellObjectCount(), 0);
    QCOMPARE(grid->rowCount(), 45);
    QCOMPARE(grid->cellObjectCount(), 0);

    QAccessibleInterface *cell = grid->cellAt(10, 2);
    // Asking again for the same cell gives the same object, not a second one.
    QCOMPARE(grid->cellAt(10, 2), cell);
    QCOMPARE(grid->cellObjectCount(), 1);
    // The id is kept to check, after the rows are rebuilt, that Qt no longer knows the interface.
    const QAccessible::Id id = QAccessible::uniqueId(cell);

    search(2, QStringLiteral("andrea"));
    QVERIFY(grid->cellObjectCount() <= 1); // at most the current cell, if the report reached a reader
    QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
}

// Each row gives a key with modifiers and where the current cell must end, counted from the first
// member; from row 0, column 0, Down reaches member 2 and Ctrl+End reaches row 44, column 5.
void TestAccessibility::movingTheCurrentCellReportsItOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::newRow("down") << int(Qt::Key_Down) << int(Qt::NoModifier) << 1 << 0 << "2";
    QTest::newRow("right") << int(Qt::Key_Right) << int(Qt::NoModifier) << 0 << 1 << "ROSSI ALESSANDRO";
    QTest::newRow("end of the row") << int(Qt::Key_End) << int(Qt::NoModifier) << 0 << 5 << "Lib. Prof.";
    QTest::newRow("last member") << int(Qt::Key_End) << int(Qt::ControlModifier) << 44 << 5 << "Dip. Com.";
}

void TestAccessibility::movingTheCurrentCellReportsItOnce()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, name);

    table(); // a reader is reading the grid
    FormMaster->spbtnAlbo->click();
    // The grid takes the focus when its pane opens, which may not be at once.
    QTRY_VERIFY(FormAlbo->GrigliaDati->hasFocus());
    // Lets pending events run before the spy starts, so reports from opening the pane are not
    // counted.
    QCoreApplication::processEvents();
    QSignalSpy focus(reporter(), &Platform::GridFocusReporter::cellFocused);

    QTest::keyClick(FormAlbo->GrigliaDati, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(focus.isEmpty()); // posted, so it follows whatever the key also set off
    QCoreApplication::processEvents();

    QCOMPARE(focus.size(), 1);
    // The signal's first argument is the cell's child index in the table.
    QAccessibleInterface *cell = table()->child(focus.first().first().toInt());
    QVERIFY(cell);
    QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
    QCOMPARE(cell->tableCellInterface()->columnIndex(), column);
    QCOMPARE(cell->text(QAccessible::Name), name);
    QVERIFY(cell->state().focused);
    // The reported cell is also the one the table gives as its focused child.
    QCOMPARE(table()->focusChild(), cell);

    // A key that does not move the cell says nothing.
    focus.clear();
    QTest::keyClick(FormAlbo->GrigliaDati, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCoreApplication::processEvents();
    // Down and Right move the cell again on a second press, so only End and Ctrl+End, which are
    // already at their target, must stay silent.
    if (key != Qt::Key_Down && key != Qt::Key_Right)
        QVERIFY(focus.isEmpty());
}

// Each row gives a search and the rows it leaves, with the name of the first; an empty name goes
// with no rows.
void TestAccessibility::searchReportsTheNewRowsAndTheCurrentCell_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstName");
    QTest::newRow("two names") << 2 << "andrea" << 2 << "GRECO ANDREA";
    QTest::newRow("every member") << 0 << "" << 45 << "ROSSI ALESSANDRO";
    QTest::newRow("nothing found") << 2 << "zzz" << 0 << "";
}

void TestAccessibility::searchReportsTheNewRowsAndTheCurrentCell()
{
    QFETCH(int, selector);
    QFETCH(QString, text);
    QFETCH(int, rows);
    QFETCH(QString, firstName);

    table(); // a reader is reading the grid
    QSignalSpy reset(reporter(), &Platform::GridFocusReporter::rowsReset);
    QSignalSpy focus(reporter(), &Platform::GridFocusReporter::cellFocused);
    search(selector, text);
    QCoreApplication::processEvents();
    QVERIFY(FormAlbo->GrigliaDati->hasFocus());
    QCOMPARE(table()->tableInterface()->rowCount(), rows);
    // After the rebuild the children are again six headers plus six per row.
    QCOMPARE(table()->childCount(), 6 + rows * 6);

    // Exactly one reset is reported, even when the search finds nothing.
    QCOMPARE(reset.size(), 1);
    // With no rows there is no cell to report and the table has no focused child.
    if (rows == 0) {
        QVERIFY(focus.isEmpty());
        QCOMPARE(table()->focusChild(), nullptr);
        return;
    }
    QCOMPARE(focus.size(), 1);
    QAccessibleInterface *cell = table()->child(focus.first().first().toInt());
    QVERIFY(cell);
    // The current cell after a search lies on the first row found.
    QCOMPARE(cell->tableCellInterface()->rowIndex(), 0);
    QCOMPARE(table()->tableInterface()->cellAt(0, 1)->text(QAccessible::Name), firstName);
}

void TestAccessibility::detailsValuesReadWithTheirCaptions()
{
    FormMaster->spbtnAlbo->click();
    // Cells are addressed column first and the grid's row 0 is its header, so this is column 0 of
    // the second member, whose details then show.
    FormAlbo->GrigliaDati->setCurrentCell(0, 2);
    FormMaster->spbtnDettagli->click();
    QAccessibleInterface *value = ifaceOf(FormDettagli->StaticText1);
    QCOMPARE(value->text(QAccessible::Name), QStringLiteral("BIANCHI STEFANO"));
    // The value's label relation leads to the caption that belongs to it.
    QCOMPARE(value->relations(QAccessible::Label).first().first->text(QAccessible::Name), QStringLiteral("Nome"));
}

void TestAccessibility::tickerCarriesItsLineAndStaysQuiet()
{
    TScrollingText *ticker = FormPrincipale->ScrText;
    // The ticker never takes the keyboard focus.
    QCOMPARE(ticker->focusPolicy(), Qt::NoFocus);
    const QString before = ifaceOf(ticker)->text(QAccessible::Name);
    {
        // Fifty steps of the text tell a reader nothing: no event at all.
        const AccessibleEventCounter events(ticker);
        // The counter has just switched accessibility on, so code that reports only to a listening
        // reader would report here.
        QVERIFY(QAccessible::isActive());
        for (int tick = 0; tick < 50; ++tick)
            ticker->TimerTick();
        QCOMPARE(events.count(), 0);
        // The counter hears an event about the ticker when one is sent.
        QAccessibleEvent sent(ticker, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&sent);
        QCOMPARE(events.count(), 1);
    }
    // The name is the ticker's whole line, unchanged by its scrolling.
    QCOMPARE(ifaceOf(ticker)->text(QAccessible::Name), before);
    QCOMPARE(before.count(QStringLiteral("Velmora Software")), 1);

    // Pressing the ticker asks the opener for the producer's address, and its description carries
    // that address.
    ifaceOf(ticker)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_opener->opened(), QList<QUrl> {QUrl(QString::fromLatin1(ProducerAddress))});
    QCOMPARE(ifaceOf(ticker)->text(QAccessible::Description), QString::fromLatin1(ProducerAddress));
}

void TestAccessibility::linksTakeTheFocusInReadingOrder()
{
    const QStringList order {"CONSCOMM", "NORMEDEO", "NORME", "ABILITATI818", "ABILITATI494",
                             "TARIFFAL143", "TARIFFAURB", "TARIFFA352", "DM4IV", "POLIMETRICA"};
    // The window starts with the focus, so no link shows a focus rectangle before a key is pressed.
    QCOMPARE(QApplication::focusWidget(), FormMaster);
    // Each Tab is sent to whatever holds the focus after the previous one.
    QStringList reached;
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(reached, order);
    // Going back with Backtab visits the same links in reverse; the loop stops when the focus is
    // on the first link.
    for (int i = order.size() - 1; i > 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order.at(i - 1));
    }
}

void TestAccessibility::focusedLinkOpensOnEnterOrSpace_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("link");
    QTest::newRow("return") << int(Qt::Key_Return) << "NORME";
    // The keypad's Enter comes with the keypad modifier, as a real keypad sends it.
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << "DM4IV";
    QTest::newRow("space") << int(Qt::Key_Space) << "TARIFFAURB";
}

void TestAccessibility::focusedLinkOpensOnEnterOrSpace()
{
    QFETCH(int, key);
    QFETCH(QString, link);

    auto *label = FormPrincipale->findChild<Platform::TextLabel *>(link);
    // The tab reason gives the focus as the keyboard would give it.
    label->setFocus(Qt::TabFocusReason);
    QTest::keyClick(label, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // The link brought the page pane to the front, with the link's caption as the page's name.
    QCOMPARE(paneInFront(), FormHTML);
    QCOMPARE(ifaceOf(FormHTML->HTML)->text(QAccessible::Name), label->caption());
    // Opening a page stops the photo timer.
    QVERIFY(!FormPrincipale->TimerFoto->isActive());

    // A link takes no typed characters, so a plain letter is an accelerator there.
    FormPrincipale->showInFront();
    label->setFocus(Qt::TabFocusReason);
    // Plain A is taken as the register pane's accelerator.
    QTest::keyClick(label, Qt::Key_A);
    QCOMPARE(paneInFront(), FormAlbo);
}

void TestAccessibility::focusRectangleOnlyWhileFocused()
{
    Platform::TextLabel *link = FormPrincipale->NORMEDEO;
    // The link as drawn before it ever held the focus.
    const QImage plain = link->grab().toImage();

    QTest::mouseClick(link, Qt::LeftButton);
    QVERIFY(!link->hasFocus()); // a click opens the page and leaves no rectangle behind
    FormPrincipale->showInFront();
    // After the click and the return to the main pane, it is drawn as before: no rectangle.
    QCOMPARE(link->grab().toImage(), plain);

    link->setFocus(Qt::TabFocusReason);
    QVERIFY(link->hasFocus());
    const QImage focused = link->grab().toImage();
    QVERIFY(focused != plain);

    // Once the focus moves on, the rectangle goes with it.
    FormPrincipale->NORME->setFocus(Qt::TabFocusReason);
    QCOMPARE(link->grab().toImage(), plain);
}

// One row per page in TestPages::All, giving the link's object name, the caption and the text of
// its page.
void TestAccessibility::linkActionOpensTheDocumentNamedForIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("pageText");
    for (const TestPages::Page &page : TestPages::All) {
        QTest::newRow(page.name) << QString::fromLatin1(page.name) << QString::fromLatin1(page.caption)
                                 << QString::fromLatin1(page.text);
    }
}

void TestAccessibility::linkActionOpensTheDocumentNamedForIt()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, pageText);
    const TestPages::Using pages;
    auto *label = FormPrincipale->findChild<Platform::TextLabel *>(name);
    QVERIFY(label);
    QAccessibleInterface *link = ifaceOf(label);
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(paneInFront(), FormHTML);
    QAccessibleInterface *page = ifaceOf(FormHTML->HTML);
    QCOMPARE(page->text(QAccessible::Name), caption);
    QAccessibleTextInterface *text = page->textInterface();
    QVERIFY(text);
    // The text interface counts as many characters as the document's plain text holds.
    QCOMPARE(text->characterCount(), FormHTML->HTML->document()->toPlainText().size());
    QCOMPARE(text->text(0, text->characterCount()).trimmed(), pageText);
}

void TestAccessibility::pageLinksActAsClicks()
{
    Platform::HtmlViewer viewer;
    viewer.resize(400, 300);
    QStringList offered;
    // Records each target offered and marks it handled.
    viewer.setOnHotSpotClick([&offered](QObject *, const QString &src, bool &handled) {
        offered << src;
        handled = true;
    });
    const QByteArray page = "<p>Vedi <a href=\"#fine\">sotto</a> e "
                            "<a href=\"http://x.example/doc.pdf\">il <b>documento</b></a>.</p>"
                            "<p><a name=\"fine\">Fine</a></p>";
    viewer.LoadFromBuffer(page.constData(), page.size());
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    QAccessibleInterface *iface = ifaceOf(&viewer);
    // The page holds three anchors, but the one with only a name is not a link, so two children
    // remain.
    QCOMPARE(iface->childCount(), 2);
    QAccessibleInterface *first = iface->child(0);
    QAccessibleInterface *second = iface->child(1);
    QCOMPARE(first->role(), QAccessible::Link);
    QCOMPARE(first->text(QAccessible::Name), QStringLiteral("sotto"));
    // A link's name joins its text across the bold markup inside it.
    QCOMPARE(second->text(QAccessible::Name), QStringLiteral("il documento"));
    QCOMPARE(iface->indexOfChild(second), 1);
    QCOMPARE(second->parent(), iface);

    // The action and a click at the link's place offer the owner the same target.
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The interface's rectangle is in screen coordinates, so it is mapped into the viewport for
    // the click.
    const QPoint inside = viewer.viewport()->mapFromGlobal(second->rect().center());
    QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, inside);
    // Both the action and the click offer the second link's target; the in-page link is not
    // involved.
    QCOMPARE(offered, QStringList({"http://x.example/doc.pdf", "http://x.example/doc.pdf"}));
    QCOMPARE(iface->childAt(second->rect().center().x(), second->rect().center().y()), second);
}

void TestAccessibility::pageLinksEndWithTheirPage()
{
    Platform::HtmlViewer viewer;
    const QByteArray first = "<a href=\"a.htm\">Uno</a>";
    viewer.LoadFromBuffer(first.constData(), first.size());
    QAccessibleInterface *iface = ifaceOf(&viewer);
    QAccessibleInterface *link = iface->child(0);
    // The id is kept to check that the link's interface goes away with its page.
    const QAccessible::Id id = QAccessible::uniqueId(link);

    const QByteArray second = "<p>Niente</p>";
    viewer.LoadFromBuffer(second.constData(), second.size());
    // A page without links leaves no children, and the old link's interface is no longer known to
    // Qt.
    QCOMPARE(iface->childCount(), 0);
    QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
}

void TestAccessibility::neverShownIsNeverExposed()
{
    // Children of the main panel: a control never shown, and a pane not yet brought to the front,
    // are not among them.
    QAccessibleInterface *host = ifaceOf(FormMaster->PnlMaster);
    for (int i = 0; i < host->childCount(); ++i) {
        QObject *object = host->child(i)->object();
        QVERIFY(object != FormMaster->Memo1);
        QVERIFY(object != FormDettagli); // not brought to the front yet
    }
    QCOMPARE(host->indexOfChild(ifaceOf(FormMaster->Memo1)), -1);

    // The photo form is not among the application's children either.
    QAccessibleInterface *application = ifaceOf(qApp);
    for (int i = 0; i < application->childCount(); ++i)
        QVERIFY(application->child(i)->object() != FormFoto);

    FormMaster->spbtnDettagli->click();
    // Once the details pane is in front, the panel lists it.
    QVERIFY(host->indexOfChild(ifaceOf(FormDettagli)) >= 0);
}

void TestAccessibility::panesBehindAreNotShowing()
{
    FormMaster->spbtnAlbo->click();
    // The main pane and its links are hidden behind the register pane, so they report offscreen.
    QVERIFY(ifaceOf(FormPrincipale)->state().offscreen);
    QVERIFY(ifaceOf(FormPrincipale->CONSCOMM)->state().offscreen);
    QVERIFY(!ifaceOf(FormAlbo)->state().offscreen);
    QVERIFY(!ifaceOf(FormAlbo->GrigliaDati)->state().offscreen);
    QVERIFY(!table()->tableInterface()->cellAt(0, 0)->state().offscreen);

    FormMaster->spbtnPrincipale->click();
    QVERIFY(!ifaceOf(FormPrincipale)->state().offscreen);
    QVERIFY(ifaceOf(FormAlbo)->state().offscreen);
    // The grid's cell is reported offscreen again once its pane falls behind.
    QVERIFY(table()->tableInterface()->cellAt(0, 0)->state().offscreen);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
