/*
 * Checks a kitchen plan on its way from the service's JSON to the printed slip.
 * KitchenPlan::fromJson() reads the answer, KitchenPlanLoad::apply() takes over its day and manual
 * portions, and planPortions() and kitchenPlanSlip() turn plan and manual values into numbers and
 * lines. The first test class does this on fixed JSON without a request; the second runs loads,
 * saves, resets and printing against a local service and a printer sink. Scripted answers that are
 * held back until releaseHeld() let those tests overlap requests in a chosen order. goldenSlip()
 * is the expected printout for both classes.
 */
#include "await.h"
#include "installed_stores.h"
#include "printed_texts.h"
#include "printer_sink.h"
#include "test_main.h"

#include "core/http/http.h"
#include "kitchen/kitchen_plan.h"
#include "kitchen/kitchen_plan_format.h"
#include "kitchen/kitchen_plan_load.h"
#include "platform/clock.h"
#include "printing/printer_settings.h"
#include "shell/business_day.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::kitchen;
using namespace velk::printing;
using namespace velk::shell;
using namespace Qt::StringLiterals;

namespace kitchen_plan_test {

// One path serves GET for loading, POST for saving and DELETE for resetting portions, so the tests
// tell the requests apart by method.
const QString kPlanPath = u"/api/pos/loc-center/kitchen-plan"_s;

// A character with code 1 followed by B: marks a line as bold, so the expected lines must carry
// the marker as well as the text.
QString bold(const QString &text)
{
    return QChar(1) + u"B:"_s + text;
}

// Pads on the left only and cuts an odd remainder: a 13-character title gets (32 - 13) / 2 = 9
// spaces at width 32 and 17 at width 48.
QString centred(const QString &text, int width)
{
    return QString((width - text.size()) / 2, u' ') + text;
}

// Fills the line exactly to width: Плов and 30 at width 32 leave 26 spaces between them. The two
// texts together must not be longer than width.
QString pairLine(const QString &left, const QString &right, int width)
{
    return left + QString(width - left.size() - right.size(), u' ') + right;
}

// A Wednesday's plan by station: a manual dish beside an automatic one, a
// station without dishes, a dish with neither value in a group without a
// label, a long station name, and two preps, one with nothing to make.
const char *const kPlan = R"({
  "date": "2025-03-05", "today": "2025-03-04", "weeks": 4,
  "basis": ["2025-02-12", "2025-02-19", "2025-02-26"], "firstSaleDay": "2024-12-01", "byStation": true,
  "groups": [
    {"label": "Горячий цех — основная линия раздачи для зала и доставки",
     "rows": [{"productId": "p-plov", "name": "Плов", "expected": 23.46, "auto": 24, "override": 30},
              {"productId": "p-lagman", "name": "Лагман", "auto": 11.8}]},
    {"label": "Бар", "rows": []},
    {"rows": [{"productId": "p-compote", "name": "Компот"}]}
  ],
  "preps": [{"name": "Зирвак", "unit": "кг", "need": 3.6, "stock": 2.366, "toMake": 1.234},
            {"name": "Тесто", "unit": "шт", "need": 4, "stock": 9, "toMake": 0}]
})";

QStringList goldenSlip(int width)
{
    QStringList lines{bold(centred(u"План на кухню"_s, width)), centred(u"Ср 05.03.2025"_s, width),
                      QString(width, u'-')};
    // The long station name breaks between words. Its first 28 characters fit into 32, while the
    // next word would make 36; at 48 the first line reaches 47, and доставки would make it 56.
    if (width == 32)
        lines << bold(u"Горячий цех — основная линия"_s) << bold(u"раздачи для зала и доставки"_s);
    else
        lines << bold(u"Горячий цех — основная линия раздачи для зала и"_s) << bold(u"доставки"_s);
    // Плов prints its manual 30 and not the automatic 24, Лагман's 11.8 is cut to 11, and Компот,
    // which has neither value, prints 0. Бар keeps its heading without dishes, the group without a
    // label becomes Без цеха, and a prep with nothing to make prints a dash instead of a zero.
    lines << pairLine(u"Плов"_s, u"30"_s, width) << pairLine(u"Лагман"_s, u"11"_s, width) << QString()
          << bold(u"Бар"_s) << QString() << bold(u"Без цеха"_s) << pairLine(u"Компот"_s, u"0"_s, width)
          << QString() << QString(width, u'-') << bold(u"Заготовки (полуфабрикаты)"_s)
          << pairLine(u"Зирвак"_s, u"1.23 кг"_s, width) << pairLine(u"Тесто"_s, u"-"_s, width);
    return lines;
}

