/*
 * Qt Test cases for the register pane on the shipped register of 45 members, each run on a newly
 * started application: the grid's starting state, search by field with its case rules, what the
 * current row does when the rows are reloaded, opening the details by keyboard and by double
 * click, the layout across the window's width, and the drawing of the header, numbers and
 * ampersands, measured from pixels of a grabbed frame. The selector's wheel behaviour and the
 * placement of its drop-down list are checked as well. Grid cells are addressed column first, and
 * grid row 0 is the header line.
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

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QPainter>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

// The leftmost and rightmost columns of a cell that hold anything but the background.
std::pair<int, int> inkColumns(const QImage &frame, const QRect &cell, const QColor &background)
{
    // Starts with an inverted range, so a cell holding only background returns left greater than
    // right.
    int left = cell.right() + 1, right = cell.left() - 1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (frame.pixelColor(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

} // namespace

// The register pane on the shipped register.
class TestAlbo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shouldHaveDefaultValues();
    void search_data();
    void search();
    void searchKeepsOrMovesTheCurrentRow();
    void enterSearchesThenOpensDetails();
    void doubleClickOpensDetails();
    void searchBarFollowsTheWidth();
    void headerIsPaintedBoldCentredInTheWindowColour_data();
    void headerIsPaintedBoldCentredInTheWindowColour();
    void numbersAreRightAligned();
    void accentedAndUnencodableText_data();
    void accentedAndUnencodableText();
    void ampersandIsALiteralCharacter();
    void wheelOverTheSelector_data();
    void wheelOverTheSelector();
    void dropDownListPosition_data();
    void dropDownListPosition();
    void selectorListOpensBelowTheField();

private:
    // Values of one column for every data row, skipping the header row 0.
    QStringList column(int col) const;
    std::unique_ptr<Velmora> m_velmora;
};

void TestAlbo::init()
{
    QVERIFY(startVelmora(m_velmora));
}

void TestAlbo::cleanup()
{
    m_velmora.reset();
}

QStringList TestAlbo::column(int col) const
{
    QStringList values;
    for (int row = 1; row < FormAlbo->GrigliaDati->rowCount(); ++row)
        values << FormAlbo->GrigliaDati->cellText(col, row);
    return values;
}

void TestAlbo::shouldHaveDefaultValues()
{
    const Platform::StringGrid *grid = FormAlbo->GrigliaDati;
    // The list holds the header line plus the 45 members.
    QCOMPARE(FormAlbo->ListaAlbo.count(), 46);
    QCOMPARE(grid->colCount(), 6);
    // The grid's rows include the header, so 45 members make 46 rows.
    QCOMPARE(grid->rowCount(), 46);
    QCOMPARE(grid->fixedRows(), 1);
    // The first member's row is current, not the header's.
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->cellText(0, 0), QStringLiteral("Matr."));
    QCOMPARE(grid->cellText(5, 0), QStringLiteral("Stato Prof/le"));
    QCOMPARE(grid->cellText(0, 1), QStringLiteral("1"));
    QCOMPARE(grid->cellText(0, 45), QStringLiteral("45"));
    QCOMPARE(grid->defaultRowHeight(), 24);

    QCOMPARE(FormAlbo->ComboBox1->currentIndex(), 0);
    const QStringList items {"Tutti", "Matricola", "Nome", "Indirizzo Studio", "E-mail", "Tel / Fax", "Stato Prof/le"};
    QCOMPARE(FormAlbo->ComboBox1->count(), items.size());
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(FormAlbo->ComboBox1->itemText(i), items.at(i));
    QVERIFY(FormAlbo->Edit1->text().isEmpty());
    // The "&" marks R as the label's shortcut; the label hands the focus to the selector.
    QCOMPARE(FormAlbo->Label11->caption(), QStringLiteral("&Ricerca"));
    QCOMPARE(FormAlbo->Label11->focusControl(), FormAlbo->ComboBox1);
    QCOMPARE(FormAlbo->spbtnApplica->caption(), QStringLiteral("&Cerca"));
    QCOMPARE(FormAlbo->ComboBox1->geometry(), QRect(65, 4, 192, 21));
    QCOMPARE(FormAlbo->Label11->geometry(), QRect(8, 8, 48, 16));
}

// Each row picks a field by its selector index (0 Tutti, 1 Matricola, 2 Nome, 3 address, 4 e-mail,
// 5 telephone, 6 status) and gives the text and the members found.
void TestAlbo::search_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("numbers"); // the registration numbers shown, in order; none: no match

    QList<int> everyone;
    for (int number = 1; number <= 45; ++number)
        everyone << number;
    // With Tutti the text plays no part: even "zzz" lists everyone.
    QTest::newRow("Tutti ignores the text") << 0 << "zzz" << everyone;
    QTest::newRow("name in lower case finds capitals") << 2 << "rossi" << QList<int> {1};
    QTest::newRow("first name inside the field") << 2 << "Sara" << QList<int> {10, 11, 14, 25};
    // The match is on a part of the field: every registration number holding a 4, so 4, 14, 24, 34
    // and 40 to 45.
    QTest::newRow("registration number") << 1 << "4" << QList<int> {4, 14, 24, 34, 40, 41, 42, 43, 44, 45};
    QTest::newRow("address in mixed case") << 3 << "borgo Alto"
                                           << QList<int> {2, 3, 4, 9, 11, 13, 14, 15, 19, 25, 35, 36, 45};
    QTest::newRow("address with its punctuation")
        << 3 << ", 1" << QList<int> {1, 2, 5, 6, 9, 22, 23, 25, 26, 30, 34, 41};
    QTest::newRow("e-mail skips empty fields")
        << 4 << "@"
        << QList<int> {11, 12, 13, 14, 15, 16, 18, 19, 24, 25, 26, 27, 28, 30, 32, 34, 37, 38, 42, 43, 44, 45};
    QTest::newRow("e-mail in capitals") << 4 << ".NET" << QList<int> {15, 16, 30, 38};
    QTest::newRow("status") << 6 << "dip" << QList<int> {5, 10, 13, 16, 17, 18, 21, 31, 33, 34, 37, 38, 41, 45};
    QTest::newRow("telephone with its blank")
        << 5 << " "
        << QList<int> {1,  6,  8,  9,  10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23,
                       27, 28, 29, 31, 32, 33, 35, 36, 37, 38, 39, 40, 41, 43, 44, 45};
    // With a field picked, empty text finds nothing, unlike Tutti.
    QTest::newRow("empty text matches nothing") << 2 << "" << QList<int> {};
    QTest::newRow("no match") << 2 << "xyzzy" << QList<int> {};
    // The leading blank is part of what is searched for, and no name holds it before ROSSI.
    QTest::newRow("blank is kept, not trimmed") << 2 << " ROSSI" << QList<int> {};
    // Text found only in the address is not found by a name search.
    QTest::newRow("text of another field") << 2 << "Borgo" << QList<int> {};
}

void TestAlbo::search()
{
    QFETCH(int, selector);
    QFETCH(QString, text);
    QFETCH(QList<int>, numbers);

    FormAlbo->ComboBox1->setCurrentIndex(selector);
    FormAlbo->Edit1->setText(text);
    FormAlbo->spbtnApplica->click();

    const Platform::StringGrid *grid = FormAlbo->GrigliaDati;
    QCOMPARE(grid->cellText(1, 0), QStringLiteral("Nome")); // the header is written again
    // With no match the grid keeps the header and one empty row.
    if (numbers.isEmpty()) {
        QCOMPARE(grid->rowCount(), 2);
        for (int col = 0; col < 6; ++col)
            QVERIFY(grid->cellText(col, 1).isEmpty());
        return;
    }
    QStringList expected;
    for (const int number : numbers)
        expected << QString::number(number);
    // One row per member found, plus the header.
    QCOMPARE(grid->rowCount(), int(numbers.size()) + 1);
    QCOMPARE(column(0), expected);
}

void TestAlbo::searchKeepsOrMovesTheCurrentRow()
{
    FormMaster->spbtnAlbo->click();
    Platform::StringGrid *grid = FormAlbo->GrigliaDati;
    // Column 1, row 40; Shift+Down then stretches the selection over row 41.
    grid->setCurrentCell(1, 40);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    // The search leaves 10 members. The current row keeps its number but is limited to the last
    // row: row 40 becomes row 10, and the stretched selection shrinks to the current cell.
    FormAlbo->CaricaGriglia(1, "4"); // 4, 14, 24, 34 and 40 to 45
    QCOMPARE(grid->rowCount(), 11);
    QCOMPARE(grid->currentRow(), 10);
    QCOMPARE(grid->currentCol(), 1);
    QCOMPARE(grid->selection(), QRect(1, 10, 1, 1));

    grid->setCurrentCell(1, 3);
    // Reloading every member keeps row 3 current, as it fits in the new rows.
    FormAlbo->CaricaGriglia(0, {});
    QCOMPARE(grid->rowCount(), 46);
    QCOMPARE(grid->currentRow(), 3);
}

void TestAlbo::enterSearchesThenOpensDetails()
{
    FormMaster->spbtnAlbo->click();
    FormAlbo->ComboBox1->setCurrentIndex(2);
    FormAlbo->Edit1->setFocus();
    QTRY_VERIFY(FormAlbo->Edit1->hasFocus());
    // Typing "bianc" while searching by name.
    QTest::keyClicks(FormAlbo->Edit1, QStringLiteral("bianc"));
    // Return in the box runs the search and passes the focus to the grid.
    QTest::keyClick(FormAlbo->Edit1, Qt::Key_Return);
    QTRY_VERIFY(FormAlbo->GrigliaDati->hasFocus());
    // BIANCHI and BIANCO, in the register's order, by their registration numbers.
    QCOMPARE(FormAlbo->GrigliaDati->rowCount(), 3);
    QCOMPARE(FormAlbo->GrigliaDati->cellText(0, 1), QStringLiteral("2"));
    QCOMPARE(FormAlbo->GrigliaDati->cellText(0, 2), QStringLiteral("45"));
    const QString name = FormAlbo->GrigliaDati->cellText(1, 1);
    QCOMPARE(name, QStringLiteral("BIANCHI STEFANO"));

    // The timer is switched on so that its being switched off by opening the details can be seen.
    FormPrincipale->TimerFoto->setEnabled(true);
    // Return in the grid opens the details of the current row.
    QTest::keyClick(FormAlbo->GrigliaDati, Qt::Key_Return);
    QVERIFY(FormDettagli->isVisible());
    QCOMPARE(FormDettagli->StaticText1->text(), name);
    QVERIFY(!FormPrincipale->TimerFoto->isEnabled());
}

void TestAlbo::doubleClickOpensDetails()
{
    FormMaster->spbtnAlbo->click();
    Platform::StringGrid *grid = FormAlbo->GrigliaDati;
    // Column 2 of row 7, the seventh member; a click makes it current before the double click.
    const QPoint cell = grid->cellRect(2, 7).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QVERIFY(FormDettagli->isVisible());
    QCOMPARE(FormDettagli->StaticText0->text(), QStringLiteral("7"));
}

void TestAlbo::searchBarFollowsTheWidth()
{
    FormMaster->spbtnAlbo->click();
    const int bar = FormAlbo->width();
    QCOMPARE(bar, 1024);
    // The search box starts 261 pixels in and ends 107 from the right edge: 656 pixels wide at
    // 1024.
    QCOMPARE(FormAlbo->Edit1->geometry(), QRect(261, 3, bar - 107 - 261, 21));
    // The button is 89 pixels wide and ends 11 from the right, so it starts at 924.
    QCOMPARE(FormAlbo->spbtnApplica->geometry(), QRect(bar - 11 - 89, 5, 89, 22));
    QCOMPARE(FormAlbo->GrigliaDati->geometry().top(), 36);
    // The six columns fit the window's width: no horizontal scroll bar, a vertical one.
    QTRY_VERIFY(FormAlbo->GrigliaDati->verticalScrollBar()->isVisible());
    QCOMPARE(FormAlbo->GrigliaDati->horizontalScrollBar()->maximum(), 0);
    QTRY_VERIFY(!FormAlbo->GrigliaDati->horizontalScrollBar()->isVisible());
}

namespace {

// How far c lies from navy towards the window colour, 0 to 1, or -1 when c is off the
// line between them (another hue); one step of rounding per channel is allowed.
double towardsWindow(const QColor &c, const QColor &navy, const QColor &window)
{
    // Each channel pairs the pixel's distance from navy with the distance from navy to the window
    // colour.
    const int channels[3][2] = {{c.red() - navy.red(), window.red() - navy.red()},
                                {c.green() - navy.green(), window.green() - navy.green()},
                                {c.blue() - navy.blue(), window.blue() - navy.blue()}};
    // The channel where navy and the window colour differ most gives t. With navy (0,0,120) and
    // white, red spans 255, ties with green and stays chosen, as only a strictly wider span
    // replaces it.
    int widest = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(channels[i][1]) > std::abs(channels[widest][1]))
            widest = i;
    // The caller checks that the window colour differs from navy, so at least one span is not
    // zero.
    const double t = double(channels[widest][0]) / channels[widest][1];
    // Every channel must fit the same t within two steps. For white, the pixel (128,128,188) gives
    // t ≈ 0.502; green is off by 0 and blue by about 0.2, so it is on the line.
    for (const auto &channel : channels)
        if (std::abs(channel[0] - t * channel[1]) > 2.0)
            return -1;
    // A little rounding outside 0 and 1 is allowed before a colour counts as off the line.
    return t < -0.01 || t > 1.01 ? -1 : t;
}

// The amount of ink of a text in the window colour on navy: the sum of every pixel's
// share of the window colour.
double inkOf(const QImage &image, const QRect &rect, const QColor &navy, const QColor &window)
{
    // Pixels off the line add nothing, as their -1 is clipped to 0.
    double ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ink += std::max(0.0, towardsWindow(image.pixelColor(x, y), navy, window));
    return ink;
}

} // namespace

void TestAlbo::headerIsPaintedBoldCentredInTheWindowColour_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("title");
    QTest::newRow("Matr.") << 0 << "Matr.";
    QTest::newRow("Nome") << 1 << "Nome";
    QTest::newRow("Indirizzo Studio") << 2 << "Indirizzo Studio";
    QTest::newRow("E-Mail") << 3 << "E-Mail";
    QTest::newRow("Tel / Fax") << 4 << "Tel / Fax";
    QTest::newRow("Stato Prof/le") << 5 << "Stato Prof/le";
}

void TestAlbo::headerIsPaintedBoldCentredInTheWindowColour()
{
    QFETCH(int, col);
    QFETCH(QString, title);

    FormMaster->spbtnAlbo->click();
    Platform::StringGrid *grid = FormAlbo->GrigliaDati;
    // The header is measured as the viewport draws it.
    const QImage frame = grid->viewport()->grab().toImage();
    const QRect header = grid->cellRect(col, 0);
    const QColor navy(0, 0, 120); // the fixed colour 7864320
    const QColor window = QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
    QVERIFY(window != navy);

    // Inside the raised edge: navy, the window colour, or the text's blend of the two.
    const QRect inside = header.adjusted(2, 2, -2, -2);
    // Starts inverted, so only pixels other than navy widen the range.
    int left = inside.right(), right = inside.left(), full = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = frame.pixelColor(x, y);
            const double t = towardsWindow(c, navy, window);
            // Every pixel inside must lie between navy and the window colour; the message gives
            // its colour and place.
            QVERIFY2(t >= 0, qPrintable(QStringLiteral("%1 at (%2,%3)").arg(c.name()).arg(x).arg(y)));
            if (c == navy)
                continue;
            // Counts pixels exactly in the window colour, to show the text is drawn in it and not
            // only blended.
            full += c == window;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    QVERIFY2(full >= 10, "the text never reaches the window colour");
    // The leftmost and rightmost columns at mid-height are navy, so the text does not run into the
    // sides.
    QCOMPARE(frame.pixelColor(inside.left(), inside.center().y()), navy);
    QCOMPARE(frame.pixelColor(inside.right(), inside.center().y()), navy);
    // Centred: the text's margins on both sides differ by a few pixels at most.
    QVERIFY(std::abs((left - header.left()) - (header.right() - right)) <= 3);

    // Bold: as much ink as the title drawn bold in the grid's Arial of 11 pixels, and
    // clearly more than drawn plain.
    auto reference = [&](bool bold) {
        QImage image(header.size(), QImage::Format_RGB32);
        image.fill(navy);
        QPainter painter(&image);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(11);
        font.setBold(bold);
        painter.setFont(font);
        painter.setPen(window);
        // The reference is drawn centred on navy in an image the size of the header cell, measured
        // inside the same margins.
        painter.drawText(image.rect(), Qt::AlignCenter | Qt::TextSingleLine, title);
        painter.end();
        return inkOf(image, image.rect().adjusted(2, 2, -2, -2), navy, window);
    };
    const double ink = inkOf(frame, inside, navy, window);
    const double boldInk = reference(true);
    const double plainInk = reference(false);
    // Bold must give at least 15% more ink than plain, or the comparison below could not tell them
    // apart.
    QVERIFY2(boldInk > plainInk * 1.15, qPrintable(QStringLiteral("bold %1, plain %2").arg(boldInk).arg(plainInk)));
    // The header's ink must be nearer the bold reference than the plain one, and within 10% of it.
    QVERIFY2(std::abs(ink - boldInk) < std::abs(ink - plainInk) && std::abs(ink - boldInk) < boldInk * 0.1,
             qPrintable(QStringLiteral("header %1, bold %2, plain %3").arg(ink).arg(boldInk).arg(plainInk)));
}

void TestAlbo::numbersAreRightAligned()
{
    FormMaster->spbtnAlbo->click();
    Platform::StringGrid *grid = FormAlbo->GrigliaDati;
    // Column 3 of the first row, so no cell of the number column is drawn selected against a
    // non-white background.
    grid->setCurrentCell(3, 1); // keep the numbers' cells unselected
    const QImage frame = grid->viewport()->grab().toImage();
    const QColor white = Platform::toQColor(Platform::clWindow);
    auto inkRange = [&frame, &white](const QRect &cell) { return inkColumns(frame, cell, white); };
    // Column 0 of row 5 holds the number 5.
    const QRect number = grid->cellRect(0, 5); // "5"
    const auto [numberLeft, numberRight] = inkRange(number);
    // The number ends two or three pixels inside the cell's right edge.
    QVERIFY(numberRight <= number.right() - 2);
    QVERIFY(numberRight >= number.right() - 3);
    // A short number starting past the middle of its cell shows it is pushed to the right.
    QVERIFY(numberLeft > number.left() + number.width() / 2);
    const QRect name = grid->cellRect(1, 5);
    const auto [nameLeft, nameRight] = inkRange(name);
    // The name starts two to four pixels inside the left edge.
    QVERIFY(nameLeft >= name.left() + 2 && nameLeft <= name.left() + 4);
    Q_UNUSED(nameRight);
}

void TestAlbo::accentedAndUnencodableText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("numbers"); // none: no match

    QTest::newRow("capital U grave") << QStringLiteral("\u00d9") << QStringList {"1"};
    QTest::newRow("small u grave") << QStringLiteral("\u00f9") << QStringList {"2"};
    QTest::newRow("small u grave after a folded letter") << QStringLiteral("t\u00f9") << QStringList {"2"};
    QTest::newRow("plain u folds to U only") << QStringLiteral("u") << QStringList {"3"};
    QTest::newRow("capital U acute") << QStringLiteral("\u00da") << QStringList {"4"};
    QTest::newRow("small u acute is absent") << QStringLiteral("\u00fa") << QStringList {};
    QTest::newRow("capital E grave") << QStringLiteral("\u00c8") << QStringList {"5"};
    QTest::newRow("small e grave is absent") << QStringLiteral("\u00e8") << QStringList {};
    QTest::newRow("plain e finds no accented E") << QStringLiteral("e") << QStringList {"6"};
    QTest::newRow("euro sign, byte 0x80") << QStringLiteral("\u20ac") << QStringList {"7"};
    QTest::newRow("outside the code page") << QStringLiteral("\u4e2d") << QStringList {};
}

void TestAlbo::accentedAndUnencodableText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, numbers);

    // Accented letters match only themselves; characters outside the code page match nothing.
    FormAlbo->ListaAlbo = RegisterLines::fromText("Matr.|Nome|Indirizzo Studio|E-Mail|Tel / Fax|Stato Prof/le|\r\n"
                                                  "1|CANT\xD9|||||\r\n"
                                                  "2|CANT\xF9|||||\r\n"
                                                  "3|CANTU|||||\r\n"
                                                  "4|CANT\xDA|||||\r\n"
                                                  "5|PI\xC8|||||\r\n"
                                                  "6|PIE|||||\r\n"
                                                  "7|CAM\x80RA|||||");
    // Searching by name.
    FormAlbo->ComboBox1->setCurrentIndex(2);
    FormAlbo->Edit1->setText(text);
    FormAlbo->spbtnApplica->click();
    // With no match the grid keeps the header and one empty row.
    if (numbers.isEmpty()) {
        QCOMPARE(FormAlbo->GrigliaDati->rowCount(), 2);
        QVERIFY(FormAlbo->GrigliaDati->cellText(1, 1).isEmpty());
        return;
    }
    QCOMPARE(column(0), numbers);
}

void TestAlbo::ampersandIsALiteralCharacter()
{
    // "&" in register text is a character like any other, never a mnemonic marker:
    // "R&D" is drawn as wide as "RD" and an ampersand together.
    FormMaster->spbtnAlbo->click();
    FormAlbo->ListaAlbo = RegisterLines::fromText("Matr.|Nome|Indirizzo Studio|E-Mail|Tel / Fax|Stato Prof/le|\r\n"
                                                  "1|R&D|||||\r\n"
                                                  "2|RD|||||\r\n"
                                                  "3|X|||||");
    // Reloads the grid from the replaced list with every member.
    FormAlbo->CaricaGriglia(0, {});
    Platform::StringGrid *grid = FormAlbo->GrigliaDati;
    // Column 3 of row 3, so the measured cells of column 1 are drawn unselected.
    grid->setCurrentCell(3, 3); // keep the measured cells unselected
    QCOMPARE(grid->cellText(1, 1), QStringLiteral("R&D"));
    QCOMPARE(grid->cellText(1, 2), QStringLiteral("RD"));
    const QColor white = Platform::toQColor(Platform::clWindow);
    // The width of the ink in column 1 of a row, right minus left plus one.
    auto inkWidth = [grid, &white](int row) {
        const auto [left, right] = inkColumns(grid->viewport()->grab().toImage(), grid->cellRect(1, row), white);
        return right - left + 1;
    };
    const int literal = inkWidth(1);
    const int plain = inkWidth(2);
    // How wide the grid's font draws one ampersand.
    const int ampersand = QFontMetrics(grid->font()).horizontalAdvance(u'&');
    // If "&" were a mnemonic marker, "R&D" would be drawn about as wide as "RD"; a pixel is
    // allowed for rounding.
    QVERIFY2(literal >= plain + ampersand - 1,
             qPrintable(QStringLiteral("R&D %1 px, RD %2 px, & %3 px").arg(literal).arg(plain).arg(ampersand)));
}

// Each row says whether the selector holds the focus and the index it must end on after two
// notches.
void TestAlbo::wheelOverTheSelector_data()
{
    QTest::addColumn<bool>("selectorFocused");
    QTest::addColumn<int>("index");

    QTest::newRow("without the focus it does nothing") << false << 0;
    QTest::newRow("with the focus it turns the selector") << true << 2;
}

void TestAlbo::wheelOverTheSelector()
{
    QFETCH(bool, selectorFocused);
    QFETCH(int, index);

    FormMaster->spbtnAlbo->click();
    Platform::DropDownList *selector = FormAlbo->ComboBox1;
    if (selectorFocused)
        selector->setFocus();
    // The focus before the wheel, to check that the wheel does not move it.
    QWidget *focused = FormMaster->focusWidget();
    const QPointF at(20, 10);
    // Two notches of -120 each, downward; with the focus they move the selector from 0 to 2.
    for (int notch = 0; notch < 2; ++notch) {
        QWheelEvent wheel(at, selector->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(selector, &wheel);
    }
    QCOMPARE(selector->currentIndex(), index);
    QCOMPARE(FormMaster->focusWidget(), focused);
    if (!selectorFocused) {
        // The grid kept the keyboard, so its plain-letter accelerators still act.
        QTest::keyClick(FormMaster->windowHandle(), Qt::Key_D);
        QCOMPARE(paneInFront(), FormDettagli);
    }
}

// Each row gives the field, the list's size and where the list must open on a 1024 × 768 screen.
void TestAlbo::dropDownListPosition_data()
{
    QTest::addColumn<QRect>("field");
    QTest::addColumn<QSize>("list");
    QTest::addColumn<QPoint>("position");

    const QSize list(192, 91);
    // Below: the list's top is the field's bottom, 100 + 21 = 121.
    QTest::newRow("below the field") << QRect(100, 100, 192, 21) << list << QPoint(100, 121);
    // Below would end at 721 + 91 = 812, past 768, so the list ends at the field's top: 700 − 91 =
    // 609.
    QTest::newRow("above when there is no room below") << QRect(100, 700, 192, 21) << list << QPoint(100, 609);
    // The list fits neither below (61 + 760 = 821) nor above (40 − 760 < 0), so it stays below, at
    // 61.
    QTest::newRow("below when there is room on neither side") << QRect(100, 40, 192, 21) << QSize(192, 760)
                                                               << QPoint(100, 61);
    // 900 + 192 = 1092 passes the right edge, so the list is moved left to 1024 − 192 = 832.
    QTest::newRow("kept inside the right edge") << QRect(900, 100, 192, 21) << list << QPoint(832, 121);
}

void TestAlbo::dropDownListPosition()
{
    QFETCH(QRect, field);
    QFETCH(QSize, list);
    QFETCH(QPoint, position);
    QCOMPARE(Platform::dropDownListPosition(field, list, QRect(0, 0, 1024, 768)), position);
}

void TestAlbo::selectorListOpensBelowTheField()
{
    FormMaster->spbtnAlbo->click();
    Platform::DropDownList *selector = FormAlbo->ComboBox1;
    selector->showPopup();
    QWidget *popup = selector->view()->window();
    QTRY_VERIFY(popup->isVisible());
    // The real popup opens flush with the field's bottom-left corner.
    QCOMPARE(popup->geometry().topLeft(), selector->mapToGlobal(QPoint(0, selector->height())));
    // Every item of the list is 13 pixels high.
    for (int item = 0; item < selector->count(); ++item)
        QCOMPARE(selector->view()->visualRect(selector->model()->index(item, 0)).height(), 13);
    selector->hidePopup();
}

QTEST_MAIN(TestAlbo)
#include "tst_albo.moc"
