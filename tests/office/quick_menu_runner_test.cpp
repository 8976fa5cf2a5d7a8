#include "await.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/http/http.h"
#include "office/quick_menu_runner.h"
#include "standin.h"

#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace Qt::StringLiterals;
using standin::StandIn;

namespace {

// The location is part of the path below, and init() issues the token for it, so the three have to
// agree.
const QString kQuickLocation = u"loc-center"_s;
const QString kQuickPath = u"/api/pos/loc-center/quick-menus"_s;
// The toast when saving a name finds no server while rows are shown. A tap in that state shows the
// shorter noConnection text instead.
const QString kQuickOffline = u"Нет связи с сервером: наборы правятся онлайн"_s;

// The runner and how many syncs it started.
struct Runner
{
    // Declared before the runner and so destroyed after it: the sync callback can count for as
    // long as the runner lives.
    int syncs = 0;
    std::unique_ptr<QuickMenuRunner> runner;

    explicit Runner(QStringList permissions)
    {
        // The sync callback holds this object's address, so a Runner has to stay where it was
        // built; the tests make it as a local and do not move it.
        runner = std::make_unique<QuickMenuRunner>(QuickMenuRunner::Setup{
            .api = ServiceClient(kQuickLocation),
            .user = RosterUser{.id = u"u-owner"_s, .role = u"owner"_s, .permissions = std::move(permissions)},
            .sync = [this] { ++syncs; },
            .offline = kQuickOffline,
            .noConnection = u"Нет связи с сервером"_s});
    }
    Runner()
        : Runner(QStringList{u"menu.manage"_s})
    {}
    // Before any rows have come the list reads as empty, so a failed first request can be compared
    // with an empty QStringList.
    QStringList ids() const
    {
        QStringList out;
        for (const Json &row : runner->rows().value_or(QList<Json>()))
            out.append(QuickMenuRunner::id(row));
        return out;
    }
    // An unknown id and a quick menu without products both give an empty list, so a test that must
    // tell them apart has to check ids() as well.
    QStringList productsOf(const QString &id) const
    {
        for (const Json &row : runner->rows().value_or(QList<Json>())) {
            if (QuickMenuRunner::id(row) == id)
                return QuickMenuRunner::productIds(row);
        }
        return {};
    }
    QString nameOf(const QString &id) const
    {
        for (const Json &row : runner->rows().value_or(QList<Json>())) {
            if (QuickMenuRunner::id(row) == id)
                return QuickMenuRunner::name(row);
        }
        return {};
    }
};

} // namespace

// The quick menus' runner against the stand-in: every answer is the whole
// list; changes sync the till, the load does not.
class QuickMenuRunnerTest : public QObject
{
    Q_OBJECT

    InstalledStores m_stores;
    StandIn m_service;

private Q_SLOTS:
    void initTestCase()
    {
        // The service must be listening before its base URL is handed to the HTTP identity.
        QVERIFY(m_service.listen());
        velkHttp().identity().setBase(m_service.baseUrl());
    }
    void init()
    {
        // Qt calls init() before every data row too, so each row counts its requests from zero and
        // starts without the scripts of the row before.
        m_service.reset();
        velkHttp().identity().setToken(m_service.issueToken(kQuickLocation));
    }

    // Without menu.manage (an owner included) nothing is sent.
    void withoutThePermission()
    {
        // The role is still owner; only the permission differs from the default Runner. The
        // refusal is the runner's own, since no GET reaches the service.
        Runner quick(QStringList{u"reports.view"_s});
        velktest::await(quick.runner->load());
        QCOMPARE(quick.runner->errorKind(), std::optional(QuickMenuRunner::ErrorKind::NoAccess));
        QCOMPARE(m_service.count("GET", kQuickPath), 0);
    }

    void loadNeverSyncs()
    {
        Runner quick;
        velktest::await(quick.runner->load());
        QCOMPARE(quick.ids(), (QStringList{u"qm-breakfast"_s, u"qm-lunch"_s}));
        QVERIFY(!quick.runner->isBusy());
        QCOMPARE(quick.syncs, 0);
    }

    void names_data()
    {
        QTest::addColumn<bool>("rename");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("new, trimmed") << false << u"  Бар "_s << 1 << u"Бар"_s;
        QTest::newRow("new, only spaces") << false << u"   "_s << 0 << QString();
        QTest::newRow("rename, trimmed") << true << u" Ланч "_s << 1 << u"Ланч"_s;
        // The runner does not compare the new name with the old one, so this is sent and synced
        // like any other change.
        QTest::newRow("rename, the same name again") << true << u"Обед"_s << 1 << u"Обед"_s;
        QTest::newRow("rename, only spaces") << true << u" "_s << 0 << QString();
    }

