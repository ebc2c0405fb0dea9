/*
 * Qt Test suite for StringGrid that drives real widgets with synthetic key, mouse, focus and
 * window-activation events and then checks the current cell, selection, signals, geometry or
 * grabbed pixels. Most tests build a GridFixture, which gives the grid row refs and a cell reader
 * over byte arrays it owns. Each `_data` slot fills rows that its same-named test reads back with
 * QFETCH. Painting tests install a draw-cell handler that records the canvas brush colour of each
 * cell, and compare it with an image grabbed from the viewport. Throughout, StringGrid takes and
 * returns cells as (column, row), so QPoint x is the column.
 */
#include "controls/StringGrid.h"
#include "platform/Canvas.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using Platform::StringGrid;

namespace {

// A grid of rows x 3 columns whose cells read "r<row>c<col>", with the texts kept alive.
struct GridFixture
{
    // The row count includes the fixed header row 0, which also gets a ref and text. Texts are
    // appended row-major, so the reader finds ref r, column c at index r * 3 + c; for example, ref
    // 2, column 1 gives index 7, "r2c1". Refs are set before the count, which
    // cellsBeyondRowCountShowLater shows the grid allows.
    explicit GridFixture(int rows)
    {
        grid.setColCount(3);
        grid.resize(400, 300);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < 3; ++col)
                texts.append(QByteArray("r") + QByteArray::number(row) + "c" + QByteArray::number(col));
        // The reader returns views into texts, and texts is declared before grid, so it is
        // destroyed after the grid and the views stay valid for as long as the grid can call the
        // reader.
        grid.setCellReader([this](quint32 ref, int col) { return QByteArrayView(texts.at(qsizetype(ref) * 3 + col)); });
        for (int row = 0; row < rows; ++row)
            grid.setRowRef(row, quint32(row));
        grid.setRowCount(rows);
    }

    QList<QByteArray> texts;
    StringGrid grid;
};

} // namespace

// QtTest pairs each `_data` slot with its test by name, so the order in which they are declared
// does not link them.
class TestStringGrid : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void rowCountKeepsOrMovesCurrent_data();
    void rowCountKeepsOrMovesCurrent();
    void shrinkingCollapsesSelection();
    void cellsBeyondRowCountShowLater();
    void keyboardNavigation_data();
    void keyboardNavigation();
    void enterAndCharactersAreReported();
    void tabIsNotTaken();
    void clickSelectsAndDragExtends();
    void doubleClickIsReported();
    void headerStaysWhileScrolling();
    void drawHandlerSeesPreparedCanvas();
    void focusLooksFollowTheWindowsFocusedControl_data();
    void focusLooksFollowTheWindowsFocusedControl();
    void columnBorderDragResizes();
    void focusRectangleInvertsEveryOtherPixel_data();
    void borderKeepsTheDesktopColoursWhileInactive();
    void focusRectangleInvertsEveryOtherPixel();
};

// Current row 1 is the first row below the single fixed header row.
void TestStringGrid::defaults()
{
    StringGrid grid;
    QCOMPARE(grid.colCount(), 5);
    QCOMPARE(grid.rowCount(), 5);
    QCOMPARE(grid.fixedRows(), 1);
    QCOMPARE(grid.defaultRowHeight(), 24);
    QCOMPARE(grid.colWidth(0), 64);
    QCOMPARE(grid.currentRow(), 1);
    QCOMPARE(grid.currentCol(), 0);
    QCOMPARE(grid.focusPolicy(), Qt::StrongFocus);
}

// Each expected value is the current row clamped to newCount - 1. From row 40, a count of 4 gives
// 3, and a count of 2 leaves only row 1 below the header.
void TestStringGrid::rowCountKeepsOrMovesCurrent_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("newCount");
    QTest::addColumn<int>("expected");

    QTest::newRow("still inside") << 3 << 10 << 3;
    QTest::newRow("last row stays") << 9 << 10 << 9;
    QTest::newRow("beyond moves to last") << 40 << 4 << 3;
    QTest::newRow("down to header and one row") << 40 << 2 << 1;
    QTest::newRow("grows") << 5 << 100 << 5;
}

void TestStringGrid::rowCountKeepsOrMovesCurrent()
{
    QFETCH(int, current);
    QFETCH(int, newCount);
    QFETCH(int, expected);
    // 46 rows let row 40 exist before the shrink.
    GridFixture fixture(46);
    fixture.grid.setCurrentCell(1, current);
    fixture.grid.setRowCount(newCount);
    QCOMPARE(fixture.grid.currentRow(), expected);
    QCOMPARE(fixture.grid.currentCol(), 1);
    // The view must scroll back far enough that the clamped current row is not above the top row.
    QVERIFY(fixture.grid.topRow() <= expected);
}

