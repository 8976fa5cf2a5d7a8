#include "await.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/http/http.h"
#include "i18n/settings_l.h"
#include "office/settings_field_rules.h"
#include "office/settings_page.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/outbox_journal.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::i18n;
using namespace velk::platform;
using namespace velk::sync;
using namespace velk::office;
using namespace Qt::StringLiterals;
using standin::StandIn;

namespace {

// The id is written out again in both paths below, so the three constants change together. The
// paths keep this id even when another location is chosen on the page; the chosen one travels in
// the PATCH body as "id".
const QString kSettingsLocation = u"loc-center"_s;
const QString kSettingsPath = u"/api/pos/loc-center/settings"_s;
const QString kLocationsPath = u"/api/pos/loc-center/locations"_s;
const RosterUser kManager{.id = u"u-owner"_s, .name = u"Азиза"_s, .permissions = {u"settings.manage"_s}};

Json parsedJson(const char *text)
{
    return Json::parse(text);
}

// Follows the object's own iteration order, because the tests compare the order of the sent keys
// as well as their presence. A null value has no keys and gives an empty list.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    return keys;
}

} // namespace

// The settings page's state against the stand-in: what the fields read and
// write, the switch of location with late answers, and the save.
class SettingsPageTest : public QObject
{
    Q_OBJECT

private:
    InstalledStores m_stores;
    StandIn m_service;

    Json &locationRow(const QString &id)
    {
        for (Json &row : m_service.state()["locations"]) {
            // A row without an id reads as an empty string and is passed over instead of throwing.
            if (row.value("id", std::string()) == id.toStdString())
                return row;
        }
        // A wrong id is a mistake in the test itself, so the run ends here. That is also why no
        // return follows the loop.
        qFatal("no such location");
    }

    // Returns only after the first load has finished, whether it worked or failed, so a test can
    // check the page at once. A test that has to watch the load itself builds the page by hand.
    std::unique_ptr<SettingsPage> loaded(const RosterUser &user = kManager)
    {
        auto page =
            std::make_unique<SettingsPage>(OfflineStore::instance(), ServiceClient(kSettingsLocation), user);
        velktest::await(page->load());
        return page;
    }

