/*
 * End-to-end test that copies the built test-edition program and its one PDF into a temporary
 * tree. It starts the program in an X session with accessibility forced on, a private runtime
 * folder and a stub xdg-open first on PATH, then reads the running window through
 * AccessibilityReader as JSON answers. Tests send keys through the XSession or ask the reader to
 * press a named control, then poll with readUntil until a predicate over the answer holds.
 * initTestCase must run first, and all slots share one session, so each later slot starts with
 * alt+p to get back to the home pane.
 */
#include "AccessibilityReader.h"
#include "XSession.h"

#include "../FileFixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

constexpr QSize Screen(1024, 768);

// An argument that is not an array gives an empty list, and items that are not strings become
// empty strings.
QStringList strings(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list << item.toString();
    return list;
}

bool copyFile(const QString &from, const QString &to, QFile::Permissions permissions)
{
    // Permissions are set only if the copy succeeded; QFile::copy refuses an existing target, so
    // this relies on the fresh temporary tree.
    return QFile::copy(from, to) && QFile::setPermissions(to, permissions);
}

// Whether the home pane's links show again.
bool homeShows(const QJsonObject &answer)
{
    const QJsonArray links = answer.value(QStringLiteral("links")).toArray();
    // Only the first link is checked; no links at all counts as not showing.
    return !links.isEmpty() && links.first().toObject().value(QStringLiteral("showing")).toBool();
}

// The text of the document page when it shows, or nothing.
QString pageShown(const QJsonObject &answer)
{
    // Returns the first showing page's text, so a showing page with empty text looks the same as
    // no page, which the readUntil predicates below rely on.
    for (const QJsonValue &page : answer.value(QStringLiteral("pages")).toArray()) {
        if (page.toObject().value(QStringLiteral("showing")).toBool())
            return page.toObject().value(QStringLiteral("text")).toString();
    }
    return {};
}

} // namespace

// The program built from the test edition (tests/data/edition), run as a reader of
// that edition finds it: its heading and caption, its members with their accented
// letters, each home-pane link its own page, and the local document its page links
// to, handed to the desktop from the Documenti folder beside the program.
class TestE2eEdition final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void headingAndCaption();
    void members();
    void eachLinkOpensItsOwnPage_data();
    void eachLinkOpensItsOwnPage();
    void pageHandsTheDesktopItsLocalDocument();

private:
    // Temporary tree holding program/Documenti, stubs, runtime and opened.log, removed with the
    // test object.
    QTemporaryDir m_root;
    QString m_openedLog;
    QString m_document;
    std::unique_ptr<AccessibilityReader> m_reader;
    std::unique_ptr<XSession> m_session;
};

void TestE2eEdition::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_reader = std::make_unique<AccessibilityReader>();
    QVERIFY2(m_reader->error().isEmpty(), qPrintable(m_reader->error()));

    // The program beside its Documenti, as a disc or an installation holds them.
    const QDir root(m_root.path());
    // Building the three folders before copying, since the copies fail if their folders are
    // missing.
    QVERIFY(root.mkpath(QStringLiteral("program/Documenti")) && root.mkpath(QStringLiteral("stubs"))
            && root.mkpath(QStringLiteral("runtime")));
    // Owner read, write and execute, used for the stub opener; the program also gets ReadUser and
    // ExeUser.
    const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QVERIFY(copyFile(QStringLiteral(VELMORA_PROVA_BINARY), root.filePath(QStringLiteral("program/velmora-prova")),
                     executable | QFile::ReadUser | QFile::ExeUser));
    m_document = root.filePath(QStringLiteral("program/Documenti/prova.pdf"));
    QVERIFY(copyFile(QStringLiteral(VELMORA_TEST_DATA "/edition/Documenti/prova.pdf"), m_document,
                     QFile::ReadOwner | QFile::WriteOwner));
    // XDG_RUNTIME_DIR must be private to its owner (mode 0700), as the XDG base directory rules
    // ask.
    QCOMPARE(::chmod(QFile::encodeName(root.filePath(QStringLiteral("runtime"))).constData(), 0700), 0);

    // The desktop's opener records what it is given.
    m_openedLog = root.filePath(QStringLiteral("opened.log"));
    const QString opener = root.filePath(QStringLiteral("stubs/xdg-open"));
    QFile script(opener);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Each call appends one line holding all its arguments joined by spaces, so one opened
    // document gives one line.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + QFile::encodeName(m_openedLog) + "'\n");
    script.close();
    QVERIFY(script.setPermissions(executable));

    XSessionOptions options;
    options.environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    // The stubs folder comes first so the stub xdg-open shadows the system one; with PATH unset
    // the fallback is /usr/bin:/bin.
    options.environment.insert(QStringLiteral("PATH"), root.filePath(QStringLiteral("stubs")) + u':'
                                                           + qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin")));
    // BROWSER names a program that does nothing and succeeds.
    options.environment.insert(QStringLiteral("BROWSER"), QStringLiteral("/bin/true"));
    options.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    m_session = std::make_unique<XSession>(root.filePath(QStringLiteral("program/velmora-prova")), Screen, options);
    QVERIFY2(m_session->error().isEmpty(), qPrintable(m_session->error()));
}

void TestE2eEdition::cleanupTestCase()
{
    // The session ends before the reader that reads it.
    m_session.reset();
    m_reader.reset();
}