void TestStringGrid::shrinkingCollapsesSelection()
{
    GridFixture fixture(46);
    fixture.grid.show();
    // The selection starts as the single cell at column 0, row 2. Shift+Down and Shift+Right then
    // stretch it to (0,2)-(1,3) and leave the current cell at (1,3).
    fixture.grid.setCurrentCell(0, 2);
    QTest::keyClick(&fixture.grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&fixture.grid, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(fixture.grid.selection(), QRect(QPoint(0, 2), QPoint(1, 3)));
    // Rows 2 and 3 still fit under a count of 10, yet the test expects the selection to shrink to
    // the current cell alone.
    fixture.grid.setRowCount(10);
    QCOMPARE(fixture.grid.selection(), QRect(QPoint(1, 3), QPoint(1, 3)));
}

void TestStringGrid::cellsBeyondRowCountShowLater()
{
    StringGrid grid;
    grid.setColCount(2);
    const QByteArray text("later");
    // The reader serves text only for ref 7, column 1, and an empty view everywhere else, which
    // cellText gives back as a null QString.
    grid.setCellReader([&text](quint32 ref, int col) { return ref == 7 && col == 1 ? QByteArrayView(text) : QByteArrayView(); });
    // Row 20 lies beyond the default five rows, so the ref is stored but not displayed.
    grid.setRowRef(20, 7);
    QCOMPARE(grid.rowCount(), 5);
    QCOMPARE(grid.cellText(1, 20), QString()); // not shown yet
    grid.setRowCount(21);
    QCOMPARE(grid.cellText(1, 20), QStringLiteral("later"));
    QCOMPARE(grid.cellText(0, 20), QString());
}

void TestStringGrid::keyboardNavigation_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("expected");

    // Every case starts at column 1, row 5 of the 46-row fixture.
    QTest::newRow("down") << int(Qt::Key_Down) << 0 << QPoint(1, 6);
    QTest::newRow("up") << int(Qt::Key_Up) << 0 << QPoint(1, 4);
    QTest::newRow("right") << int(Qt::Key_Right) << 0 << QPoint(2, 5);
    QTest::newRow("left") << int(Qt::Key_Left) << 0 << QPoint(0, 5);
    QTest::newRow("home goes to the first column") << int(Qt::Key_Home) << 0 << QPoint(0, 5);
    QTest::newRow("end goes to the last column") << int(Qt::Key_End) << 0 << QPoint(2, 5);
    // Ctrl+Home goes to the first row under the header (row 1), not to the header itself.
    QTest::newRow("ctrl home goes to the first member") << int(Qt::Key_Home) << int(Qt::ControlModifier) << QPoint(0, 1);
    // Ctrl+End goes to row 45, the last of the fixture's rows 0 to 45.
    QTest::newRow("ctrl end goes to the last row") << int(Qt::Key_End) << int(Qt::ControlModifier) << QPoint(2, 45);
    // At 300 pixels high, the view holds ten rows, so Page Down takes row 5 to row 15.
    QTest::newRow("page down by the rows in view") << int(Qt::Key_PageDown) << 0 << QPoint(1, 15);
}

void TestStringGrid::keyboardNavigation()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPoint, expected);
    GridFixture fixture(46);
    fixture.grid.show();
    fixture.grid.setCurrentCell(1, 5);
    // The modifiers are stored as an int in the data table and cast back here.
    QTest::keyClick(&fixture.grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QPoint(fixture.grid.currentCol(), fixture.grid.currentRow()), expected);
}

void TestStringGrid::enterAndCharactersAreReported()
{
    GridFixture fixture(5);
    QSignalSpy keys(&fixture.grid, &StringGrid::keyPressed);
    // The grid is not shown here, because keyClick delivers the events straight to the widget.
    QTest::keyClick(&fixture.grid, Qt::Key_Return);
    QTest::keyClick(&fixture.grid, Qt::Key_X);
    QCOMPARE(keys.size(), 2);
    // Return is reported as a carriage return character.
    QCOMPARE(keys.at(0).at(0).value<QChar>(), QChar(u'\r'));
    QCOMPARE(keys.at(1).at(0).value<QChar>(), QChar(u'x'));
    QCOMPARE(fixture.grid.cellText(0, 1), QStringLiteral("r1c0")); // nothing is edited
}

