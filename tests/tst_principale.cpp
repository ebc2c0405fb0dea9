/*
 * Tests the home pane, FormPrincipale, as laid out on the screen the suite runs with. It checks
 * the pane's measures for each of four known screen sizes, the two link columns, the scrolling
 * ticker, the picture slideshow and what clicks on links and on the ticker do. Each test runs
 * against an application started afresh in init and torn down in cleanup, with a RecordingOpener
 * that records what the application opens. Most slideshow tests turn TimerFoto off and call
 * TimerFotoTimer themselves, then advance or await the picture show, whose finished signal marks
 * each transition's end.
 */
#include "TestPages.h"
#include "VelmoraTesting.h"
#include "controls/HtmlViewer.h"
#include "controls/Image.h"
#include "controls/Panel.h"
#include "controls/PictureShow.h"
#include "controls/ScrollingText.h"
#include "controls/SpeedButton.h"
#include "controls/TextLabel.h"
#include "documents/VisHTML.h"
#include "platform/Screen.h"
#include "platform/Timer.h"
#include "register/Albo.h"
#include "shell/Foto.h"
#include "shell/Master.h"
#include "shell/Principale.h"
#include "shell/Velmora.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <memory>

// The home pane on the screen the test runs with (see the screen files).
class TestPrincipale : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void headingPointSize_data();
    void headingPointSize();
    void layoutFollowsTheScreen();
    void linksAreStackedInTheirColumns_data();
    void linksAreStackedInTheirColumns();
    void tickerSettings();
    void slideshowSequence();
    void slideshowResumesWhereItLeftOff();
    void transitionCutShortByTheNextTick();
    void linkLoadsItsDocument();
    void eachLinkLoadsItsOwnPage_data();
    void eachLinkLoadsItsOwnPage();
    void wholeLinkRowReactsToAClick();
    void linkWithoutItsResourceChangesNothing();
    void tickerClickOpensTheProducerAndChangesNothing();

private:
    // Both exist for one test only: init makes the opener before starting the application, and
    // cleanup resets the application before the opener.
    std::unique_ptr<Velmora> m_velmora;
    std::unique_ptr<RecordingOpener> m_opener;
};

void TestPrincipale::init()
{
    m_opener = std::make_unique<RecordingOpener>();
    QVERIFY(startVelmora(m_velmora));
}

void TestPrincipale::cleanup()
{
    m_velmora.reset();
    m_opener.reset();
}

void TestPrincipale::headingPointSize_data()
{
    // The point size steps up at widths of 800 and 1024, and rows sit on both sides of each step.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("points");
    QTest::newRow("640") << 640 << 16;
    QTest::newRow("799") << 799 << 16;
    QTest::newRow("800") << 800 << 18;
    QTest::newRow("1023") << 1023 << 18;
    QTest::newRow("1024") << 1024 << 22;
    QTest::newRow("1280") << 1280 << 22;
}

void TestPrincipale::headingPointSize()
{
    QFETCH(int, width);
    QFETCH(int, points);
    QCOMPARE(::headingPointSize(width), points);
}

