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

const QString kQuickLocation = u"loc-center"_s;
const QString kQuickPath = u"/api/pos/loc-center/quick-menus"_s;
const QString kQuickOffline = u"Нет связи с сервером: наборы правятся онлайн"_s;

// The runner and how many syncs it started.
struct Runner
{
    int syncs = 0;
    std::unique_ptr<QuickMenuRunner> runner;

    explicit Runner(QStringList permissions)
    {
        runner = std::make_unique<QuickMenuRunner>(QuickMenuRunner::Setup{
            .api = ServiceClient(kQuickLocation),
            .user = RosterUser{.id = u"u-owner"_s, .role = u"owner"_s, .permissions = std::move(permissions)},
            .sync = [this] { ++syncs; },
            .offline = kQuickOffline});
    }
    Runner()
        : Runner(QStringList{u"menu.manage"_s})
    {}
    QStringList ids() const
    {
        QStringList out;
        for (const Json &row : runner->rows().value_or(QList<Json>()))
            out.append(QuickMenuRunner::id(row));
        return out;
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
        QVERIFY(m_service.listen());
        velkHttp().identity().setBase(m_service.baseUrl());
    }
    void init()
    {
        m_service.reset();
        velkHttp().identity().setToken(m_service.issueToken(kQuickLocation));
    }

    // Without menu.manage (an owner included) nothing is sent.
    void withoutThePermission()
    {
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
        velktest::await(quick.runner->saveName(rename ? std::optional(u"qm-lunch"_s) : std::nullopt, typed));
        QCOMPARE(m_service.count(method, kQuickPath), sent);
        QCOMPARE(quick.syncs, sent);
        if (!sent)
            return;
        const Json body = m_service.logFor(method, kQuickPath).last().json();
        QCOMPARE(body.value("name", std::string()), shown.toStdString());
        QCOMPARE(body.value("userId", std::string()), std::string("u-owner"));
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
        QTest::newRow("no rows, refused") << false << 400 << u"Нельзя"_s << false << QString();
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
        if (withRows)
            quick.runner->setRows(
                {Json{{"id", "qm-snap"}, {"name", "Снимок"}, {"productIds", Json::array()}}});
        if (status)
            m_service.script("POST", kQuickPath, {.status = status, .body = R"({"error":"Нельзя"})"});
        else
            m_service.script("POST", kQuickPath, {.drop = true});
        velktest::await(quick.runner->saveName(std::nullopt, u"Бар"_s));
        QCOMPARE(quick.runner->errorText().value_or(QString()), errorText);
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
        m_service.script(
            "GET", kQuickPath,
            {.status = loadFails ? 500 : 200, .times = 1, .applyFirst = !loadFails, .held = true});
        bool loaded = false;
        [](QuickMenuRunner *runner, bool &done) -> QCoro::Task<> {
            co_await runner->load();
            done = true;
        }(quick.runner.get(), loaded);
        QTRY_COMPARE(m_service.count("GET", kQuickPath), 1);
        velktest::await(quick.runner->saveName(u"qm-lunch"_s, u"Ланч"_s));
        QCOMPARE(quick.nameOf(u"qm-lunch"_s), u"Ланч"_s);
        QVERIFY(quick.runner->isBusy()); // the load still runs
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(loaded);
        QCOMPARE(quick.nameOf(u"qm-lunch"_s), u"Ланч"_s);
        QCOMPARE(quick.ids().size(), 2);
        QVERIFY(!quick.runner->errorKind());
        QCOMPARE(toasts.size(), 0);
        QCOMPARE(quick.syncs, 1);
        QVERIFY(!quick.runner->isBusy());
    }
};

VELK_TEST(QuickMenuRunnerTest)
#include "quick_menu_runner_test.moc"
