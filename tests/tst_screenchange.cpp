#include "VelmoraTesting.h"
#include "controls/StringGrid.h"
#include "platform/Screen.h"
#include "register/Albo.h"
#include "shell/Master.h"
#include "shell/Velmora.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <qpa/qplatformnativeinterface.h>

#include <memory>

namespace {

// One screen of the offscreen platform's configuration.
QJsonObject screen(const QString &name, const QRect &geometry)
{
    return QJsonObject {
        {QStringLiteral("name"), name},
        {QStringLiteral("x"), geometry.x()},
        {QStringLiteral("y"), geometry.y()},
        {QStringLiteral("width"), geometry.width()},
        {QStringLiteral("height"), geometry.height()},
        {QStringLiteral("logicalDpi"), 96},
        {QStringLiteral("logicalBaseDpi"), 96},
        {QStringLiteral("dpr"), 1},
    };
}

// The offscreen platform's configuration: these screens, the first one primary.
QJsonObject screens(const QJsonArray &list)
{
    return QJsonObject {{QStringLiteral("screens"), list}};
}

// The configuration the tests start from: the one primary screen, "primary".
QJsonObject oneScreen(const QRect &geometry)
{
    return screens({screen(QStringLiteral("primary"), geometry)});
}

// Changes the offscreen platform's screens while the program runs, as a resolution
// change or a new monitor does on a desktop.
void setScreens(const QJsonObject &configuration)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    auto setConfiguration = reinterpret_cast<void (*)(const QJsonObject &, QPlatformNativeInterface *)>(
        native->nativeResourceForIntegration("setConfiguration"));
    QVERIFY(setConfiguration);
    setConfiguration(configuration, native);
}

} // namespace

// The main window follows a change of the primary screen while the program runs.
class TestScreenChange : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowCoversTheNewScreen_data();
    void windowCoversTheNewScreen();

private:
    std::unique_ptr<Velmora> m_velmora;
};

void TestScreenChange::init()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QVERIFY(startVelmora(m_velmora));
    QTRY_COMPARE(FormMaster->geometry(), QRect(0, 0, 1024, 768));
}

void TestScreenChange::cleanup()
{
    m_velmora.reset();
    setScreens(oneScreen(QRect(0, 0, 1024, 768)));
}

void TestScreenChange::windowCoversTheNewScreen_data()
{
    // The configurations applied one after the other, and the screen the window must cover.
    QTest::addColumn<QList<QJsonObject>>("steps");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QList<int>>("widths");

    const QList<int> widths800 {32, 160, 200, 100, 100, 100};
    QTest::newRow("smaller") << QList {oneScreen(QRect(0, 0, 800, 600))} << QRect(0, 0, 800, 600) << widths800;
    QTest::newRow("smallest") << QList {oneScreen(QRect(0, 0, 640, 480))} << QRect(0, 0, 640, 480)
                              << QList<int> {25, 128, 160, 80, 80, 80};
    QTest::newRow("larger") << QList {oneScreen(QRect(0, 0, 1280, 1024))} << QRect(0, 0, 1280, 1024)
                            << QList<int> {51, 256, 320, 160, 160, 160};
    QTest::newRow("away from the origin") << QList {oneScreen(QRect(200, 100, 800, 600))} << QRect(200, 100, 800, 600)
                                          << widths800;
    // A second monitor plugged in beside the first, then the first unplugged: the
    // second becomes the primary screen.
    const QJsonObject first = screen(QStringLiteral("primary"), QRect(0, 0, 1024, 768));
    const QRect secondPlace(1024, 0, 800, 600);
    const QJsonObject both = screens({first, screen(QStringLiteral("second"), secondPlace)});
    const QJsonObject secondAlone = screens({screen(QStringLiteral("second"), secondPlace)});
    QTest::newRow("replaced by another screen") << QList {both, secondAlone} << secondPlace << widths800;
    // Then the new primary screen's own size changes.
    const QRect secondSmaller(1024, 0, 640, 480);
    QTest::newRow("replacement resized")
        << QList {both, secondAlone, screens({screen(QStringLiteral("second"), secondSmaller)})} << secondSmaller
        << QList<int> {25, 128, 160, 80, 80, 80};
}

void TestScreenChange::windowCoversTheNewScreen()
{
    QFETCH(QList<QJsonObject>, steps);
    QFETCH(QRect, screen);
    QFETCH(QList<int>, widths);

    for (const QJsonObject &step : steps)
        setScreens(step);
    QTRY_COMPARE(Platform::screenGeometry(), screen);
    QTRY_COMPARE(FormMaster->geometry(), screen);
    QCOMPARE(FormMaster->minimumSize(), screen.size());
    for (int col = 0; col < 6; ++col)
        QCOMPARE(FormAlbo->GrigliaDati->colWidth(col), widths.at(col));
}

QTEST_MAIN(TestScreenChange)
#include "tst_screenchange.moc"