void TestPrincipale::layoutFollowsTheScreen()
{
    const QSize screen = Platform::screenSize();
    const int w = screen.width();
    // The pane is the screen height less 33 rows, and the strip is what remains below the 129-row
    // heading and the 253-row middle: on 800 x 600, 567 - 382 = 185.
    const int paneHeight = screen.height() - 33;
    const int strip = paneHeight - 382;

    // This suite runs on each of the four screens below; each row holds that screen's
    // heading size in points, link column, ticker and picture show widths and strip height.
    struct OnScreen
    {
        QSize screen;
        int points, column, ticker, show, strip;
    };
    // On an 800-wide screen a column is 800 / 3 = 266, the picture show takes 800 - 2 * 266 = 268
    // and the ticker 800 - 30 = 770.
    static constexpr OnScreen Screens[] = {{{640, 480}, 16, 213, 610, 214, 65},
                                           {{800, 600}, 18, 266, 770, 268, 185},
                                           {{1024, 768}, 22, 341, 994, 342, 353},
                                           {{1280, 1024}, 22, 426, 1250, 428, 609}};
    const auto *on = std::find_if(std::begin(Screens), std::end(Screens),
                                  [&screen](const OnScreen &known) { return known.screen == screen; });
    // Fails with the actual size when the screen matches none of the four.
    QVERIFY2(on != std::end(Screens),
             qPrintable(QStringLiteral("runs on a %1 x %2 screen").arg(screen.width()).arg(screen.height())));
    QCOMPARE(QGuiApplication::primaryScreen()->size(), screen);
    QCOMPARE(::headingPointSize(w), on->points);
    QCOMPARE(FormPrincipale->pnlLeft->width(), on->column);
    QCOMPARE(FormPrincipale->PnlRight->width(), on->column);
    QCOMPARE(FormPrincipale->ScrText->width(), on->ticker);
    QCOMPARE(FormPrincipale->PS->width(), on->show);
    QCOMPARE(FormPrincipale->pnlBottom->height(), on->strip);
    QCOMPARE(FormPrincipale->size(), QSize(w, paneHeight));

    // The heading labels' pixel sizes for 22, 18 and 16 points.
    const int headingPixels = ::headingPointSize(w) == 22 ? 29 : ::headingPointSize(w) == 18 ? 24 : 21;
    QCOMPARE(FormPrincipale->lblIntestazione->font().pixelSize(), headingPixels);
    QCOMPARE(FormPrincipale->lblAlbo->font().pixelSize(), headingPixels);
    QCOMPARE(FormPrincipale->lblIntestazione->geometry(), QRect(0, 0, w, 93));
    QCOMPARE(FormPrincipale->lblAlbo->geometry(), QRect(0, 93, w, 36));

    QCOMPARE(FormPrincipale->Panel2->geometry(), QRect(0, 0, w, 129));
    QCOMPARE(FormPrincipale->Panel3->geometry(), QRect(0, 129, w, 253));
    QCOMPARE(FormPrincipale->pnlBottom->geometry(), QRect(0, 382, w, strip));
    QCOMPARE(FormPrincipale->pnlLeft->geometry(), QRect(0, 0, w / 3, 253));
    QCOMPARE(FormPrincipale->PnlRight->geometry(), QRect(w - w / 3, 0, w / 3, 253));
    // The middle panel takes whatever the two thirds leave, so integer division leaves no gap: on
    // 800, 266 + 268 + 266 = 800.
    QCOMPARE(FormPrincipale->Panel5->geometry(), QRect(w / 3, 0, w - 2 * (w / 3), 253));
    QCOMPARE(FormPrincipale->PS->geometry(), QRect(0, 0, w - 2 * (w / 3), 253));

    // The ticker is inset 15 at each side, and its top is 50 rows above the strip's bottom.
    QCOMPARE(FormPrincipale->ScrText->geometry(), QRect(15, strip - 50, w - 30, 19));
    QCOMPARE(FormPrincipale->Image1->y(), strip - 90);
    QCOMPARE(FormPrincipale->Image2->y(), strip - 90);
    QCOMPARE(FormPrincipale->Image1->size(), QSize(120, 19));
    QCOMPARE(FormPrincipale->Image2->size(), QSize(120, 20));
    // Horizontal centres at 189/612 and 429/612 of the strip, rounded.
    QCOMPARE(FormPrincipale->Image1->x() + 60, int(std::lround(189.0 * w / 612)));
    QCOMPARE(FormPrincipale->Image2->x() + 60, int(std::lround(429.0 * w / 612)));
}

void TestPrincipale::linksAreStackedInTheirColumns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("row");

    QTest::newRow("CONSCOMM") << "CONSCOMM" << "Consiglio e Commissioni" << true << 0;
    QTest::newRow("NORMEDEO") << "NORMEDEO" << "Norme Deontologiche" << true << 1;
    QTest::newRow("NORME") << "NORME" << "Repertorio Normativa" << true << 2;
    QTest::newRow("ABILITATI818") << "ABILITATI818" << "Elenco Abilitati 818/'84" << true << 3;
    QTest::newRow("ABILITATI494") << "ABILITATI494" << "Elenco Abilitati 494/'96" << true << 4;
    QTest::newRow("TARIFFAL143") << "TARIFFAL143" << "L.143/'49" << false << 0;
    QTest::newRow("TARIFFAURB") << "TARIFFAURB" << "Tariffa urbanistica" << false << 1;
    QTest::newRow("TARIFFA352") << "TARIFFA352" << "D.P.R. 352/'88" << false << 2;
    QTest::newRow("DM4IV") << "DM4IV" << "D.M. 4.IV.2001" << false << 3;
    QTest::newRow("POLIMETRICA") << "POLIMETRICA" << "Tabella polimetrica" << false << 4;
}

