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

// The owner connects Telegram with the shipped client: a chat id typed in the
// settings and saved, after which the alerts page says the alerts go there.
class AlertsRoadTest : public QObject
{
    Q_OBJECT

private:
    static inline const QString kSettings = u"settingsScreen"_s;
    // Where the wheel turns the settings page: beside its column of fields,
    // where no drop-down takes the turn for itself.
    static constexpr int kPageX = 100, kPageY = 400;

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
        // The chat lies below the fold.
        m_owner.typeIntoPlaced(
            kSettings, u"telegramChatId"_s, u"123456789"_s,
            [this] {
                return m_owner.lastSaid(u"settings fields"_s)
                    .value_or(QString())
                    .contains(u"\"telegramChatId\":\"123456789\""_s);
            },
            QPoint(kPageX, kPageY));
        m_owner.tapOn(kSettings, u"settingsSave"_s);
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