    // A name is trimmed; an empty one sends nothing; the same name is sent
    // again. Each change taken starts one sync.
    void names()
    {
        QFETCH(bool, rename);
        QFETCH(QString, typed);
        QFETCH(int, sent);
        QFETCH(QString, shown);
        Runner quick;
        velktest::await(quick.runner->load());
        const QByteArray method = rename ? "PATCH" : "POST";
        // Without an id the name makes a new quick menu by POST; with one it renames by PATCH on
        // the same path.
        velktest::await(quick.runner->saveName(rename ? std::optional(u"qm-lunch"_s) : std::nullopt, typed));
        QCOMPARE(m_service.count(method, kQuickPath), sent);
        QCOMPARE(quick.syncs, sent);
        // With nothing sent the log has no entry, and last() below must not be called on an empty
        // list.
        if (!sent)
            return;
        const Json body = m_service.logFor(method, kQuickPath).last().json();
        QCOMPARE(body.value("name", std::string()), shown.toStdString());
        QCOMPARE(body.value("userId", std::string()), std::string("u-owner"));
        // The new id is chosen by the service. A new quick menu comes last in the list, so its id
        // is read from there.
        const QString id = rename ? u"qm-lunch"_s : quick.ids().last();
        QCOMPARE(quick.ids().size(), rename ? 2 : 3);
        QCOMPARE(quick.nameOf(id), shown);
    }

    void failures_data()
    {
        QTest::addColumn<bool>("withRows");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("toast");
        // Status 0 stands for a dropped connection, not for an HTTP answer.
        QTest::newRow("no rows, refused") << false << 400 << u"Нельзя"_s << false << QString();
        // Being offline is told by the error kind alone; the error text stays empty.
        QTest::newRow("no rows, down") << false << 0 << QString() << true << QString();
        QTest::newRow("rows, refused") << true << 400 << QString() << false << u"Нельзя"_s;
        QTest::newRow("rows, down") << true << 0 << QString() << false << kQuickOffline;
    }

    // Without rows a failure is the page's error; with rows (the till's
    // snapshot's) it is a toast and the rows stay. Nothing syncs.
    void failures()
    {
        QFETCH(bool, withRows);
        QFETCH(int, status);
        QFETCH(QString, errorText);
        QFETCH(bool, offline);
        QFETCH(QString, toast);
        Runner quick;
        QSignalSpy toasts(quick.runner.get(), &QuickMenuRunner::failed);
        // Rows can be set without a request, so the only request in this test is the one that
        // fails.
        if (withRows)
            quick.runner->setRows(
                {Json{{"id", "qm-snap"}, {"name", "Снимок"}, {"productIds", Json::array()}}});
        if (status)
            m_service.script("POST", kQuickPath, {.status = status, .body = R"({"error":"Нельзя"})"});
        else
            m_service.script("POST", kQuickPath, {.drop = true});
        velktest::await(quick.runner->saveName(std::nullopt, u"Бар"_s));
        QCOMPARE(quick.runner->errorText().value_or(QString()), errorText);
        // With rows on the page errorKind() is empty, and an empty optional equals no kind, so
        // this gives false for the toast rows.
        QCOMPARE(quick.runner->errorKind() == QuickMenuRunner::ErrorKind::Offline, offline);
        QCOMPARE(toasts.size(), toast.isEmpty() ? 0 : 1);
        if (!toast.isEmpty())
            QCOMPARE(toasts[0][0].toString(), toast);
        QCOMPARE(quick.ids(), withRows ? QStringList{u"qm-snap"_s} : QStringList());
        QCOMPARE(quick.syncs, 0);
        QVERIFY(!quick.runner->isBusy());
    }

    void lateOpeningLoad_data()
    {
        QTest::addColumn<bool>("loadFails");
        QTest::newRow("a late answer") << false;
        QTest::newRow("a late failure") << true;
    }

    // The opening load answers after a rename made meanwhile: the renamed
    // list stays, and the load's failure says nothing over it.
    void lateOpeningLoad()
    {
        QFETCH(bool, loadFails);
        Runner quick;
        QSignalSpy toasts(quick.runner.get(), &QuickMenuRunner::failed);
        quick.runner->setRows({Json{{"id", "qm-lunch"}, {"name", "Обед"}, {"productIds", Json::array()}}});
        // The answer to the opening load is kept back until releaseHeld(), so that the rename can
        // finish before it.
        m_service.script(
            "GET", kQuickPath,
            {.status = loadFails ? 500 : 200, .times = 1, .applyFirst = !loadFails, .held = true});
        bool loaded = false;
        // Awaiting the load here would block until the held answer came. The coroutine outlives
        // this temporary lambda, so what it needs is passed as parameters, which live in its
        // frame; captures would go with the lambda.
        [](QuickMenuRunner *runner, bool &done) -> QCoro::Task<> {
            co_await runner->load();
            done = true;
        }(quick.runner.get(), loaded);
        // The load must have reached the service before the rename starts, or it would not be the
        // earlier of the two.
        QTRY_COMPARE(m_service.count("GET", kQuickPath), 1);
        // The rename finishes while the load is still held, so a change does not wait for a
        // running load.
        velktest::await(quick.runner->saveName(u"qm-lunch"_s, u"Ланч"_s));
        QCOMPARE(quick.nameOf(u"qm-lunch"_s), u"Ланч"_s);
        QVERIFY(quick.runner->isBusy()); // the load still runs
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(loaded);
        QCOMPARE(quick.nameOf(u"qm-lunch"_s), u"Ланч"_s);
        // Only one row was set above. The second came with the rename's answer, which carries the
        // whole list.
        QCOMPARE(quick.ids().size(), 2);
        QVERIFY(!quick.runner->errorKind());
        QCOMPARE(toasts.size(), 0);
        // The one sync belongs to the rename; the late load adds none, whether it succeeds or
        // fails.
        QCOMPARE(quick.syncs, 1);
        QVERIFY(!quick.runner->isBusy());
    }

