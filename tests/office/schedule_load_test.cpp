#include "await.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/http/http.h"
#include "office/schedule_load.h"
#include "office/schedule_week.h"
#include "platform/clock.h"
#include "standin.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace Qt::StringLiterals;
using standin::StandIn;

namespace {

const QString kScheduleLocation = u"loc-center"_s;
const QString kSchedulePath = u"/api/pos/loc-center/schedule"_s;
const QString kScheduleNoConnection = u"Нет связи с сервером"_s;
const QString kScheduleNoAccess = u"У вашей роли нет доступа к персоналу"_s;

// The keys of a JSON object, in the order they came.
QStringList scheduleKeysOf(const Json &object)
{
    // The lists compared with this are not alphabetical, so it relies on Json keeping its keys in
    // the order they were written.
    QStringList out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.append(QString::fromStdString(it.key()));
    return out;
}

// A JSON value as text, to compare whole.
QString scheduleJson(const Json &value)
{
    // The dumped text keeps the type: a string carries its quotes and a missing note reads as
    // null, so null and an empty string differ.
    return QString::fromStdString(value.dump());
}

// Items keep their order and are fully decoded, so the colons in the instants compare as written
// and a change of parameter order fails the test.
QStringList queryOf(const standin::Request &request)
{
    QStringList out;
    for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded))
        out.append(key + u'=' + value);
    return out;
}

// "HH:MM–HH:MM" of each shift shown on the member's day.
QStringList shownOn(const ScheduleLoad &load, const QString &userId, const QString &day)
{
    QStringList out;
    // A key that is not in the hash gives an empty list, so a day without shifts reads as no times
    // at all.
    for (const Json &shift : load.byUserDay().value(userDayKey(userId, day)))
        out.append(shiftTimesText(shift));
    return out;
}

} // namespace

// The schedule's loads and writes against the stand-in, on a test clock in
// the week of Monday 7 December 2026.
class ScheduleLoadTest : public QObject
{
    Q_OBJECT

    InstalledStores m_stores;
    StandIn m_service;
    // This is Wednesday 9 December at 11:00 business time, so the week opened first starts on
    // Monday the 7th.
    platform::TestClock m_clock{QDateTime(QDate(2026, 12, 9), QTime(6, 0), Qt::UTC)};

    // The load gets the member clock, and the acting user is u-owner whatever the role. A query or
    // body with userId=u-owner names who asks, not whose shift it is.
    std::unique_ptr<ScheduleLoad> scheduleOf(QString role, QStringList permissions)
    {
        return std::make_unique<ScheduleLoad>(
            ServiceClient(kScheduleLocation),
            RosterUser{.id = u"u-owner"_s, .role = std::move(role), .permissions = std::move(permissions)},
            m_clock,
            ScheduleLoad::Texts{.noAccess = kScheduleNoAccess, .noConnection = kScheduleNoConnection});
    }

    // Returns a reference into the live state, so a push or an assignment through it changes what
    // the service answers next.
    Json &storedShifts() { return m_service.state()["store"]["loc-center"]["schedule"]; }

