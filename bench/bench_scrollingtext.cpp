#include "controls/ScrollingText.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QTest>

// The home pane's ticker: 1250 x 19 on a 1280-pixel screen, navy band, white 13-pixel
// Arial, right to left. A tick should cost the same whatever the length of the text;
// only a rebuild measures and draws the text.
class BenchScrollingText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tick_data();
    void tick();
    void rebuild_data();
    void rebuild();

private:
    void texts();
};

namespace {

const QString CreditLine = QStringLiteral(
    "Velmora \u2013 Albo dell'Ordine degli Architetti, Pianificatori, Paesaggisti e Conservatori "
    "\u2013 programma realizzato da Studio Informatico, per informazioni visitate il nostro sito");

void setUpHomePaneTicker(TScrollingText &ticker, const QString &text)
{
    ticker.Loading();
    ticker.setSpeed(0);
    ticker.setGeometry(15, 0, 1250, 19);
    ticker.setText(text);
    ticker.setBackgroundColor(Platform::clNavyBackground);
    ticker.setTextDirection(tdRightToLeft);
    ticker.setFont(Platform::makeFont(QStringLiteral("Arial"), 13));
    ticker.setFontColor(Platform::clWhite);
    ticker.Loaded();
}

} // namespace

void BenchScrollingText::initTestCase()
{
    Platform::installFontSubstitutions();
}

void BenchScrollingText::texts()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("short text") << QStringLiteral("Velmora");
    QTest::newRow("credit line") << CreditLine;
    QTest::newRow("credit line x10") << QStringList(10, CreditLine).join(QStringLiteral(" \u2013 "));
}

void BenchScrollingText::tick_data()
{
    texts();
}

void BenchScrollingText::tick()
{
    QFETCH(QString, text);
    TScrollingText ticker;
    setUpHomePaneTicker(ticker, text);
    ticker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ticker));
    // Start with the text in view, so every tick draws glyphs.
    for (int i = 0; i < 600; ++i)
        ticker.TimerTick();

    QBENCHMARK {
        ticker.TimerTick();
    }
}

void BenchScrollingText::rebuild_data()
{
    texts();
}

void BenchScrollingText::rebuild()
{
    QFETCH(QString, text);
    TScrollingText ticker;
    setUpHomePaneTicker(ticker, text);

    QBENCHMARK {
        ticker.Loaded();
    }
}

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchScrollingText bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_scrollingtext.moc"
