#include "await.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/http/http.h"
#include "i18n/locations_l.h"
#include "office/locations_page.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::i18n;
using namespace velk::office;
using namespace Qt::StringLiterals;
using standin::StandIn;

namespace {

const QString kHere = u"loc-center"_s;
const QString kPath = u"/api/pos/loc-center/locations"_s;
// The id is what the writes send as userId. No role is set, so the permission alone has to open
// the page.
const RosterUser kLocationsManager{.id = u"u-owner"_s, .permissions = {u"locations.manage"_s}};

} // namespace

// The locations page's state against the stand-in: the permission, the
// writes with their bodies, the service's refusals of a delete, the code.
class LocationsPageTest : public QObject
{
    Q_OBJECT

private:
    InstalledStores m_stores;
    StandIn m_service;

    // The page comes back only after its load has finished, so a test may read rows() and error()
    // straight away.
    std::unique_ptr<LocationsPage> loaded(const RosterUser &user = kLocationsManager)
    {
        auto page = std::make_unique<LocationsPage>(ServiceClient(kHere), user);
        velktest::await(page->load());
        return page;
    }

    QStringList names(const LocationsPage &page)
    {
        QStringList out;
        // rows() has no value until a list was read; that gives an empty list of names here, so a
        // test that cares about the difference has to check rows() itself.
        for (const Json &row : page.rows().value_or(QList<Json>()))
            out.append(LocationsPage::rowText(row, "name"));
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service.listen();
        velkHttp().identity().setBase(m_service.baseUrl());
    }

    void init()
    {
        // Without the reset, the location added in one test would show up in the lists that later
        // tests compare in full.
        m_service.reset();
        velkHttp().identity().setToken(m_service.issueToken(kHere));
    }

    // The owner role passes nothing here: without the permission nothing is
    // asked and there is no retry.
    void noPermission()
    {
        const auto page =
            loaded({.id = u"u-owner"_s, .role = u"owner"_s, .permissions = {u"settings.manage"_s}});
        QCOMPARE(page->error(), locationsL().noAccess);
        QVERIFY(!page->canRetry());
        // No value at all, as opposed to an empty list: nothing was read.
        QVERIFY(!page->rows());
        QVERIFY(m_service.log().isEmpty());
    }

    // Any failed list reads as no connection, with a retry.
    void listFails()
    {
        // The scripted refusal is used up after one request, so the second load gets the normal
        // list. Its own text is not shown; the page gives its general message.
        m_service.script("GET", kPath, {.status = 403, .body = R"({"error":"Нет"})", .times = 1});
        const auto page = loaded();
        QCOMPARE(page->error(), locationsL().noConnection);
        QVERIFY(page->canRetry());
        velktest::await(page->load());
        QCOMPARE(names(*page), QStringList({u"Велк Центр"_s, u"Велк Парк"_s}));
        QVERIFY(!page->isBusy());
    }

    // A new location and a rename go out trimmed, the address always, and
    // the list is read again.
    void writesReload()
    {
        const auto page = loaded();
        // Without a row save() creates with POST; with one, below, it changes that row with PATCH.
        // An empty optional means success, otherwise it holds the text of the refusal. An address
        // of blanks is sent as an empty string, not left out.
        QCOMPARE(velktest::await(page->save(std::nullopt, u"  Сити  "_s, u"   "_s)),
                 std::optional<QString>());
        Json sent = m_service.logFor("POST", kPath).last().json();
        // The expected text is parsed and dumped again, so spacing does not matter but the order
        // of the fields does.
        QCOMPARE(sent.dump(), Json::parse(R"({"userId":"u-owner","name":"Сити","address":""})").dump());
        QCOMPARE(names(*page), QStringList({u"Велк Центр"_s, u"Велк Парк"_s, u"Сити"_s}));

        // The row is copied because save() reads the list again, and a reference into the old one
        // might not outlive that.
        const Json park = page->rows()->at(1);
        QCOMPARE(velktest::await(page->save(park, u" Парк "_s, u" ул. Навои, 1 "_s)),
                 std::optional<QString>());
        sent = m_service.logFor("PATCH", kPath).last().json();
        QCOMPARE(sent.dump(),
                 Json::parse(R"({"userId":"u-owner","id":"loc-park","name":"Парк","address":"ул. Навои, 1"})")
                     .dump());
        QCOMPARE(names(*page), QStringList({u"Велк Центр"_s, u"Парк"_s, u"Сити"_s}));
        QVERIFY(!page->isBusy());
    }