void TestE2eEdition::headingAndCaption()
{
    // Waiting for the home links first, so the headings come from a fully shown home pane.
    const QJsonObject answer = m_reader->readUntil(*m_session, homeShows);
    QCOMPARE(strings(answer.value(QStringLiteral("headings"))),
             QStringList({QStringLiteral("ORDINE DI PROVA DEGLI ARCHITETTI DI FORLÌ E DINTORNI"), QStringLiteral("ALBO 2026")}));
}

void TestE2eEdition::members()
{
    // alt+a brings the members table; the final alt+p returns to the home pane for the next slot.
    QVERIFY(m_session->key(QStringLiteral("alt+a")));
    const QJsonObject answer = m_reader->readUntil(*m_session, [](const QJsonObject &a) {
        const QJsonArray tables = a.value(QStringLiteral("tables")).toArray();
        return !tables.isEmpty() && tables.first().toObject().value(QStringLiteral("showing")).toBool();
    });
    const QJsonObject table = answer.value(QStringLiteral("tables")).toArray().first().toObject();
    // rows is the whole register of 7, while only the first three rows are compared.
    QCOMPARE(table.value(QStringLiteral("rows")).toInt(), 7);
    const QJsonArray rows = table.value(QStringLiteral("first_rows")).toArray();
    QCOMPARE(strings(rows.at(0)),
             QStringList({"101", "ÀLVARO NICCOLÒ", "Via dell'Università 3 - Forlì", "alvaro@esempio.it", "0543 111111",
                          "Lib. Prof."}));
    // Only the number and name are checked here; row 0 covers every column.
    QCOMPARE(strings(rows.at(1)).mid(0, 2), QStringList({"102", "BENEDETTI ÉLODIE"}));
    QCOMPARE(strings(rows.at(2)).mid(0, 2), QStringList({"103", "CARDUCCI GIOSUÈ"}));
    QVERIFY(m_session->key(QStringLiteral("alt+p")));
}

void TestE2eEdition::eachLinkOpensItsOwnPage_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("page");

    // Each row holds the link's text and the page name its text must mention; the row tag is the
    // page name.
    QTest::newRow("CONSCOMM") << "Consiglio e Commissioni" << "CONSCOMM";
    QTest::newRow("NORMEDEO") << "Norme Deontologiche" << "NORMEDEO";
    QTest::newRow("NORME") << "Repertorio Normativa" << "NORME";
    QTest::newRow("ABILITATI818") << "Elenco Abilitati 818/'84" << "ABILITATI818";
    QTest::newRow("ABILITATI494") << "Elenco Abilitati 494/'96" << "ABILITATI494";
    QTest::newRow("TARIFFAL143") << "L.143/'49" << "TARIFFAL143";
    QTest::newRow("TARIFFAURB") << "Tariffa urbanistica" << "TARIFFAURB";
    QTest::newRow("TARIFFA352") << "D.P.R. 352/'88" << "TARIFFA352";
    QTest::newRow("DM4IV") << "D.M. 4.IV.2001" << "DM4IV";
    QTest::newRow("POLIMETRICA") << "Tabella polimetrica" << "POLIMETRICA";
}

void TestE2eEdition::eachLinkOpensItsOwnPage()
{
    QFETCH(QString, link);
    QFETCH(QString, page);

    // The previous row leaves a document page in front, so alt+p restores the home pane before
    // pressing.
    QVERIFY(m_session->key(QStringLiteral("alt+p")));
    QVERIFY(homeShows(m_reader->readUntil(*m_session, homeShows)));
    QVERIFY(m_reader->read(*m_session, {QStringLiteral("press"), link}).value(QStringLiteral("pressed")).toBool());
    const QString text = pageShown(m_reader->readUntil(*m_session, [](const QJsonObject &a) { return !pageShown(a).isEmpty(); }));
    // Each page names itself, in the edition's own words converted from UTF-8.
    QVERIFY2(text.contains(QStringLiteral("Questa è la pagina ") + page + QStringLiteral(" dell'edizione di prova di Forlì.")),
             qPrintable(text));
}

// Presses the page's link to its local document and checks the stub opener received it as a file
// URL.
void TestE2eEdition::pageHandsTheDesktopItsLocalDocument()
{
    QVERIFY(m_session->key(QStringLiteral("alt+p")));
    QVERIFY(homeShows(m_reader->readUntil(*m_session, homeShows)));
    QVERIFY(m_reader->read(*m_session, {QStringLiteral("press"), QStringLiteral("Consiglio e Commissioni")})
                .value(QStringLiteral("pressed"))
                .toBool());
    QVERIFY(!pageShown(m_reader->readUntil(*m_session, [](const QJsonObject &a) { return !pageShown(a).isEmpty(); }))
                 .isEmpty());
    // A link on the CONSCOMM page, pressed by its text.
    QVERIFY(m_reader->read(*m_session, {QStringLiteral("press"), QStringLiteral("Regolamento del Consiglio")})
                .value(QStringLiteral("pressed"))
                .toBool());

    QFile log(m_openedLog);
    // Polls up to 10 seconds for the stub to write anything.
    QVERIFY2(QTest::qWaitFor([&log] { return log.exists() && log.size() > 0; }, 10000), "nothing reached the opener");
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray line = log.readLine().trimmed();
    QVERIFY2(line.startsWith("file://"), line.constData());
    QCOMPARE(QByteArray::fromPercentEncoding(line.mid(7)), realPath(QFile::encodeName(m_document)));
    // Handing over the document must not end the viewer.
    QVERIFY2(m_session->isRunning(), "the viewer ended");
}

QTEST_GUILESS_MAIN(TestE2eEdition)
#include "tst_e2e_edition.moc"
