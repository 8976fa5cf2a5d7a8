#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

using standin::Json;

namespace {

const QString kQuickMenusPage = u"quick menus page"_s;
const QString kQuickMenuOffer = u"quick menu offer"_s;
const QString kBreakfastTab = u"boardRail-qm-breakfast"_s;

} // namespace

// The shipped client as the demo owner (PIN 1111), the day already open:
// "Наборы", "Завтрак" opened, "Самса" found by the search and added; the
// service keeps it last. Locked and signed in again (the PIN brings a
// sync), the till's "Завтрак" tab offers Самса after the four it had.
class QuickMenusRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    Json breakfastProducts()
    {
        for (const Json &row : m_service.state()["store"]["loc-center"]["quickMenus"]) {
            if (row.value("id", std::string()) == "qm-breakfast")
                return row.value("productIds", Json::array());
        }
        return Json::array();
    }

    QString board() const { return m_client.lastSaid(u"till board"_s).value_or(QString()); }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerAddsSamsaToBreakfast()
    {
        PosClient::openDayOnService(m_service, "u-owner");
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;

        m_client.openTile(u"набор"_s, u"tileQuickMenus"_s, u"MenuQuickMenusScreen quickMenusScreen"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_client.lastSaid(u"quick menus"_s).value_or(QString()),
                                  u"Завтрак · 4 | Обед · 4"_s, 30000);

        // "Завтрак" opened; its search narrows the offer to Самса.
        m_client.tapPlaced(u"quickMenuLine-qm-breakfast"_s, kQuickMenusPage);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"quickMenuSearch"_s, kQuickMenusPage).has_value(),
                                  qPrintable(m_client.log()), 30000);
        // Only Самса left in the offer: its one chip.
        const auto onlySamsa = [this] {
            const QString offered = m_client.lastSaid(kQuickMenuOffer).value_or(QString());
            return offered.startsWith(u"p-samsa@"_s) && !offered.contains(u' ');
        };
        for (int tries = 0; tries < 4 && !onlySamsa() && !QTest::currentTestFailed(); ++tries) {
            m_client.tapPlaced(u"quickMenuSearch"_s, kQuickMenusPage);
            m_client.xdotool({u"key"_s, u"ctrl+a"_s, u"BackSpace"_s});
            m_client.type(u"Самса"_s);
            (void)QTest::qWaitFor(onlySamsa, 8000);
        }
        QVERIFY2(onlySamsa(), qPrintable(m_client.log()));

        m_client.tapPlaced(u"p-samsa"_s, kQuickMenuOffer);
        QTRY_COMPARE_WITH_TIMEOUT(m_client.lastSaid(u"quick menus"_s).value_or(QString()),
                                  u"Завтрак · 5 | Обед · 4"_s, 30000);
        const Json breakfast = breakfastProducts();
        QVERIFY2(breakfast == Json::parse(R"(["p-latte","p-croissant","p-tea","p-orange-juice","p-samsa"])"),
                 breakfast.dump().c_str());
        m_client.backToOfficeHome();

        // Locked and signed in again: the PIN syncs the till's menu.
        m_client.clearLog();
        m_client.tapPlaced(u"cabinetLock"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"LoginScreen"_s), qPrintable(m_client.log()), 30000);
        m_client.clearLog();
        m_client.typePin(u"1111"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"cabinetOrders"_s).has_value(), qPrintable(m_client.log()),
                                  30000);

        m_client.enterTill();
        m_client.tapPlaced(kBreakfastTab, u"board rail"_s);
        QTRY_COMPARE_WITH_TIMEOUT(board(), u"Латте | Круассан | Чай зелёный | Сок апельсиновый | Самса"_s,
                                  30000);
    }
};

VELK_TEST(QuickMenusRoadTest)
#include "quick_menus_road_test.moc"