void TestPrincipale::linksAreStackedInTheirColumns()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, left);
    QFETCH(int, row);
    // The link is looked up by object name among the pane's descendants.
    auto *link = FormPrincipale->findChild<Platform::TextLabel *>(name);
    QVERIFY(link);
    QCOMPARE(link->caption(), caption);
    QCOMPARE(link->parentWidget(), left ? FormPrincipale->pnlLeft : FormPrincipale->PnlRight);
    // Rows are 40 high from y 4 and inset 4 at each side, so row 3 stands at y 124.
    QCOMPARE(link->geometry(), QRect(4, 4 + 40 * row, link->parentWidget()->width() - 8, 40));
    QVERIFY(link->font().underline());
    QCOMPARE(link->font().pixelSize(), 12);
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(link->textFlags() & Qt::TextWordWrap);
    QVERIFY(link->textFlags() & Qt::AlignVCenter);
    // Left-column captions align right, and right-column captions align left.
    QVERIFY(link->textFlags() & (left ? Qt::AlignRight : Qt::AlignLeft));
}

void TestPrincipale::tickerSettings()
{
    const TScrollingText *ticker = FormPrincipale->ScrText;
    QCOMPARE(ticker->Speed(), 30);
    QCOMPARE(ticker->BackgroundColor(), Platform::clNavyBackground);
    QCOMPARE(ticker->TextDirection(), tdRightToLeft);
    QCOMPARE(ticker->FontColor(), Platform::clWhite);
    QCOMPARE(ticker->font().pixelSize(), 13);
    QCOMPARE(ticker->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(ticker->isVisibleState());
    QVERIFY(!ticker->Text().isEmpty());
    // The ticker moves on its own.
    const int before = ticker->ScrollPos();
    QTRY_VERIFY(ticker->ScrollPos() != before);
}

void TestPrincipale::slideshowSequence()
{
    FormPrincipale->TimerFoto->setEnabled(false); // the ticks come from the test here
    QCOMPARE(FormMaster->NumFoto, 0);
    QVERIFY(FormPrincipale->PS->currentFrame().isNull()); // the background logo until the first picture
    // NumFoto cycles 1, 2, 3, 4, 1, so the fifth tick brings the first picture back.
    const QImage expected[] = {FormFoto->Image1->picture(), FormFoto->Image2->picture(), FormFoto->Image3->picture(),
                               FormFoto->Image4->picture(), FormFoto->Image1->picture()};
    QVERIFY(expected[0] != expected[1]);
    // Image1 and Image3 hold equal pictures, so on those ticks only NumFoto tells them apart.
    QVERIFY(expected[0] == expected[2]);
    for (int n = 1; n <= 5; ++n) {
        FormPrincipale->TimerFotoTimer();
        QCOMPARE(FormMaster->NumFoto, (n - 1) % 4 + 1);
        // The spy is made after the tick, which only starts the transition; the frames and the end
        // come from the show's own timer, and wait allows up to 5 s.
        QSignalSpy finished(FormPrincipale->PS, &Platform::PictureShow::finished);
        QVERIFY(finished.wait(5000));
        const QImage frame = FormPrincipale->PS->currentFrame();
        // The expected picture is converted to the frame's format, so both images in the
        // comparison share one format.
        QCOMPARE(frame, expected[n - 1].convertToFormat(frame.format()));
    }
}

void TestPrincipale::slideshowResumesWhereItLeftOff()
{
    // Three direct ticks bring NumFoto to 3 without waiting for the timer.
    for (int n = 0; n < 3; ++n)
        FormPrincipale->TimerFotoTimer();
    QCOMPARE(FormMaster->NumFoto, 3);
    // Leaving the pane turns the slideshow timer off, and coming back turns it on again.
    FormMaster->spbtnAlbo->click();
    QVERIFY(!FormPrincipale->TimerFoto->isEnabled());
    FormMaster->spbtnPrincipale->click();
    QVERIFY(FormPrincipale->TimerFoto->isEnabled());
    QVERIFY(FormPrincipale->TimerFoto->remainingTime() > 4000); // a fresh wait of five seconds
    // The timer's own next tick brings the fourth picture within 8 s.
    QTRY_COMPARE_WITH_TIMEOUT(FormMaster->NumFoto, 4, 8000);
}

void TestPrincipale::transitionCutShortByTheNextTick()
{
    FormPrincipale->TimerFoto->setEnabled(false); // the ticks come from the test here
    Platform::PictureShow *show = FormPrincipale->PS;
    // The first tick starts the first picture's transition, and two advances leave it part way.
    FormPrincipale->TimerFotoTimer();
    QVERIFY(show->isRunning());
    show->advance();
    show->advance();
    const int reached = show->framePercent();
    QVERIFY(reached > 0 && reached < 100);
    FormPrincipale->TimerFotoTimer(); // the next picture slides in over the frame reached
    QVERIFY(show->isRunning());
    QCOMPARE(FormMaster->NumFoto, 2);
    show->advance();
    const QImage frame = show->currentFrame();
    const QImage second = FormFoto->Image2->picture();
    // After one advance into the new transition, column 0 of the frame must equal column 0 of the
    // second picture squeezed into a 14 x 200 band.
    QCOMPARE(frame.pixel(0, 100), second.scaled(14, 200).convertToFormat(frame.format()).pixel(0, 100));
}

void TestPrincipale::linkLoadsItsDocument()
{
    QVERIFY(FormPrincipale->TimerFoto->isEnabled());
    // Called directly with NORMEDEO as sender. Showing FormHTML also turns the slideshow timer
    // off.
    FormPrincipale->CONSCOMMClick(FormPrincipale->NORMEDEO);
    QVERIFY(FormHTML->isVisible());
    QVERIFY(!FormPrincipale->TimerFoto->isEnabled());
    QVERIFY(FormHTML->HTML->toPlainText().contains(QStringLiteral("DOCUMENTO DIMOSTRATIVO")));
}

void TestPrincipale::eachLinkLoadsItsOwnPage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // One row per entry of TestPages::All, named after its link.
    for (const TestPages::Page &page : TestPages::All)
        QTest::newRow(page.name) << QString::fromLatin1(page.name) << QString::fromLatin1(page.text);
}

