#include "XSession.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>

#include <memory>

namespace {

constexpr QSize Screen(1024, 768);
constexpr int ReaderTimeoutMs = 60000;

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

private:
    // Runs the reader with arguments after the viewer's process id; its JSON answer.
    QJsonObject read(const QStringList &arguments);
    // Waits until the reader's answer satisfies done, for up to ReaderTimeoutMs.
    template<typename Done>
    QJsonObject readUntil(Done done);
    // What took the focus, as a reader listening to focus changes heard it, while act
    // ran, up to the count-th focus change to an object of role `role`. Before act, the
    // probe keys go until the reader hears a focus change, so the program is known to
    // report to it; then the closing keys, which move the focus to an object named
    // closingName and back, so that no probe's focus change is still on its way.
    template<typename Act>
    QJsonArray hear(const QStringList &probe, const QStringList &closing, const QString &closingName,
                    const QString &role, int count, Act act);

    QProcess m_accessibilityBus;
    std::unique_ptr<XSession> m_session;
};

void TestE2eAccessibility::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), "run inside dbus-run-session");
    m_accessibilityBus.setProgram(QStringLiteral("/usr/libexec/at-spi-bus-launcher"));
    m_accessibilityBus.setArguments({QStringLiteral("--launch-immediately")});
    m_accessibilityBus.start();
    QVERIFY2(m_accessibilityBus.waitForStarted(), qPrintable(m_accessibilityBus.errorString()));

    // The launcher is ready once it owns its name; asked without starting another by activation.
    QElapsedTimer clock;
    clock.start();
    bool ready = false;
    while (!ready && clock.elapsed() < 20000) {
        QProcess ask;
        ask.start(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                               QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                               QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:org.a11y.Bus")});
        ready = ask.waitForFinished(5000) && ask.readAllStandardOutput().contains("boolean true");
        if (!ready)
            QThread::msleep(200);
    }
    QVERIFY2(ready, "the accessibility bus did not come up");

    XSessionOptions options;
    options.environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    m_session = std::make_unique<XSession>(QStringLiteral(VELMORA_BINARY), Screen, options);
    QVERIFY2(m_session->error().isEmpty(), qPrintable(m_session->error()));
}

void TestE2eAccessibility::cleanupTestCase()
{
    m_session.reset();
    if (m_accessibilityBus.state() != QProcess::NotRunning) {
        m_accessibilityBus.terminate();
        if (!m_accessibilityBus.waitForFinished(5000))
            m_accessibilityBus.kill();
        m_accessibilityBus.waitForFinished(5000);
    }
}

QJsonObject TestE2eAccessibility::read(const QStringList &arguments)
{
    QProcess reader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_session->display());
    reader.setProcessEnvironment(environment);
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList all {QStringLiteral(VELMORA_ATSPI_READER), arguments.first(), QString::number(m_session->viewerPid())};
    all << arguments.mid(1);
    reader.start(QStringLiteral("/usr/bin/python3"), all);
    if (!reader.waitForFinished(ReaderTimeoutMs)) {
        reader.kill();
        reader.waitForFinished();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

template<typename Done>
QJsonObject TestE2eAccessibility::readUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    QJsonObject answer;
    do {
        answer = read({QStringLiteral("dump")});
        if (done(answer))
            break;
        QThread::msleep(300);
    } while (clock.elapsed() < ReaderTimeoutMs);
    return answer;
}

template<typename Act>
QJsonArray TestE2eAccessibility::hear(const QStringList &probe, const QStringList &closing, const QString &closingName,
                                      const QString &role, int count, Act act)
{
    QProcess reader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_session->display());
    reader.setProcessEnvironment(environment);
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(VELMORA_ATSPI_READER), QStringLiteral("listen"), QString::number(m_session->viewerPid()),
                  QString::number(count), role});
    const auto end = qScopeGuard([&reader] { XSession::end(reader); });
    QElapsedTimer clock;
    clock.start();
    // The reader's next line, waiting up to waitMs for it; null when none came.
    auto nextLine = [&](int waitMs) {
        QElapsedTimer waited;
        waited.start();
        while (!reader.canReadLine() && waited.elapsed() < waitMs && clock.elapsed() < ReaderTimeoutMs
               && reader.state() != QProcess::NotRunning)
            reader.waitForReadyRead(100);
        return reader.canReadLine() ? reader.readLine().trimmed() : QByteArray();
    };
    auto named = [](const QByteArray &line) {
        return QJsonDocument::fromJson(line).object().value(QStringLiteral("name")).toString();
    };
    if (nextLine(ReaderTimeoutMs) != "ready")
        return {};

    // The program learns of the new listener over the bus, at a time no event marks.
    bool reported = false;
    while (!reported && clock.elapsed() < ReaderTimeoutMs) {
        for (const QString &key : probe)
            m_session->key(key);
        reported = !nextLine(1000).isEmpty();
    }
    if (!reported)
        return {};
    for (const QString &key : closing)
        m_session->key(key);
    QByteArray line;
    while (!(line = nextLine(ReaderTimeoutMs)).isEmpty() && named(line) != closingName) {
    }
    if (line.isEmpty() || nextLine(ReaderTimeoutMs).isEmpty()) // the focus coming back
        return {};
    reader.write("go\n");
    if (nextLine(ReaderTimeoutMs) != "going")
        return {};

    act();
    if (!reader.waitForFinished(ReaderTimeoutMs))
        return {};
    const QList<QByteArray> rest = reader.readAllStandardOutput().trimmed().split('\n');
    return QJsonDocument::fromJson(rest.last()).array();
}

