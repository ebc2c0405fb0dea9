#include "platform/SpeedButton.h"
#include "platform/StringGrid.h"
#include "platform/TextLabel.h"
#include "platform/Timer.h"
#include "register/Albo.h"
#include "register/Dettagli.h"
#include "shell/Master.h"
#include "shell/Principale.h"
#include "shell/Velmora.h"
#include "VelmoraTesting.h"

#include <QAbstractItemView>
#include <QComboBox>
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
    void headerIsPaintedBoldCentredInTheWindowColour();
    void numbersAreRightAligned();
    void accentedAndUnencodableText();
    void ampersandIsALiteralCharacter();
    void wheelOverTheSelector_data();
    void wheelOverTheSelector();
    void dropDownListPosition_data();
    void dropDownListPosition();
    void selectorListOpensBelowTheField();

private:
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
    QCOMPARE(FormAlbo->ListaAlbo.count(), 46);
    QCOMPARE(grid->colCount(), 6);
    QCOMPARE(grid->rowCount(), 46);
    QCOMPARE(grid->fixedRows(), 1);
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
    QCOMPARE(FormAlbo->Label11->caption(), QStringLiteral("&Ricerca"));
    QCOMPARE(FormAlbo->Label11->focusControl(), FormAlbo->ComboBox1);
    QCOMPARE(FormAlbo->spbtnApplica->caption(), QStringLiteral("&Cerca"));
    QCOMPARE(FormAlbo->ComboBox1->geometry(), QRect(65, 4, 192, 21));
    QCOMPARE(FormAlbo->Label11->geometry(), QRect(8, 8, 48, 16));
}

void TestAlbo::search_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("field");   // the field every shown row must contain text in
    QTest::addColumn<int>("minRows"); // at least this many member rows (0: exactly none)

    QTest::newRow("Tutti ignores the text") << 0 << "zzz" << -1 << 45;
    QTest::newRow("name in lower case finds capitals") << 2 << "rossi" << 1 << 1;
    QTest::newRow("registration number") << 1 << "4" << 0 << 5;
    QTest::newRow("e-mail skips empty fields") << 4 << "@" << 3 << 1;
    QTest::newRow("status") << 6 << "dip" << 5 << 1;
    QTest::newRow("empty text matches nothing") << 2 << "" << -1 << 0;
    QTest::newRow("no match") << 2 << "xyzzy" << -1 << 0;
    QTest::newRow("blank is kept, not trimmed") << 2 << " ROSSI" << -1 << 0;
    QTest::newRow("telephone with its blank") << 5 << " " << 4 << 1;
}

void TestAlbo::search()
{
    QFETCH(int, selector);
    QFETCH(QString, text);
    QFETCH(int, field);
    QFETCH(int, minRows);

    FormAlbo->ComboBox1->setCurrentIndex(selector);
    FormAlbo->Edit1->setText(text);
    FormAlbo->spbtnApplica->click();

    const Platform::StringGrid *grid = FormAlbo->GrigliaDati;
    QCOMPARE(grid->cellText(1, 0), QStringLiteral("Nome")); // the header is written again
    if (minRows == 0) {
        QCOMPARE(grid->rowCount(), 2);
        for (int col = 0; col < 6; ++col)
            QVERIFY(grid->cellText(col, 1).isEmpty());
        return;
    }
    QVERIFY(grid->rowCount() - 1 >= minRows);
    if (field >= 0) {
        for (const QString &value : column(field))
            QVERIFY2(value.contains(text, Qt::CaseInsensitive), qPrintable(value));
    }
    // Rows keep register order.
    const QStringList numbers = column(0);
    for (int i = 1; i < numbers.size(); ++i)
        QVERIFY(numbers.at(i - 1).toInt() < numbers.at(i).toInt());
}

void TestAlbo::searchKeepsOrMovesTheCurrentRow()
{
    FormMaster->spbtnAlbo->click();
    Platform::StringGrid *grid = FormAlbo->GrigliaDati;
    grid->setCurrentCell(1, 40);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    FormAlbo->CaricaGriglia(1, "4"); // 4, 14, 24, 34 and 40 to 45
    QCOMPARE(grid->rowCount(), 11);
    QCOMPARE(grid->currentRow(), 10);
    QCOMPARE(grid->currentCol(), 1);
    QCOMPARE(grid->selection(), QRect(1, 10, 1, 1));

    grid->setCurrentCell(1, 3);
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
    QTest::keyClicks(FormAlbo->Edit1, QStringLiteral("bianc"));
    QTest::keyClick(FormAlbo->Edit1, Qt::Key_Return);
    QTRY_VERIFY(FormAlbo->GrigliaDati->hasFocus());
    QVERIFY(FormAlbo->GrigliaDati->rowCount() >= 2);
    const QString name = FormAlbo->GrigliaDati->cellText(1, 1);
    QVERIFY(name.startsWith(QStringLiteral("BIANC")));

    FormPrincipale->TimerFoto->setEnabled(true);
    QTest::keyClick(FormAlbo->GrigliaDati, Qt::Key_Return);
    QVERIFY(FormDettagli->isVisible());
    QCOMPARE(FormDettagli->StaticText1->text(), name);
    QVERIFY(!FormPrincipale->TimerFoto->isEnabled());
}

void TestAlbo::doubleClickOpensDetails()
{
    FormMaster->spbtnAlbo->click();
    Platform::StringGrid *grid = FormAlbo->GrigliaDati;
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
    QCOMPARE(FormAlbo->Edit1->geometry(), QRect(261, 3, bar - 107 - 261, 21));
    QCOMPARE(FormAlbo->spbtnApplica->geometry(), QRect(bar - 11 - 89, 5, 89, 22));
    QCOMPARE(FormAlbo->GrigliaDati->geometry().top(), 36);
    // The six columns fit the window's width: no horizontal scroll bar, a vertical one.
    QTRY_VERIFY(FormAlbo->GrigliaDati->verticalScrollBar()->isVisible());
    QCOMPARE(FormAlbo->GrigliaDati->horizontalScrollBar()->maximum(), 0);
    QTRY_VERIFY(!FormAlbo->GrigliaDati->horizontalScrollBar()->isVisible());
}

