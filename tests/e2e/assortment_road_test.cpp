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

// The owner's own assortment with the shipped client: switched on in the
// settings, the latte unticked on the assortment page and saved; once the
// till's menu is synced, its board no longer offers the latte.
class AssortmentRoadTest : public QObject
{
    Q_OBJECT

private:
    static inline const QString kSettings = u"settingsScreen"_s;
    // Where the wheel turns the settings page: beside its column of fields,
    // where no drop-down takes the turn for itself.
    static constexpr int kPageX = 100, kPageY = 400;

    StandIn m_service;
    PosClient m_owner;

    // Types the search until the page shows the latte's card alone.
    void searchLatte()
    {
        const auto alone = [this] {
            return m_owner.lastSaid(u"assortment"_s)
                .value_or(QString())
                .startsWith(u"Горячие напитки 1/1 ;"_s);
        };
        for (int tries = 0; tries < 4 && !alone(); ++tries) {
            m_owner.tapOn(u"assortmentScreen"_s, u"assortmentSearchText"_s);
            m_owner.xdotool({u"key"_s, u"ctrl+a"_s, u"BackSpace"_s});
            m_owner.xdotool({u"type"_s, u"--delay"_s, u"80"_s, u"Латте"_s});
            (void)QTest::qWaitFor(alone, 8000);
        }
        QVERIFY2(alone(), qPrintable(m_owner.log()));
    }

private slots:
    void initTestCase() { m_owner.setUp(m_service); }
    void cleanup() { m_owner.stop(); }

    void untickedLatteLeavesTheTill()
    {
        m_owner.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        // Not scoped yet: no assortment tile.
        QVERIFY(!m_owner.placed(u"tileAssortment"_s));

        // Settings: the location's own assortment, saved; the till's menu follows.
        m_owner.openTile(u"настройки"_s, u"tileSettings"_s, u"SettingsScreen settingsScreen"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.log().contains(u"settings: location fields of loc-center"_s),
                                  qPrintable(m_owner.log()), 30000);
        // "Свой ассортимент на точке" lies below the fold.
        m_owner.tapInSightUntil(kSettings, u"switch_menuScoped"_s, kPageX, kPageY, [this] {
            return m_owner.log().contains(u"settings: switch menuScoped on"_s);
        });
        m_service.clearLog();
        m_owner.tapOn(kSettings, u"settingsSave"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_service.state()["locations"][0]["capabilities"]["menuScoped"] ==
                                      Json(true),
                                  qPrintable(requestsOf(m_service)), 30000);
        const qsizetype patched = lastRequestAt(m_service, "PATCH", u"/api/pos/loc-center/locations"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(lastRequestAt(m_service, "GET", u"/api/pos/loc-center/menu"_s) > patched,
                                  qPrintable(requestsOf(m_service)), 30000);
        m_owner.backToOfficeHome();

        // The assortment: the latte found and its card's box unticked, saved.
        m_owner.openTile(u"ассорт"_s, u"tileAssortment"_s, u"AssortmentScreen assortmentScreen"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.lastSaid(u"assortment"_s).has_value(), qPrintable(m_owner.log()),
                                  30000);
        searchLatte();
        if (QTest::currentTestFailed())
            return;
        m_owner.tapOn(u"assortmentScreen"_s, u"assortmentBox_cat-hot"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.lastSaid(u"assortment"_s) == u"Горячие напитки 0/1 ; unsaved 1"_s,
                                  qPrintable(m_owner.log()), 30000);
        m_service.clearLog();
        m_owner.tapOn(u"assortmentScreen"_s, u"assortmentSave"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_service.count("PUT", u"/api/pos/loc-center/assortment"_s) == 1,
                                  qPrintable(requestsOf(m_service)), 30000);
        const Json sent = m_service.logFor("PUT", u"/api/pos/loc-center/assortment"_s).first().json();
        QVERIFY2(sent["productIds"].is_array() && !sent["productIds"].empty(), sent.dump().c_str());
        for (const Json &id : sent["productIds"])
            QVERIFY2(id != Json("p-latte"), sent.dump().c_str());
        const qsizetype saved = lastRequestAt(m_service, "PUT", u"/api/pos/loc-center/assortment"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(lastRequestAt(m_service, "GET", u"/api/pos/loc-center/menu"_s) > saved,
                                  qPrintable(requestsOf(m_service)), 30000);
        m_owner.backToOfficeHome();

        // The till: its board offers what is left, without the latte.
        m_owner.openDayAndEnter(u"TillScreen till"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.lastSaid(u"till board"_s).value_or(QString()).contains(u"Плов"_s),
                                  qPrintable(m_owner.log()), 30000);
        QVERIFY2(!m_owner.lastSaid(u"till board"_s)->contains(u"Латте"_s), qPrintable(m_owner.log()));
    }
};

VELK_TEST(AssortmentRoadTest)

#include "assortment_road_test.moc"
