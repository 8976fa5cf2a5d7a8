/*
 * Checks the plain rules behind a restaurant's tables screen, from raw JSON rows to the values a
 * widget would show. Rows are gathered into a TableFloorSummary, keyed by table in TablesFloor and
 * then grouped by waiter, while the action sheet, colours and tile texts are worked out from a
 * single row. Slots with a _data partner run once per row of that partner, so fetched names and
 * types must match its columns. The slots share no state and can run in any order.
 */
#include "test_main.h"

#include "core/json.h"
#include "core/roster_user.h"
#include "floor/table_action.h"
#include "floor/tables_floor.h"
#include "floor/tables_rules.h"
#include "floor/tile_face.h"
#include "floor/waiter_section.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::floor;
using namespace Qt::StringLiterals;

namespace {

// Fills only the table rows of the summary; reservations stay empty, and rowsByTable builds its
// own summary to cover them.
TablesFloor floorOf(const char *rows)
{
    TableFloorSummary summary;
    for (const Json &row : json::parse(rows))
        summary.tables.append(row);
    return TablesFloor::of(summary);
}

QStringList texts(const QList<TableAction> &actions)
{
    QStringList out;
    for (TableAction action : actions)
        out.append(tableActionText(action));
    return out;
}

// The section's rows are raw pointers, so the owner of the rows has to outlive this call. A row
// without a tableId shows up as an empty string instead of being skipped.
QStringList tableIds(const WaiterSection &section)
{
    QStringList out;
    for (const Json *row : section.rows)
        out.append(QString::fromStdString(row->value("tableId", std::string())));
    return out;
}

} // namespace