RosterUser planUser(const QString &id, const QString &role, QStringList permissions)
{
    return {.id = id, .name = u"Азиза"_s, .role = role, .permissions = std::move(permissions)};
}

} // namespace kitchen_plan_test

using namespace kitchen_plan_test;

// The plan's texts and its printout, without the service.
class KitchenPlanTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void qty_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text");
        QTest::newRow("pieces round up") << 2.3 << u"шт"_s << u"3"_s;
        // Rounding up needs a small tolerance: a plain ceiling would turn 2.0000000004, the kind
        // of residue floating-point sums leave, into 3.
        QTest::newRow("a hair above a whole piece") << 2.0000000004 << u"pcs"_s << u"2"_s;
        QTest::newRow("pieces, zero") << 0.0 << u"pcs"_s << u"0"_s;
        QTest::newRow("under 10 to hundredths") << 1.234 << u"кг"_s << u"1.23"_s;
        QTest::newRow("hundredths, half away from zero") << 1.235 << u"кг"_s << u"1.24"_s;
        QTest::newRow("from 10 whole, half up") << 12.5 << u"кг"_s << u"13"_s;
        // Where the two precisions meet, 9.999 to hundredths is 10.00, and it has to print as 10
        // without the zeros.
        QTest::newRow("just under 10 rounds to 10") << 9.999 << u"л"_s << u"10"_s;
        QTest::newRow("thousands grouped") << 1234.4 << u"г"_s << u"1 234"_s;
    }
    void qty()
    {
        QFETCH(double, value);
        QFETCH(QString, unit);
        QFETCH(QString, text);
        QCOMPARE(planQty(value, unit), text);
    }

    void expected_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole drops .0") << 12.0 << u"12"_s;
        QTest::newRow("one decimal") << 7.46 << u"7.5"_s;
        QTest::newRow("zero") << 0.0 << u"0"_s;
        // 3.96 to one decimal is 4.0, so the .0 has to be dropped after rounding; testing the raw
        // value for a whole number would miss it.
        QTest::newRow("rounds up to whole") << 3.96 << u"4"_s;
    }
    void expected()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(planExpected(value), text);
    }

    void dayLabels_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("full");
        QTest::newRow("today") << u"2025-03-05"_s << u"2025-03-05"_s << u"Сегодня"_s << u"Ср 05.03.2025"_s;
        // 2025 is not a leap year, so 1 March follows 28 February; comparing the day numbers alone
        // would not find tomorrow here.
        QTest::newRow("tomorrow across a month")
            << u"2025-03-01"_s << u"2025-02-28"_s << u"Завтра"_s << u"Сб 01.03.2025"_s;
        QTest::newRow("later: weekday and day")
            << u"2025-03-09"_s << u"2025-03-05"_s << u"Вс 09.03"_s << u"Вс 09.03.2025"_s;
        QTest::newRow("Monday") << u"2025-03-10"_s << u"2025-03-05"_s << u"Пн 10.03"_s << u"Пн 10.03.2025"_s;
    }
    void dayLabels()
    {
        QFETCH(QString, day);
        QFETCH(QString, today);
        QFETCH(QString, chip);
        QFETCH(QString, full);
        QCOMPARE(planChipLabel(day, today), chip);
        QCOMPARE(planFullDate(day), full);
    }

    // Missing keys take their defaults; a dish without its id, or a key of
    // the wrong type, fails the whole answer.
    void reader()
    {
        const KitchenPlan bare = KitchenPlan::fromJson(Json::object());
        QCOMPARE(bare.date, std::nullopt);
        QCOMPARE(bare.weeks, 4);
        QVERIFY(bare.basis.isEmpty());
        QVERIFY(!bare.hasHistory);
        QVERIFY(!bare.byStation);
        QVERIFY(!bare.hasDishes());

        const KitchenPlan plan = KitchenPlan::fromJson(Json::parse(kPlan));
        QCOMPARE(plan.date, u"2025-03-05"_s);
        // The answer has no key of this name, so the value is worked out from the other keys.
        QVERIFY(plan.hasHistory);
        QVERIFY(plan.hasDishes());
        QCOMPARE(plan.groups.size(), 3);
        QCOMPARE(plan.groups[2].label, std::nullopt);
        // A missing override stays nullopt, whereas a missing number such as expected reads as
        // 0.0. The difference lets a dish without a manual value fall back to its automatic one.
        QCOMPARE(plan.groups[0].rows[1].overridePortions, std::nullopt);
        QCOMPARE(plan.groups[2].rows[0].expected, 0.0);
        QCOMPARE(plan.preps[1].toMake, 0.0);

        // In turn: a dish without its id, a number sent as text inside a row and at the top level,
        // an object where the array of groups belongs, and an array in place of the whole answer.
        const char *const broken[] = {
            R"({"groups": [{"rows": [{"name": "Плов"}]}]})",
            R"({"groups": [{"rows": [{"productId": "p-1", "auto": "24"}]}]})",
            R"({"weeks": "4"})",
            R"({"groups": {"label": "Бар"}})",
            R"([])",
        };
        for (const char *answer : broken)
            QVERIFY_THROWS_EXCEPTION(JsonShapeError, KitchenPlan::fromJson(Json::parse(answer)));
    }

    // The answer replaces the manual values with the rows' overrides,
    // truncated; a plan without its day keeps the day chosen.
    void apply()
    {
        // No request is made here: apply() is called directly, so the service client is just
        // something the constructor needs.
        KitchenPlanLoad load(ServiceClient(u"loc-center"_s), planUser(u"u-owner"_s, u"owner"_s, {}), true);
        Json answer = Json::parse(kPlan);
        // 12.9 tells cutting from rounding: the manual value must become 12, not 13.
        answer["groups"][0]["rows"][1]["override"] = 12.9;
        load.apply(KitchenPlan::fromJson(answer));
        QCOMPARE(load.date(), u"2025-03-05"_s);
        QCOMPARE(load.manual().value(u"p-plov"_s), 30);
        QCOMPARE(load.manual().value(u"p-lagman"_s), 12);
        QVERIFY(!load.manual().contains(u"p-compote"_s));

        // The second answer lacks both the day and Плов's override. The 2025-03-05 of the first
        // answer stays, but the old 30 must go, since manual values are replaced and not merged;
        // planPortions() then takes the automatic 24.
        answer.erase("date");
        answer["groups"][0]["rows"][0].erase("override");
        load.apply(KitchenPlan::fromJson(answer));
        QCOMPARE(load.date(), u"2025-03-05"_s);
        QVERIFY(!load.manual().contains(u"p-plov"_s));
        QCOMPARE(planPortions(load.plan()->groups[0].rows[0], load.manual()), 24);
    }

    void chips_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("selectedChip"); // 7: the eighth
        QTest::newRow("tomorrow") << u"2025-03-05"_s << 1;
        QTest::newRow("the last of the seven") << u"2025-03-10"_s << 6;
        QTest::newRow("a week on") << u"2025-03-11"_s << 7;
        QTest::newRow("the day before") << u"2025-03-03"_s << 7;
    }
    void chips()
    {
        QFETCH(QString, date);
        QFETCH(int, selectedChip);
        KitchenPlanLoad load(ServiceClient(u"loc-center"_s), planUser(u"u-owner"_s, u"owner"_s, {}), true);
        Json answer = Json::parse(kPlan);
        answer["date"] = date.toStdString();
        load.apply(KitchenPlan::fromJson(answer));
        const QStringList days = load.chipDays();
        QCOMPARE(days.first(), u"2025-03-04"_s);
        QCOMPARE(days.last(), u"2025-03-10"_s);
        QCOMPARE(load.selectedDay(), date);
        // The answer's today is 2025-03-04, so the seven chips run to 2025-03-10. indexOf() gives
        // -1 for a day outside them, before or after, and the data writes that case as 7.
        QCOMPARE(days.indexOf(date), selectedChip == 7 ? -1 : selectedChip);
    }

    void slip_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("58 mm") << 32;
        QTest::newRow("80 mm") << 48;
    }
    void slip()
    {
        QFETCH(int, width);
        const KitchenPlan plan = KitchenPlan::fromJson(Json::parse(kPlan));
        // Manual values are passed beside the plan. Лагман is left out of them, so its printed 11
        // has to come from the automatic 11.8.
        const QHash<QString, int> manual{{u"p-plov"_s, 30}};
        QCOMPARE(kitchenPlanSlip(plan, manual, *plan.date, width), goldenSlip(width));
    }
};

