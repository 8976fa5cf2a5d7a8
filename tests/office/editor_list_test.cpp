/*
 * Drives EditorList over real requests to a local service whose answers the tests script, delay
 * and count. editorListOf supplies the load and savePreset the write, and both go through
 * MenuSetupRequests, as the signed-in location. Simple cases block in velktest::await; cases that
 * must act while a request is pending start a coroutine, wait until the service has counted the
 * request, then change something and release the held answer. The checks cover what the list
 * shows, whether it is busy, and which requests were sent.
 */
#include "await.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/service/menu_setup_requests.h"
#include "office/editor_list.h"
#include "standin.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace Qt::StringLiterals;
using standin::StandIn;

namespace {

// The paths below repeat this location as text, so a change here must be made there too, or
// scripts and counts would no longer match the requests sent.
const QString kEditorLocation = u"loc-center"_s;
const QString kEditorPresetsPath = u"/api/pos/loc-center/discount-presets"_s;
const QString kEditorAggregatorsPath = u"/api/pos/loc-center/aggregators"_s;
const QString kEditorNoAccess = u"Нет доступа"_s;
const QString kEditorNoConnection = u"Нет связи"_s;

// The role stays owner whatever the permissions are, which lets a test show that the role alone
// opens nothing.
RosterUser editorUser(QStringList permissions)
{
    return {.id = u"u-owner"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser editorUser()
{
    return editorUser({u"promotions.manage"_s, u"settings.manage"_s});
}

// An editor list of the discount presets (a plain list) or of the
// aggregators (an object, whose refusals carry the service's text).
std::unique_ptr<EditorList> editorListOf(bool aggregators, const RosterUser &user = editorUser())
{
    // The load lambda runs after this function has returned, when the reference to user may no
    // longer hold, so it captures its own copy of the id.
    const QString userId = user.id;
    // Held by unique_ptr so that a test can destroy the list in the middle of a request.
    return std::make_unique<EditorList>(
        EditorList::Setup{.user = user,
                          .permission = aggregators ? u"settings.manage"_s : u"promotions.manage"_s,
                          .noAccess = kEditorNoAccess,
                          .noConnection = kEditorNoConnection,
                          .load = [aggregators, userId]() -> QCoro::Task<Json> {
                              const MenuSetupRequests api{ServiceClient(kEditorLocation)};
                              if (aggregators)
                                  co_return co_await api.aggregators().list(userId);
                              co_return co_await api.discountPresets().list(userId);
                          }});
}

// Writes one preset.
EditorList::Request savePreset(QString name)
{
    // Nothing is sent until the list calls the returned request. The name is captured by value
    // because the caller's string may be gone by then.
    return [name]() -> QCoro::Task<Json> {
        const MenuSetupRequests api{ServiceClient(kEditorLocation)};
        const Json fields{{"name", name}, {"kind", "percent"}, {"value", 10}, {"isActive", true}};
        co_return co_await api.discountPresets().create(fields, u"u-owner"_s);
    };
}

QStringList presetNames(const EditorList &list)
{
    QStringList out;
    // A list that has not loaded gives no names, and a row without a name gives an empty one.
    // value_or returns a copy, which the loop keeps alive while it runs.
    for (const Json &row : list.answer().value_or(Json::array()))
        out.append(QString::fromStdString(row.value("name", std::string())));
    return out;
}

} // namespace

// The editors' shared list flow against the stand-in: the permission, the
// failures, the numbered loads, the write with its sync and reload.
class EditorListTest : public QObject
{
    Q_OBJECT

    InstalledStores m_stores;
    // One service runs for the whole class and is reset before each test, so the request counts
    // asserted below start from zero.
    StandIn m_service;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.listen());
        velkHttp().identity().setBase(m_service.baseUrl());
    }

    // Runs before every test and every data row. The token is issued after the reset, so each
    // starts signed in to a fresh service.
    void init()
    {
        m_service.reset();
        velkHttp().identity().setToken(m_service.issueToken(kEditorLocation));
    }

