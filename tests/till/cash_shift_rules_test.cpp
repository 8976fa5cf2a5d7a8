/*
 * Checks the rules behind the till's cash and shift actions by calling them directly with plain
 * values and comparing whole texts, JSON bodies or flattened rows. Each _data slot fills a table
 * whose rows Qt Test feeds one by one to the slot of the same name. The rules return an optional
 * text where they may refuse, so an empty optional means the action may go on. Expected texts are
 * Russian, and the language is one shared setting for the process, so a test that switches it has
 * to switch it back before it can fail.
 */
#include "test_main.h"

#include "core/menu/menu.h"
#include "core/roster_user.h"
#include "core/service/api_rejected.h"
#include "core/table_floor_summary.h"
#include "i18n/current_language.h"
#include "till/receipts/receipt_cashier_option.h"
#include "till/shift/cash_op_body.h"
#include "till/shift/cash_permission.h"
#include "till/shift/close_shift_route.h"

#include <QRegularExpression>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;

// Lets CashAction travel through QVariant as a test column. The macro specialises a Qt template,
// so it has to stand outside every namespace and use the full name.
Q_DECLARE_METATYPE(velk::till::CashAction)

namespace {

// Sets only the offlineOps capability; the rest of the menu keeps its defaults.
Menu menuWith(bool offlineOps)
{
    Menu menu;
    menu.capabilities.offlineOps = offlineOps;
    return menu;
}

Json parsed(const char *text)
{
    return json::parse(QByteArray(text));
}

// Flattens each option to "group|id|label|mode", with "-" for a missing id, so one list comparison
// checks the fields and the order of the rows together.
QStringList describe(const QList<ReceiptCashierOption> &options)
{
    QStringList out;
    for (const auto &o : options)
        out.append(o.group + u'|' + o.id.value_or(u"-"_s) + u'|' + o.label + u'|' + o.mode);
    return out;
}

} // namespace

// The decisions of the cash and shift actions, without widgets: who may do
// what, which way a closing goes, what blocks an offline closing, the body
// of a cash operation and the rows of the receipt-cashier chooser.
class CashShiftRulesTest : public QObject
{
    Q_OBJECT
private slots:
    // Two separate permissions are involved: shift.manage for opening, closing and the receipt
    // cashier, cash.manage for cash in, cash out, the drawer and the X report. The refusals hold
    // the other permission to show that neither implies the other.
    void permissions_data()
    {
        QTest::addColumn<CashAction>("action");
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<std::optional<QString>>("refusal");
        const QStringList shift{u"shift.manage"_s};
        const QStringList cash{u"cash.manage"_s};
        // Builds the full sentence the cashier reads, so a change in the wording or in the name of
        // the action fails the row.
        const auto no = [](const QString &what) {
            return std::optional<QString>(u"У вашей роли нет прав: "_s + what);
        };
        QTest::newRow("open shift, allowed") << CashAction::OpenShift << shift << std::optional<QString>();
        QTest::newRow("open shift, cash only") << CashAction::OpenShift << cash << no(u"открытие смены"_s);
        QTest::newRow("close shift, cash only") << CashAction::CloseShift << cash << no(u"закрытие смены"_s);
        QTest::newRow("receipt cashier, cash only")
            << CashAction::ReceiptCashier << cash << no(u"смену кассира на чеке"_s);
        QTest::newRow("cash in, shift only") << CashAction::CashIn << shift << no(u"кассовые операции"_s);
        QTest::newRow("cash out, shift only") << CashAction::CashOut << shift << no(u"кассовые операции"_s);
        QTest::newRow("drawer, shift only") << CashAction::OpenDrawer << shift << no(u"кассовые операции"_s);
        QTest::newRow("x report, shift only") << CashAction::XReport << shift << no(u"Х-отчёт"_s);
        QTest::newRow("x report, allowed") << CashAction::XReport << cash << std::optional<QString>();
        QTest::newRow("drawer, allowed") << CashAction::OpenDrawer << cash << std::optional<QString>();
        // Only the listed string counts: no role, no prefix, no case folding.
        QTest::newRow("other case") << CashAction::CashIn << QStringList{u"Cash.manage"_s}
                                    << no(u"кассовые операции"_s);
        // An empty list refuses; holding no permissions is not taken as having no restrictions.
        QTest::newRow("nothing held") << CashAction::CloseShift << QStringList() << no(u"закрытие смены"_s);
    }
    void permissions()
    {
        QFETCH(CashAction, action);
        QFETCH(QStringList, held);
        QFETCH(std::optional<QString>, refusal);
        RosterUser user;
        user.id = u"u-1"_s;
        user.role = u"owner"_s; // an owner passes nothing here by role alone
        user.permissions = held;
        QCOMPARE(CashPermission::refusal(user, action), refusal);
    }