    // Gives a null Json when no such request was logged. The callers compare the key list or the
    // id first, so a request that was never sent fails there.
    Json lastBody(const QByteArray &method, const QString &path)
    {
        const QList<standin::Request> sent = m_service.logFor(method, path);
        return sent.isEmpty() ? Json() : sent.last().json();
    }

private Q_SLOTS:
    void initTestCase()
    {
        OutboxJournal::setFolder(m_stores.path(u"journal"_s));
        m_service.listen();
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(kSettingsLocation));
        velktest::await(OfflineStore::instance().start(kSettingsLocation));
    }

    void cleanupTestCase() { OfflineStore::instance().clear(); }

    void init()
    {
        m_service.reset();
        velkHttp().identity().setToken(m_service.issueToken(kSettingsLocation));
    }

    // A test's clock is a local variable, so the global pointer to it must not be left for the
    // next test. Clearing it here also covers a test that returned early from a failed check.
    void cleanup() { Clock::setInstance(nullptr); }

    // Without the permission nothing is asked and the error has no retry.
    void noPermission()
    {
        // The role says owner, yet the list lacks settings.manage. This pins that the page goes by
        // the permission and not by the role.
        const RosterUser owner{.id = u"u-owner"_s, .role = u"owner"_s, .permissions = {u"menu.manage"_s}};
        const auto page = loaded(owner);
        QCOMPARE(page->error(), settingsL().noAccess);
        QVERIFY(!page->canRetry());
        QVERIFY(m_service.log().isEmpty());
    }

    void loadFails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        // All rows are answered with the same body. A 403 on the settings shows the body's own
        // text, while a 502 ignores it and shows the general one.
        QTest::newRow("settings refused") << kSettingsPath << 403 << u"Нет доступа"_s;
        QTest::newRow("settings fail") << kSettingsPath << 502 << settingsL().noConnection;
        // The list reads any refusal as no connection.
        QTest::newRow("list refused") << kLocationsPath << 403 << settingsL().noConnection;
    }

    // A failed load offers a retry, which loads the page.
    void loadFails()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, error);
        m_service.script("GET", path, {.status = status, .body = R"({"error":"Нет доступа"})", .times = 1});
        const auto page = loaded();
        QCOMPARE(page->error(), error);
        QVERIFY(page->canRetry());
        // This holds for "list refused" too: a failure of the list alone leaves the organisation
        // part unloaded.
        QVERIFY(!page->isOrgLoaded());
        QVERIFY(!page->isBusy());
        velktest::await(page->load());
        QVERIFY(!page->error());
        QVERIFY(page->isOrgLoaded());
        QVERIFY(page->capabilitiesLoaded());
    }

    void savedValues_data()
    {
        QTest::addColumn<Json>("stored");     // organisation settings
        QTest::addColumn<Json>("held");       // the location's own keys
        QTest::addColumn<QString>("percent"); // typed into the service charge
        QTest::addColumn<QString>("cookTime");
        QTest::addColumn<QString>("currencyShown");
        // The two sent objects list only the keys whose values a row is about. Other keys are
        // checked for presence and order, not for value.
        QTest::addColumn<Json>("orgSent");
        QTest::addColumn<Json>("capabilitiesSent");

        // Absent switches do not share one default: ownDeliveryEnabled reads as on, tableService
        // and reservationsEnabled as off. Absent alerts read as on, and an empty cook time is sent
        // as null.
        QTest::newRow("a known currency, alerts absent, switches absent")
            << parsedJson(R"({"currency":"KZT"})") << parsedJson(R"({})") << u"12,5"_s << u""_s << u"KZT"_s
            << parsedJson(R"({"currency":"KZT","alertsEnabled":true,"serviceChargePercent":12.5})")
            << parsedJson(R"({"defaultCookTimeMinutes":null,"tableService":false,"ownDeliveryEnabled":true,
                              "reservationsEnabled":false})");
        // Only a JSON true turns a switch on: the string "true", the number 1 and null all go out
        // as false. So a null ownDeliveryEnabled differs from an absent one, which reads as on.
        QTest::newRow("an unknown currency goes back unchanged; alerts true")
            << parsedJson(R"({"currency":"GBP","alertsEnabled":true})")
            << parsedJson(R"({"tableService":"true","kdsEnabled":1,"ownDeliveryEnabled":null})") << u"12.5"_s
            << u" 15 "_s << u""_s
            << parsedJson(R"({"currency":"GBP","alertsEnabled":true,"serviceChargePercent":12.5})")
            << parsedJson(R"({"defaultCookTimeMinutes":15,"tableService":false,"kdsEnabled":false,
                              "ownDeliveryEnabled":false})");
        // Text that is no number gives different results in the two fields: an empty percent
        // becomes 0, while the cook time "abc" becomes null. The stored false of
        // ownDeliveryEnabled wins over its default.
        QTest::newRow("currency absent reads UZS; alerts false; stored switches on")
            << parsedJson(R"({"alertsEnabled":false})")
            << parsedJson(R"({"tableService":true,"ownDeliveryEnabled":false,"venueType":"food_truck"})")
            << u""_s << u"abc"_s << u"UZS"_s
            << parsedJson(R"({"currency":"UZS","alertsEnabled":false,"serviceChargePercent":0})")
            << parsedJson(R"({"defaultCookTimeMinutes":null,"tableService":true,"ownDeliveryEnabled":false,
                              "venueType":"food_truck"})");
    }

    // What the page reads is what it writes back, but for the edits; the
    // bodies keep the keys in their order.
    void savedValues()
    {
        QFETCH(Json, stored);
        QFETCH(Json, held);
        QFETCH(QString, percent);
        QFETCH(QString, cookTime);
        QFETCH(QString, currencyShown);
        QFETCH(Json, orgSent);
        QFETCH(Json, capabilitiesSent);
        m_service.state()["orgSettings"] = stored;
        locationRow(kSettingsLocation)["capabilities"] = held;
        const auto page = loaded();
        // A currency outside the offered list is compared as an empty string, meaning none of the
        // choices matches. The page still holds the stored code, which is how GBP can go back in
        // the save.
        QCOMPARE(SettingsOrgFields::currencies().contains(page->org.currency) ? page->org.currency
                                                                              : QString(),
                 currencyShown);
        page->org.serviceCharge = percent;
        page->location.cookTime = cookTime;
        // An empty optional is a successful save; a failed one carries the text to show.
        QCOMPARE(velktest::await(page->save()), std::optional<QString>());

        const Json org = lastBody("POST", kSettingsPath);
        // The full list is compared, so a field added to the body, dropped or moved fails here. It
        // also proves that every key looked up in the loop below exists.
        QCOMPARE(keysOf(org),
                 QStringList({u"userId"_s, u"orgName"_s, u"orgLogo"_s, u"currency"_s,
                              u"serviceChargePercent"_s, u"bonusPercent"_s, u"bonusMaxPayment"_s,
                              u"alertsEnabled"_s, u"telegramChatId"_s, u"alertDiscountAbove"_s}));
        for (auto it = orgSent.begin(); it != orgSent.end(); ++it)
            QVERIFY2(org[it.key()] == it.value(), it.key().c_str());
        const Json patch = lastBody("PATCH", kLocationsPath);
        QCOMPARE(keysOf(patch), QStringList({u"userId"_s, u"id"_s, u"capabilities"_s}));
        QVERIFY(patch["id"] == Json("loc-center"));
        QStringList order{u"venueType"_s,
                          u"defaultCookTimeMinutes"_s,
                          u"displayLocale"_s,
                          u"yandexCommissionPercent"_s,
                          u"ownDeliveryCommissionPercent"_s,
                          u"ofdProvider"_s,
                          u"fiscalModuleId"_s};
        // The switches follow the fixed fields in the order of switchKeys(), so a new switch needs
        // no change to this list.
        for (const char *key : SettingsLocationFields::switchKeys())
            order.append(QLatin1String(key));
        QCOMPARE(keysOf(patch["capabilities"]), order);
        for (auto it = capabilitiesSent.begin(); it != capabilitiesSent.end(); ++it)
            QVERIFY2(patch["capabilities"][it.key()] == it.value(), it.key().c_str());
        // The stand-in keeps what the page never sends.
        QVERIFY(locationRow(kSettingsLocation)["capabilities"]["offlineOps"] ==
                m_service.state()["locations"][0]["capabilities"]["offlineOps"]);
    }

    void fieldRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Json>("percent");
        QTest::addColumn<Json>("whole");
        QTest::addColumn<bool>("typable");
        QTest::newRow("comma") << u"12,5"_s << Json(12.5) << Json(nullptr) << true;
        QTest::newRow("point") << u"12.5"_s << Json(12.5) << Json(nullptr) << true;
        // The readers trim spaces but the typing pattern takes none, so " 7 " gives 7 both ways
        // and still cannot be typed.
        QTest::newRow("whole") << u" 7 "_s << Json(7) << Json(7) << false;
        // Empty text has to match the pattern, or the field could not be cleared while typing.
        QTest::newRow("empty") << u""_s << Json(0) << Json(nullptr) << true;
        QTest::newRow("two separators") << u"1.2,3"_s << Json(0) << Json(nullptr) << false;
        // A number followed by a letter is dropped as a whole: "5a" gives 0 and not 5.
        QTest::newRow("letters") << u"5a"_s << Json(0) << Json(nullptr) << false;
    }

    // A percent reads a comma as the point; minutes are whole or none.
    void fieldRules()
    {
        QFETCH(QString, text);
        QFETCH(Json, percent);
        QFETCH(Json, whole);
        QFETCH(bool, typable);
        QVERIFY(settingsPercent(text) == percent);
        QVERIFY(settingsWholeNumber(text) == whole);
        // Anchoring makes the pattern cover the whole text; otherwise the "5" in "5a" would be
        // enough for a match.
        const QRegularExpression typed(QRegularExpression::anchoredPattern(settingsPercentPattern()));
        QCOMPARE(typed.match(text).hasMatch(), typable);
    }

    // A → B → A with B answering last: A's values stay and a save sends A's.
    void lateAnswerOfAnotherLocation()
    {
        locationRow(kSettingsLocation)["capabilities"]["venueType"] = "cafe";
        locationRow(u"loc-park"_s)["capabilities"] = parsedJson(R"({"venueType":"bar","tableService":true})");
        const auto page = loaded();
        QCOMPARE(page->location.venueType, u"cafe"_s);
        // Scripted after the first load, so the one held answer belongs to the switch that follows
        // and not to the load.
        m_service.script("GET", kLocationsPath, {.times = 1, .applyFirst = true, .held = true});
        // The task is kept and not awaited: its answer is held, so waiting here would never end.
        QCoro::Task<> toPark = page->chooseLocation(u"loc-park"_s);
        // The third GET is the one for loc-park. It has to arrive before the switch back, or the
        // script could hold the answer for loc-center instead.
        QTRY_COMPARE(m_service.count("GET", kLocationsPath), 3);
        // While the chosen location's answer is pending its fields are locked, so no edit can land
        // on values about to be replaced.
        QVERIFY(!page->locationEditable());
        velktest::await(page->chooseLocation(kSettingsLocation));
        QVERIFY(page->locationEditable());
        // The result 1 confirms that loc-park's answer was still held while loc-center was loaded.
        QCOMPARE(m_service.releaseHeld(), 1);
        // Waits until the late answer has been handled; without this the checks below could pass
        // simply because it had not arrived yet.
        velktest::await(std::move(toPark));
        QCOMPARE(page->location.venueType, u"cafe"_s);
        QVERIFY(page->locationEditable());
        QCOMPARE(velktest::await(page->save()), std::optional<QString>());
        const Json patch = lastBody("PATCH", kLocationsPath);
        QVERIFY(patch["id"] == Json("loc-center"));
        QVERIFY(patch["capabilities"]["venueType"] == Json("cafe"));
        QVERIFY(locationRow(u"loc-park"_s)["capabilities"]["venueType"] == Json("bar"));
    }

    // Without the chosen location's settings the save leaves them alone.
    void failedFirstLoadSendsNoPatch()
    {
        // The first GET gets a list that names loc-center, so the location can be chosen. Later
        // GETs are answered from the state, where the row is renamed just below, so its settings
        // are not found.
        m_service.script("GET", kLocationsPath,
                         {.status = 200,
                          .body = R"({"locations":[{"id":"loc-center","name":"Велк Центр"}]})",
                          .times = 1});
        locationRow(kSettingsLocation)["id"] = "loc-gone";
        // Built by hand because the spy must be connected before the load; loaded() would return
        // after the signal had gone.
        const auto page = std::make_unique<SettingsPage>(OfflineStore::instance(),
                                                         ServiceClient(kSettingsLocation), kManager);
        QSignalSpy failures(page.get(), &SettingsPage::failed);
        velktest::await(page->load());
        QCOMPARE(failures.size(), 1);
        QVERIFY(page->isOrgLoaded());
        QVERIFY(!page->capabilitiesLoaded());
        // The save counts as successful although only the organisation part was sent. Sending
        // capabilities that were never read would overwrite the stored ones with defaults.
        QCOMPARE(velktest::await(page->save()), std::optional<QString>());
        QCOMPARE(m_service.count("POST", kSettingsPath), 1);
        QCOMPARE(m_service.count("PATCH", kLocationsPath), 0);
    }

    // Only an edit of the location part is asked about before a switch.
    void switchAsksOnlyForLocationEdits()
    {
        // The demo takes bookings; the switch is turned on here.
        m_service.state()["locations"][0]["capabilities"]["reservationsEnabled"] = false;
        const auto page = loaded();
        page->org.name = u"Другое имя"_s;
        QVERIFY(!page->locationChanged());
        // Taken after the name edit, so the difference found below comes from the switch alone.
        const Snapshot orgOnly = page->snapshot();
        page->location.switches.insert(u"reservationsEnabled"_s, true);
        QVERIFY(page->locationChanged());
        QVERIFY(!sameSnapshot(orgOnly, page->snapshot()));
        // Staying rebuilds the picker on the location it had, edits kept.
        const int generation = page->pickerGeneration();
        page->keepLocation();
        QCOMPARE(page->pickerGeneration(), generation + 1);
        QCOMPARE(page->chosenId(), kSettingsLocation);
        QVERIFY(page->location.isOn("reservationsEnabled"));
    }

    // An untouched save sends both requests, syncs, and says so for 1.5 s,
    // restarted by another save.
    void untouchedSaveShowsSaved()
    {
        // The clock is installed before the page exists and declared ahead of it, so the page is
        // destroyed first and never outlives the clock.
        TestClock clock;
        Clock::setInstance(&clock);
        const auto page = loaded();
        QVERIFY(!sameSnapshot(page->snapshot(), Snapshot()));
        // Drops the requests of the load, so the counts below belong to the save.
        m_service.clearLog();
        QCOMPARE(velktest::await(page->save()), std::optional<QString>());
        QCOMPARE(m_service.count("POST", kSettingsPath), 1);
        QCOMPARE(m_service.count("PATCH", kLocationsPath), 1);
        // The sync may go on after the save has returned, so its menu request is waited for and
        // not checked at once.
        QTRY_VERIFY(m_service.count("GET", u"/api/pos/loc-center/menu"_s) >= 1);
        QVERIFY(page->isSaved());
        // The first save is at 0 ms and the second at 1000, which moves the end from 1500 to 2500.
        // At 2499 the page still says saved, and the last millisecond ends it.
        clock.advance(1000);
        QCOMPARE(velktest::await(page->save()), std::optional<QString>());
        clock.advance(1499);
        QVERIFY(page->isSaved());
        clock.advance(1);
        QVERIFY(!page->isSaved());
    }

    // A refused capabilities write after the organisation saved: the
    // organisation stays saved, the page stays changed, the text is given.
    void patchRefusedAfterPost()
    {
        const auto page = loaded();
        page->org.name = u"Новое имя"_s;
        m_service.script("PATCH", kLocationsPath,
                         {.status = 403, .body = R"({"error":"Недостаточно прав"})"});
        // The text comes from the "error" field of the refused answer and is returned as it is.
        QCOMPARE(velktest::await(page->save()), std::optional<QString>(u"Недостаточно прав"_s));
        // Shows the order of the save: the POST had already been stored when the PATCH was
        // refused, and nothing takes it back.
        QVERIFY(m_service.state()["orgSettings"]["orgName"] == Json("Новое имя"));
        QVERIFY(!page->isSaved());
        QVERIFY(!page->isBusy());
        QCOMPARE(page->org.name, u"Новое имя"_s);
    }
};

VELK_TEST(SettingsPageTest)

#include "settings_page_test.moc"