// The plan's loads, portions and printout against the stand-in over loopback.
class KitchenPlanLoadTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<InstalledStores> m_stores;
    standin::PrinterSink m_sink;

    std::unique_ptr<KitchenPlanLoad> makeLoad(RosterUser user = planUser(u"u-owner"_s, u"owner"_s, {}))
    {
        // KitchenPlanLoad takes the right as a finished bool, so it is worked out here: an owner
        // passes with an empty list, another role needs reports.view. This must happen before user
        // is moved from below.
        const bool allowed = user.role == u"owner"_s || user.has(u"reports.view"_s);
        return std::make_unique<KitchenPlanLoad>(ServiceClient(u"loc-center"_s), std::move(user), allowed);
    }
    void scriptPlan(const Json &plan, bool held = false)
    {
        m_service.script("GET", kPlanPath,
                         {.body = QByteArray::fromStdString(plan.dump()), .times = 1, .held = held});
    }
    static Json planOn(const QString &day)
    {
        Json plan = Json::parse(kPlan);
        plan["date"] = day.toStdString();
        return plan;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_sink.clear();
        m_sink.setMode(standin::PrinterSink::Mode::Accept);
        m_stores = std::make_unique<InstalledStores>();
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(u"loc-center"_s));
    }
    void cleanup()
    {
        // firstLoad() installs a clock that lives on its own stack, so the pointer must be dropped
        // before another test asks for the time.
        platform::Clock::setInstance(nullptr);
        // portions() ends with the service down, and the next test needs it answering again.
        m_service.setDown(false);
        m_stores.reset();
    }

    // The first load leaves the day to the service; until its answer the
    // chips start at the device's business day (UTC+5, whatever the zone
    // the machine is set to) with tomorrow selected.
    void firstLoad_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("today");
        // 18:59 UTC is 23:59 at UTC+5, still 4 March. One minute later, in the next row, it is
        // 00:00 on 5 March there, while the UTC date has not changed.
        QTest::newRow("a minute before the business midnight")
            << QDateTime(QDate(2026, 3, 4), QTime(18, 59), Qt::UTC) << u"2026-03-04"_s;
        QTest::newRow("at the business midnight")
            << QDateTime(QDate(2026, 3, 4), QTime(19, 0), Qt::UTC) << u"2026-03-05"_s;
        // 03:00 UTC is 08:00 at UTC+5, so today is still 31 December and the chip for tomorrow
        // falls in the next year.
        QTest::newRow("a year's last business day")
            << QDateTime(QDate(2026, 12, 31), QTime(3, 0), Qt::UTC) << u"2026-12-31"_s;
    }
    void firstLoad()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, today);
        platform::TestClock clock(now);
        platform::Clock::setInstance(&clock);
        Json plan = planOn(u"2026-03-20"_s);
        plan.erase("today");
        m_service.script("GET", kPlanPath, {.body = QByteArray::fromStdString(plan.dump()), .held = true});
        auto load = makeLoad();
        QCOMPARE(load->today(), today);
        QCOMPARE(load->chipDays().first(), today);
        QCOMPARE(load->selectedDay(), load->chipDays().at(1));

        QCoro::Task<> first = load->load();
        // The task is not awaited yet. The held answer keeps the load open, and waiting for the
        // request to arrive makes sure that the checks below see it under way.
        QTRY_COMPARE(m_service.count("GET", kPlanPath), 1);
        QVERIFY(load->isLoading());
        QVERIFY(!m_service.logFor("GET", kPlanPath).first().query.hasQueryItem(u"date"_s));
        QCOMPARE(m_service.logFor("GET", kPlanPath).first().queryValue(u"locale"_s), u"ru"_s);
        QCOMPARE(load->selectedDay(), load->chipDays().at(1));
        m_service.releaseHeld();
        velktest::await(std::move(first));
        // The answer names the day; without its own `today` the chips stay.
        QCOMPARE(load->date(), u"2026-03-20"_s);
        QCOMPARE(load->today(), today);
        QVERIFY(!load->isLoading());

        // The day chosen goes with every later load.
        m_service.clearScripts();
        velktest::await(load->selectDate(today));
        QCOMPARE(m_service.logFor("GET", kPlanPath).last().queryValue(u"date"_s), today);
        QCOMPARE(load->plan()->date, today);
    }

    // A slow Tuesday answering after Wednesday's is dropped; the loading
    // mark follows the newest load.
    void newestLoadWins()
    {
        auto load = makeLoad();
        scriptPlan(planOn(u"2026-03-10"_s), true);
        QCoro::Task<> tuesday = load->selectDate(u"2026-03-10"_s);
        QTRY_COMPARE(m_service.count("GET", kPlanPath), 1);
        // The script covered one answer, so this request is served at once while the first is
        // still held; the two answers come back in the opposite order of the requests.
        velktest::await(load->selectDate(u"2026-03-11"_s));
        QCOMPARE(load->plan()->date, u"2026-03-11"_s);
        QVERIFY(!load->isLoading());
        m_service.releaseHeld();
        velktest::await(std::move(tuesday));
        QCOMPARE(load->date(), u"2026-03-11"_s);
        QCOMPARE(load->plan()->date, u"2026-03-11"_s);
        QVERIFY(!load->error());

        // Nor does a late failure cover the newer plan.
        m_service.script("GET", kPlanPath, {.status = 500, .times = 1, .held = true});
        QCoro::Task<> failing = load->selectDate(u"2026-03-12"_s);
        // Two requests went before, so a count of 3 shows that the failing one has reached the
        // service before another day is chosen.
        QTRY_COMPARE(m_service.count("GET", kPlanPath), 3);
        velktest::await(load->selectDate(u"2026-03-13"_s));
        m_service.releaseHeld();
        velktest::await(std::move(failing));
        QCOMPARE(load->plan()->date, u"2026-03-13"_s);
        QVERIFY(!load->error());
    }

    void loadFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("a refusal's text")
            << 403 << QByteArray(R"({"message":"Точка закрыта"})") << u"Точка закрыта"_s;
        // A refusal shows the service's message or, without one, its status number. A 502 and a
        // 200 that does not read both get the connection text instead, with no number or parse
        // detail.
        QTest::newRow("a refusal without text") << 409 << QByteArray("{}") << u"Ошибка сервера (409)"_s;
        QTest::newRow("a failing service")
            << 502 << QByteArray("{}") << u"Нет связи с сервером: план строится онлайн"_s;
        QTest::newRow("an answer that does not read")
            << 200 << QByteArray(R"({"groups":[{"rows":[{"name":"Плов"}]}]})")
            << u"Нет связи с сервером: план строится онлайн"_s;
    }
    void loadFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        auto load = makeLoad();
        m_service.script("GET", kPlanPath, {.status = status, .body = body});
        velktest::await(load->load());
        QCOMPARE(load->error(), error);
        QVERIFY(!load->isLoading());
        QVERIFY(!load->plan());
    }

    // Only the role's list counts, and an owner passes without it; without
    // the right nothing is asked, also after a change of day.
    void access()
    {
        auto owner = makeLoad(planUser(u"u-owner"_s, u"owner"_s, {}));
        velktest::await(owner->load());
        QVERIFY(owner->plan());
        QVERIFY(!owner->error());

        m_service.clearLog();
        // The cook does hold a permission, only a different one, so a list that is merely not
        // empty must not open the plan.
        auto cook = makeLoad(planUser(u"u-cook"_s, u"cook"_s, {u"menu.manage"_s}));
        velktest::await(cook->load());
        QCOMPARE(cook->error(), u"У вашей роли нет доступа к отчётам"_s);
        velktest::await(cook->selectDate(u"2026-03-11"_s));
        QCOMPARE(cook->error(), u"У вашей роли нет доступа к отчётам"_s);
        QCOMPARE(m_service.count("GET", kPlanPath), 0);
    }

    // Saving and resetting against the service: the value it keeps is the
    // value shown; a refusal leaves it; each dish is busy while its own
    // request runs and takes no second one.
    void portions()
    {
        scriptPlan(planOn(u"2026-03-11"_s));
        auto load = makeLoad();
        velktest::await(load->load());
        QCOMPARE(load->manual().value(u"p-plov"_s), 30);

        // Limited to one answer: Плов's request is held, while Лагман's, sent after it, is
        // answered at once.
        m_service.script("POST", kPlanPath, {.times = 1, .applyFirst = true, .held = true});
        QCoro::Task<KitchenPlanLoad::Outcome> plov = load->setPortions(u"p-plov"_s, 40);
        QTRY_COMPARE(m_service.count("POST", kPlanPath), 1);
        QVERIFY(load->isBusy(u"p-plov"_s));
        // Another dish goes on beside it; the same dish waits its turn.
        const auto lagman = velktest::await(load->setPortions(u"p-lagman"_s, 12));
        QCOMPARE(lagman.kind, KitchenPlanLoad::Outcome::Kind::Done);
        QCOMPARE(lagman.text, u"Порции сохранены"_s);
        QVERIFY(!load->isBusy(u"p-lagman"_s));
        QVERIFY(load->isBusy(u"p-plov"_s));
        // The second save for a busy dish is skipped without a request: the count stays at 2, one
        // for Плов and one for Лагман.
        const auto again = velktest::await(load->setPortions(u"p-plov"_s, 50));
        QCOMPARE(again.kind, KitchenPlanLoad::Outcome::Kind::Skipped);
        QCOMPARE(m_service.count("POST", kPlanPath), 2);
        m_service.releaseHeld();
        QCOMPARE(velktest::await(std::move(plov)).kind, KitchenPlanLoad::Outcome::Kind::Done);
        QVERIFY(!load->isBusy(u"p-plov"_s));
        QCOMPARE(load->manual().value(u"p-plov"_s), 40);
        const Json sent = Json::parse(m_service.logFor("POST", kPlanPath).first().body.toStdString());
        QVERIFY(
            sent ==
            Json::parse(R"({"userId":"u-owner","date":"2026-03-11","productId":"p-plov","portions":40})"));

        // The same value goes out again.
        QCOMPARE(velktest::await(load->setPortions(u"p-plov"_s, 40)).kind,
                 KitchenPlanLoad::Outcome::Kind::Done);
        QCOMPARE(m_service.count("POST", kPlanPath), 3);

        m_service.script("POST", kPlanPath,
                         {.status = 422, .body = R"({"message":"День закрыт"})", .times = 1});
        const auto refused = velktest::await(load->setPortions(u"p-plov"_s, 7));
        QCOMPARE(refused.kind, KitchenPlanLoad::Outcome::Kind::Failed);
        QCOMPARE(refused.text, u"День закрыт"_s);
        // Still the 40 accepted last: the refused 7 must not show up as a manual value.
        QCOMPARE(load->manual().value(u"p-plov"_s), 40);

        // Back to the forecast: the automatic value again, no toast text.
        const auto reset = velktest::await(load->resetPortions(u"p-plov"_s));
        QCOMPARE(reset.kind, KitchenPlanLoad::Outcome::Kind::Done);
        QVERIFY(reset.text.isEmpty());
        QVERIFY(!load->manual().contains(u"p-plov"_s));
        QCOMPARE(planPortions(load->plan()->groups[0].rows[0], load->manual()), 24);
        // The DELETE carries its parameters in the query, unlike the POST with its JSON body.
        // Comparing the raw target also fixes their order.
        QCOMPARE(
            m_service.logFor("DELETE", kPlanPath).first().target,
            QByteArray("/api/pos/loc-center/kitchen-plan?userId=u-owner&date=2026-03-11&productId=p-plov"));

        m_service.setDown(true);
        const auto down = velktest::await(load->resetPortions(u"p-lagman"_s));
        QCOMPARE(down.text, u"Нет связи с сервером: план строится онлайн"_s);
        // A reset is not shown ahead of the answer: with the service down, Лагман keeps the 12
        // saved above.
        QCOMPARE(load->manual().value(u"p-lagman"_s), 12);
    }

    // A value accepted for a day belongs to that day: a plan of another day,
    // loaded meanwhile, keeps its own.
    void portionsOfAnotherDay()
    {
        scriptPlan(planOn(u"2026-03-11"_s));
        auto load = makeLoad();
        velktest::await(load->load());
        m_service.script("POST", kPlanPath, {.times = 1, .applyFirst = true, .held = true});
        QCoro::Task<KitchenPlanLoad::Outcome> lagman = load->setPortions(u"p-lagman"_s, 99);
        QTRY_COMPARE(m_service.count("POST", kPlanPath), 1);
        scriptPlan(planOn(u"2026-03-12"_s));
        velktest::await(load->selectDate(u"2026-03-12"_s));
        m_service.releaseHeld();
        QCOMPARE(velktest::await(std::move(lagman)).kind, KitchenPlanLoad::Outcome::Kind::Done);
        // The scripted plan gives Лагман no override, so an entry here could come only from the 99
        // meant for 11 March. The outcome is Done all the same, because the service accepted it
        // for its own day.
        QVERIFY(!load->manual().contains(u"p-lagman"_s));
    }

    // The stand-in's own plan: the day asked, the days it averaged, and an
    // override it keeps for that day only.
    void standInPlan()
    {
        auto load = makeLoad();
        velktest::await(load->load());
        const KitchenPlan &plan = *load->plan();
        QCOMPARE(plan.date, addDayKeys(*plan.today, 1));
        QCOMPARE(plan.weeks, 4);
        QCOMPARE(plan.basis.size(), 4);
        QVERIFY(plan.byStation);
        QVERIFY(plan.hasDishes());
        QVERIFY(!plan.preps.isEmpty());
        // Copied out because plan refers into the load, and the next load() replaces the plan held
        // there.
        const QString day = *plan.date;
        velktest::await(load->setPortions(u"p-plov"_s, 30));
        velktest::await(load->load());
        QCOMPARE(load->manual().value(u"p-plov"_s), 30);
        velktest::await(load->selectDate(*addDayKeys(day, 1)));
        QVERIFY(!load->manual().contains(u"p-plov"_s));
    }

    // The printout on a network printer's paper, at the printer's width.
    void print_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("58 mm") << 32;
        QTest::newRow("80 mm") << 48;
    }
    void print()
    {
        QFETCH(int, width);
        PrinterSettings settings;
        // print() takes no settings, so they have to be saved beforehand. With useWindows off the
        // slip goes to host and port, here those of the sink.
        settings.useWindows = false;
        settings.host = u"127.0.0.1"_s;
        settings.port = m_sink.port();
        settings.width = width;
        settings.save();
        scriptPlan(Json::parse(kPlan));
        auto load = makeLoad();
        velktest::await(load->load());
        const auto printed = velktest::await(load->print());
        QCOMPARE(printed.text, u"План отправлен на принтер"_s);
        QCOMPARE(printed.kind, KitchenPlanLoad::Outcome::Kind::Done);
        // The sink takes the job in on its own time, so its arrival is waited for and not assumed
        // once print() returns.
        QTRY_COMPARE(m_sink.jobs().size(), 1);
        // The printer's code page has no dash: the paper shows what it prints.
        QStringList paper = printedTexts(goldenSlip(width));
        paper.replaceInStrings(u"—"_s, u"?"_s);
        QCOMPARE(m_sink.paper().texts(), paper);
    }

    void printFailures()
    {
        scriptPlan(Json::parse(kPlan));
        auto load = makeLoad();
        // Before a plan is loaded there is nothing to print: the call is skipped, which is kept
        // apart from a failure.
        QCOMPARE(velktest::await(load->print()).kind, KitchenPlanLoad::Outcome::Kind::Skipped);
        velktest::await(load->load());

        // Nothing set up on the device.
        const auto unset = velktest::await(load->print());
        // init() installed fresh stores, so printer settings saved by an earlier test are gone and
        // the printer counts as not set up.
        QCOMPARE(unset.kind, KitchenPlanLoad::Outcome::Kind::Failed);
        QCOMPARE(unset.text,
                 u"Принтер не настроен: Кабинет → Сервисы → Принтер чеков (на кассе: Инструменты)"_s);

        // A printer that takes no connection: its own text.
        PrinterSettings settings;
        settings.useWindows = false;
        settings.host = u"127.0.0.1"_s;
        settings.port = m_sink.port();
        settings.save();
        m_sink.setMode(standin::PrinterSink::Mode::Refuse);
        const auto refused = velktest::await(load->print());
        QCOMPARE(refused.kind, KitchenPlanLoad::Outcome::Kind::Failed);
        // Only the start is compared, since the port that follows comes from the sink and is not a
        // fixed number in the test.
        QVERIFY2(refused.text.startsWith(u"Принтер 127.0.0.1:"_s), qPrintable(refused.text));
        QVERIFY(m_sink.jobs().isEmpty());
    }
};

VELK_TEST(KitchenPlanTextTest)
VELK_TEST(KitchenPlanLoadTest)

#include "kitchen_plan_test.moc"