    // The service decides what may go: a location with orders, the last
    // one; a refusal keeps the list and gives the service's text.
    void deleteRefusals()
    {
        const auto page = loaded();
        Json order{{"id", "ord-park"}, {"locationId", "loc-park"}};
        m_service.state()["orders"].push_back(order);
        const Json park = page->rows()->at(1);
        const std::optional<QString> refused = velktest::await(page->remove(park));
        // Only a piece of the message is looked for, so the rest of its wording may change.
        QVERIFY(refused && refused->contains(u"истори"_s));
        QCOMPARE(names(*page), QStringList({u"Велк Центр"_s, u"Велк Парк"_s}));
        QVERIFY(!page->isBusy());

        // With the order gone, the same call on the same row succeeds and the list shrinks to one.
        m_service.state()["orders"] = Json::array();
        QCOMPARE(velktest::await(page->remove(park)), std::optional<QString>());
        QCOMPARE(names(*page), QStringList({u"Велк Центр"_s}));
        // A delete carries its id and userId in the query of the address.
        QCOMPARE(m_service.logFor("DELETE", kPath).last().target,
                 QByteArray("/api/pos/loc-center/locations?id=loc-park&userId=u-owner"));

        // The last location stays, even seen from another device's location.
        m_service.state()["locations"][0]["id"] = "loc-other";
        // The remaining location now has an id other than this device's own, so the refusal must
        // come from its being the last one. A row with nothing but an id is enough for remove().
        const std::optional<QString> last = velktest::await(page->remove(Json{{"id", "loc-other"}}));
        QVERIFY(last && last->contains(u"последн"_s));
    }

    // The code is asked at this device's own location for the row's.
    void pairingCodeForTheRow()
    {
        const auto page = loaded();
        // The answer holds either a code with its expiry or a text to show, so each half of this
        // test unpacks a different alternative.
        const auto answer = velktest::await(page->pairingCode(page->rows()->at(1)));
        const auto *code = std::get_if<PairingCodeResult>(&answer);
        QVERIFY(code);
        QCOMPARE(code->code.size(), 6);
        const Json sent = m_service.logFor("POST", u"/api/pos/loc-center/pairing-code"_s).last().json();
        // The path names the device's location, loc-center, while the body names the row's,
        // loc-park; mixing them up would pair a device with the wrong place.
        QCOMPARE(sent.dump(), Json::parse(R"({"userId":"u-owner","targetLocationId":"loc-park"})").dump());
        QCOMPARE(LocationsPage::expiryText(code->expiresAt),
                 code->expiresAt->toLocalTime().toString(u"HH:mm"_s));
        QVERIFY(!page->isBusy());

        // A failed request gives the no-connection text in place of a code.
        m_service.script("POST", u"/api/pos/loc-center/pairing-code"_s, {.status = 503});
        const auto failed = velktest::await(page->pairingCode(page->rows()->at(1)));
        QCOMPARE(std::get<QString>(failed), locationsL().noConnection);
    }

    void expiryText_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("text");
        // An invalid date stands for "no expiry" in the table and is turned into nullopt before
        // the call.
        QTest::newRow("none") << QDateTime() << QString();
        QTest::newRow("local, two digits each")
            << QDateTime(QDate(2026, 3, 2), QTime(7, 5), Qt::LocalTime) << u"07:05"_s;
        // The expected text is worked out with the same conversion to local time, so the row holds
        // in whatever zone the tests run.
        QTest::newRow("from UTC to the device's zone")
            << QDateTime(QDate(2026, 3, 2), QTime(23, 59), Qt::UTC)
            << QDateTime(QDate(2026, 3, 2), QTime(23, 59), Qt::UTC).toLocalTime().toString(u"HH:mm"_s);
    }

    void expiryText()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, text);
        QCOMPARE(LocationsPage::expiryText(at.isValid() ? std::optional(at) : std::nullopt), text);
    }
};

VELK_TEST(LocationsPageTest)

#include "locations_page_test.moc"
