#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One office command: where the 1280×800 window draws it in the office
// page's footer, and the screen it opens. The leading commands stand from
// the start in slots of 108, the trailing ones from the end.
struct OfficeCommand
{
    const char *name;
    int x;
    QString screen;
    bool modal = false;
};

} // namespace

// The shipped client as the demo owner (PIN 1111): the office page lists
// every office screen built so far, and each of them opens from it and
// leaves back to it.
class OfficeHomeRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    // Clicks the footer's (x, 767) until the screen is named, then leaves it
    // back to the office page, by its footer's "Назад" or, for a modal, a
    // tap beside its card.
    void openAndLeave(const OfficeCommand &command)
    {
        m_client.clearLog();
        m_client.click(command.x, 767);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == command.screen,
                                  qPrintable(QString::fromLatin1(command.name) + u": "_s + m_client.log()),
                                  30000);
        // A tap sent before the screen has drawn itself lands on what was there.
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(command.screen), qPrintable(m_client.log()), 30000);
        m_client.clearLog();
        if (command.modal)
            m_client.click(100, 400);
        else
            m_client.click(61, 767);
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_client.lastScreen() == u"OfficeHomePage officeHome"_s,
            qPrintable(QString::fromLatin1(command.name) + u" back: "_s + m_client.log()), 30000);
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerOpensEveryOfficeScreen()
    {
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        // The floor's commands come once the synced menu says the location
        // serves tables and has some.
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_client.log().contains(
                u"office home: openTill openFloorEditor openTables openTools openLabels "
                "openReceiptSettings openPrinterSettings openSettings openLocations openSupport "
                "openAppUpdate\n"_s),
            qPrintable(m_client.log()), 30000);

        const QList<OfficeCommand> commands{
            {"openTill", 61, u"TillScreen till"_s},
            {"openFloorEditor", 169, u"FloorEditorScreen floorEditor"_s},
            {"openTables", 277, u"TablesScreen tables"_s},
            {"openTools", 385, u"InterimToolsPage toolsPage"_s},
            {"openLabels", 493, u"LabelsScreen labelsScreen"_s},
            {"openReceiptSettings", 677, u"ReceiptSettingsScreen receiptSettingsScreen"_s},
            {"openPrinterSettings", 785, u"PrinterSettingsScreen printerSettingsScreen"_s},
            {"openSettings", 893, u"SettingsScreen settingsScreen"_s},
            {"openLocations", 1001, u"LocationsScreen locationsScreen"_s},
            {"openSupport", 1109, u"ModalRoute"_s, true},
            {"openAppUpdate", 1217, u"AppUpdateScreen appUpdateScreen"_s},
        };
        for (const OfficeCommand &command : commands) {
            openAndLeave(command);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

VELK_TEST(OfficeHomeRoadTest)
#include "office_home_road_test.moc"