    // No owner bypass: the no-access text, no retry, nothing sent.
    void withoutThePermission()
    {
        // This user lacks promotions.manage, which the presets list asks for; settings.manage
        // would only open the aggregators.
        const auto list = editorListOf(false, editorUser({u"menu.manage"_s, u"settings.manage"_s}));
        velktest::await(list->load());
        QCOMPARE(list->error().value_or(QString()), kEditorNoAccess);
        QVERIFY(!list->canRetry());
        QVERIFY(!list->answer());
        QVERIFY(!list->isBusy());
        QVERIFY(m_service.log().isEmpty());
    }

    void loadFailures_data()
    {
        QTest::addColumn<bool>("aggregators");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a plain list refused") << false << 403 << kEditorNoConnection;
        QTest::newRow("a plain list failing") << false << 500 << kEditorNoConnection;
        // The same 403 body is scripted for both lists, but only the aggregators show its text. At
        // 503 they too fall back to the connection text, although the body still carries one.
        QTest::newRow("an object refused") << true << 403 << u"Закрыто"_s;
        QTest::newRow("an object failing") << true << 503 << kEditorNoConnection;
    }

    // A failed load keeps what was there, shows its text and may be retried.
    void loadFailures()
    {
        QFETCH(bool, aggregators);
        QFETCH(int, status);
        QFETCH(QString, shown);
        // The failure is scripted for one request, so the second load below gets the ordinary
        // answer and must clear the error.
        m_service.script("GET", aggregators ? kEditorAggregatorsPath : kEditorPresetsPath,
                         {.status = status, .body = R"({"error":"Закрыто"})", .times = 1});
        const auto list = editorListOf(aggregators);
        velktest::await(list->load());
        QCOMPARE(list->error().value_or(QString()), shown);
        QVERIFY(list->canRetry());
        QVERIFY(!list->answer());
        velktest::await(list->load());
        QVERIFY(!list->error());
        QVERIFY(list->answer());
    }

    // Two writes whose reloads answer in reverse order: the older answer is
    // dropped, and busy lasts until the last of them ends.
    void latestLoadWins()
    {
        const auto list = editorListOf(false);
        velktest::await(list->load());
        QCOMPARE(presetNames(*list), (QStringList{u"Сотрудник"_s, u"Постоянный гость"_s}));
        // Holds only the next GET, which is the first write's reload; the second write's reload
        // passes it and answers at once.
        m_service.script("GET", kEditorPresetsPath, {.times = 1, .applyFirst = true, .held = true});
        int syncs = 0;
        const EditorList::Step sync = [&syncs]() -> QCoro::Task<> {
            ++syncs;
            co_return;
        };
        bool firstDone = false;
        std::optional<QString> firstFailure;
        // The lambda takes parameters instead of captures: a coroutine keeps its parameters in its
        // frame, while captures would go with this temporary lambda at the end of the statement.
        // The request is a local for the same reason.
        [](EditorList *list, EditorList::Step sync, bool &done,
           std::optional<QString> &failure) -> QCoro::Task<> {
            const EditorList::Request save = savePreset(u"Студент"_s);
            failure = co_await list->write(save, sync);
            done = true;
        }(list.get(), sync, firstDone, firstFailure);
        // The opening load was the first GET, so a count of two means the held reload is under
        // way. Starting the second write earlier could give the hold to the wrong reload.
        QTRY_COMPARE(m_service.count("GET", kEditorPresetsPath), 2);
        QVERIFY(list->isBusy());
        QVERIFY(!(velktest::await(list->write(savePreset(u"Пенсионер"_s), sync))));
        QCOMPARE(presetNames(*list).last(), u"Пенсионер"_s);
        // The second write has finished, but the first reload still waits, so the list must stay
        // busy.
        QVERIFY(list->isBusy());
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(firstDone);
        QVERIFY(!firstFailure);
        // Unchanged after the late answer arrives. The first write still ends without a failure,
        // although its reload was dropped.
        QCOMPARE(presetNames(*list),
                 (QStringList{u"Сотрудник"_s, u"Постоянный гость"_s, u"Студент"_s, u"Пенсионер"_s}));
        QVERIFY(!list->isBusy());
        QCOMPARE(syncs, 2);
    }

