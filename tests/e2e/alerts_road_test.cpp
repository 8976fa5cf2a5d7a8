#include "await.h"
#include "test_main.h"

#include "core/json.h"
#include "pos_client.h"
#include "service_requests.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace Qt::StringLiterals;

using standin::StandIn;

namespace {

// Where the 1280×800 window draws the settings' service charge field; the
// owner's chat lies four fields on (the two loyalty fields, the alerts switch).
constexpr int kAlertsChargeX = 618, kAlertsChargeY = 417;
constexpr int kTabsToChat = 4;

} // namespace

// The owner connects Telegram with the shipped client: a chat id typed in the
// settings and saved, after which the alerts page says the alerts go there.
class AlertsRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service;
    PosClient m_owner;

private slots:
    void initTestCase() { m_owner.setUp(m_service); }
    void cleanup() { m_owner.stop(); }

    void telegramThenAlerts()
    {
        m_owner.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_owner.searchTiles(u"настройки"_s, u"tileSettings"_s);
        QVERIFY2(m_owner.pressPlacedUntilShown(u"tileSettings"_s, u"SettingsScreen settingsScreen"_s),
                 qPrintable(m_owner.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.log().contains(u"settings: location fields of loc-center"_s),
                                  qPrintable(m_owner.log()), 30000);
        m_owner.click(kAlertsChargeX, kAlertsChargeY);
        for (int i = 0; i < kTabsToChat; ++i)
            m_owner.xdotool({u"key"_s, u"Tab"_s});
        m_owner.xdotool({u"type"_s, u"--delay"_s, u"40"_s, u"123456789"_s});
        m_owner.click(1217, 767);
        const auto savedChat = [this] {
            const Json &org = m_service.state()["orgSettings"];
            return org.is_object() ? org.value("telegramChatId", Json()) : Json();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(savedChat() == Json("123456789"), qPrintable(requestsOf(m_service)), 30000);
        m_owner.backToOfficeHome();
        m_owner.searchTiles(u"оповещения"_s, u"tileNotifications"_s);
        QVERIFY2(m_owner.pressPlacedUntilShown(u"tileNotifications"_s,
                                               u"NotificationsScreen notificationsScreen"_s),
                 qPrintable(m_owner.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_owner.log().contains(u"telegram: Оповещения уходят владельцу в Telegram"_s),
            qPrintable(m_owner.log()), 30000);
    }
};

VELK_TEST(AlertsRoadTest)
#include "alerts_road_test.moc"