    // Step 3 of the closing and the fallback of step 9.
    void closeRoute_data()
    {
        QTest::addColumn<int>("pending");
        QTest::addColumn<int>("menuKind"); // 0 none, 1 online only, 2 offline work
        QTest::addColumn<std::optional<QString>>("refusal");
        QTest::addColumn<bool>("offlineAtOnce");
        QTest::addColumn<bool>("noAnswerFallsBack");
        const auto unsent = [](int n) {
            return std::optional<QString>(
                u"На устройстве %1 неотправленных операций, нужна связь, чтобы закрыть смену"_s.arg(n));
        };
        // With nothing pending there is no refusal and no immediate offline closing, whatever the
        // menu. Only the fallback after a missing answer depends on offline work being allowed.
        QTest::newRow("nothing pending, online only") << 0 << 1 << std::optional<QString>() << false << false;
        QTest::newRow("nothing pending, offline work") << 0 << 2 << std::optional<QString>() << false << true;
        // offlineAtOnce is true although the closing is refused, because closesOfflineAtOnce()
        // sees only the count. A caller therefore has to ask unsentRefusal() first and stop if it
        // returns a text.
        QTest::newRow("two pending, online only") << 2 << 1 << unsent(2) << true << false;
        // A missing menu is treated like one that does not allow offline work: the unsent
        // operations block, and a lost connection does not fall back.
        QTest::newRow("two pending, no menu") << 2 << 0 << unsent(2) << true << false;
        QTest::newRow("one pending, offline work") << 1 << 2 << std::optional<QString>() << true << true;
        QTest::newRow("nothing pending, no menu") << 0 << 0 << std::optional<QString>() << false << false;
    }
    void closeRoute()
    {
        QFETCH(int, pending);
        QFETCH(int, menuKind);
        QFETCH(std::optional<QString>, refusal);
        QFETCH(bool, offlineAtOnce);
        QFETCH(bool, noAnswerFallsBack);
        const Menu menu = menuWith(menuKind == 2);
        // Kind 0 passes a null pointer for "no menu", which both unsentRefusal() and
        // fallsBackOffline() must accept.
        const Menu *m = menuKind ? &menu : nullptr;
        QCOMPARE(CloseShiftRoute::unsentRefusal(pending, m), refusal);
        QCOMPARE(CloseShiftRoute::closesOfflineAtOnce(pending), offlineAtOnce);
        // The two errors stand for different outcomes. ApiRejected means the server answered and
        // said no; another exception, such as this runtime_error, means no answer came, so only
        // that one may lead to an offline closing.
        const auto noAnswer = std::make_exception_ptr(std::runtime_error("timed out"));
        const auto refused = std::make_exception_ptr(ApiRejected(409, u"Смена уже закрыта"_s));
        QCOMPARE(CloseShiftRoute::fallsBackOffline(noAnswer, m), noAnswerFallsBack);
        QVERIFY(!CloseShiftRoute::fallsBackOffline(refused, m)); // a refusal is never queued
        // The server's own message goes through unchanged. Without one, as with the bare 500
        // below, the text is built from the status code, and an error that is no ApiRejected gets
        // the fixed "no connection" sentence.
        QCOMPARE(CloseShiftRoute::failureText(refused), u"Смена уже закрыта"_s);
        QCOMPARE(CloseShiftRoute::failureText(noAnswer), u"Нет связи с сервером: смену закрывают онлайн"_s);
        QCOMPARE(CloseShiftRoute::failureText(std::make_exception_ptr(ApiRejected(500))),
                 u"Ошибка сервера (500)"_s);
    }