void TestStringGrid::tabIsNotTaken()
{
    QWidget window;
    // Both widgets are children of window and are deleted with it. next is the only other widget
    // that takes focus, so Tab must land on it.
    auto *grid = new StringGrid(&window);
    auto *next = new QWidget(&window);
    next->setFocusPolicy(Qt::StrongFocus);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Tab);
    // QTRY waits because the focus change depends on window activation.
    QTRY_VERIFY(next->hasFocus());
}

void TestStringGrid::clickSelectsAndDragExtends()
{
    GridFixture fixture(46);
    fixture.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.grid));
    QWidget *viewport = fixture.grid.viewport();
    // cellRect gives viewport coordinates, so its centres are used as positions for events sent to
    // the viewport.
    const QPoint start = fixture.grid.cellRect(0, 3).center();
    const QPoint end = fixture.grid.cellRect(2, 5).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // The move is built by hand so that it reports the left button as held, which the drag needs.
    QMouseEvent move(QEvent::MouseMove, end, viewport->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
    QCOMPARE(fixture.grid.selection(), QRect(QPoint(0, 3), QPoint(2, 5)));
    // The current cell follows the end of the drag.
    QCOMPARE(fixture.grid.currentRow(), 5);

    // A click on the header changes nothing.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, fixture.grid.cellRect(1, 0).center());
    QCOMPARE(fixture.grid.currentRow(), 5);
}

void TestStringGrid::doubleClickIsReported()
{
    GridFixture fixture(5);
    fixture.grid.show();
    QSignalSpy clicks(&fixture.grid, &StringGrid::doubleClicked);
    QTest::mouseDClick(fixture.grid.viewport(), Qt::LeftButton, {}, fixture.grid.cellRect(1, 2).center());
    QCOMPARE(clicks.size(), 1);
}

void TestStringGrid::headerStaysWhileScrolling()
{
    GridFixture fixture(200);
    fixture.grid.show();
    // Making row 150 current scrolls the view, and the test confirms this with a top row past 1.
    fixture.grid.setCurrentCell(0, 150);
    QVERIFY(fixture.grid.topRow() > 1);
    // The header cell still maps back to (0,0) after the scroll, so fixed rows are laid out apart
    // from the scrolled ones.
    QCOMPARE(fixture.grid.cellAt(fixture.grid.cellRect(0, 0).center()), QPoint(0, 0));
    QVERIFY(!fixture.grid.cellRect(0, 150).isEmpty());
    QVERIFY(fixture.grid.cellRect(0, 1).isEmpty()); // scrolled out of view
}

