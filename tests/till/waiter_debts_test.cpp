#include "await.h"
#include "started_location.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "till/debts/waiter_debts.h"

#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

// JSON compared as text, so that a failure shows both values.
QString debtJson(const Json &value)
{
    return QString::fromStdString(value.dump());
}

// This id is also part of kDebtsPath. The two must change together, because a script or log query
// under another location's path would not match the client's requests.
const QString kDebtsLocation = u"loc-center"_s;
const QString kDebtsPath = u"/api/pos/loc-center/waiter-debts"_s;

// The id doubles as the name. It matters in two places: it separates one user's cached list from
// another's, and it is the userId sent when a debt is settled.
RosterUser debtUser(const QString &id)
{
    RosterUser user;
    user.id = id;
    user.name = id;
    return user;
}

QStringList idsOf(const WaiterDebts &debts)
{
    QStringList ids;
    for (const Json &debt : debts.debts().value_or(QList<Json>()))
        ids.append(WaiterDebts::idOf(debt).value_or(u"<none>"_s));
    return ids;
}

// Returns a copy, which stays usable after a reload has dropped the debt from the list. An unknown
// id gives a null Json.
Json debtById(const WaiterDebts &debts, const QString &id)
{
    for (const Json &debt : debts.debts().value_or(QList<Json>())) {
        if (WaiterDebts::idOf(debt) == id)
            return debt;
    }
    return Json();
}

} // namespace

