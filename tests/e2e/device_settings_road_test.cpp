#include "test_main.h"

#include "platform/prefs.h"
#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;

using standin::StandIn;

// The device's own settings in the shipped client, from the PIN screen: the
// device menu, its settings sheet, "English", the receipt printer's screen
// and back to the sheet; the language chosen is the one the device keeps.
class DeviceSettingsRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    // A tap that brings up `screen`.
    void tapFor(int x, int y, const QString &screen)
    {
        m_client.clearLog();
        m_client.click(x, y);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(screen), qPrintable(m_client.log()), 30000);
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void pinScreenToThePrinterAndBack()
    {
        m_client.start(m_service);
        QTRY_VERIFY_WITH_TIMEOUT(m_client.shows(QStringLiteral("PairingScreen")), 30000);
        m_client.pairWith(QStringLiteral("482913"));
        QTRY_VERIFY_WITH_TIMEOUT(m_client.shows(QStringLiteral("LoginScreen")), 30000);
        m_client.waitForWindow();

        tapFor(1243, 35, QStringLiteral("ModalRoute")); // the gear: the device menu
        tapFor(600, 378, QStringLiteral("ModalRoute")); // "Настройки устройства"
        m_client.click(718, 177);                       // "English"
        tapFor(640, 327, QStringLiteral("PrinterSettingsScreen printerSettingsScreen")); // "Receipt printer"
        // "Back": the sheet again.
        m_client.clearLog();
        m_client.tapBack();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(QStringLiteral("ModalRoute")), qPrintable(m_client.log()),
                                  30000);
        tapFor(831, 67, QStringLiteral("LoginScreen loginScreen")); // its close button
        m_client.stop();

        Prefs prefs(m_client.preferencesPath());
        QCOMPARE(prefs.string(QStringLiteral("velk.locale")), std::optional<QString>(QStringLiteral("en")));
    }
};

VELK_TEST(DeviceSettingsRoadTest)
#include "device_settings_road_test.moc"