void TestPrincipale::eachLinkLoadsItsOwnPage()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    const TestPages::Using pages;
    auto *link = FormPrincipale->findChild<Platform::TextLabel *>(name);
    QVERIFY(link);
    // A real mouse click at the link's centre, not a direct call to the handler.
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    QVERIFY(FormHTML->isVisible());
    QCOMPARE(FormHTML->HTML->toPlainText().trimmed(), text);
}

void TestPrincipale::wholeLinkRowReactsToAClick()
{
    Platform::TextLabel *link = FormPrincipale->TARIFFAL143; // a short caption at the left of its row
    // Clicks at the far right of a row whose caption stands at the left, so the click lands beside
    // the text yet still counts.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() - 5, 3));
    QVERIFY(FormHTML->isVisible());
    QVERIFY(!FormPrincipale->TimerFoto->isEnabled());
}

void TestPrincipale::linkWithoutItsResourceChangesNothing()
{
    Platform::TextLabel *link = FormPrincipale->NORME;
    // With its object name changed, the link finds no page. The click must change nothing:
    // FormHTML stays hidden, the timer stays on and the pane stays shown.
    link->setObjectName(QStringLiteral("NOSUCHPAGE"));
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    QVERIFY(!FormHTML->isVisible());
    QVERIFY(FormPrincipale->TimerFoto->isEnabled());
    QVERIFY(FormPrincipale->isVisible());
}

void TestPrincipale::tickerClickOpensTheProducerAndChangesNothing()
{
    TScrollingText *ticker = FormPrincipale->ScrText;
    QTest::mouseClick(ticker, Qt::LeftButton, {}, ticker->rect().center());
    // Exactly one address is opened: the producer's.
    QCOMPARE(m_opener->opened().size(), 1);
    QCOMPARE(m_opener->opened().first(), QUrl(QString::fromLatin1(ProducerAddress)));
    QVERIFY(FormPrincipale->TimerFoto->isEnabled());
    QVERIFY(!FormHTML->isVisible());
    // The ticker keeps scrolling after the click.
    const int before = ticker->ScrollPos();
    QTRY_VERIFY(ticker->ScrollPos() != before);
}

QTEST_MAIN(TestPrincipale)
#include "tst_principale.moc"