    // Two quick taps on one quick menu while the first answer is held: the
    // second request leaves only after that answer and holds both changes;
    // the list ends with both, and each change taken syncs once.
    void tapsGoOneAfterAnother()
    {
        Runner quick;
        velktest::await(quick.runner->load());
        m_service.script("PATCH", kQuickPath, {.times = 1, .applyFirst = true, .held = true});
        // Not awaited, because its answer is held; waiting for it would keep the second tap from
        // being made.
        quick.runner->toggleProduct(u"qm-lunch"_s, u"p-samsa"_s);
        QTRY_COMPARE(m_service.count("PATCH", kQuickPath), 1);
        quick.runner->toggleProduct(u"qm-lunch"_s, u"p-plov"_s);
        // The first tap adds "p-samsa" at the end and the second takes out "p-plov", which the
        // quick menu already held.
        const QStringList both{u"p-lagman"_s, u"p-shashlik"_s, u"p-water"_s, u"p-samsa"_s};
        QCOMPARE(quick.productsOf(u"qm-lunch"_s), both); // shown at once
        // Gives a second request sent too early the time to arrive; without these rounds the count
        // of 1 would prove little.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(m_service.count("PATCH", kQuickPath), 1);
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_COMPARE(m_service.count("PATCH", kQuickPath), 2);
        // The second answer has been dealt with once no taps wait, so the rows and the syncs are
        // compared only after this.
        QTRY_COMPARE(quick.runner->waitingTaps(u"qm-lunch"_s), 0);
        const Json second = m_service.logFor("PATCH", kQuickPath).last().json();
        QCOMPARE(second.value("id", std::string()), std::string("qm-lunch"));
        // The request carries the full product list, not just the tapped product, so the second
        // one repeats the first tap's change.
        QVERIFY(second["productIds"] == (Json{"p-lagman", "p-shashlik", "p-water", "p-samsa"}));
        QCOMPARE(quick.productsOf(u"qm-lunch"_s), both);
        QCOMPARE(quick.syncs, 2);
    }

    void refusedTap_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << 400 << u"Нельзя"_s;
        // The runner was given two texts for a lost connection, and a tap uses noConnection, not
        // offline.
        QTest::newRow("down") << 0 << u"Нет связи с сервером"_s;
    }

    // A refused tap shows exactly the list before it again, with no sync.
    void refusedTap()
    {
        QFETCH(int, status);
        QFETCH(QString, toast);
        Runner quick;
        QSignalSpy toasts(quick.runner.get(), &QuickMenuRunner::failed);
        velktest::await(quick.runner->load());
        // Taken before the tap, since the tap changes the rows at once and the refusal has to
        // bring back exactly this list.
        const QStringList before = quick.productsOf(u"qm-breakfast"_s);
        if (status)
            m_service.script("PATCH", kQuickPath, {.status = status, .body = R"({"error":"Нельзя"})"});
        else
            m_service.script("PATCH", kQuickPath, {.drop = true});
        velktest::await(quick.runner->toggleProduct(u"qm-breakfast"_s, u"p-tea"_s));
        QCOMPARE(quick.productsOf(u"qm-breakfast"_s), before);
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0][0].toString(), toast);
        QCOMPARE(quick.syncs, 0);
    }

    // A move shows at once and sends every id in the new order; a refused
    // one keeps the moved order on the page.
    void moves()
    {
        Runner quick;
        velktest::await(quick.runner->load());
        // The arguments are a position and a step: 0 and +1 put breakfast after lunch.
        velktest::await(quick.runner->move(0, +1));
        QCOMPARE(quick.ids(), (QStringList{u"qm-lunch"_s, u"qm-breakfast"_s}));
        QVERIFY(m_service.logFor("PATCH", kQuickPath).last().json()["order"] ==
                (Json{"qm-lunch", "qm-breakfast"}));
        QCOMPARE(quick.syncs, 1);
        // The target would be -1, so no request leaves and the PATCH count stays at 1.
        velktest::await(quick.runner->move(0, -1)); // outside the list: nothing
        QCOMPARE(m_service.count("PATCH", kQuickPath), 1);
        m_service.script("PATCH", kQuickPath, {.status = 500});
        // From lunch, breakfast this gives breakfast, lunch. The service refuses it, yet unlike a
        // refused tap the new order stays; only the sync is missing.
        velktest::await(quick.runner->move(1, -1));
        QCOMPARE(quick.ids(), (QStringList{u"qm-breakfast"_s, u"qm-lunch"_s}));
        QCOMPARE(quick.syncs, 1);
    }
};

VELK_TEST(QuickMenuRunnerTest)
#include "quick_menu_runner_test.moc"