// The waiters' cash owed to the till, listed and settled against the
// stand-in over loopback: the list cache per user, the answer's two forms,
// what a failure leaves, and settling one or several at once.
class WaiterDebtsTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Declared after m_service, so it is destroyed first and the service outlives the location
    // that uses it.
    std::unique_ptr<StartedLocation> m_location;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }

    // Runs before every data row. The service is reset before the location starts, since an
    // earlier case may have left it down or scripted.
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kDebtsLocation);
    }

    // Dropping the location here keeps two from existing at once: the assignment in init() would
    // construct the new one before destroying the old.
    void cleanup() { m_location.reset(); }

    void load_data()
    {
        QTest::addColumn<QByteArray>("answer"); // empty: the stand-in's own
        QTest::addColumn<bool>("loadedBefore");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QStringList>("ids");
        // Empty means the load counts as successful, which includes a failed request that is
        // covered by a cached list.
        QTest::addColumn<std::optional<QString>>("error");

        const QStringList seeded{u"debt-seed-1"_s, u"debt-seed-2"_s};
        const std::optional<QString> none;
        const std::optional<QString> noConnection = u"Нет связи с сервером"_s;
        QTest::newRow("the service's list") << QByteArray() << false << false << seeded << none;
        QTest::newRow("{debts: []} is empty")
            << QByteArray(R"({"debts": []})") << false << false << QStringList() << none;
        QTest::newRow("[] is empty") << QByteArray("[]") << false << false << QStringList() << none;
        QTest::newRow("a bare list") << QByteArray(R"([{"id": "d-9", "waiterName": "Ali", "amount": 5}])")
                                     << false << false << QStringList{u"d-9"_s} << none;
        QTest::newRow("no answer, nothing cached")
            << QByteArray() << false << true << QStringList() << noConnection;
        QTest::newRow("no answer, the cached list stays") << QByteArray() << true << true << seeded << none;
        // "!403" is a marker that load() turns into a scripted refusal, not a body the service
        // sends.
        QTest::newRow("refused, the cached list stays")
            << QByteArray("!403") << true << false << seeded << none;
        // Numbers are not debts, so the whole answer is rejected rather than shown as two odd
        // rows, and the user gets the same text as for a lost connection.
        QTest::newRow("not a list of debts, nothing cached")
            << QByteArray(R"({"debts": [1, 2]})") << false << false << QStringList() << noConnection;
    }

    void load()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, loadedBefore);
        QFETCH(bool, down);
        QFETCH(QStringList, ids);
        QFETCH(std::optional<QString>, error);

        const RosterUser owner = debtUser(u"u-owner"_s);
        // A separate object fills the store's cache and is then gone, so the object under test can
        // get the old list only from the store. This must come before the script and setDown(), or
        // the first load would fail too.
        if (loadedBefore) {
            WaiterDebts earlier(OfflineStore::instance().lists(), ServiceClient(kDebtsLocation), owner);
            velktest::await(earlier.load());
            QCOMPARE(earlier.debts()->size(), 2);
        }
        if (answer == "!403")
            m_service.script("GET", kDebtsPath,
                             {.status = 403, .body = R"({"message":"Недостаточно прав"})"});
        else if (!answer.isEmpty())
            m_service.script("GET", kDebtsPath, {.status = 200, .body = answer});
        m_service.setDown(down);

        WaiterDebts debts(OfflineStore::instance().lists(), ServiceClient(kDebtsLocation), owner);
        velktest::await(debts.load());
        QCOMPARE(debts.debts().has_value(), !error.has_value());
        QCOMPARE(idsOf(debts), ids);
        QCOMPARE(debts.loadError(), error);
        if (error) {
            // The retry clears the error and asks again.
            m_service.setDown(false);
            m_service.clearScripts();
            // The task is kept unawaited so that the next check sees the error already cleared
            // while the request is still under way.
            auto retrying = debts.retry();
            QVERIFY(!debts.loadError());
            velktest::await(std::move(retrying));
            QCOMPARE(idsOf(debts), (QStringList{u"debt-seed-1"_s, u"debt-seed-2"_s}));
            QVERIFY(!debts.loadError());
        }
    }

    // The list shows at once from the user's own cache; another user on the
    // same till sees nothing of it.
    void eachUserTheirOwnCache()
    {
        WaiterDebts first(OfflineStore::instance().lists(), ServiceClient(kDebtsLocation),
                          debtUser(u"u-owner"_s));
        velktest::await(first.load());
        QCOMPARE(first.debts()->size(), 2);

        m_service.setDown(true);
        WaiterDebts again(OfflineStore::instance().lists(), ServiceClient(kDebtsLocation),
                          debtUser(u"u-owner"_s));
        // With the service down, the two debts can come only from what `first` left in the store
        // under the same user id.
        auto loading = again.load();
        QCOMPARE(again.debts()->size(), 2); // before any answer
        velktest::await(std::move(loading));

        WaiterDebts other(OfflineStore::instance().lists(), ServiceClient(kDebtsLocation),
                          debtUser(u"u-cashier"_s));
        auto otherLoading = other.load();
        // No list at all, not an empty one: an empty list would claim that nothing is owed.
        QVERIFY(!other.debts());
        velktest::await(std::move(otherLoading));
        QVERIFY(!other.debts());
        QCOMPARE(other.loadError(), u"Нет связи с сервером"_s);
    }

    void accept_data()
    {
        QTest::addColumn<QString>("failure"); // "", "down" or "refused"
        QTest::addColumn<QStringList>("left");
        // The text carried by accepted() in the successful row and by failed() in the other two.
        QTest::addColumn<QString>("toast");

        QTest::newRow("settled: gone after the reload")
            << QString() << QStringList{u"debt-seed-2"_s} << u"Принято от Шахзод Алиев"_s;
        QTest::newRow("no answer: stays, button free")
            << u"down"_s << QStringList{u"debt-seed-1"_s, u"debt-seed-2"_s} << u"Нет связи с сервером"_s;
        QTest::newRow("refused: the service's text")
            << u"refused"_s << QStringList{u"debt-seed-1"_s, u"debt-seed-2"_s} << u"Долг уже принят"_s;
    }

    void accept()
    {
        QFETCH(QString, failure);
        QFETCH(QStringList, left);
        QFETCH(QString, toast);

        WaiterDebts debts(OfflineStore::instance().lists(), ServiceClient(kDebtsLocation),
                          debtUser(u"u-cashier"_s));
        velktest::await(debts.load());
        QSignalSpy accepted(&debts, &WaiterDebts::accepted);
        QSignalSpy failed(&debts, &WaiterDebts::failed);
        // Taken before settling, because the successful row removes the debt from the list and
        // isAccepting() is asked about it afterwards.
        const Json debt = debtById(debts, u"debt-seed-1"_s);
        if (failure == u"down")
            m_service.setDown(true);
        if (failure == u"refused")
            m_service.script("POST", kDebtsPath + u"/debt-seed-1/settle"_s,
                             {.status = 409, .body = R"({"message":"Долг уже принят"})"});

        auto settling = debts.accept(debt);
        // Checked before the await, while the request is still open: only the tapped debt is busy,
        // its neighbour stays free.
        QVERIFY(debts.isAccepting(debt));
        QVERIFY(!debts.isAccepting(debtById(debts, u"debt-seed-2"_s)));
        velktest::await(std::move(settling));

        QCOMPARE(idsOf(debts), left);
        QVERIFY(!debts.isAccepting(debt));
        const QSignalSpy &told = failure.isEmpty() ? accepted : failed;
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().first().toString(), toast);
        QCOMPARE((failure.isEmpty() ? failed : accepted).size(), 0);
        const auto settle = m_service.logFor("POST", kDebtsPath + u"/debt-seed-1/settle"_s);
        if (failure != u"down") {
            QCOMPARE(settle.size(), 1);
            // The body names just the user who took the cash; the debt itself is identified by the
            // path. The extra parentheses keep the macro from splitting the braces at their comma.
            QCOMPARE(debtJson(settle.first().json()), debtJson(Json((Json{{"userId", "u-cashier"}}))));
        }
    }

    // Each debt's button waits only for its own request.
    void twoAtOnce()
    {
        WaiterDebts debts(OfflineStore::instance().lists(), ServiceClient(kDebtsLocation),
                          debtUser(u"u-owner"_s));
        velktest::await(debts.load());
        const Json one = debtById(debts, u"debt-seed-1"_s);
        const Json two = debtById(debts, u"debt-seed-2"_s);
        QSignalSpy accepted(&debts, &WaiterDebts::accepted);
        // Both requests are started before either is awaited, so a single shared busy flag would
        // fail the checks that follow.
        auto first = debts.accept(one);
        auto second = debts.accept(two);
        QVERIFY(debts.isAccepting(one));
        QVERIFY(debts.isAccepting(two));
        velktest::await(std::move(first));
        velktest::await(std::move(second));
        QCOMPARE(accepted.size(), 2);
        QCOMPARE(idsOf(debts), QStringList());
        QVERIFY(!debts.isAccepting(one) && !debts.isAccepting(two));
    }

    // Safe form: a debt without a text id is listed but sends nothing.
    void debtWithoutAnId_data()
    {
        QTest::addColumn<QByteArray>("debt");
        QTest::newRow("no id") << QByteArray(R"({"waiterName": "Ali", "amount": 100})");
        QTest::newRow("numeric id") << QByteArray(R"({"id": 7, "waiterName": "Ali", "amount": 100})");
        QTest::newRow("empty id") << QByteArray(R"({"id": "", "waiterName": "Ali", "amount": 100})");
    }

    void debtWithoutAnId()
    {
        QFETCH(QByteArray, debt);
        // The service is scripted to return exactly one debt, the malformed one from the row,
        // wrapped into a bare list.
        m_service.script("GET", kDebtsPath, {.status = 200, .body = "[" + debt + "]"});
        WaiterDebts debts(OfflineStore::instance().lists(), ServiceClient(kDebtsLocation),
                          debtUser(u"u-owner"_s));
        velktest::await(debts.load());
        QCOMPARE(debts.debts()->size(), 1);
        // Attached after load(), so that only signals caused by accept() are counted.
        QSignalSpy changes(&debts, &WaiterDebts::changed);
        velktest::await(debts.accept(debts.debts()->first()));
        // The list's own path ends in "waiter-debts" without a slash, so the trailing slash
        // matches settle requests and not the GET that load() sent.
        for (const standin::Request &request : m_service.log())
            QVERIFY2(!request.path.contains(u"waiter-debts/"), qPrintable(request.path));
        QCOMPARE(changes.size(), 0);
        QVERIFY(!debts.isAccepting(debts.debts()->first()));
    }
};

VELK_TEST(WaiterDebtsTest)

#include "waiter_debts_test.moc"