    void refusedWrites_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused with a text") << 422 << u"Имя занято"_s;
        // Without a text from the service the message is built from the status, while 500 gives
        // the connection text.
        QTest::newRow("refused without one") << 409 << u"Ошибка сервера (409)"_s;
        QTest::newRow("failing") << 500 << kEditorNoConnection;
    }

    // A refused write is told, not synced, and the rows stay as loaded.
    void refusedWrites()
    {
        QFETCH(int, status);
        QFETCH(QString, toast);
        const auto list = editorListOf(false);
        velktest::await(list->load());
        // A copy, taken while the answer is known to be there, to compare with the rows after the
        // refusal.
        const Json before = *list->answer();
        m_service.script(
            "POST", kEditorPresetsPath,
            {.status = status, .body = toast.startsWith(u"Имя") ? R"({"error":"Имя занято"})" : "{}"});
        bool synced = false;
        const auto failure =
            velktest::await(list->write(savePreset(u"Студент"_s), [&synced]() -> QCoro::Task<> {
                synced = true;
                co_return;
            }));
        QCOMPARE(failure.value_or(QString()), toast);
        QVERIFY(!synced);
        QVERIFY(*list->answer() == before);
        QVERIFY(!list->isBusy());
        // One GET is the opening load: a refused write does not reload.
        QCOMPARE(m_service.count("GET", kEditorPresetsPath), 1);
    }

    // The page closed while the write ran: the service took it, so the till
    // still syncs; nothing is loaded for the page that has gone.
    void writeOutlivesThePage()
    {
        auto list = editorListOf(false);
        velktest::await(list->load());
        // The service applies the create and then holds its answer, so the write has already
        // succeeded when the page closes.
        m_service.script("POST", kEditorPresetsPath, {.applyFirst = true, .held = true});
        bool synced = false;
        bool done = false;
        std::optional<QString> failure;
        [](EditorList *list, bool &synced, bool &done, std::optional<QString> &failure) -> QCoro::Task<> {
            const EditorList::Request save = savePreset(u"Студент"_s);
            const EditorList::Step sync = [&synced]() -> QCoro::Task<> {
                synced = true;
                co_return;
            };
            // The list pointer is used only to start the write; afterwards the coroutine touches
            // just the test's own variables, so closing the page is harmless to it.
            failure = co_await list->write(save, sync);
            done = true;
        }(list.get(), synced, done, failure);
        // The page may close only once the POST has reached the service; before that the test
        // would not cover a write in progress.
        QTRY_COMPARE(m_service.count("POST", kEditorPresetsPath), 1);
        list.reset();
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(done);
        QVERIFY(!failure);
        QVERIFY(synced);
        QCOMPARE(m_service.count("GET", kEditorPresetsPath), 1);
    }

    // A load whose page closes meanwhile applies nothing and ends quietly.
    void loadOutlivesThePage()
    {
        auto list = editorListOf(false);
        m_service.script("GET", kEditorPresetsPath, {.held = true});
        // Turns null when the list is destroyed, which shows at the end that the pending load did
        // not keep the list alive.
        QPointer<EditorList> alive(list.get());
        bool ended = false;
        [](EditorList *list, bool &ended) -> QCoro::Task<> {
            co_await list->load();
            ended = true;
        }(list.get(), ended);
        QTRY_COMPARE(m_service.count("GET", kEditorPresetsPath), 1);
        list.reset();
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(ended);
        QVERIFY(!alive);
    }
};

VELK_TEST(EditorListTest)
#include "editor_list_test.moc"