void TestStringGrid::drawHandlerSeesPreparedCanvas()
{
    QWidget window;
    GridFixture fixture(5);
    fixture.grid.setParent(&window);
    auto *other = new QLineEdit(&window);
    other->move(0, 310);
    // The fixed colour fills header cells, and the grid colour fills the rest.
    fixture.grid.setFixedColor(Platform::clNavyBackground);
    fixture.grid.setColor(Platform::clWhite);
    fixture.grid.setCurrentCell(0, 2);
    QTest::keyClick(&fixture.grid, Qt::Key_Down, Qt::ShiftModifier); // select rows 2 and 3 of column 0
    // Keyed by (column, row). Each grab repaints synchronously and refills this hash through the
    // handler.
    QHash<QPoint, QColor> brushes;
    fixture.grid.setDrawCellHandler([&brushes](int col, int row, const QRect &, Platform::Canvas &canvas) {
        brushes.insert(QPoint(col, row), canvas.brushColor);
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();

    const QColor navy = Platform::toQColor(Platform::clNavyBackground);
    const QColor white = Platform::toQColor(Platform::clWhite);
    const QColor highlight = Platform::toQColor(Platform::clHighlight);

    // Without the focus the current cell is highlighted with the rest of the selection.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    brushes.clear();
    // The grab forces a paint, so the hash holds the brushes used in this focus state.
    fixture.grid.viewport()->grab();
    QCOMPARE(brushes.value(QPoint(1, 0)), navy);
    QCOMPARE(brushes.value(QPoint(1, 1)), white);
    QCOMPARE(brushes.value(QPoint(0, 2)), highlight);
    QCOMPARE(brushes.value(QPoint(0, 3)), highlight);

    // With the focus the current cell shows the background colour and a focus rectangle.
    fixture.grid.setFocus();
    QTRY_VERIFY(fixture.grid.hasFocus());
    brushes.clear();
    const QImage frame = fixture.grid.viewport()->grab().toImage();
    // The Shift+Down left the current cell at (0,3). That cell therefore drops to white while
    // (0,2) keeps the highlight.
    QCOMPARE(brushes.value(QPoint(0, 2)), highlight);
    QCOMPARE(brushes.value(QPoint(0, 3)), white);

    // Cells are laid out with one-pixel grid lines between them.
    QCOMPARE(fixture.grid.cellRect(1, 1), QRect(65, 25, 64, 24));
    QCOMPARE(frame.pixelColor(fixture.grid.cellRect(1, 0).center()), navy);
}

// The focus looks follow whether the grid is its own window's focus widget, whatever window is
// active.
void TestStringGrid::focusLooksFollowTheWindowsFocusedControl_data()
{
    QTest::addColumn<bool>("gridFocused");
    QTest::addColumn<bool>("windowActive");
    QTest::addColumn<bool>("focusLooks");

    QTest::newRow("grid focused in the active window") << true << true << true;
    QTest::newRow("grid focused while another window is active") << true << false << true;
    QTest::newRow("another control focused") << false << true << false;
    QTest::newRow("another control focused, another window active") << false << false << false;
}

void TestStringGrid::focusLooksFollowTheWindowsFocusedControl()
{
    QFETCH(bool, gridFocused);
    QFETCH(bool, windowActive);
    QFETCH(bool, focusLooks);

    QWidget window;
    GridFixture fixture(5);
    fixture.grid.setParent(&window);
    fixture.grid.setColor(Platform::clWhite);
    auto *other = new QLineEdit(&window);
    other->move(0, 310);
    fixture.grid.setCurrentCell(1, 2);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (gridFocused)
        fixture.grid.setFocus();
    else
        other->setFocus();

    QWidget elsewhere;
    if (!windowActive) {
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    }
    // hasFocus is true only when the window is active too, so this step checks that the setup
    // reached the intended state.
    QCOMPARE(fixture.grid.hasFocus(), gridFocused && windowActive);

    QColor brush;
    fixture.grid.setDrawCellHandler([&brush](int col, int row, const QRect &, Platform::Canvas &canvas) {
        if (col == 1 && row == 2)
            brush = canvas.brushColor;
    });
    const QImage frame = fixture.grid.viewport()->grab().toImage();
    const QRect current = fixture.grid.cellRect(1, 2);
    // The focused current cell keeps the background colour and gets a dotted rectangle,
    // black on the white cell, one of whose dots is the pixel right of the top-left one
    // (x + y even).
    QCOMPARE(current.topLeft(), QPoint(65, 50));
    // Without the focus looks, the current cell is painted with the selection highlight instead of
    // the background.
    QCOMPARE(brush, Platform::toQColor(focusLooks ? Platform::clWhite : Platform::clHighlight));
    QCOMPARE(frame.pixelColor(current.topLeft() + QPoint(1, 0)) == QColor(Qt::black), focusLooks);
}

void TestStringGrid::columnBorderDragResizes()
{
    GridFixture fixture(5);
    fixture.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.grid));
    QWidget *viewport = fixture.grid.viewport();
    const QPoint border(64, 10); // right edge of column 0 in the header
    QTest::mousePress(viewport, Qt::LeftButton, {}, border);
    QMouseEvent move(QEvent::MouseMove, border + QPoint(30, 0), viewport->mapToGlobal(border + QPoint(30, 0)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, border + QPoint(30, 0));
    // The drag moved the border 30 pixels right: 64 + 30 = 94.
    QCOMPARE(fixture.grid.colWidth(0), 94);
    // Dragging among member rows selects instead.
    QCOMPARE(fixture.grid.colWidth(1), 64);
}

// inverse is each channel subtracted from 255: 0xF0, 0xE0, 0x30 become 0x0F, 0x1F, 0xCF, and white
// becomes black. The cells' top-left corners are (0,25) odd, (65,25) even, (65,50) odd and
// (130,50) even.
void TestStringGrid::focusRectangleInvertsEveryOtherPixel_data()
{
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<Platform::ColorValue>("color");
    QTest::addColumn<QColor>("inverse");

    // Cells whose top-left pixel lies on either parity of x + y, on two background colours.
    QTest::newRow("cell (0,1), x + y odd at its corner, white") << QPoint(0, 1) << Platform::clWhite << QColor(0, 0, 0);
    QTest::newRow("cell (1,1), x + y even at its corner, white") << QPoint(1, 1) << Platform::clWhite << QColor(0, 0, 0);
    QTest::newRow("cell (1,2), odd, a pale colour") << QPoint(1, 2) << Platform::rgbValue(0xF0, 0xE0, 0x30)
                                                    << QColor(0x0F, 0x1F, 0xCF);
    QTest::newRow("cell (2,2), even, a pale colour") << QPoint(2, 2) << Platform::rgbValue(0xF0, 0xE0, 0x30)
                                                     << QColor(0x0F, 0x1F, 0xCF);
}

// Every pixel of the cell is checked. Outline pixels with an even x + y must be inverted, and
// every other pixel, including odd outline pixels, must keep the fill.
void TestStringGrid::focusRectangleInvertsEveryOtherPixel()
{
    QFETCH(QPoint, cell);
    QFETCH(Platform::ColorValue, color);
    QFETCH(QColor, inverse);

    GridFixture fixture(5);
    fixture.grid.setColor(color);
    // Empty cells, so that only the fill and the rectangle are painted.
    fixture.grid.setCellReader([](quint32, int) { return QByteArrayView(); });
    fixture.grid.setCurrentCell(cell.x(), cell.y());
    fixture.grid.show();
    // The window is active before setFocus, so the focus can be checked at once without QTRY.
    QVERIFY(QTest::qWaitForWindowActive(&fixture.grid));
    fixture.grid.setFocus();
    QVERIFY(fixture.grid.hasFocus());

    const QImage frame = fixture.grid.viewport()->grab().toImage();
    const QRect rect = fixture.grid.cellRect(cell.x(), cell.y());
    const QColor fill = Platform::toQColor(color);
    QVERIFY(!rect.isEmpty());
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const bool outline = x == rect.left() || x == rect.right() || y == rect.top() || y == rect.bottom();
            const QColor expected = outline && (x + y) % 2 == 0 ? inverse : fill;
            // The failure message names the first pixel that is off, with its actual and expected
            // colours.
            QVERIFY2(frame.pixelColor(x, y) == expected,
                     qPrintable(QStringLiteral("(%1,%2) is %3, not %4")
                                    .arg(x).arg(y).arg(frame.pixelColor(x, y).name(), expected.name())));
        }
    }
}

