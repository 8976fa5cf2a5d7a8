#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One tile of the office home, what finds it in the search, and the screen
// it opens.
struct OfficeTile
{
    const char *name;
    QString search;
    QString screen;
};

} // namespace

// The shipped client as the demo owner (PIN 1111): the office home's tiles
// open their screens and each leaves back to the home; the search narrows
// the tiles; "Закрыть" ends the program after its question.
class OfficeHomeRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    // Finds the tile by the search and taps it until its screen is named,
    // then leaves it back to the home by the screen's footer "Назад".
    void openAndLeave(const OfficeTile &tile)
    {
        const QString name = QString::fromLatin1(tile.name);
        m_client.searchTiles(tile.search, name);
        m_client.clearLog();
        QVERIFY2(m_client.pressPlacedUntilShown(name, tile.screen),
                 qPrintable(name + u": "_s + m_client.log()));
        // A tap sent before the screen has drawn itself lands on what was there.
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(tile.screen), qPrintable(m_client.log()), 30000);
        m_client.clearLog();
        m_client.tapBack();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == u"CabinetScreen officeHome"_s,
                                  qPrintable(name + u" back: "_s + m_client.log()), 30000);
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerOpensTheOfficeScreensSearchesAndCloses()
    {
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        // The floor plan comes once the synced menu says the location serves
        // tables.
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"tileFloorPlan"_s).has_value(), qPrintable(m_client.log()),
                                  30000);
        const QList<OfficeTile> tiles{
            {"tileMessages", u"сообщ"_s, u"MessagesScreen messagesScreen"_s},
            {"tileReports", u"отчёт"_s, u"ReportsScreen reportsScreen"_s},
            {"tileReceiptPrinter", u"принтер"_s, u"PrinterSettingsScreen printerSettingsScreen"_s},
            {"tileLabels", u"этикет"_s, u"LabelsScreen labelsScreen"_s},
            {"tilePurchaseOrders", u"закупки"_s, u"PurchaseOrdersScreen purchaseOrdersScreen"_s},
            {"tileSuppliers", u"постав"_s, u"SuppliersScreen suppliersScreen"_s},
            {"tileTransfers", u"перемещ"_s, u"TransfersScreen transfersScreen"_s},
            {"tileDiscounts", u"скидки"_s, u"MenuDiscountsScreen discountsScreen"_s},
            {"tileAggregators", u"агрегат"_s, u"AggregatorsScreen aggregatorsScreen"_s},
            {"tileKitchenStations", u"станции"_s, u"KitchenStationsScreen kitchenStationsScreen"_s},
            {"tileMenuStations", u"цеха"_s, u"MenuStationsScreen menuStationsScreen"_s},
            {"tileLocations", u"точки"_s, u"LocationsScreen locationsScreen"_s},
            {"tileFloorPlan", u"схема"_s, u"FloorEditorScreen floorEditor"_s},
            {"tileAppUpdate", u"обновление"_s, u"AppUpdateScreen appUpdateScreen"_s},
            {"tileSettings", u"настройки"_s, u"SettingsScreen settingsScreen"_s},
            {"tileReceipts", u"чеки и"_s, u"ReceiptsScreen receiptsScreen"_s},
        };
        for (const OfficeTile &tile : tiles) {
            openAndLeave(tile);
            if (QTest::currentTestFailed())
                return;
        }

        // "чек" leaves the tiles whose label holds it; "Чек" opens the
        // receipt layout. Then "Закрыть", asked, ends the program with
        // status 0.
        m_client.searchTiles(u"чек"_s, u"tileReceiptSettings"_s);
        // Only the matching tiles stay: the printer's, the receipt layout's,
        // the receipts'.
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_client.placed(u"tileReceiptSettings"_s) && m_client.placed(u"tileReceiptPrinter"_s) &&
                m_client.placed(u"tileReceipts"_s) && !m_client.placed(u"tileLabels"_s) &&
                !m_client.placed(u"tileLocations"_s),
            qPrintable(m_client.log()), 30000);
        QVERIFY2(m_client.pressPlacedUntilShown(u"tileReceiptSettings"_s,
                                                u"ReceiptSettingsScreen receiptSettingsScreen"_s),
                 qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"ReceiptSettingsScreen receiptSettingsScreen"_s),
                                  qPrintable(m_client.log()), 30000);
        m_client.clearLog();
        m_client.tapBack();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == u"CabinetScreen officeHome"_s,
                                  qPrintable(m_client.log()), 30000);

        QVERIFY2(m_client.pressPlacedUntilShown(u"cabinetExit"_s, u"ModalRoute"_s),
                 qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"ModalRoute"_s), qPrintable(m_client.log()), 30000);
        m_client.click(752, 464); // "Закрыть программу"
        QVERIFY2(m_client.waitForExit(30000), qPrintable(m_client.log()));
        QCOMPARE(m_client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_client.exitCode(), 0);
    }
};

VELK_TEST(OfficeHomeRoadTest)
#include "office_home_road_test.moc"
