#include "platform/Panel.h"
#include "platform/Screen.h"
#include "platform/SpeedButton.h"
#include "platform/StringGrid.h"
#include "platform/Timer.h"
#include "register/Albo.h"
#include "register/Dettagli.h"
#include "shell/Master.h"
#include "shell/Principale.h"
#include "shell/Velmora.h"
#include "VelmoraTesting.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QTest>

#include <memory>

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
    void uscitaEndsTheProgram();

private:
    std::unique_ptr<Velmora> m_velmora;
};

void TestMaster::init()
{
    QVERIFY(startVelmora(m_velmora));
}

void TestMaster::cleanup()
{
    m_velmora.reset();
    QVERIFY(FormMaster == nullptr);
}

void TestMaster::shouldHaveDefaultValues()
{
    QVERIFY(FormMaster->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(FormMaster->windowTitle().isEmpty());
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Velmora"));
    QCOMPARE(FormMaster->NumFoto, 0);
    QCOMPARE(FormMaster->Panel1->height(), 33);
    QCOMPARE(FormMaster->Panel1->width(), FormMaster->width());
    QCOMPARE(FormMaster->PnlMaster->geometry(), QRect(0, 33, FormMaster->width(), FormMaster->height() - 33));
    QVERIFY(!FormMaster->Memo1->isVisible());
    QCOMPARE(FormMaster->Memo1->toPlainText().split(u'\n').size(), 15);
    QCOMPARE(FormMaster->Memo1->toPlainText().split(u'\n').first(), QStringLiteral("nuovatar.pdf=584061"));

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
        QCOMPARE(b.button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(b.button->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(b.button->font().bold());
        QVERIFY(b.button->shortcut().isEmpty());
    }

    // The home pane is in front, the slideshow is running, the others lie hidden behind.
    QVERIFY(FormPrincipale->isVisible());
    QVERIFY(FormPrincipale->TimerFoto->isEnabled());
    QCOMPARE(FormPrincipale->TimerFoto->interval(), 5000);
    QVERIFY(!FormAlbo->isVisible());
    QVERIFY(!FormDettagli->isVisible());
}

void TestMaster::coversTheScreen()
{
    const QSize screen = Platform::screenSize();
    QCOMPARE(screen, QSize(1024, 768));
    QTRY_COMPARE(FormMaster->geometry(), QRect(QPoint(0, 0), screen));
    QCOMPARE(FormMaster->minimumSize(), screen);
    QCOMPARE(FormMaster->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The button strip stays centred in the bar.
    QCOMPARE(FormMaster->pnlBottoni->geometry(), QRect(362, 3, 302, 25));

    const QList<int> widths {40, 204, 256, 128, 128, 128};
    for (int col = 0; col < 6; ++col)
        QCOMPARE(FormAlbo->GrigliaDati->colWidth(col), widths.at(col));

    // Every resize brings the window back to the origin and the column widths along.
    FormMaster->move(40, 30);
    FormMaster->resize(1100, 800);
    QTRY_COMPARE(FormMaster->geometry(), QRect(0, 0, 1100, 800));
    QCOMPARE(FormAlbo->GrigliaDati->colWidth(0), 44);
    QCOMPARE(FormAlbo->GrigliaDati->colWidth(2), 275);
    // It never becomes smaller than the screen.
    FormMaster->resize(500, 400);
    QTRY_COMPARE(FormMaster->size(), screen);
}

void TestMaster::registerColumnWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("widths");

    QTest::newRow("1024") << 1024 << QList<int> {40, 204, 256, 128, 128, 128};
    QTest::newRow("800") << 800 << QList<int> {32, 160, 200, 100, 100, 100};
    QTest::newRow("1280") << 1280 << QList<int> {51, 256, 320, 160, 160, 160};
    QTest::newRow("truncates") << 1023 << QList<int> {40, 204, 255, 127, 127, 127};
}

void TestMaster::registerColumnWidths()
{
    QFETCH(int, width);
    QFETCH(QList<int>, widths);
    const std::array<int, 6> computed = ::registerColumnWidths(width);
    QCOMPARE(QList<int>(computed.begin(), computed.end()), widths);
}

void TestMaster::navigationShowsPanes_data()
{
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

    FormMaster->spbtnAlbo->click(); // every pane but the documents has been shown once
    FormMaster->findChild<Platform::SpeedButton *>(from)->click();
    auto *shown = FormMaster->findChild<QWidget *>(pane);
    QVERIFY(paneInFront() != shown);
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
    QTest::qWait(300);
    const int before = FormPrincipale->TimerFoto->remainingTime();
    FormMaster->spbtnPrincipale->click();
    const int after = FormPrincipale->TimerFoto->remainingTime();
    QVERIFY2(after <= before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
    QVERIFY(after < 4900);
}

void TestMaster::panesStayAsTheyWereLeft()
{
    FormMaster->spbtnAlbo->click();
    FormAlbo->ComboBox1->setCurrentIndex(2);
    FormAlbo->Edit1->setText(QStringLiteral("ro"));
    FormAlbo->spbtnApplica->click();
    const int rows = FormAlbo->GrigliaDati->rowCount();
    FormAlbo->GrigliaDati->setCurrentCell(2, rows - 1);
    FormMaster->spbtnDettagli->click();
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
    QTest::addColumn<QString>("from"); // the button pressed first; a plain letter goes to the grid
    QTest::addColumn<QString>("pane");

    QTest::newRow("Alt+A from the home pane") << true << int(Qt::Key_A) << "spbtnPrincipale" << "FormAlbo";
    QTest::newRow("Alt+D") << true << int(Qt::Key_D) << "spbtnPrincipale" << "FormDettagli";
    QTest::newRow("Alt+P") << true << int(Qt::Key_P) << "spbtnAlbo" << "FormPrincipale";
    QTest::newRow("plain A in the grid") << false << int(Qt::Key_A) << "spbtnDettagli" << "FormAlbo";
    QTest::newRow("plain D in the grid") << false << int(Qt::Key_D) << "spbtnAlbo" << "FormDettagli";
    QTest::newRow("plain P in the grid") << false << int(Qt::Key_P) << "spbtnAlbo" << "FormPrincipale";
}

void TestMaster::accelerators()
{
    QFETCH(bool, alt);
    QFETCH(int, key);
    QFETCH(QString, from);
    QFETCH(QString, pane);

    // The grid takes the focus with its pane and keeps it while a speed button, which
    // never takes the focus, brings another pane to the front.
    if (!alt)
        FormMaster->spbtnAlbo->click();
    FormMaster->findChild<Platform::SpeedButton *>(from)->click();
    auto *shown = FormMaster->findChild<QWidget *>(pane);
    QVERIFY(paneInFront() != shown);
    if (!alt)
        QVERIFY(FormAlbo->GrigliaDati->hasFocus());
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
    QTest::keyClicks(FormAlbo->Edit1, QStringLiteral("dpau"));
    QCOMPARE(FormAlbo->Edit1->text(), QStringLiteral("dpau"));
    QVERIFY(FormAlbo->isVisible());
    QVERIFY(!FormDettagli->isVisible());
    // With Alt the letter still acts from the edit box.
    QTest::keyClick(FormAlbo->Edit1, Qt::Key_R, Qt::AltModifier);
    QVERIFY(FormAlbo->ComboBox1->hasFocus());
}

// Runs last: once the program has been told to end, no further event loop runs in this process.
void TestMaster::uscitaEndsTheProgram()
{
    FormMaster->spbtnAlbo->click();
    QEventLoop loop;
    bool ended = false;
    QTimer::singleShot(0, FormAlbo->GrigliaDati, [] { QTest::keyClick(FormAlbo->GrigliaDati, Qt::Key_U); });
    QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
    ended = loop.exec() == 0;
    QVERIFY(ended);
}

QTEST_MAIN(TestMaster)
#include "tst_master.moc"
