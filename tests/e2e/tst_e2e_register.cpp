#include "ScreenChecks.h"
#include "XSession.h"

#include <QTest>

#include <memory>

namespace {

using ScreenChecks::GridTop;
using ScreenChecks::isNavy;
using ScreenChecks::NavBar;
using ScreenChecks::RowPitch;
using ScreenChecks::rowHasText;
constexpr auto showsTable = ScreenChecks::showsRegister;

bool isWhite(QRgb c)
{
    return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240;
}

// Inside the search box, clear of its frame: dark columns are typed text, or its caret.
constexpr QRect SearchText(264, NavBar + 6, 200, 15);

int darkColumns(const QImage &shot, const QRect &area)
{
    int columns = 0;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool dark = false;
        for (int y = area.top(); y <= area.bottom() && !dark; ++y)
            dark = qGray(shot.pixel(x, y)) < 100;
        columns += dark;
    }
    return columns;
}

// The field list opens below the selector, over the grid's navy header row.
constexpr QRect UnderTheSelector(70, GridTop + 3, 180, 18);

bool listIsOpen(const QImage &shot)
{
    return !shot.isNull() && ScreenChecks::navyShare(shot.copy(UnderTheSelector)) < 0.1;
}

} // namespace

// The real viewer on a real X server, driven by key presses and clicks.
class TestE2eRegister : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowCoversTheScreen();
    void searchNarrowsTheTableAndEnterOpensTheDetails();
    void doubleClickOpensTheDetails();
    void plainUInTheGridEndsTheProgram();
    void tabThenABringsTheRegister();
    void altLetterIsNeverTypedInTheSearchBox();
    void acceleratorClosesTheFieldList();
    void altGrTypesInTheSearchBox();

private:
    std::unique_ptr<XSession> m_session;
};

void TestE2eRegister::init()
{
    m_session = std::make_unique<XSession>(QStringLiteral(VELMORA_BINARY), QSize(1024, 768));
    QVERIFY2(m_session->error().isEmpty(), qPrintable(m_session->error()));
    // Nothing is driven before the home pane has painted its heading.
    bool met = false;
    const QImage shot = m_session->waitForScreen(
        [](const QImage &s) { return ScreenChecks::headingProblem(s).isEmpty(); }, 10000, &met);
    QVERIFY2(met, qPrintable(ScreenChecks::headingProblem(shot)));
}

void TestE2eRegister::cleanup()
{
    m_session.reset();
}

void TestE2eRegister::windowCoversTheScreen()
{
    QCOMPARE(m_session->windowGeometry(), QRect(0, 0, 1024, 768));
    // The home pane is in front at start: its heading, and no table.
    const QImage shot = m_session->screenshot();
    QCOMPARE(shot.size(), QSize(1024, 768));
    QVERIFY2(ScreenChecks::headingProblem(shot).isEmpty(), qPrintable(ScreenChecks::headingProblem(shot)));
    QVERIFY(!showsTable(shot));
    QVERIFY(m_session->isRunning());
}