// The tables screen's rules without widgets: the sheet of a busy table, who
// opens the till, the rows keyed by table, the waiter sections of the two
// lists, their colours and the tile's status.
class TablesLogicTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void actions_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("waiterCash");
        QTest::addColumn<bool>("billAsked");
        QTest::addColumn<QStringList>("expected");
        // These five are expected for every permission set below and keep their relative order;
        // the other actions are placed around them.
        const QStringList five{u"Дозаказ"_s, u"Подать следующий курс"_s, u"Пречек"_s, u"Перенести позицию"_s,
                               u"Объединить со столом"_s};
        const QString split = u"Разделить по гостям"_s;
        const QString close = u"Закрыть счёт"_s;
        const QString cash = u"Нал. мне (без чека)"_s;
        QTest::newRow("waiter without pay") << QStringList() << true << false << five;
        QTest::newRow("bill asked, no pay") << QStringList() << false << true << five;
        QTest::newRow("pay") << QStringList{u"order.pay"_s} << false << false
                             << five + QStringList{split, close};
        // With the bill asked, closing moves from the last place to the first, while splitting
        // stays behind the five. Without the pay permission the same request changes nothing, as
        // the "bill asked, no pay" row shows.
        QTest::newRow("pay, bill asked")
            << QStringList{u"order.pay"_s} << false << true << QStringList{close} + five + QStringList{split};
        QTest::newRow("cash right without the capability")
            << QStringList{u"order.pay_to_waiter"_s} << false << false << five;
        // Taking cash needs both the permission and the capability, but not order.pay. The rows on
        // either side of this one drop one of the two conditions each, and the action disappears.
        QTest::newRow("cash right and capability, no pay")
            << QStringList{u"order.pay_to_waiter"_s} << true << false << five + QStringList{cash};
        QTest::newRow("capability without the right")
            << QStringList{u"order.pay"_s} << true << false << five + QStringList{split, close};
        QTest::newRow("everything, bill asked")
            << QStringList{u"order.pay"_s, u"order.pay_to_waiter"_s} << true << true
            << QStringList{close} + five + QStringList{split, cash};
    }
    void actions()
    {
        QFETCH(QStringList, permissions);
        QFETCH(bool, waiterCash);
        QFETCH(bool, billAsked);
        QFETCH(QStringList, expected);
        const RosterUser user{.id = u"u"_s, .role = u"waiter"_s, .permissions = permissions};
        Capabilities capabilities;
        capabilities.waiterCashEnabled = waiterCash;
        // The key is present but null here, which has to count as no bill asked; only the
        // timestamp string set below turns it on.
        Json row = {{"tableId", "t"}, {"billRequestedAt", nullptr}};
        if (billAsked)
            row["billRequestedAt"] = "2026-03-01T10:00:00Z";
        QCOMPARE(texts(tableActions(user, row, capabilities)), expected);
    }

    void opensTill_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("accessTypes");
        QTest::addColumn<bool>("opens");
        // Access types decide for the other roles: an empty list still opens the till, waiter
        // alone does not, and waiter together with till does. The owner opens it with office
        // alone.
        QTest::newRow("owner without till") << "owner" << QStringList{u"office"_s} << true;
        QTest::newRow("waiter only") << "waiter" << QStringList{u"waiter"_s} << false;
        QTest::newRow("no access types") << "cashier" << QStringList() << true;
        QTest::newRow("till and waiter") << "cashier" << QStringList{u"waiter"_s, u"till"_s} << true;
    }
    void opensTill()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, accessTypes);
        QFETCH(bool, opens);
        // The namespace is spelled out because this slot has the same name and would hide the
        // function under test.
        QCOMPARE(floor::opensTill(RosterUser{.role = role, .accessTypes = accessTypes}), opens);
    }

    void rowsByTable()
    {
        TableFloorSummary summary;
        // The row without a tableId and the one whose tableId is a number must both vanish,
        // leaving a and b. Table a comes twice, so its total ends as 3, not 1 or the sum 4.
        for (const Json &row : json::parse(R"([{"tableId": "a", "total": 1}, {"total": 9}, {"tableId": 7},
                                              {"tableId": "b", "total": 2}, {"tableId": "a", "total": 3}])"))
            summary.tables.append(row);
        // Two reservations for one table: the later one, r2, is the one the floor returns.
        TableReservation first{.id = u"r1"_s, .tableId = u"b"_s};
        TableReservation second{.id = u"r2"_s, .tableId = u"b"_s};
        summary.reservations = {first, second};
        const TablesFloor floor = TablesFloor::of(summary);
        QCOMPARE(floor.order, (QList<QString>{u"a"_s, u"b"_s})); // a later row replaces, keeping the place
        QCOMPARE(floor.row(u"a"_s)->value("total", 0), 3);
        QVERIFY(!floor.busy(u"c"_s));
        QCOMPARE(floor.reservation(u"b"_s)->id, u"r2"_s);
    }

    void sections()
    {
        const TablesFloor floor = floorOf(R"([
            {"tableId": "1", "waiterId": "w2", "waiterName": "Bek", "total": 1000, "openedAt": "2026-03-01T10:00:00Z"},
            {"tableId": "2", "total": 500},
            {"tableId": "3", "waiterId": "w2", "total": 250.5, "openedAt": "2026-03-01T09:00:00Z"},
            {"tableId": "4", "waiterName": "Later name", "total": 100},
            {"tableId": "5", "waiterId": "w2"},
            {"tableId": "6", "waiterId": "me", "total": 10}])");
        // Own tables come first although table 6 is the last row; the others follow in the order
        // their waiter first appears, so w2 precedes the rows without a waiterId.
        const QList<WaiterSection> sections = WaiterSection::of(floor, u"me"_s, u"Me"_s);
        QCOMPARE(sections.size(), 3);
        QCOMPARE(sections[0].id, u"me"_s);
        QCOMPARE(sections[0].name, u"Me"_s);
        QCOMPARE(tableIds(sections[0]), QStringList{u"6"_s});
        QCOMPARE(sections[1].name, u"Bek"_s);
        QCOMPARE(tableIds(sections[1]), (QStringList{u"3"_s, u"1"_s, u"5"_s})); // without openedAt last
        // 1000 + 250.5 = 1250.5 is rounded to 1251, and table 5, which has no total, adds nothing.
        QCOMPARE(sections[1].total, 1251);
        QCOMPARE(sections[2].id, QString());
        QCOMPARE(sections[2].name, u"-"_s); // the first row without a waiter names the section
        QCOMPARE(tableIds(sections[2]), (QStringList{u"2"_s, u"4"_s}));
        QCOMPARE(sections[2].total, 600);

        // The user's own section exists even on an empty floor, so callers can count on a first
        // section but not on it having rows.
        const QList<WaiterSection> alone = WaiterSection::of(TablesFloor(), u"me"_s, u"Me"_s);
        QCOMPARE(alone.size(), 1);
        QVERIFY(alone[0].rows.isEmpty());
    }

    void lines_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("height");
        // No rows still take one line. Height starts at 64 and grows by 70 for each further line:
        // three lines give 64 + 2 * 70 = 204.
        QTest::newRow("none") << 0 << 1 << 64;
        QTest::newRow("11") << 11 << 1 << 64;
        QTest::newRow("12") << 12 << 2 << 134;
        QTest::newRow("24") << 24 << 3 << 204;
    }
    void lines()
    {
        QFETCH(int, rows);
        QFETCH(int, lines);
        QFETCH(int, height);
        QCOMPARE(WaiterSection::lines(rows), lines);
        QCOMPARE(WaiterSection::blockHeight(rows), height);
        // The width switches exactly at 700; these two checks do not depend on the data row and
        // simply repeat with each.
        QCOMPARE(WaiterSection::columnWidth(699), 150);
        QCOMPARE(WaiterSection::columnWidth(700), 230);
    }

    void busyColours_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("text");
        QTest::newRow("bill asked beats ready") << R"({"billRequestedAt": "x", "prepState": "ready"})"
                                                << QColor(0xFF, 0x45, 0x3A) << QColor(Qt::white);
        QTest::newRow("late") << R"({"prepState": "late"})" << QColor(0x8A, 0x1F, 0x1F) << QColor(Qt::white);
        // The yellow background is the only one here that takes black text.
        QTest::newRow("warn") << R"({"prepState": "warn"})" << QColor(0xFF, 0xD6, 0x0A) << QColor(Qt::black);
        QTest::newRow("ready") << R"({"prepState": "ready"})" << QColor(0x30, 0xD1, 0x58)
                               << QColor(Qt::white);
        // A null billRequestedAt must fall through to prepState, and a state without a colour of
        // its own ends in blue.
        QTest::newRow("null bill, normal") << R"({"billRequestedAt": null, "prepState": "normal"})"
                                           << QColor(0x0A, 0x84, 0xFF) << QColor(Qt::white);
    }
    void busyColours()
    {
        QFETCH(QString, row);
        QFETCH(QColor, colour);
        QFETCH(QColor, text);
        QCOMPARE(listBusyColor(json::parse(row.toUtf8())), colour);
        // Text colour is derived from the background alone, so it is fed the computed colour
        // rather than the row.
        QCOMPARE(onBusy(listBusyColor(json::parse(row.toUtf8()))), text);
    }

    void tileStatus_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("live");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("icon");
        const QColor grey(0xEB, 0xEB, 0xF5, 166);
        // A bill request outranks a late kitchen, as in the list, but the tile uses its own
        // palette: yellow here against the list's red.
        QTest::newRow("bill asked") << R"({"billRequestedAt": "x", "prepState": "late"})" << true
                                    << u"Просят счёт"_s << QColor(0xFF, 0xD6, 0x0A)
                                    << int(TileFace::Icon::Receipt);
        QTest::newRow("late") << R"({"prepState": "late"})" << true << u"Кухня опаздывает"_s
                              << QColor(0xFF, 0x45, 0x3A) << int(TileFace::Icon::Alarm);
        // A busy table keeps its kitchen status without a live connection; in these rows the flag
        // changes the outcome only for free tables.
        QTest::newRow("warn") << R"({"prepState": "warn"})" << false << u"Скоро норматив"_s
                              << QColor(0xFF, 0xD6, 0x0A) << int(TileFace::Icon::Hourglass);
        QTest::newRow("ready") << R"({"prepState": "ready"})" << true << u"Всё готово"_s
                               << QColor(0x30, 0xD1, 0x58) << int(TileFace::Icon::CheckCircle);
        QTest::newRow("free live") << "" << true << u"Свободен"_s << grey << int(TileFace::Icon::Seat);
        QTest::newRow("free not live")
            << "" << false << u"Нет связи"_s << grey << int(TileFace::Icon::CloudOff);
        QTest::newRow("other") << R"({"prepState": "normal"})" << false << u"Готовится"_s
                               << QColor(0x0A, 0x84, 0xFF) << int(TileFace::Icon::Dining);
    }
    void tileStatus()
    {
        QFETCH(QString, row);
        QFETCH(bool, live);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QFETCH(int, icon);
        // An empty row text stands for a free table, passed on as a null pointer. The optional
        // keeps the parsed row alive while TileFace::of reads it through that pointer.
        const std::optional<Json> parsed =
            row.isEmpty() ? std::nullopt : std::optional(json::parse(row.toUtf8()));
        // The invalid time is enough because none of these rows has an openedAt to measure from.
        const TileFace face = TileFace::of(MenuTable{.id = u"t"_s, .name = u"5"_s, .seats = 4},
                                           parsed ? &*parsed : nullptr, live, u"UZS"_s, QDateTime());
        QCOMPARE(face.statusText, text);
        QCOMPARE(face.statusColour, colour);
        QCOMPARE(int(face.icon), icon);
        // Any row, whatever its state, makes the border 2 wide; a free table has 1.
        QCOMPARE(face.borderWidth, parsed ? 2 : 1);
    }

    void tileLines()
    {
        // The extra 30 seconds check that minutes are cut, not rounded: 10:00:00 to 10:42:30 reads
        // as 42.
        const QDateTime now = QDateTime::fromString(u"2026-03-01T10:42:30Z"_s, Qt::ISODate);
        const MenuTable table{.id = u"t"_s, .name = u"5"_s, .seats = 4};
        const TileFace free = TileFace::of(table, nullptr, true, u"UZS"_s, now);
        QCOMPARE(free.detail, u"Мест: 4"_s);
        QVERIFY(!free.amount && !free.waiter);
        const Json row = json::parse(R"({"guestCount": 3, "openedAt": "2026-03-01T10:00:00Z",
                                         "waiterName": "Нигора", "total": 1234550})");
        const TileFace busy = TileFace::of(table, &row, true, u"UZS"_s, now);
        QCOMPARE(busy.detail, u"Гостей: 3 · 42 мин"_s);
        QCOMPARE(busy.waiter, std::optional<QString>(u"Нигора"_s));
        // The total is divided by 100 and rounded to whole units: 1234550 gives 12345.5, shown as
        // 12 346.
        QCOMPARE(busy.amount, std::optional<QString>(u"12 346 UZS"_s));
        // An openedAt that is not a date, with no guest count either, leaves the detail line empty
        // instead of showing a made-up duration.
        const Json bare = json::parse(R"({"openedAt": "later"})");
        QCOMPARE(TileFace::of(table, &bare, true, u"UZS"_s, now).detail, QString());
    }
};

VELK_TEST(TablesLogicTest)
#include "tables_logic_test.moc"