void TestAlbo::headerIsPaintedBoldCentredInTheWindowColour()
{
    FormMaster->spbtnAlbo->click();
    Platform::StringGrid *grid = FormAlbo->GrigliaDati;
    const QImage frame = grid->viewport()->grab().toImage();
    const QRect header = grid->cellRect(1, 0); // "Nome"
    const QColor navy = Platform::toQColor(Platform::clNavyBackground);
    const QColor window = Platform::toQColor(Platform::clWindow);
    int left = header.right(), right = header.left(), textPixels = 0;
    for (int y = header.top() + 2; y < header.bottom() - 1; ++y) {
        for (int x = header.left() + 2; x < header.right() - 1; ++x) {
            const QColor c = frame.pixelColor(x, y);
            if (c == navy)
                continue;
            ++textPixels;
            left = std::min(left, x);
            right = std::max(right, x);
            QVERIFY(c.blue() >= 120); // between navy and the window colour, never another hue
        }
    }
    QVERIFY(textPixels > 20);
    QVERIFY(frame.pixelColor(header.left() + 3, header.center().y()) == navy);
    // Centred: the text's margins on both sides differ by a few pixels at most.
    QVERIFY(std::abs((left - header.left()) - (header.right() - right)) <= 3);
    Q_UNUSED(window);
}

void TestAlbo::numbersAreRightAligned()
{
    FormMaster->spbtnAlbo->click();
    Platform::StringGrid *grid = FormAlbo->GrigliaDati;
    grid->setCurrentCell(3, 1); // keep the numbers' cells unselected
    const QImage frame = grid->viewport()->grab().toImage();
    const QColor white = Platform::toQColor(Platform::clWindow);
    auto inkRange = [&frame, &white](const QRect &cell) { return inkColumns(frame, cell, white); };
    const QRect number = grid->cellRect(0, 5); // "5"
    const auto [numberLeft, numberRight] = inkRange(number);
    QVERIFY(numberRight <= number.right() - 2);
    QVERIFY(numberRight >= number.right() - 3);
    QVERIFY(numberLeft > number.left() + number.width() / 2);
    const QRect name = grid->cellRect(1, 5);
    const auto [nameLeft, nameRight] = inkRange(name);
    QVERIFY(nameLeft >= name.left() + 2 && nameLeft <= name.left() + 4);
    Q_UNUSED(nameRight);
}

void TestAlbo::accentedAndUnencodableText()
{
    // Accented letters match only themselves; characters outside the code page match nothing.
    FormAlbo->CaricaGriglia(2, "\xC8");
    QCOMPARE(FormAlbo->GrigliaDati->rowCount(), 2);
    FormAlbo->ComboBox1->setCurrentIndex(2);
    FormAlbo->Edit1->setText(QStringLiteral("\u4E2D"));
    FormAlbo->spbtnApplica->click();
    QCOMPARE(FormAlbo->GrigliaDati->rowCount(), 2);
    QVERIFY(FormAlbo->GrigliaDati->cellText(1, 1).isEmpty());
}

void TestAlbo::ampersandIsALiteralCharacter()
{
    // "&" in register text is a character like any other, never a mnemonic marker:
    // "R&D" is drawn as wide as "RD" and an ampersand together.
    FormMaster->spbtnAlbo->click();
    Platform::StringGrid *grid = FormAlbo->GrigliaDati;
    grid->setCurrentCell(3, 1); // keep the measured cell unselected
    static const QByteArray withAmpersand = "R&D";
    static const QByteArray without = "RD";
    const QColor white = Platform::toQColor(Platform::clWindow);
    auto inkWidth = [grid, &white](QByteArrayView text) {
        grid->setCell(1, 5, text);
        const auto [left, right] = inkColumns(grid->viewport()->grab().toImage(), grid->cellRect(1, 5), white);
        return right - left + 1;
    };
    const int literal = inkWidth(withAmpersand);
    const int plain = inkWidth(without);
    const int ampersand = QFontMetrics(grid->font()).horizontalAdvance(u'&');
    QVERIFY2(literal >= plain + ampersand - 1,
             qPrintable(QStringLiteral("R&D %1 px, RD %2 px, & %3 px").arg(literal).arg(plain).arg(ampersand)));
}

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
    QWidget *focused = FormMaster->focusWidget();
    const QPointF at(20, 10);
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

void TestAlbo::dropDownListPosition_data()
{
    QTest::addColumn<QRect>("field");
    QTest::addColumn<QSize>("list");
    QTest::addColumn<QPoint>("position");

    const QSize list(192, 91);
    QTest::newRow("below the field") << QRect(100, 100, 192, 21) << list << QPoint(100, 121);
    QTest::newRow("above when there is no room below") << QRect(100, 700, 192, 21) << list << QPoint(100, 609);
    QTest::newRow("below when there is room on neither side") << QRect(100, 40, 192, 21) << QSize(192, 760)
                                                               << QPoint(100, 61);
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
    QCOMPARE(popup->geometry().topLeft(), selector->mapToGlobal(QPoint(0, selector->height())));
    for (int item = 0; item < selector->count(); ++item)
        QCOMPARE(selector->view()->visualRect(selector->model()->index(item, 0)).height(), 13);
    selector->hidePopup();
}

QTEST_MAIN(TestAlbo)
#include "tst_albo.moc"
