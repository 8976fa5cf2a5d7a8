#include "await.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/json.h"
#include "core/service/auth_results.h"
#include "core/service/sign_in_requests.h"
#include "pos_client.h"
#include "service_requests.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace Qt::StringLiterals;

using standin::StandIn;

namespace {

const QString kLocationDialog = u"locationDialog"_s;
// Where the 1280×800 window draws the connect button of the third
// location's row (the demo locations have no address).
constexpr int kConnectX = 980, kThirdRowY = 194;

} // namespace

// The owner's settings and locations with the shipped client: the service
// charge typed with a decimal comma reaches the service, which the client then syncs; a new location gets a
// till through a code that a second client, with a fresh profile, pairs with once.
class SettingsLocationsRoadTest : public QObject
{
    Q_OBJECT

private:
    static inline const QString kSettings = u"settingsScreen"_s;
    // Where the wheel turns the settings page: beside its column of fields,
    // where no drop-down takes the turn for itself.
    static constexpr int kPageX = 100, kPageY = 400;

    StandIn m_service;
    PosClient m_owner;
    PosClient m_newTill;

private slots:
    void initTestCase()
    {
        m_owner.setUp(m_service);
        if (!QTest::currentTestFailed())
            m_newTill.startDisplay();
    }

    void cleanup()
    {
        m_owner.stop();
        m_newTill.stop();
    }

    void settingsThenANewTill()
    {
        // The demo takes bookings; this road is the owner switching them on.
        m_service.state()["locations"][0]["capabilities"]["reservationsEnabled"] = false;
        m_owner.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;

        // Settings: the service charge with a comma, saved.
        m_owner.searchTiles(u"настройки"_s, u"tileSettings"_s);
        QVERIFY2(m_owner.pressPlacedUntilShown(u"tileSettings"_s, u"SettingsScreen settingsScreen"_s),
                 qPrintable(m_owner.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_owner.log().contains(u"settings: location fields of loc-center"_s),
                                  qPrintable(m_owner.log()), 30000);
        m_owner.typeIntoPlaced(kSettings, u"serviceCharge"_s, u"12,5"_s, [this] {
            return m_owner.lastSaid(u"settings fields"_s)
                .value_or(QString())
                .contains(u"\"serviceChargePercent\":12.5"_s);
        });
        // "Бронирования" lies below the fold.
        m_owner.tapInSightUntil(kSettings, u"switch_reservationsEnabled"_s, kPageX, kPageY, [this] {
            return m_owner.log().contains(u"settings: switch reservationsEnabled on"_s);
        });
        m_service.clearLog();
        m_owner.tapOn(kSettings, u"settingsSave"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_service.count("PATCH", u"/api/pos/loc-center/locations"_s) == 1,
                                  qPrintable(requestsOf(m_service)), 30000);
        QVERIFY(m_service.state()["orgSettings"]["serviceChargePercent"] == Json(12.5));
        const Json &center = m_service.state()["locations"][0];
        QVERIFY(center["capabilities"]["tableService"] == Json(true));
        QVERIFY2(center["capabilities"]["reservationsEnabled"] == Json(true), center.dump().c_str());
        // Kept: the page never sends them.
        QVERIFY(center["capabilities"]["offlineOps"] == Json(true));
        const qsizetype patched = lastRequestAt(m_service, "PATCH", u"/api/pos/loc-center/locations"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(lastRequestAt(m_service, "GET", u"/api/pos/loc-center/menu"_s) > patched,
                                  qPrintable(requestsOf(m_service)), 30000);
        m_owner.tapBack();
        QTRY_VERIFY_WITH_TIMEOUT(m_owner.lastScreen() == u"CabinetScreen officeHome"_s, 30000);

        // Locations: a new one, then a code for its first till.
        m_owner.searchTiles(u"точки"_s, u"tileLocations"_s);
        QVERIFY2(m_owner.pressPlacedUntilShown(u"tileLocations"_s, u"LocationsScreen locationsScreen"_s),
                 qPrintable(m_owner.log()));
        QTRY_VERIFY_WITH_TIMEOUT(m_service.count("GET", u"/api/pos/loc-center/locations"_s) >= 1, 30000);
        QVERIFY2(m_owner.pressUntilShown(1217, 767, u"ModalRoute"_s), qPrintable(m_owner.log()));
        QTRY_VERIFY_WITH_TIMEOUT(m_owner.drawn(u"ModalRoute"_s), 30000);
        m_owner.typeIntoPlaced(kLocationDialog, u"locationName"_s, u"Velk City "_s, [this] {
            return m_owner.lastSaid(u"location dialog name"_s) == u"Velk City"_s;
        });
        m_owner.tapOn(kLocationDialog, u"Сохранить"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_service.state()["locations"].size() == 3,
                                  qPrintable(requestsOf(m_service)), 30000);
        const Json added = m_service.state()["locations"][2];
        QVERIFY2(added["name"] == Json("Velk City"), added.dump().c_str());
        const QString addedId = QString::fromStdString(added["id"].get<std::string>());
        QTRY_VERIFY_WITH_TIMEOUT(m_service.count("GET", u"/api/pos/loc-center/locations"_s) >= 2, 30000);
        // The row comes with the list read again: pressed until it answers.
        auto asked = [this] { return m_service.count("POST", u"/api/pos/loc-center/pairing-code"_s) > 0; };
        for (int i = 0; i < 15 && !asked(); ++i) {
            m_owner.click(kConnectX, kThirdRowY);
            QTest::qWaitFor(asked, 2000);
        }
        QVERIFY2(asked(), qPrintable(requestsOf(m_service) + m_owner.log()));
        QCOMPARE(m_service.count("POST", u"/api/pos/loc-center/pairing-code"_s), 1);
        const Json codeAsked = m_service.logFor("POST", u"/api/pos/loc-center/pairing-code"_s).first().json();
        QVERIFY(codeAsked["targetLocationId"] == Json(addedId.toStdString()));
        QString code;
        for (auto it = m_service.state()["pairingCodes"].begin();
             it != m_service.state()["pairingCodes"].end(); ++it) {
            if (it->is_object() && it->value("locationId", std::string()) == addedId.toStdString())
                code = QString::fromStdString(it.key());
        }
        QCOMPARE(code.size(), 6);

        // The new till, with a profile of its own, pairs with it.
        m_newTill.start(m_service);
        QTRY_VERIFY_WITH_TIMEOUT(m_newTill.shows(u"PairingScreen"_s), 30000);
        m_newTill.pairWith(code);
        QTRY_VERIFY2_WITH_TIMEOUT(m_newTill.drawn(u"LoginScreen"_s), qPrintable(m_newTill.log()), 30000);
        const QString menu = u"/api/pos/"_s + addedId + u"/menu"_s;
        QTRY_VERIFY2_WITH_TIMEOUT(m_service.count("GET", menu) >= 1, qPrintable(requestsOf(m_service)),
                                  30000);
        bool pairedThere = false;
        for (const Json &device : m_service.state()["devices"])
            pairedThere = pairedThere || device.value("locationId", std::string()) == addedId.toStdString();
        QVERIFY(pairedThere);

        // Once.
        velkHttp().identity().setBase(m_service.baseUrl());
        const PairResult again = velktest::await(SignInRequests::pairDevice(code, u"linux"_s));
        QVERIFY(!again.ok);
    }
};

VELK_TEST(SettingsLocationsRoadTest)

#include "settings_locations_road_test.moc"
