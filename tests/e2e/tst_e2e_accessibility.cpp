#include "AccessibilityReader.h"
#include "ScreenChecks.h"
#include "XSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {

constexpr QSize Screen(1024, 768);
// Longer than the slideshow's five seconds, so that a slide changes while the reader listens.
constexpr int QuietSeconds = 7;

QStringList strings(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list << item.toString();
    return list;
}

QStringList names(const QJsonValue &entries)
{
    QStringList list;
    for (const QJsonValue &entry : entries.toArray())
        list << entry.toObject().value(QStringLiteral("name")).toString();
    return list;
}

} // namespace

// The real program read the way a screen reader reads it: over AT-SPI, from a
// private session bus with its own accessibility bus, through Debian's pyatspi.
class TestE2eAccessibility final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowAndLinksAreNamed();
    void keyboardAloneOpensADocument();
    void tableBeforeAndAfterASearch();
    void readerHearsTheCurrentCell();
    void detailsValuesAreLabelled();
    void linkActionOpensItsPage();
    void tickerStaysQuiet();

private:
    // What took the focus, as a reader listening to focus changes heard it, while act
    // ran, up to the count-th focus change to an object of role `role`. Before act, the
    // probe keys go until the reader hears a focus change, so the program is known to
    // report to it; then the closing keys, which move the focus to an object named
    // closingName and back, so that no probe's focus change is still on its way.
    template<typename Act>
    QJsonArray hear(const QStringList &probe, const QStringList &closing, const QString &closingName,
                    const QString &role, int count, Act act);

    std::unique_ptr<AccessibilityReader> m_reader;
    std::unique_ptr<XSession> m_session;
};

void TestE2eAccessibility::initTestCase()
{
    m_reader = std::make_unique<AccessibilityReader>();
    QVERIFY2(m_reader->error().isEmpty(), qPrintable(m_reader->error()));

    XSessionOptions options;
    options.environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    m_session = std::make_unique<XSession>(QStringLiteral(VELMORA_BINARY), Screen, options);
    QVERIFY2(m_session->error().isEmpty(), qPrintable(m_session->error()));
}

void TestE2eAccessibility::cleanupTestCase()
{
    m_session.reset();
    m_reader.reset();
}

template<typename Act>
QJsonArray TestE2eAccessibility::hear(const QStringList &probe, const QStringList &closing, const QString &closingName,
                                      const QString &role, int count, Act act)
{
    auto reader = m_reader->live(*m_session, {QStringLiteral("listen"), QString::number(count), role});
    auto named = [](const QByteArray &line) {
        return QJsonDocument::fromJson(line).object().value(QStringLiteral("name")).toString();
    };
    if (reader.nextLine(AccessibilityReader::TimeoutMs) != "ready")
        return {};

    // The program learns of the new listener over the bus, at a time no event marks.
    bool reported = false;
    while (!reported && !reader.timedOut()) {
        for (const QString &key : probe) {
            if (!m_session->key(key))
                return {};
        }
        reported = !reader.nextLine(1000).isEmpty();
    }
    if (!reported)
        return {};
    for (const QString &key : closing) {
        if (!m_session->key(key))
            return {};
    }
    QByteArray line;
    while (!(line = reader.nextLine(AccessibilityReader::TimeoutMs)).isEmpty() && named(line) != closingName) {
    }
    if (line.isEmpty() || reader.nextLine(AccessibilityReader::TimeoutMs).isEmpty()) // the focus coming back
        return {};
    reader.write("go");
    if (reader.nextLine(AccessibilityReader::TimeoutMs) != "going")
        return {};

    act();
    return QJsonDocument::fromJson(reader.answer()).array();
}