void TestE2eRegister::searchNarrowsTheTableAndEnterOpensTheDetails()
{
    QVERIFY(m_session->key(QStringLiteral("alt+a")));
    bool met = false;
    QImage shot = m_session->waitForScreen(showsTable, 5000, &met);
    QVERIFY2(met, "Alt+A did not show the register");
    QVERIFY(m_session->isRunning());
    for (int row = 1; row <= 20; ++row)
        QVERIFY2(rowHasText(shot, row), qPrintable(QStringLiteral("row %1 is empty").arg(row)));
    const QRect rowOne = ScreenChecks::gridRow(shot.width(), 1);

    // Alt+R to the field selector, down to "Nome", Tab to the text, type and confirm:
    // ROSSI, the register's first member, alone.
    QVERIFY(m_session->key(QStringLiteral("alt+r")));
    QVERIFY(m_session->key(QStringLiteral("Down")));
    QVERIFY(m_session->key(QStringLiteral("Down")));
    QVERIFY(m_session->key(QStringLiteral("Tab")));
    QVERIFY(m_session->type(QStringLiteral("rossi")));
    QVERIFY(m_session->key(QStringLiteral("Return")));
    shot = m_session->waitForScreen([](const QImage &s) { return rowHasText(s, 1) && !rowHasText(s, 2); }, 5000, &met);
    QVERIFY2(met, "the search did not narrow the table to one member");
    QTest::qWait(300);
    const QImage firstMember = m_session->screenshot().copy(rowOne);

    // Then BIANCO, the register's last member, in place of the typed name: the first
    // row shows another member.
    QVERIFY(m_session->key(QStringLiteral("alt+r")));
    QVERIFY(m_session->key(QStringLiteral("Tab")));
    QVERIFY(m_session->key(QStringLiteral("ctrl+a")));
    QVERIFY(m_session->type(QStringLiteral("bianco")));
    QVERIFY(m_session->key(QStringLiteral("Return")));
    shot = m_session->waitForScreen(
        [&](const QImage &s) { return rowHasText(s, 1) && !rowHasText(s, 2) && s.copy(rowOne) != firstMember; }, 5000,
        &met);
    QVERIFY2(met, "the search did not narrow the table to the one member it names");
    QVERIFY(m_session->isRunning());

    // The focus is in the grid now: Enter opens the member's details.
    QVERIFY(m_session->key(QStringLiteral("Return")));
    shot = m_session->waitForScreen(
        [](const QImage &s) { return isWhite(s.pixel(900, NavBar + 38 + 10)) && isNavy(s.pixel(60, NavBar + 300)); },
        5000, &met);
    if (!met)
        shot.save(QStringLiteral("/tmp/e2e-details.png"));
    QVERIFY2(met, "Enter in the grid did not show the details");
    bool nameShown = false;
    for (int x = 140; x < 400 && !nameShown; ++x)
        for (int y = NavBar + 40; y < NavBar + 56 && !nameShown; ++y)
            nameShown = qGray(shot.pixel(x, y)) < 100;
    QVERIFY2(nameShown, "the name box is empty");
    QVERIFY(m_session->isRunning());
}

void TestE2eRegister::doubleClickOpensTheDetails()
{
    const QPoint rowThree(300, GridTop + 3 * RowPitch + 12);
    const QRect below(0, NavBar, 1024, 768 - NavBar);
    auto showsDetails = [](const QImage &s) {
        return isWhite(s.pixel(140, NavBar + 14 + 10)) && isNavy(s.pixel(60, NavBar + 300));
    };
    // Member 3's details as the keys open them, with the pointer where the double click goes.
    QVERIFY(m_session->xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(rowThree.x()),
                                QString::number(rowThree.y())}));
    QVERIFY(m_session->key(QStringLiteral("alt+a")));
    bool met = false;
    m_session->waitForScreen(showsTable, 5000, &met);
    QVERIFY(met);
    QVERIFY(m_session->key(QStringLiteral("Down")));
    QVERIFY(m_session->key(QStringLiteral("Down")));
    QVERIFY(m_session->key(QStringLiteral("Return")));
    m_session->waitForScreen(showsDetails, 5000, &met);
    QVERIFY2(met, "Enter on row 3 did not show the details");
    QTest::qWait(300);
    const QImage memberThree = m_session->screenshot();
    QVERIFY(showsDetails(memberThree));

    // Back on the first row, the double click on row 3 shows the same details.
    QVERIFY(m_session->key(QStringLiteral("alt+a")));
    m_session->waitForScreen(showsTable, 5000, &met);
    QVERIFY(met);
    QVERIFY(m_session->key(QStringLiteral("Up")));
    QVERIFY(m_session->key(QStringLiteral("Up")));
    QVERIFY(m_session->click(rowThree, 2));
    m_session->waitForScreen(
        [&](const QImage &s) { return !s.isNull() && s.copy(below) == memberThree.copy(below); }, 5000, &met);
    QVERIFY2(met, "a double click on row 3 did not show member 3's details");
    QVERIFY(m_session->isRunning());
}

void TestE2eRegister::plainUInTheGridEndsTheProgram()
{
    QVERIFY(m_session->key(QStringLiteral("alt+a")));
    bool met = false;
    m_session->waitForScreen(showsTable, 5000, &met);
    QVERIFY(met);
    QVERIFY(m_session->key(QStringLiteral("u")));
    QVERIFY2(m_session->waitForExit(5000), "U did not end the program");
    QCOMPARE(m_session->exitStatus(), QProcess::NormalExit); // no crash on the way out
    QCOMPARE(m_session->exitCode(), 0);
}