void TestE2eAccessibility::windowAndLinksAreNamed()
{
    const QJsonObject answer = readUntil([](const QJsonObject &a) { return a.value(QStringLiteral("links")).toArray().size() == 10; });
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
    m_session->key(QStringLiteral("Tab"));
    m_session->key(QStringLiteral("Return"));
    const QJsonObject answer = readUntil([](const QJsonObject &a) {
        const QJsonArray pages = a.value(QStringLiteral("pages")).toArray();
        return !pages.isEmpty() && pages.first().toObject().value(QStringLiteral("showing")).toBool();
    });
    const QJsonArray pages = answer.value(QStringLiteral("pages")).toArray();
    QVERIFY(!pages.isEmpty());
    QCOMPARE(pages.first().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Consiglio e Commissioni"));
    m_session->key(QStringLiteral("alt+p"));
}

void TestE2eAccessibility::tableBeforeAndAfterASearch()
{
    m_session->key(QStringLiteral("alt+a"));
    auto showingTable = [](const QJsonObject &a) {
        const QJsonArray tables = a.value(QStringLiteral("tables")).toArray();
        return !tables.isEmpty() && tables.first().toObject().value(QStringLiteral("showing")).toBool();
    };
    QJsonObject table = readUntil(showingTable).value(QStringLiteral("tables")).toArray().first().toObject();
    QCOMPARE(table.value(QStringLiteral("rows")).toInt(), 45);
    QCOMPARE(table.value(QStringLiteral("columns")).toInt(), 6);
    QCOMPARE(strings(table.value(QStringLiteral("headers"))),
             QStringList({"Matr.", "Nome", "Indirizzo Studio", "E-Mail", "Tel / Fax", "Stato Prof/le"}));
    const QJsonArray rows = table.value(QStringLiteral("first_rows")).toArray();
    QCOMPARE(strings(rows.at(0)).mid(0, 2), QStringList({"1", "ROSSI ALESSANDRO"}));
    QCOMPARE(strings(rows.at(1)).mid(0, 2), QStringList({"2", "BIANCHI STEFANO"}));

    // "Nome" in the selector, a name in the box, Enter.
    m_session->key(QStringLiteral("alt+r"));
    m_session->key(QStringLiteral("Down"));
    m_session->key(QStringLiteral("Down"));
    m_session->key(QStringLiteral("Tab"));
    m_session->type(QStringLiteral("andrea"));
    m_session->key(QStringLiteral("Return"));

    const QJsonObject answer = readUntil([](const QJsonObject &a) {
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
        m_session->key(QStringLiteral("Down"));
        m_session->key(QStringLiteral("Right"));
        m_session->key(QStringLiteral("alt+c"));
        m_session->key(QStringLiteral("Left"));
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
    m_session->key(QStringLiteral("alt+d"));
    const QJsonObject answer = readUntil([](const QJsonObject &a) {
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
    m_session->key(QStringLiteral("alt+p"));
    readUntil([](const QJsonObject &a) {
        const QJsonArray links = a.value(QStringLiteral("links")).toArray();
        return !links.isEmpty() && links.first().toObject().value(QStringLiteral("showing")).toBool();
    });

    const QJsonObject pressed = read({QStringLiteral("press"), QStringLiteral("Norme Deontologiche")});
    QVERIFY(pressed.value(QStringLiteral("pressed")).toBool());

    const QJsonObject answer = readUntil([](const QJsonObject &a) {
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

QTEST_GUILESS_MAIN(TestE2eAccessibility)
#include "tst_e2e_accessibility.moc"