void TestE2eAccessibility::windowAndLinksAreNamed()
{
    const QJsonObject answer = m_reader->readUntil(*m_session, [](const QJsonObject &a) {
        return a.value(QStringLiteral("links")).toArray().size() == 10;
    });
    QCOMPARE(answer.value(QStringLiteral("window")).toString(), QStringLiteral("Velmora"));
    QCOMPARE(answer.value(QStringLiteral("windows")).toInt(), 1); // the photo store is never there
    const QStringList expected {"Consiglio e Commissioni", "Norme Deontologiche", "Repertorio Normativa",
                                "Elenco Abilitati 818/'84", "Elenco Abilitati 494/'96", "L.143/'49",
                                "Tariffa urbanistica", "D.P.R. 352/'88", "D.M. 4.IV.2001", "Tabella polimetrica"};
    const QJsonArray links = answer.value(QStringLiteral("links")).toArray();
    QCOMPARE(names(links), expected);
    QCOMPARE(strings(answer.value(QStringLiteral("headings"))),
             QStringList({"VELMORA DEGLI ARCHITETTI PIANIFICATORI, PAESAGGISTI E CONSERVATORI DELLA PROVINCIA DI --------",
                          "ALBO 2005"}));
    QCOMPARE(strings(answer.value(QStringLiteral("images"))),
             QStringList({"Logotipo dell'Ordine", "Logotipo del produttore", "Fotografie dell'Ordine"}));
    // The ticker: its whole line once, with an action.
    QCOMPARE(strings(answer.value(QStringLiteral("pressable_texts"))),
             QStringList({"Velmora - realizzato da Studio Velmora Software, via delle Arti 1 - "
                          "informazioni e assistenza: www.velmora-software.example"}));
    for (const QJsonValue &link : links) {
        QVERIFY(link.toObject().value(QStringLiteral("showing")).toBool());
        const QStringList actions = strings(link.toObject().value(QStringLiteral("actions")));
        QVERIFY2(actions.contains(QStringLiteral("press")), qPrintable(actions.join(u',')));
    }
}