void TestE2eRegister::tabThenABringsTheRegister()
{
    // Tab puts the focus on the first document link, which takes no typed characters.
    QVERIFY(m_session->key(QStringLiteral("Tab")));
    QVERIFY(m_session->key(QStringLiteral("a")));
    bool met = false;
    m_session->waitForScreen(showsTable, 5000, &met);
    QVERIFY2(met, "A on a focused link did not show the register");
    QVERIFY(m_session->isRunning());
}

void TestE2eRegister::altLetterIsNeverTypedInTheSearchBox()
{
    QVERIFY(m_session->key(QStringLiteral("alt+a")));
    bool met = false;
    m_session->waitForScreen(showsTable, 5000, &met);
    QVERIFY(met);
    // Alt+R to the field selector, Tab to the search box.
    QVERIFY(m_session->key(QStringLiteral("alt+r")));
    QVERIFY(m_session->key(QStringLiteral("Tab")));
    for (const char *key : {"alt+x", "alt+z", "alt+shift+q"})
        QVERIFY(m_session->key(QString::fromLatin1(key)));
    QImage shot = m_session->screenshot();
    QVERIFY2(darkColumns(shot, SearchText) <= 2, "Alt with a letter typed into the search box");
    QVERIFY(showsTable(shot));

    // The same letters without Alt are typed.
    QVERIFY(m_session->type(QStringLiteral("xzq")));
    shot = m_session->waitForScreen([](const QImage &s) { return darkColumns(s, SearchText) >= 8; }, 5000, &met);
    QVERIFY2(met, "the search box did not show typed letters");
    QVERIFY(m_session->isRunning());
}

void TestE2eRegister::acceleratorClosesTheFieldList()
{
    QVERIFY(m_session->key(QStringLiteral("alt+a")));
    bool met = false;
    m_session->waitForScreen(showsTable, 5000, &met);
    QVERIFY(met);
    QVERIFY(!listIsOpen(m_session->screenshot()));
    QVERIFY(m_session->key(QStringLiteral("alt+r")));
    QVERIFY(m_session->key(QStringLiteral("alt+Down")));
    m_session->waitForScreen(listIsOpen, 5000, &met);
    QVERIFY2(met, "Alt+Down did not open the field list");

    // The home pane comes to the front with no list left over it.
    QVERIFY(m_session->key(QStringLiteral("alt+p")));
    const QImage shot = m_session->waitForScreen(
        [](const QImage &s) { return ScreenChecks::headingProblem(s).isEmpty(); }, 5000, &met);
    QVERIFY2(met, qPrintable(ScreenChecks::headingProblem(shot)));
    QVERIFY2(ScreenChecks::navyShare(shot.copy(UnderTheSelector)) > 0.5, "the field list stayed open");
    QVERIFY(m_session->isRunning());
}

void TestE2eRegister::altGrTypesInTheSearchBox()
{
    // The Italian layout, on which AltGr with the key of "ò" gives "@".
    QProcess layout;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_session->display());
    layout.setProcessEnvironment(environment);
    layout.start(QStringLiteral("setxkbmap"), {QStringLiteral("it")});
    QVERIFY2(layout.waitForFinished(10000) && layout.exitCode() == 0, qPrintable(layout.readAllStandardError()));

    QVERIFY(m_session->key(QStringLiteral("alt+a")));
    bool met = false;
    m_session->waitForScreen(showsTable, 5000, &met);
    QVERIFY(met);
    // "E-mail" in the selector, then AltGr+ò in the search box and Enter: only the
    // members with an e-mail address contain "@"; "ò", or nothing, would match nobody.
    QVERIFY(m_session->key(QStringLiteral("alt+r")));
    for (int item = 0; item < 4; ++item)
        QVERIFY(m_session->key(QStringLiteral("Down")));
    QVERIFY(m_session->key(QStringLiteral("Tab")));
    QVERIFY(m_session->key(QStringLiteral("ISO_Level3_Shift+ograve")));
    QVERIFY(m_session->key(QStringLiteral("Return")));
    m_session->waitForScreen([](const QImage &s) { return rowHasText(s, 1) && rowHasText(s, 2) && !rowHasText(s, 24); },
                             5000, &met);
    QVERIFY2(met, "AltGr+ò did not type the @ that finds the members with an e-mail address");
    QVERIFY(m_session->isRunning());
}

QTEST_GUILESS_MAIN(TestE2eRegister)
#include "tst_e2e_register.moc"