// Only the inactive group of the edge roles is turned red. If the grid drew its edge from the
// palette's current group, the grabbed pixels would turn red while another window is active.
void TestStringGrid::borderKeepsTheDesktopColoursWhileInactive()
{
    // A desktop theme whose inactive windows draw their edges in other colours: the
    // desktop's system colours do not change with the window's activation.
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    for (const QPalette::ColorRole role : {QPalette::Dark, QPalette::Light, QPalette::Shadow, QPalette::Midlight})
        palette.setColor(QPalette::Inactive, role, QColor(200, 0, 0));
    QApplication::setPalette(palette);
    // The guard puts the saved palette back even when a QCOMPARE below returns early.
    const auto restore = qScopeGuard([&saved] { QApplication::setPalette(saved); });

    GridFixture fixture(5);
    fixture.grid.show();
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    // The grid's window must really be inactive, or the red inactive colours would never be used.
    QVERIFY(!fixture.grid.isActiveWindow());

    // The two lines of the sunken edge, at the top-left and the bottom-right corner.
    const QImage image = fixture.grid.grab().toImage();
    const QRect outer = fixture.grid.rect();
    QCOMPARE(outer.size(), QSize(400, 300));
    // Pairs a pixel five pixels in from a corner with the Platform colour expected there: the
    // outer line is at row offset 0 and the inner line at 1.
    const struct
    {
        QPoint at;
        Platform::ColorValue color;
    } pixels[] = {
        {outer.topLeft() + QPoint(5, 0), Platform::clBtnShadow},
        {outer.bottomRight() - QPoint(5, 0), Platform::clBtnHighlight},
        {outer.topLeft() + QPoint(5, 1), Platform::cl3DDkShadow},
        {outer.bottomRight() - QPoint(5, 1), Platform::cl3DLight},
    };
    // rgb() drops alpha, so only the colour channels are compared.
    for (const auto &pixel : pixels)
        QCOMPARE(image.pixelColor(pixel.at).rgb(), Platform::toQColor(pixel.color).rgb());
}

// QTEST_MAIN supplies main with a QApplication. The moc include is needed because the Q_OBJECT
// class lives in this .cpp file.
QTEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