void TestE2eAccessibility::keyboardAloneOpensADocument()
{
    QVERIFY(m_session->key(QStringLiteral("Tab")));
    QVERIFY(m_session->key(QStringLiteral("Return")));
    const QJsonObject answer = m_reader->readUntil(*m_session, [](const QJsonObject &a) {
        const QJsonArray pages = a.value(QStringLiteral("pages")).toArray();
        return !pages.isEmpty() && pages.first().toObject().value(QStringLiteral("showing")).toBool();
    });
    const QJsonArray pages = answer.value(QStringLiteral("pages")).toArray();
    QVERIFY(!pages.isEmpty());
    QCOMPARE(pages.first().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Consiglio e Commissioni"));
    QVERIFY(m_session->key(QStringLiteral("alt+p")));
}

void TestE2eAccessibility::tableBeforeAndAfterASearch()
{
    QVERIFY(m_session->key(QStringLiteral("alt+a")));
    auto showingTable = [](const QJsonObject &a) {
        const QJsonArray tables = a.value(QStringLiteral("tables")).toArray();
        return !tables.isEmpty() && tables.first().toObject().value(QStringLiteral("showing")).toBool();
    };
    QJsonObject table =
        m_reader->readUntil(*m_session, showingTable).value(QStringLiteral("tables")).toArray().first().toObject();
    QCOMPARE(table.value(QStringLiteral("rows")).toInt(), 45);
    QCOMPARE(table.value(QStringLiteral("columns")).toInt(), 6);
    QCOMPARE(strings(table.value(QStringLiteral("headers"))),
             QStringList({"Matr.", "Nome", "Indirizzo Studio", "E-Mail", "Tel / Fax", "Stato Prof/le"}));
    const QJsonArray rows = table.value(QStringLiteral("first_rows")).toArray();
    QCOMPARE(strings(rows.at(0)).mid(0, 2), QStringList({"1", "ROSSI ALESSANDRO"}));
    QCOMPARE(strings(rows.at(1)).mid(0, 2), QStringList({"2", "BIANCHI STEFANO"}));

    // "Nome" in the selector, a name in the box, Enter.
    QVERIFY(m_session->key(QStringLiteral("alt+r")));
    QVERIFY(m_session->key(QStringLiteral("Down")));
    QVERIFY(m_session->key(QStringLiteral("Down")));
    QVERIFY(m_session->key(QStringLiteral("Tab")));
    QVERIFY(m_session->type(QStringLiteral("andrea")));
    QVERIFY(m_session->key(QStringLiteral("Return")));

    const QJsonObject answer = m_reader->readUntil(*m_session, [](const QJsonObject &a) {
        const QJsonArray tables = a.value(QStringLiteral("tables")).toArray();
        return !tables.isEmpty() && tables.first().toObject().value(QStringLiteral("rows")).toInt() == 2;
    });
    table = answer.value(QStringLiteral("tables")).toArray().first().toObject();
    QCOMPARE(table.value(QStringLiteral("rows")).toInt(), 2);
    const QJsonArray found = table.value(QStringLiteral("first_rows")).toArray();
    QCOMPARE(found.size(), 2);
    QCOMPARE(strings(found.at(0)).at(1), QStringLiteral("GRECO ANDREA"));
    QCOMPARE(strings(found.at(1)).at(1), QStringLiteral("COSTA ANDREA"));
    // The focus went back to the grid, on its current cell.
    QCOMPARE(table.value(QStringLiteral("focused")).toArray(), QJsonArray({0, 0}));
    QCOMPARE(answer.value(QStringLiteral("labelled")).toObject().value(QStringLiteral("Ricerca")).toString(),
             QStringLiteral("Nome"));
}

void TestE2eAccessibility::readerHearsTheCurrentCell()
{
    // The grid holds GRECO ANDREA and COSTA ANDREA, the first row's first cell current.
    // Probes that end where they began: along the first row and back.
    const QStringList probe {QStringLiteral("End"), QStringLiteral("Home")};
    const QStringList closing {QStringLiteral("Right"), QStringLiteral("Left")};
    // Moves in the grid, then the same search again (Alt+C) with the grid focused, and
    // Left last: any focus change the search added shows before it.
    const QJsonArray heard = hear(probe, closing, QStringLiteral("GRECO ANDREA"), QStringLiteral("table cell"), 4, [this] {
        QVERIFY(m_session->key(QStringLiteral("Down")));
        QVERIFY(m_session->key(QStringLiteral("Right")));
        QVERIFY(m_session->key(QStringLiteral("alt+c")));
        QVERIFY(m_session->key(QStringLiteral("Left")));
    });
    QStringList cells;
    for (const QJsonValue &event : heard) {
        if (event.toObject().value(QStringLiteral("role")).toString() == QStringLiteral("table cell"))
            cells << event.toObject().value(QStringLiteral("name")).toString();
    }
    QCOMPARE(cells, QStringList({"15", "COSTA ANDREA", "COSTA ANDREA", "15"}));
}

void TestE2eAccessibility::detailsValuesAreLabelled()
{
    QVERIFY(m_session->key(QStringLiteral("alt+d")));
    const QJsonObject answer = m_reader->readUntil(*m_session, [](const QJsonObject &a) {
        return a.value(QStringLiteral("labelled")).toObject().value(QStringLiteral("Nome")).toString() == QStringLiteral("COSTA ANDREA");
    });
    const QJsonObject labelled = answer.value(QStringLiteral("labelled")).toObject();
    QCOMPARE(labelled.value(QStringLiteral("Matricola")).toString(), QStringLiteral("15"));
    QCOMPARE(labelled.value(QStringLiteral("Nome")).toString(), QStringLiteral("COSTA ANDREA"));
    QCOMPARE(labelled.value(QStringLiteral("Indirizzo Studio")).toString(), QStringLiteral("Via Manzoni, 85 - Borgo Alto"));
    QCOMPARE(labelled.value(QStringLiteral("E-mail")).toString(), QStringLiteral("andrea.costa@example.net"));
    QCOMPARE(labelled.value(QStringLiteral("Stato Professionale")).toString(), QStringLiteral("Lib. Prof."));
}

void TestE2eAccessibility::linkActionOpensItsPage()
{
    QVERIFY(m_session->key(QStringLiteral("alt+p")));
    m_reader->readUntil(*m_session, [](const QJsonObject &a) {
        const QJsonArray links = a.value(QStringLiteral("links")).toArray();
        return !links.isEmpty() && links.first().toObject().value(QStringLiteral("showing")).toBool();
    });

    const QJsonObject pressed = m_reader->read(*m_session, {QStringLiteral("press"), QStringLiteral("Norme Deontologiche")});
    QVERIFY(pressed.value(QStringLiteral("pressed")).toBool());

    const QJsonObject answer = m_reader->readUntil(*m_session, [](const QJsonObject &a) {
        const QJsonArray pages = a.value(QStringLiteral("pages")).toArray();
        return !pages.isEmpty() && pages.first().toObject().value(QStringLiteral("showing")).toBool();
    });
    const QJsonArray pages = answer.value(QStringLiteral("pages")).toArray();
    QCOMPARE(pages.size(), 1);
    const QJsonObject page = pages.first().toObject();
    QCOMPARE(page.value(QStringLiteral("name")).toString(), QStringLiteral("Norme Deontologiche"));
    QVERIFY(page.value(QStringLiteral("characters")).toInt() > 0);
    // The home pane is behind the page now: its links are not showing.
    for (const QJsonValue &link : answer.value(QStringLiteral("links")).toArray())
        QVERIFY(!link.toObject().value(QStringLiteral("showing")).toBool());
}

void TestE2eAccessibility::tickerStaysQuiet()
{
    // The home pane with its ticker and slideshow, the focus on a link.
    QVERIFY(m_session->key(QStringLiteral("alt+p")));
    auto reader = m_reader->live(*m_session, {QStringLiteral("quiet"), QString::number(QuietSeconds)});
    QCOMPARE(reader.nextLine(AccessibilityReader::TimeoutMs), QByteArray("ready"));
    // The program learns of the new listener over the bus, at a time no event marks:
    // Tab moves the focus along the links until the reader hears about it.
    bool reported = false;
    while (!reported && !reader.timedOut()) {
        QVERIFY(m_session->key(QStringLiteral("Tab")));
        reported = !reader.nextLine(1000).isEmpty();
    }
    QVERIFY2(reported, "the reader heard nothing from the program");

    reader.write("go");
    QByteArray line;
    while (!(line = reader.nextLine(AccessibilityReader::TimeoutMs)).isEmpty() && line != "going") {
    }
    QCOMPARE(line, QByteArray("going"));
    // The span holds a running ticker and a slide change, seen on screenshots taken
    // while the reader listens.
    const QRect show = ScreenChecks::showArea(Screen);
    const QRect ticker = ScreenChecks::tickerBand(Screen);
    const QImage before = m_session->screenshot();
    bool slideChanged = false;
    bool tickerMoved = false;
    while (reader.runs(300) && !reader.timedOut()) {
        const QImage now = m_session->screenshot();
        slideChanged = slideChanged || XSession::changed(before.copy(show), now.copy(show)).value_or(0.0) > 0.1;
        tickerMoved = tickerMoved || XSession::changed(before.copy(ticker), now.copy(ticker)).value_or(0.0) > 0.001;
    }
    const QJsonDocument heard = QJsonDocument::fromJson(reader.answer());
    QVERIFY2(heard.isArray(), "the reader gave no answer");
    QVERIFY2(slideChanged, "no slide changed while the reader listened");
    QVERIFY2(tickerMoved, "the ticker stood still while the reader listened");

    QStringList fromTicker;
    for (const QJsonValue &event : heard.array()) {
        if (event.toObject().value(QStringLiteral("ticker")).toBool())
            fromTicker << event.toObject().value(QStringLiteral("type")).toString();
    }
    QVERIFY2(fromTicker.isEmpty(), qPrintable(QStringLiteral("the ticker sent %1 events: %2")
                                                  .arg(fromTicker.size())
                                                  .arg(fromTicker.mid(0, 5).join(QStringLiteral(", ")))));
}

QTEST_GUILESS_MAIN(TestE2eAccessibility)
#include "tst_e2e_accessibility.moc"