    // Tables and orders are kept as raw JSON, so rows can hold absent fields, nulls and entries of
    // the wrong kind that typed values could not express.
    void offlineBlockers_data()
    {
        QTest::addColumn<QByteArray>("tables");
        QTest::addColumn<QByteArray>("orders");
        QTest::addColumn<std::optional<QString>>("blocker");
        const std::optional<QString> tabs(
            u"На столах есть неоплаченные счета. Закройте их, чтобы закрыть смену"_s);
        const auto unpaid = [](int n) {
            return std::optional<QString>(
                u"%1 неоплаченных заказов. Оплатите или отмените их, чтобы закрыть смену"_s.arg(n));
        };
        QTest::newRow("nothing open") << QByteArray("[]") << QByteArray("[]") << std::optional<QString>();
        QTest::newRow("an open tab") << QByteArray(R"([{"tableId":"t1","total":5000,"orderCount":1}])")
                                     << QByteArray("[]") << tabs;
        // Only one blocker is reported, and open tables come before unpaid orders. The table row
        // carries no total or order count, so its mere presence is enough to block.
        QTest::newRow("a tab before unpaid orders")
            << QByteArray(R"([{"tableId":"t1"}])") << QByteArray(R"([{"id":"o1"}])") << tabs;
        QTest::newRow("paid orders only")
            << QByteArray("[]") << QByteArray(R"([{"id":"o1","paidAt":"2026-03-02T10:00:00Z"}])")
            << std::optional<QString>();
        // An order is unpaid when paidAt is absent or null: o1 and o2 count, o3 has a time and
        // does not, which makes 2.
        QTest::newRow("absent, null and set paidAt")
            << QByteArray("[]")
            << QByteArray(
                   R"([{"id":"o1"},{"id":"o2","paidAt":null},{"id":"o3","paidAt":"2026-03-02T10:00:00Z"}])")
            << unpaid(2);
        // The number 5 must neither be counted nor break the check, so one unpaid order remains.
        QTest::newRow("a row that is no order counts for nothing")
            << QByteArray("[]") << QByteArray(R"([5,{"id":"o1","paidAt":null}])") << unpaid(1);
    }
    void offlineBlockers()
    {
        QFETCH(QByteArray, tables);
        QFETCH(QByteArray, orders);
        QFETCH(std::optional<QString>, blocker);
        const TableFloorSummary summary = TableFloorSummary::fromJson(Json{{"tables", json::parse(tables)}});
        // offlineBlocker() takes the orders as a QList, so the JSON array is copied over element
        // by element, malformed entries included.
        QList<Json> active;
        for (const Json &order : json::parse(orders))
            active.append(order);
        QCOMPARE(CloseShiftRoute::offlineBlocker(summary, active), blocker);
    }