    // The times are UTC instants. A startAt of 04:00Z is shown as 09:00, and one from 19:00Z on
    // belongs to the next business day.
    void plan(const char *id, const char *userId, const char *startAt, const char *endAt)
    {
        storedShifts().push_back({{"id", id}, {"userId", userId}, {"startAt", startAt}, {"endAt", endAt}});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.listen());
        velkHttp().identity().setBase(m_service.baseUrl());
    }

    void init()
    {
        // The reset comes first because it brings the seeded shifts back; clearing the schedule
        // before it would be undone.
        m_service.reset();
        // The seed plans shifts in the real current week; these tests plan their own.
        storedShifts() = Json::array();
        velkHttp().identity().setToken(m_service.issueToken(kScheduleLocation));
    }

    void access_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("loads");
        QTest::newRow("an owner without the permission in the list") << u"owner"_s << QStringList{} << true;
        QTest::newRow("a manager with it") << u"manager"_s << QStringList{u"staff.manage"_s} << true;
        // Holds a different permission, so the row shows that staff.manage is what counts and not
        // just a list with something in it.
        QTest::newRow("a manager without it") << u"manager"_s << QStringList{u"reports.view"_s} << false;
    }

    // officeCan: the owner passes; anyone else without the right gets the
    // no-access text and nothing is asked. The week goes as the business
    // week's instants; the staff are the location's.
    void access()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(bool, loads);
        const auto load = scheduleOf(role, permissions);
        velktest::await(load->load());
        QCOMPARE(m_service.count("GET", kSchedulePath), loads ? 1 : 0);
        // A refusal made by the load itself sets both the flag and the text. A 403 from the
        // service leaves the flag unset, as firstLoadFails checks.
        QCOMPARE(load->denied(), !loads);
        QCOMPARE(load->error().value_or(QString()), loads ? QString() : kScheduleNoAccess);
        QVERIFY(!load->isBusy());
        // Nothing was sent for a refused user, so there is no request below to take the last of.
        if (!loads)
            return;
        // Midnight of Monday the 7th at UTC+5 is 19:00Z on the 6th. The end is the next Monday's
        // midnight, seven whole days later.
        QCOMPARE(queryOf(m_service.logFor("GET", kSchedulePath).last()),
                 QStringList({u"userId=u-owner"_s, u"from=2026-12-06T19:00:00.000Z"_s,
                              u"to=2026-12-13T19:00:00.000Z"_s}));
        QStringList staff;
        for (const Json &member : load->staff().value_or(QList<Json>()))
            staff.append(QString::fromStdString(member.value("id", std::string())));
        QCOMPARE(staff, QStringList({u"u-owner"_s, u"u-cashier"_s, u"u-cook"_s, u"u-waiter"_s}));
    }

    void newShift_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("startAt");
        QTest::addColumn<QString>("endAt");
        // The expected note as JSON: a default Json is null, which is what a shift without a note
        // must send.
        QTest::addColumn<Json>("sentNote");
        // 22:00 on the 7th is 17:00Z. An end of 06:00 is not after the start, so it moves to the
        // 8th and becomes 01:00Z.
        QTest::newRow("overnight") << QTime(22, 0) << QTime(6, 0) << QString()
                                   << u"2026-12-07T17:00:00.000Z"_s << u"2026-12-08T01:00:00.000Z"_s
                                   << Json();
        // An end equal to the start also moves a day on, giving 24 hours and not an empty shift.
        // The note loses its outer spaces.
        QTest::newRow("equal times are a whole day")
            << QTime(8, 0) << QTime(8, 0) << u"  подменяет Нигору  "_s << u"2026-12-07T03:00:00.000Z"_s
            << u"2026-12-08T03:00:00.000Z"_s << Json("подменяет Нигору");
        QTest::newRow("a note of spaces is none")
            << QTime(9, 0) << QTime(18, 0) << u"   "_s << u"2026-12-07T04:00:00.000Z"_s
            << u"2026-12-07T13:00:00.000Z"_s << Json();
    }

    // A new shift goes with its employee as staffId; the service files it
    // under that employee, and it shows only on its start day.
    void newShift()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(QString, note);
        QFETCH(QString, startAt);
        QFETCH(QString, endAt);
        QFETCH(Json, sentNote);
        const auto load = scheduleOf(u"owner"_s, {});
        velktest::await(load->load());
        // With no shift id the save goes out as a POST. Given an id, the same method sends a
        // PATCH, as in editThenDelete.
        velktest::await(load->save(u"u-cashier"_s, u"2026-12-07"_s, std::nullopt, start, end, note));
        const Json sent = json::parse(m_service.logFor("POST", kSchedulePath).last().body);
        QCOMPARE(scheduleKeysOf(sent),
                 QStringList({u"userId"_s, u"staffId"_s, u"startAt"_s, u"endAt"_s, u"note"_s}));
        // In the request userId is the person saving. The employee travels in staffId, and the
        // stored shift below has that employee as its userId.
        QCOMPARE(scheduleJson(sent["userId"]), scheduleJson(Json("u-owner")));
        QCOMPARE(scheduleJson(sent["note"]), scheduleJson(sentNote));
        // init() emptied the schedule, so a single entry means the save was filed once.
        QCOMPARE(storedShifts().size(), size_t(1));
        const Json &stored = storedShifts()[0];
        QCOMPARE(scheduleJson(stored["userId"]), scheduleJson(Json("u-cashier")));
        QCOMPARE(scheduleJson(stored["startAt"]), scheduleJson(Json(startAt.toStdString())));
        QCOMPARE(scheduleJson(stored["endAt"]), scheduleJson(Json(endAt.toStdString())));
        QCOMPARE(scheduleJson(stored["note"]), scheduleJson(sentNote));
        // Reloaded after the write.
        QCOMPARE(m_service.count("GET", kSchedulePath), 2);
        QVERIFY(!load->isBusy());
        QCOMPARE(shownOn(*load, u"u-cashier"_s, u"2026-12-07"_s),
                 QStringList({clockText(start) + u'–' + clockText(end)}));
        // The overnight row ends at 06:00 on the 8th, yet that day must stay empty.
        QCOMPARE(shownOn(*load, u"u-cashier"_s, u"2026-12-08"_s), QStringList());
    }

    // A change moves the times and the note only: the shift keeps its id,
    // its employee and its day. A delete takes it away.
    void editThenDelete()
    {
        // Planned before the load, which has to read the shift from the service before it can be
        // edited.
        plan("shift-1", "u-waiter", "2026-12-08T04:00:00.000Z", "2026-12-08T13:00:00.000Z");
        const auto load = scheduleOf(u"manager"_s, {u"staff.manage"_s});
        velktest::await(load->load());
        QCOMPARE(shownOn(*load, u"u-waiter"_s, u"2026-12-08"_s), QStringList({u"09:00–18:00"_s}));

        // 20:00 becomes 15:00Z on the 8th. The end, 02:30 on the 9th in business time, is 21:30Z,
        // so its UTC date is still the 8th.
        velktest::await(
            load->save(u"u-waiter"_s, u"2026-12-08"_s, u"shift-1"_s, QTime(20, 0), QTime(2, 30), u"склад"_s));
        const Json sent = json::parse(m_service.logFor("PATCH", kSchedulePath).last().body);
        // A change names the shift by id and leaves staffId out, so the request can't move it to
        // another employee.
        QCOMPARE(scheduleKeysOf(sent),
                 QStringList({u"userId"_s, u"id"_s, u"startAt"_s, u"endAt"_s, u"note"_s}));
        QCOMPARE(storedShifts().size(), size_t(1));
        QCOMPARE(scheduleJson(storedShifts()[0]["id"]), scheduleJson(Json("shift-1")));
        QCOMPARE(scheduleJson(storedShifts()[0]["userId"]), scheduleJson(Json("u-waiter")));
        QCOMPARE(scheduleJson(storedShifts()[0]["startAt"]), scheduleJson(Json("2026-12-08T15:00:00.000Z")));
        QCOMPARE(scheduleJson(storedShifts()[0]["endAt"]), scheduleJson(Json("2026-12-08T21:30:00.000Z")));
        QCOMPARE(shownOn(*load, u"u-waiter"_s, u"2026-12-08"_s), QStringList({u"20:00–02:30"_s}));

        velktest::await(load->remove(u"shift-1"_s));
        // A delete carries the user and the shift id in the query.
        QCOMPARE(queryOf(m_service.logFor("DELETE", kSchedulePath).last()),
                 QStringList({u"userId=u-owner"_s, u"id=shift-1"_s}));
        QCOMPARE(storedShifts().size(), size_t(0));
        QCOMPARE(shownOn(*load, u"u-waiter"_s, u"2026-12-08"_s), QStringList());
    }

    // A refused write says why in a toast and changes nothing shown.
    void refusedWrite()
    {
        plan("shift-1", "u-waiter", "2026-12-08T04:00:00.000Z", "2026-12-08T13:00:00.000Z");
        const auto load = scheduleOf(u"owner"_s, {});
        velktest::await(load->load());
        // The spy is attached after the first load, so it counts only what the delete raises.
        QSignalSpy toasts(load.get(), &ScheduleLoad::failed);
        // This refusal has its text under message, while firstLoadFails uses error. Both keys have
        // to reach the user.
        m_service.script("DELETE", kSchedulePath, {.status = 409, .body = R"({"message":"Смена уже идёт"})"});
        velktest::await(load->remove(u"shift-1"_s));
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0][0].toString(), u"Смена уже идёт"_s);
        QVERIFY(!load->isBusy());
        // Still only the first load: a refused write doesn't trigger the reload that follows a
        // successful one.
        QCOMPARE(m_service.count("GET", kSchedulePath), 1);
        QCOMPARE(shownOn(*load, u"u-waiter"_s, u"2026-12-08"_s), QStringList({u"09:00–18:00"_s}));
    }

    void firstLoadFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused with its text") << 403 << u"Точка закрыта"_s;
        // The body has a readable text here too, but for a 503 the no-connection text is shown in
        // its place.
        QTest::newRow("the service failing") << 503 << kScheduleNoConnection;
    }

    // The first load's failure is the page's error, with nothing kept.
    void firstLoadFails()
    {
        QFETCH(int, status);
        QFETCH(QString, shown);
        m_service.script("GET", kSchedulePath, {.status = status, .body = R"({"error":"Точка закрыта"})"});
        const auto load = scheduleOf(u"owner"_s, {});
        QSignalSpy toasts(load.get(), &ScheduleLoad::failed);
        velktest::await(load->load());
        QCOMPARE(load->error().value_or(QString()), shown);
        // The staff must be absent, not an empty list, so the page can tell a failed first load
        // from a location without staff.
        QVERIFY(!load->staff());
        QVERIFY(!load->denied());
        // The failure is already shown as the page's error, so it must not be raised as a toast as
        // well.
        QCOMPARE(toasts.size(), 0);
    }

    // A refused load after a week change: a toast; the new week is shown
    // with the staff kept and none of the old week's shifts in its days.
    void refusedReloadAfterAWeekChange()
    {
        plan("shift-1", "u-waiter", "2026-12-08T04:00:00.000Z", "2026-12-08T13:00:00.000Z");
        const auto load = scheduleOf(u"owner"_s, {});
        velktest::await(load->load());
        QSignalSpy toasts(load.get(), &ScheduleLoad::failed);
        // Scripted once the first week is loaded, so the refusal meets a load that already has
        // staff to keep.
        m_service.script("GET", kSchedulePath,
                         {.status = 403, .body = R"({"message":"Нет доступа к графику"})"});
        velktest::await(load->goWeek(1));
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0][0].toString(), u"Нет доступа к графику"_s);
        // The week moves on even though its load was refused.
        QCOMPARE(load->weekStart(), u"2026-12-14"_s);
        // With staff already loaded, the refusal goes to the toast alone and the page's error
        // stays unset.
        QVERIFY(!load->error());
        QCOMPARE(load->staff().value_or(QList<Json>()).size(), 4);
        for (const QString &day : load->days())
            QCOMPARE(shownOn(*load, u"u-waiter"_s, day), QStringList());
    }

    void latestWeekWins_data()
    {
        QTest::addColumn<bool>("firstFails");
        QTest::newRow("a late answer") << false;
        QTest::newRow("a late failure") << true;
    }

    // On a week, then on again before the first answer: the first one,
    // arriving last, neither replaces the week shown nor raises a toast.
    void latestWeekWins()
    {
        QFETCH(bool, firstFails);
        // The two weeks start at different hours, 09:00 and 10:00 in business time, so the shown
        // text tells which answer was used.
        plan("week-2", "u-cashier", "2026-12-14T04:00:00.000Z", "2026-12-14T13:00:00.000Z");
        plan("week-3", "u-cashier", "2026-12-21T05:00:00.000Z", "2026-12-21T14:00:00.000Z");
        const auto load = scheduleOf(u"owner"_s, {});
        velktest::await(load->load());
        QSignalSpy toasts(load.get(), &ScheduleLoad::failed);
        // Set after the initial load, so the one held answer belongs to the first week change.
        m_service.script(
            "GET", kSchedulePath,
            {.status = firstFails ? 500 : 200, .times = 1, .applyFirst = !firstFails, .held = true});
        bool firstDone = false;
        // State is passed as parameters, not captured, since the closure ends with this statement
        // while the coroutine still waits for its answer.
        [](ScheduleLoad *load, bool &done) -> QCoro::Task<> {
            co_await load->goWeek(1);
            done = true;
        }(load.get(), firstDone);
        // The count includes the initial load, so 2 means the first week change has reached the
        // service and taken the held script.
        QTRY_COMPARE(m_service.count("GET", kSchedulePath), 2);
        // This second step lands on the 21st, so the first must have moved the week to the 14th
        // before its answer came.
        velktest::await(load->goWeek(1));
        QCOMPARE(load->weekStart(), u"2026-12-21"_s);
        QCOMPARE(shownOn(*load, u"u-cashier"_s, u"2026-12-21"_s), QStringList({u"10:00–19:00"_s}));
        // Not busy although the first request is still open: only the latest one counts.
        QVERIFY(!load->isBusy());
        QCOMPARE(m_service.releaseHeld(), 1);
        // The first goWeek() has to finish before the checks below, or they would run before its
        // late answer was handled.
        QTRY_VERIFY(firstDone);
        QCOMPARE(load->weekStart(), u"2026-12-21"_s);
        QCOMPARE(shownOn(*load, u"u-cashier"_s, u"2026-12-21"_s), QStringList({u"10:00–19:00"_s}));
        QCOMPARE(toasts.size(), 0);
        QVERIFY(!load->isBusy());

        // "Сегодня" goes back to the clock's week.
        velktest::await(load->goToday());
        QCOMPARE(load->weekStart(), u"2026-12-07"_s);
    }
};

VELK_TEST(ScheduleLoadTest)
#include "schedule_load_test.moc"
