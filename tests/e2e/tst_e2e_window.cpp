#include "ScreenChecks.h"
#include "XSession.h"

#include <QTest>

namespace {

using ScreenChecks::isNavy;
using ScreenChecks::NavBar;
using ScreenChecks::SearchBar;

// A screenshot once the screen has stopped changing, for a pane with nothing moving on it.
QImage settled(XSession &session)
{
    QImage shot = session.screenshot();
    for (int attempt = 0; attempt < 20; ++attempt) {
        QThread::msleep(150);
        QImage next = session.screenshot();
        if (next == shot)
            break;
        shot = std::move(next);
    }
    return shot;
}

} // namespace

// The real program on a bare X server, with no window manager and no one handing
// it the keyboard: it must cover the screen and take the keyboard by itself.
class TestE2eWindow : public QObject
{
    Q_OBJECT

private slots:
    void coversTheScreenExactly_data();
    void coversTheScreenExactly();
    void takesTheKeyboardFocusItself();
    void plainLettersWorkFromTheStart();
    void keysStayOnThePaneInFront();
    void hoverFrameEndsOnTheButtonsLastPixel();
};

void TestE2eWindow::coversTheScreenExactly_data()
{
    QTest::addColumn<QSize>("screen");
    // Smaller than the designed 647 x 488 window.
    QTest::newRow("640x480") << QSize(640, 480);
    QTest::newRow("1280x1024") << QSize(1280, 1024);
}

void TestE2eWindow::coversTheScreenExactly()
{
    QFETCH(QSize, screen);
    XSession session(QStringLiteral(VELMORA_BINARY), screen);
    QVERIFY2(session.error().isEmpty(), qPrintable(session.error()));
    QCOMPARE(session.windowGeometry(), QRect(QPoint(0, 0), screen));

    // Painted: the home pane's heading stands in its band.
    bool met = false;
    const QImage shot = session.waitForScreen(
        [](const QImage &s) { return ScreenChecks::headingProblem(s).isEmpty(); }, 10000, &met);
    QCOMPARE(shot.size(), screen);
    QVERIFY2(met, qPrintable(ScreenChecks::headingProblem(shot)));
    // The navigation bar's right bevel stands on the screen's last column, and the
    // window's navy reaches the bottom-right corner.
    const QRgb rightBevel = shot.pixel(screen.width() - 1, NavBar / 2);
    QVERIFY2(!isNavy(rightBevel), qPrintable(QColor(rightBevel).name()));
    QVERIFY(isNavy(shot.pixel(screen.width() - 1, screen.height() - 1)));
    QVERIFY(isNavy(shot.pixel(screen.width() - 1, NavBar + 2)));
    QVERIFY(session.isRunning());
}

void TestE2eWindow::takesTheKeyboardFocusItself()
{
    // The session leaves the display's focus on no window before the viewer starts.
    XSession session(QStringLiteral(VELMORA_BINARY), QSize(1024, 768));
    QVERIFY2(session.error().isEmpty(), qPrintable(session.error()));
    QTRY_COMPARE_WITH_TIMEOUT(session.focusedWindow(), session.mainWindow(), 5000);
}

void TestE2eWindow::plainLettersWorkFromTheStart()
{
    XSession session(QStringLiteral(VELMORA_BINARY), QSize(1024, 768));
    QVERIFY2(session.error().isEmpty(), qPrintable(session.error()));
    QVERIFY(session.key(QStringLiteral("alt+a")));
    QVERIFY(session.key(QStringLiteral("u")));
    QVERIFY2(session.waitForExit(5000), "a plain U in the grid did not end the program");
    QCOMPARE(session.exitStatus(), QProcess::NormalExit);
    QCOMPARE(session.exitCode(), 0);
}