    // Amounts here are whole currency units: 1200 is printed as "1 200", with its digits grouped
    // in threes.
    void confirmMessage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("message");
        const QString tail = u". Будет напечатан Z-отчёт, а продажи пойдут уже в новую смену."_s;
        QTest::newRow("with currency")
            << u"ru"_s << qint64(1200) << u"UZS"_s << u"В кассе 1 200 UZS"_s + tail;
        // The blank belongs to the currency: without one, the full stop of the tail follows the 0
        // directly.
        QTest::newRow("no currency, no trailing blank")
            << u"ru"_s << qint64(0) << QString() << u"В кассе 0"_s + tail;
        // Between Arabic words the digit groups would read "UZS 200 1".
        QTest::newRow("right to left: the amount keeps its order")
            << u"ar"_s << qint64(1200) << u"UZS"_s
            << u"في الصندوق \u20661 200 UZS\u2069. سيُطبع تقرير Z، وتذهب المبيعات إلى الوردية الجديدة."_s;
    }
    void confirmMessage()
    {
        QFETCH(QString, language);
        QFETCH(qint64, units);
        QFETCH(QString, currency);
        QFETCH(QString, message);
        CurrentLanguage::instance().setCode(language);
        const QString made = CloseShiftRoute::confirmMessage(units, currency);
        // Switches back before the comparison, because a failing QCOMPARE leaves the function at
        // once and the tests after it would then run in Arabic.
        CurrentLanguage::instance().setCode(u"ru"_s);
        QCOMPARE(made, message);
    }

    void cashBody_data()
    {
        QTest::addColumn<bool>("deposit");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QByteArray>("body"); // without clientUuid; empty: none
        // Whole units become minor units, 250 * 100 = 25000, and an empty reason is sent as null,
        // not as an empty string.
        QTest::newRow("cash out 250, empty reason")
            << false << qint64(250) << QString()
            << QByteArray(R"({"type":"withdrawal","amount":25000,"note":null,"userId":"u-1"})");
        // The reason is trimmed before it is tested for emptiness, so three spaces also end up as
        // null.
        QTest::newRow("cash in 1, blank reason")
            << true << qint64(1) << u"   "_s
            << QByteArray(R"({"type":"deposit","amount":100,"note":null,"userId":"u-1"})");
        QTest::newRow("reason trimmed")
            << true << qint64(20) << u" Размен "_s
            << QByteArray(R"({"type":"deposit","amount":2000,"note":"Размен","userId":"u-1"})");
        QTest::newRow("zero is no operation") << true << qint64(0) << QString() << QByteArray();
        QTest::newRow("negative is no operation") << false << qint64(-5) << QString() << QByteArray();
        // The smallest amount whose hundredfold no longer fits: INT64_MAX / 100 + 1 is
        // 92233720368547759, and times 100 that exceeds INT64_MAX. make() must return nothing
        // instead of a wrapped amount.
        QTest::newRow("beyond minor units")
            << true << qint64(INT64_MAX / 100 + 1) << QString() << QByteArray();
    }
    void cashBody()
    {
        QFETCH(bool, deposit);
        QFETCH(qint64, units);
        QFETCH(QString, note);
        QFETCH(QByteArray, body);
        const std::optional<Json> made = CashOpBody::make(deposit, units, note, u"u-1"_s);
        // An empty column means no body is expected. The return matters, because the checks below
        // dereference the optional.
        if (body.isEmpty()) {
            QVERIFY(!made);
            return;
        }
        QVERIFY(made);
        // This relies on Json keeping keys in the order they were added; with sorted keys "amount"
        // would come first.
        QCOMPARE(QString::fromStdString(made->begin().key()),
                 u"clientUuid"_s); // first, as the service reads it
        const QString uuid = json::toText((*made)["clientUuid"]);
        // Accepts only a random (version 4) UUID in lower case without braces: the third group
        // starts with 4 and the fourth with 8, 9, a or b.
        QVERIFY(QRegularExpression(u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_s)
                    .match(uuid)
                    .hasMatch());
        // The id differs on every run, so it is removed from a copy. What remains is compared as
        // text, which also fixes the order of the keys and the compact form.
        Json rest = *made;
        rest.erase("clientUuid");
        QCOMPARE(json::dump(rest), body);
        // The same arguments give a new id on every call, so two equal operations stay distinct. A
        // body that is to be sent again under its old id must be kept, not made anew.
        QVERIFY((*made)["clientUuid"] != (*CashOpBody::make(deposit, units, note, u"u-1"_s))["clientUuid"]);
    }

    void cashDoneText_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("deposit");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("text");
        QTest::newRow("in, online") << u"ru"_s << true << true << u"Внесено: 1 200"_s;
        // An operation done offline is confirmed too, but the text adds that it will reach the
        // server once there is a connection.
        QTest::newRow("out, offline")
            << u"ru"_s << false << false << u"Изъято: 1 200 (уйдёт на сервер при связи)"_s;
        QTest::newRow("right to left: the amount keeps its order")
            << u"ar"_s << true << true << u"تم الإيداع: \u20661 200\u2069"_s;
    }
    void cashDoneText()
    {
        QFETCH(QString, language);
        QFETCH(bool, deposit);
        QFETCH(bool, online);
        QFETCH(QString, text);
        CurrentLanguage::instance().setCode(language);
        // doneText() takes minor units, unlike make() and confirmMessage(): 120000 is shown as "1
        // 200".
        const QString made = CashOpBody::doneText(deposit, 120000, online);
        CurrentLanguage::instance().setCode(u"ru"_s);
        QCOMPARE(made, text);
    }

    void receiptCashierOptions_data()
    {
        QTest::addColumn<QByteArray>("candidates");
        QTest::addColumn<std::optional<QString>>("opener");
        QTest::addColumn<QStringList>("rows");
        // The row for the current cashier comes first and is present even when the candidates are
        // an empty object.
        const QString current = u"Режим|-|Текущий кассир|current"_s;
        // The rows follow a fixed order of groups, not the order of the input, where staff comes
        // before onShift. u2 is in both lists and appears twice, since nothing is removed as a
        // duplicate.
        QTest::newRow("all four groups in order")
            << QByteArray(R"({"staff":[{"id":"u1","name":"Анна"},{"id":"u2","name":"Борис"}],
                              "onShift":[{"id":"u2","name":"Борис"}]})")
            << std::optional<QString>(u"Тимур"_s)
            << QStringList{current, u"Режим|-|Открывший смену: Тимур|opener"_s,
                           u"Сотрудники на смене|u2|Борис|user"_s, u"Все сотрудники|u1|Анна|user"_s,
                           u"Все сотрудники|u2|Борис|user"_s};
        // Without a known opener that choice is left out entirely instead of being shown without a
        // name.
        QTest::newRow("no opener, lists missing")
            << QByteArray("{}") << std::optional<QString>() << QStringList{current};
        // An object for onShift and a text for staff are passed over without an error, so a
        // malformed answer still leaves a usable chooser.
        QTest::newRow("lists of the wrong kind count as empty")
            << QByteArray(R"({"onShift":{"id":"u1"},"staff":"all"})") << std::optional<QString>()
            << QStringList{current};
        // A missing, numeric or null id and an entry that is no object are all dropped. u3 has an
        // id but no name, so the id serves as its label.
        QTest::newRow("entries without a text id are skipped")
            << QByteArray(
                   R"({"staff":[{"name":"Без id"},{"id":7,"name":"Число"},{"id":null},5,{"id":"u3"}]})")
            << std::optional<QString>() << QStringList{current, u"Все сотрудники|u3|u3|user"_s};
    }
    void receiptCashierOptions()
    {
        QFETCH(QByteArray, candidates);
        QFETCH(std::optional<QString>, opener);
        QFETCH(QStringList, rows);
        QCOMPARE(describe(ReceiptCashierOption::listFrom(json::parse(candidates), opener)), rows);
    }

    void receiptCashierSelection_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<bool>>("selected"); // current, opener, on shift Борис, staff Анна, staff Борис
        // The mode decides first: the name given here is also the opener's, yet only the current
        // cashier's row is selected.
        QTest::newRow("current") << u"current"_s << u"Тимур"_s
                                 << QList<bool>{true, false, false, false, false};
        QTest::newRow("opener") << u"opener"_s << u"Тимур"_s << QList<bool>{false, true, false, false, false};
        // A user chosen by name shows selected wherever that name stands.
        QTest::newRow("user Борис") << u"user"_s << u"Борис"_s
                                    << QList<bool>{false, false, true, false, true};
        // A name that matches no row selects nothing; the choice does not slide back to the
        // current cashier.
        QTest::newRow("user no longer listed")
            << u"user"_s << u"Вера"_s << QList<bool>{false, false, false, false, false};
    }
    void receiptCashierSelection()
    {
        QFETCH(QString, mode);
        QFETCH(QString, name);
        QFETCH(QList<bool>, selected);
        // The selected column is matched by position, so it depends on listFrom() giving exactly
        // these five rows in its fixed order of groups.
        const auto options = ReceiptCashierOption::listFrom(
            parsed(
                R"({"onShift":[{"id":"u2","name":"Борис"}],"staff":[{"id":"u1","name":"Анна"},{"id":"u2","name":"Борис"}]})"),
            u"Тимур"_s);
        QList<bool> shown;
        for (const auto &o : options)
            shown.append(o.isSelected(mode, name));
        QCOMPARE(shown, selected);
    }
};

VELK_TEST(CashShiftRulesTest)
#include "cash_shift_rules_test.moc"
