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

// The offscreen platform's configuration: one primary screen of the given geometry.
QJsonObject oneScreen(const QRect &geometry)
{
    return QJsonObject {
        {QStringLiteral("screens"),
         QJsonArray {QJsonObject {
             {QStringLiteral("name"), QStringLiteral("primary")},
             {QStringLiteral("x"), geometry.x()},
             {QStringLiteral("y"), geometry.y()},
             {QStringLiteral("width"), geometry.width()},
             {QStringLiteral("height"), geometry.height()},
             {QStringLiteral("logicalDpi"), 96},
             {QStringLiteral("logicalBaseDpi"), 96},
             {QStringLiteral("dpr"), 1},
         }}},
    };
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
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QList<int>>("widths");

    QTest::newRow("smaller") << QRect(0, 0, 800, 600) << QList<int> {32, 160, 200, 100, 100, 100};
    QTest::newRow("smallest") << QRect(0, 0, 640, 480) << QList<int> {25, 128, 160, 80, 80, 80};
    QTest::newRow("larger") << QRect(0, 0, 1280, 1024) << QList<int> {51, 256, 320, 160, 160, 160};
    QTest::newRow("away from the origin") << QRect(200, 100, 800, 600) << QList<int> {32, 160, 200, 100, 100, 100};
}

void TestScreenChange::windowCoversTheNewScreen()
{
    QFETCH(QRect, screen);
    QFETCH(QList<int>, widths);

    setScreens(oneScreen(screen));
    QTRY_COMPARE(Platform::screenGeometry(), screen);
    QTRY_COMPARE(FormMaster->geometry(), screen);
    QCOMPARE(FormMaster->minimumSize(), screen.size());
    for (int col = 0; col < 6; ++col)
        QCOMPARE(FormAlbo->GrigliaDati->colWidth(col), widths.at(col));
}

QTEST_MAIN(TestScreenChange)
#include "tst_screenchange.moc"