void TestE2eWindow::keysStayOnThePaneInFront()
{
    // A screen so low that the document page runs past its bottom: Down has a page to scroll.
    const QSize screen(640, 400);
    XSession session(QStringLiteral(VELMORA_BINARY), screen);
    QVERIFY2(session.error().isEmpty(), qPrintable(session.error()));
    const QRect grid(0, NavBar + SearchBar, screen.width(), screen.height() - NavBar - SearchBar);
    const QRect navBar(0, 0, screen.width(), NavBar);
    const QRect below(0, NavBar, screen.width(), screen.height() - NavBar);

    QVERIFY(session.key(QStringLiteral("alt+a")));
    const QImage registerPane = settled(session);
    QVERIFY(!registerPane.isNull());

    // Principale, then the first document link.
    QVERIFY(session.key(QStringLiteral("alt+p")));
    const QPoint link = ScreenChecks::homeLink(screen, 0).center();
    QVERIFY(session.click(link));
    bool met = false;
    QImage shot = session.waitForScreen(
        [](const QImage &s) { return ScreenChecks::documentPageProblem(s).isEmpty(); }, 5000, &met);
    QVERIFY2(met, qPrintable(QStringLiteral("the link did not show its document: ")
                             + ScreenChecks::documentPageProblem(shot)));
    const QImage page = settled(session);

    // Down acts on the page the user reads, not on the covered grid: the page scrolls.
    QVERIFY(session.key(QStringLiteral("Down")));
    session.waitForScreen([&](const QImage &s) { return s.size() == screen && s.copy(below) != page.copy(below); },
                          5000, &met);
    QVERIFY2(met, "Down did not scroll the page");
    const QImage scrolled = settled(session);
    QVERIFY2(ScreenChecks::documentPageProblem(scrolled).isEmpty(),
             qPrintable(ScreenChecks::documentPageProblem(scrolled)));

    // Enter opens nothing on a page with no focused link. The pointer moved over
    // "Principale" after the key frames the button only once the program has handled
    // the key, so the shot that shows the frame shows its effects.
    QVERIFY(session.key(QStringLiteral("Return")));
    const QPoint principale = ScreenChecks::principaleButton(screen.width());
    QVERIFY(session.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(principale.x()),
                             QString::number(principale.y())}));
    const QImage framed = session.waitForScreen(
        [&](const QImage &s) { return s.size() == screen && s.copy(navBar) != scrolled.copy(navBar); }, 5000, &met);
    QVERIFY2(met, "the pointer over Principale did not frame the button");
    QVERIFY2(framed.copy(below) == scrolled.copy(below), "Enter changed the screen");
    // With the pointer back where it was, the bar too is as it was.
    QVERIFY(session.xdotool(
        {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(link.x()), QString::number(link.y())}));
    session.waitForScreen([&](const QImage &s) { return s == scrolled; }, 5000, &met);
    QVERIFY2(met, "Enter changed the navigation bar");

    // Back on the register pane, the grid is as it was left: the same current row.
    QVERIFY(session.key(QStringLiteral("alt+a")));
    session.waitForScreen([&](const QImage &s) { return !s.isNull() && s.copy(grid) == registerPane.copy(grid); },
                          5000, &met);
    QVERIFY2(met, "the covered grid changed");
    QVERIFY(session.isRunning());
}

void TestE2eWindow::hoverFrameEndsOnTheButtonsLastPixel()
{
    const QSize screen(1024, 768);
    XSession session(QStringLiteral(VELMORA_BINARY), screen);
    QVERIFY2(session.error().isEmpty(), qPrintable(session.error()));
    // "Principale" spans x 362-436, y 3-27 on a screen 1024 pixels wide.
    const QRect button(362, 3, 75, 25);
    const QPoint principale = ScreenChecks::principaleButton(screen.width());
    QVERIFY(button.contains(principale));
    QVERIFY(session.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(principale.x()),
                             QString::number(principale.y())}));
    bool met = false;
    const QImage shot = session.waitForScreen(
        [&](const QImage &s) { return !s.isNull() && !isNavy(s.pixel(button.right(), button.center().y())); }, 5000,
        &met);
    QVERIFY2(met, "the pointer over Principale did not frame the button");

    // Raised: the highlight on the first row and column, the shadow on the last ones,
    // with no navy line left between the shadow and the button's edge.
    const QRgb light = shot.pixel(button.left(), button.top());
    const QRgb dark = shot.pixel(button.right(), button.bottom());
    QVERIFY2(!isNavy(light) && !isNavy(dark) && light != dark,
             qPrintable(QColor(light).name() + QLatin1Char(' ') + QColor(dark).name()));
    for (int y = button.top(); y <= button.bottom(); ++y) {
        QCOMPARE(shot.pixel(button.right(), y), dark);
        if (y < button.bottom())
            QCOMPARE(shot.pixel(button.left(), y), light);
    }
    for (int x = button.left(); x <= button.right(); ++x) {
        QCOMPARE(shot.pixel(x, button.bottom()), dark);
        if (x < button.right())
            QCOMPARE(shot.pixel(x, button.top()), light);
    }
    // Inside the frame, beside the caption, the bar's navy.
    QVERIFY(isNavy(shot.pixel(button.right() - 1, button.top() + 1)));
    QVERIFY(isNavy(shot.pixel(button.right() - 1, button.bottom() - 1)));
    QVERIFY(session.isRunning());
}

QTEST_GUILESS_MAIN(TestE2eWindow)
#include "tst_e2e_window.moc"
