/*
 * Checks what the office home offers a user, as a function of plain facts: role, permissions,
 * access types, the location's switches and the shift. The helpers turn one table row into a
 * CabinetFacts, cabinetGroups turns that into tile groups, and catalogueLines flattens the groups
 * to text so that a whole home compares in one step. The same facts then go through
 * searchCabinetGroups, the tiles' actions and ordersDestination. The expected texts are Russian,
 * so a test that changes the shared interface language has to put it back before the next one
 * runs.
 */
#include "test_main.h"

#include "core/menu/menu.h"
#include "core/roster_user.h"
#include "office/cabinet_catalogue.h"
#include "office/cabinet_facts.h"

#include "i18n/current_language.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

// The switches a catalogue row's location has, by name; "no menu" for a
// device that has not synced one yet.
std::shared_ptr<const Menu> catalogueMenu(const QStringList &switches, int tables = 0)
{
    // Checked before anything else, so "no menu" wins over other switches in the list and over the
    // table count. The facts then carry a null menu, which is a different case from a menu with
    // every switch off.
    if (switches.contains(u"no menu"_s))
        return nullptr;
    auto menu = std::make_shared<Menu>();
    // A reference into the new menu, so the assignments below write to the menu itself. A flag is
    // on only when its exact name is in the list; a misspelled switch raises no error and simply
    // leaves the capability off, and the row then tests something else than its title says.
    Capabilities &caps = menu->capabilities;
    caps.tableService = switches.contains(u"tableService"_s);
    caps.waiterMode = switches.contains(u"waiterMode"_s);
    caps.kdsEnabled = switches.contains(u"kdsEnabled"_s);
    caps.reservationsEnabled = switches.contains(u"reservationsEnabled"_s);
    caps.waiterCashEnabled = switches.contains(u"waiterCashEnabled"_s);
    caps.menuScoped = switches.contains(u"menuScoped"_s);
    // The tables get ids t0, t1 and so on and nothing else, since their number is what the tests
    // vary. With the default of 0 the loop does not run and the menu has an empty table list.
    for (int i = 0; i < tables; ++i)
        menu->tables.append(MenuTable{.id = u"t%1"_s.arg(i)});
    return menu;
}

// Builds the facts most tests start from. The shift manager's name, the start of the personal
// shift and the unread count keep their defaults, so the personal group offers to open a shift and
// shows a bare messages caption. A test that needs one of these sets it on the returned copy.
CabinetFacts catalogueFacts(const QString &role, const QStringList &permissions,
                            const QStringList &accessTypes, const QStringList &switches, bool shiftOpen)
{
    CabinetFacts facts;
    facts.user = RosterUser{.id = u"u-1"_s,
                            .name = u"Азиза"_s,
                            .role = role,
                            .permissions = permissions,
                            .accessTypes = accessTypes};
    // The id and the opening time come together here, but they do different work: groupLook later
    // clears the time alone, and the shift tile still offers closing because the id is there.
    if (shiftOpen) {
        facts.shiftId = u"sh-1"_s;
        facts.shiftOpenedAt = QDateTime(QDate(2024, 3, 5), QTime(9, 7));
    }
    facts.receiptCashierName = facts.user.name;
    // Two tables in every location that has a menu, even with table service off. That way a row
    // without tableService shows that tables alone do not bring the floor plan.
    facts.menu = catalogueMenu(switches, 2);
    return facts;
}

// Each group as "title: tile, tile", in order.
QStringList catalogueLines(const QList<TileGroup> &groups)
{
    // Keeps titles, captions and their order, and drops names, colours and status lines, which
    // other tests look at. A group left without tiles would still give a line, "title: " with
    // nothing after it, so an empty group that is not removed fails the comparison.
    QStringList lines;
    for (const TileGroup &group : groups) {
        QStringList labels;
        for (const GroupTile &tile : group.tiles)
            labels.append(tile.label);
        lines.append(group.title + u": "_s + labels.join(u", "_s));
    }
    return lines;
}

// Building the groups takes a callback for the tiles to call. Tests that only read the groups pass
// this one, which ignores the action and the label.
const CabinetRun kNoRun = [](CabinetAction, const QString &) {};

} // namespace

// The office home's tile catalogue: which groups and tiles a user sees, what
// a tile asks the home to do, the search over them and where the orders
// button leads.
class CabinetCatalogueTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row streams its values in the order of the columns added here, and Qt Test checks the
    // types while running, not while compiling. A new column therefore needs a value at the same
    // place in every row, and a fetch of the same name and type in catalogue().
    void catalogue_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QStringList>("accessTypes");
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<bool>("shiftOpen");
        QTest::addColumn<QStringList>("groups");

        // The first group is the same in every row, since it depends on neither role nor
        // permissions here: the title is the user's name, the personal shift is not open and no
        // message is unread.
        const QString personal = u"Азиза: Открыть личную смену, Личная страница, Сообщения"_s;
        // With kds as the only access type the guests group is missing altogether, while the next
        // row, with an empty list, gets deliveries. An empty list thus counts as access to the
        // till, not as no access.
        QTest::newRow("kitchen only")
            << u"cook"_s << QStringList() << QStringList{u"kds"_s} << QStringList{u"kdsEnabled"_s} << false
            << QStringList{personal, u"Сервисы: Принтер чеков, Дисплей покупателя, KDS, Выдача заказов"_s,
                           u"Аккаунт: Обновление программы, Справочный центр"_s};
        // Table service brings the entry queue and the reservations switch brings the bookings.
        // The shift is open, yet there is no till group, because an open shift does not replace
        // the missing cash permissions.
        QTest::newRow("plain till user")
            << u"cashier"_s << QStringList() << QStringList()
            << QStringList{u"tableService"_s, u"reservationsEnabled"_s} << true
            << QStringList{personal, u"Гости: Брони, Доставки, Очередь на вход"_s,
                           u"Сервисы: Принтер чеков, Дисплей покупателя"_s,
                           u"Аккаунт: Обновление программы, Справочный центр"_s};
        // The permission list is empty, so the tiles that need one come from the owner role. With
        // a null menu the switches read as off: no bookings, entry queue, KDS, order pickup, floor
        // plan, assortment or waiters' cash. The receipt cashier and the returns are absent for
        // another reason, the closed shift.
        QTest::newRow("owner without a menu: permissions pass, capabilities do not")
            << u"owner"_s << QStringList() << QStringList() << QStringList{u"no menu"_s} << false
            << QStringList{
                   personal,
                   u"Гости: Доставки, Гости, Отзывы"_s,
                   u"Сервисы: Дашборд, Отчёты, Прогноз продаж, План на кухню, ИИ-ассистент, Журнал действий, Стоп-лист, Принтер чеков, Дисплей покупателя, Печать этикеток"_s,
                   u"Меню: Блюда, Товары, Полуфабрикаты, Ингредиенты, Модификаторы, Шкалы размеров, Категории, Наборы, Цеха, Прайс-листы, Скидки, Акции"_s,
                   u"Склад: Закупки, Поставщики, Перемещения, Инвентаризация, Остатки, Срок годности, Что закупить"_s,
                   u"Персонал: Персонал, Роли доступа, График работы, Зарплата, Редактировать явки, Сообщения"_s,
                   u"Аккаунт: Точки, Обложка входа, Обновление программы, Чек, Табло для гостей, Типы оплат, Агрегаторы, Станции, Оповещения, Настройки, Справочный центр"_s,
                   u"Финансы: Расходы, Движение денег, Для бухгалтера"_s,
                   u"Касса: Внести деньги, Изъять деньги, Х-отчёт, Открыть смену, "
                   "Открыть денежный ящик, Чеки и возвраты"_s};
        // Against the row above, seven tiles are added: the entry queue, KDS, order pickup, the
        // floor plan, the receipt cashier, returns and waiters' cash; the shift tile turns from
        // opening to closing. The access type is office only, yet deliveries and KDS are there, so
        // the owner role stands in for access types as well. Bookings stay out, as their switch is
        // not given.
        QTest::newRow("owner with the capabilities and a shift")
            << u"owner"_s << QStringList() << QStringList{u"office"_s}
            << QStringList{u"tableService"_s, u"waiterCashEnabled"_s, u"kdsEnabled"_s} << true
            << QStringList{
                   personal,
                   u"Гости: Доставки, Очередь на вход, Гости, Отзывы"_s,
                   u"Сервисы: Дашборд, Отчёты, Прогноз продаж, План на кухню, ИИ-ассистент, Журнал действий, Стоп-лист, Принтер чеков, Дисплей покупателя, Печать этикеток, KDS, Выдача заказов"_s,
                   u"Меню: Блюда, Товары, Полуфабрикаты, Ингредиенты, Модификаторы, Шкалы размеров, Категории, Наборы, Цеха, Прайс-листы, Скидки, Акции"_s,
                   u"Склад: Закупки, Поставщики, Перемещения, Инвентаризация, Остатки, Срок годности, Что закупить"_s,
                   u"Персонал: Персонал, Роли доступа, График работы, Зарплата, Редактировать явки, Сообщения"_s,
                   u"Аккаунт: Точки, Схема зала, Обложка входа, Обновление программы, Чек, Табло для гостей, Типы оплат, Агрегаторы, Станции, Оповещения, Настройки, Справочный центр"_s,
                   u"Финансы: Расходы, Движение денег, Для бухгалтера"_s,
                   u"Касса: Внести деньги, Изъять деньги, Х-отчёт, Закрыть смену, Кассир на чеке, "
                   "Открыть денежный ящик, Чеки и возвраты, Возврат товаров, Нал. от официантов"_s};
        // Waiter mode is on and the menu has two tables, but neither counts as table service here,
        // although waiter mode does open the tables for a waiter in destination_data. Office as
        // the only access type also leaves out deliveries.
        QTest::newRow("floor plan needs table service")
            << u"manager"_s << QStringList{u"floor.manage"_s} << QStringList{u"office"_s}
            << QStringList{u"waiterMode"_s} << false
            << QStringList{personal, u"Сервисы: Принтер чеков, Дисплей покупателя"_s,
                           u"Аккаунт: Обновление программы, Справочный центр"_s};
        // One permission reaches into three groups: reviews, six service tiles and the cash flow.
        // It brings neither expenses nor the accountant's tile, so the finance group appears with
        // a single tile.
        QTest::newRow("reports need their permission, not the role")
            << u"manager"_s << QStringList{u"reports.view"_s} << QStringList{u"office"_s} << QStringList()
            << false
            << QStringList{
                   personal, u"Гости: Отзывы"_s,
                   u"Сервисы: Дашборд, Отчёты, Прогноз продаж, План на кухню, ИИ-ассистент, Журнал действий, Принтер чеков, Дисплей покупателя"_s,
                   u"Аккаунт: Обновление программы, Справочный центр"_s, u"Финансы: Движение денег"_s};
        // Here floor.manage meets table service and the floor plan appears, unlike in the waiter
        // mode row. The locations tile stays away: these two permissions do not open it, though
        // the owner has it in the same group.
        QTest::newRow("manager of floor and settings")
            << u"manager"_s << QStringList{u"floor.manage"_s, u"settings.manage"_s}
            << QStringList{u"office"_s} << QStringList{u"tableService"_s} << false
            << QStringList{personal, u"Сервисы: Принтер чеков, Дисплей покупателя"_s,
                           u"Аккаунт: Схема зала, Обложка входа, Обновление программы, Чек, Табло для "
                           u"гостей, Типы оплат, "
                           "Агрегаторы, Станции, Оповещения, Настройки, Справочный центр"_s};
        // Pricing alone opens a single tile of the menu group. Discounts and promotions stand next
        // to it for the owner, but they come neither with this permission nor with menu.manage in
        // the next row.
        QTest::newRow("price lists need pricing, size scales the menu")
            << u"manager"_s << QStringList{u"pricing.manage"_s} << QStringList{u"office"_s} << QStringList()
            << false
            << QStringList{personal, u"Сервисы: Принтер чеков, Дисплей покупателя"_s, u"Меню: Прайс-листы"_s,
                           u"Аккаунт: Обновление программы, Справочный центр"_s};
        // The assortment has its own place between the sets and the menu stations, and needs both
        // menu.manage and menuScoped. The owner rows above do not have it because their locations
        // are not scoped. The label printing tile, in another group, comes with the menu
        // permission too.
        QTest::newRow("the assortment needs the location's own assortment and the menu")
            << u"manager"_s << QStringList{u"menu.manage"_s} << QStringList{u"office"_s}
            << QStringList{u"menuScoped"_s} << false
            << QStringList{personal, u"Сервисы: Принтер чеков, Дисплей покупателя, Печать этикеток"_s,
                           u"Меню: Блюда, Товары, Полуфабрикаты, Ингредиенты, Модификаторы, Шкалы размеров, "
                           u"Категории, Наборы, "
                           u"Ассортимент, Цеха"_s,
                           u"Аккаунт: Обновление программы, Справочный центр"_s};
        QTest::newRow("a scoped location without the menu permission: no assortment")
            << u"manager"_s << QStringList{u"pricing.manage"_s} << QStringList{u"office"_s}
            << QStringList{u"menuScoped"_s} << false
            << QStringList{personal, u"Сервисы: Принтер чеков, Дисплей покупателя"_s, u"Меню: Прайс-листы"_s,
                           u"Аккаунт: Обновление программы, Справочный центр"_s};
        // The owner's staff group also has payroll and a second messages tile; staff.manage brings
        // neither. The messages tile in the personal group is a separate one and stays.
        QTest::newRow("staff manager")
            << u"admin"_s << QStringList{u"staff.manage"_s} << QStringList{u"office"_s} << QStringList()
            << false
            << QStringList{personal, u"Сервисы: Принтер чеков, Дисплей покупателя"_s,
                           u"Персонал: Персонал, Роли доступа, График работы, Редактировать явки"_s,
                           u"Аккаунт: Обновление программы, Справочный центр"_s};
        QTest::newRow("payroll needs its own permission")
            << u"admin"_s << QStringList{u"payroll.manage"_s} << QStringList{u"office"_s} << QStringList()
            << false
            << QStringList{personal, u"Сервисы: Принтер чеков, Дисплей покупателя"_s, u"Персонал: Зарплата"_s,
                           u"Аккаунт: Обновление программы, Справочный центр"_s};
        // Expenses and cash flow share the finance group but not a permission: this row has only
        // the first, the reports row only the second.
        QTest::newRow("expenses need their own permission")
            << u"admin"_s << QStringList{u"expenses.manage"_s} << QStringList{u"office"_s} << QStringList()
            << false
            << QStringList{personal, u"Сервисы: Принтер чеков, Дисплей покупателя"_s,
                           u"Аккаунт: Обновление программы, Справочный центр"_s, u"Финансы: Расходы"_s};
        // Shared by the next two rows, so what differs between them comes from the shift and the
        // waiters' cash switch. The list has no refund.unlinked, which is why neither row shows
        // the returns tile, not even with the shift open.
        const QStringList cashier{u"cash.manage"_s, u"shift.manage"_s, u"order.pay"_s};
        QTest::newRow("cashier, shift closed")
            << u"cashier"_s << cashier << QStringList{u"till"_s} << QStringList{u"waiterCashEnabled"_s}
            << false
            << QStringList{personal, u"Гости: Доставки"_s, u"Сервисы: Принтер чеков, Дисплей покупателя"_s,
                           u"Аккаунт: Обновление программы, Справочный центр"_s,
                           u"Касса: Внести деньги, Изъять деньги, Х-отчёт, Открыть смену, "
                           "Открыть денежный ящик, Чеки и возвраты, Нал. от официантов"_s};
        // The waiters' cash tile is gone because this row leaves its switch out, not because the
        // shift is open; the row above shows the tile with the shift closed.
        QTest::newRow("cashier, shift open: the receipt cashier comes, returns need their permission")
            << u"cashier"_s << cashier << QStringList{u"till"_s} << QStringList() << true
            << QStringList{personal, u"Гости: Доставки"_s, u"Сервисы: Принтер чеков, Дисплей покупателя"_s,
                           u"Аккаунт: Обновление программы, Справочный центр"_s,
                           u"Касса: Внести деньги, Изъять деньги, Х-отчёт, Закрыть смену, Кассир на чеке, "
                           "Открыть денежный ящик, Чеки и возвраты"_s};
        QTest::newRow("returns follow the shift")
            << u"cashier"_s << QStringList{u"refund.unlinked"_s} << QStringList() << QStringList() << true
            << QStringList{personal, u"Гости: Доставки"_s, u"Сервисы: Принтер чеков, Дисплей покупателя"_s,
                           u"Аккаунт: Обновление программы, Справочный центр"_s, u"Касса: Возврат товаров"_s};
        // Returns were the only till tile this user had. Once the closed shift takes it away, the
        // group is dropped, title and all, instead of standing empty at the end.
        QTest::newRow("returns without a shift: the till group goes")
            << u"cashier"_s << QStringList{u"refund.unlinked"_s} << QStringList() << QStringList() << false
            << QStringList{personal, u"Гости: Доставки"_s, u"Сервисы: Принтер чеков, Дисплей покупателя"_s,
                           u"Аккаунт: Обновление программы, Справочный центр"_s};
    }

    // Compares the whole list at once, so an extra tile, a missing one or a changed order fails
    // just like a wrong caption.
    void catalogue()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(QStringList, accessTypes);
        QFETCH(QStringList, switches);
        QFETCH(bool, shiftOpen);
        QFETCH(QStringList, groups);
        const CabinetFacts facts = catalogueFacts(role, permissions, accessTypes, switches, shiftOpen);
        QCOMPARE(catalogueLines(cabinetGroups(facts, kNoRun)), groups);
    }

    // The groups' look: the personal group's centred status, the till's
    // start-aligned one that spans two columns, colours in the fixed order.
    void groupLook()
    {
        // An owner with a menu and an open shift has all nine groups, which fixes the indexes used
        // below, from 0 for the personal group to 8 for the till.
        CabinetFacts facts = catalogueFacts(u"owner"_s, {}, {}, {u"tableService"_s}, true);
        facts.shiftManagerName = u"Бобур"_s;
        // The manager, the receipt cashier and the user have three different names here, and the
        // two shifts start at 08:30 and 09:07. A status line that took the wrong name or the wrong
        // time would show it.
        facts.receiptCashierName = u"Дильноза"_s;
        facts.personalSince = QDateTime(QDate(2024, 3, 5), QTime(8, 30));
        const QList<TileGroup> groups = cabinetGroups(facts, kNoRun);
        // A failed comparison leaves the test function, so the indexing below never goes past the
        // end of a shorter list.
        QCOMPARE(groups.size(), 9);
        const TileGroup &personal = groups[0];
        QCOMPARE(personal.colour, QRgb(0xFFAF52DE));
        QCOMPARE(personal.subtitle, std::optional(u"Смена открыта\n05.03.2024 08:30"_s));
        QVERIFY(personal.centredSubtitle);
        QVERIFY(!personal.wide);
        QCOMPARE(personal.tiles[0].label, u"Закрыть личную смену"_s);
        QCOMPARE(groups[1].colour, QRgb(0xFF3F6E9E));
        QCOMPARE(groups[2].colour, QRgb(0xFF5E5CE6));
        // A group without a status has no value at all, which is not the same as an empty string
        // in the optional.
        QCOMPARE(groups[2].subtitle, std::nullopt);
        QCOMPARE(groups[3].colour, QRgb(0xFF0F766E));
        QCOMPARE(groups[4].colour, QRgb(0xFF0284C7));
        QCOMPARE(groups[5].colour, QRgb(0xFF8572B8));
        QCOMPARE(groups[6].colour, QRgb(0xFF475569));
        QCOMPARE(groups[7].colour, QRgb(0xFFA2845E));
        const TileGroup &till = groups[8];
        QCOMPARE(till.colour, QRgb(0xFF1CB48D));
        QVERIFY(till.wide);
        QVERIFY(!till.centredSubtitle);
        QCOMPARE(till.subtitle,
                 std::optional(u"Смена открыта 05.03.2024 09:07\nМенеджер: Бобур\nКассир: Дильноза"_s));

        // A shift without a readable opening time reads as not open, while
        // its tile already offers closing; the personal shift unknown reads
        // as not open.
        facts.shiftOpenedAt = std::nullopt;
        facts.personalSince = std::nullopt;
        // The groups are built again because the changed facts do not reach those built before.
        const QList<TileGroup> unclear = cabinetGroups(facts, kNoRun);
        QCOMPARE(unclear[0].subtitle, std::optional(u"Личная смена не открыта"_s));
        // The manager and the receipt cashier are still in the facts, but the status is this one
        // line: without an opening time their names are left out as well.
        QCOMPARE(unclear[8].subtitle, std::optional(u"Смена не открыта"_s));
        QVERIFY(catalogueLines(unclear)[8].contains(u"Закрыть смену"_s));
    }

    // The messages tile counts the unread ones after a dot, none alone.
    void unreadMessages_data()
    {
        QTest::addColumn<int>("unread");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << 0 << u"Сообщения"_s;
        QTest::newRow("one") << 1 << u"Сообщения · 1"_s;
        QTest::newRow("three") << 3 << u"Сообщения · 3"_s;
        QTest::newRow("many, not capped") << 120 << u"Сообщения · 120"_s;
    }
    void unreadMessages()
    {
        QFETCH(int, unread);
        QFETCH(QString, label);
        // A kitchen user without switches or permissions, which shows that the unread count
        // reaches a user with few rights too.
        CabinetFacts facts = catalogueFacts(u"cook"_s, {}, {u"kds"_s}, {}, false);
        facts.unreadMessages = unread;
        // The personal group comes first and messages is its last tile, so the expected label can
        // simply be put at the end of the line.
        QCOMPARE(catalogueLines(cabinetGroups(facts, kNoRun)).first(),
                 u"Азиза: Открыть личную смену, Личная страница, "_s + label);
    }

    // A tap asks the home for the tile's action with the tile's own label,
    // and the cells are known by name.
    void tilesAskForTheirAction_data()
    {
        // The label serves twice: as the caption the tile must show and as the text it must hand
        // to the home. The action travels as an int and is compared as one.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("label");
        QTest::newRow("personal shift")
            << u"tilePersonalShift"_s << int(CabinetAction::PersonalShift) << u"Открыть личную смену"_s;
        // The count is there because tilesAskForTheirAction() sets three unread messages for every
        // row; the two numbers have to change together.
        QTest::newRow("messages") << u"tileMessages"_s << int(CabinetAction::Messages) << u"Сообщения · 3"_s;
        QTest::newRow("deliveries") << u"tileDeliveries"_s << int(CabinetAction::Deliveries) << u"Доставки"_s;
        QTest::newRow("locations") << u"tileLocations"_s << int(CabinetAction::Locations) << u"Точки"_s;
        QTest::newRow("purchase orders")
            << u"tilePurchaseOrders"_s << int(CabinetAction::PurchaseOrders) << u"Закупки"_s;
        QTest::newRow("suppliers") << u"tileSuppliers"_s << int(CabinetAction::Suppliers) << u"Поставщики"_s;
        QTest::newRow("stock counts")
            << u"tileStockCounts"_s << int(CabinetAction::StockCounts) << u"Инвентаризация"_s;
        QTest::newRow("stock levels")
            << u"tileStockLevels"_s << int(CabinetAction::StockLevels) << u"Остатки"_s;
        QTest::newRow("stock expiry")
            << u"tileStockExpiry"_s << int(CabinetAction::StockExpiry) << u"Срок годности"_s;
        QTest::newRow("discounts") << u"tileDiscounts"_s << int(CabinetAction::Discounts) << u"Скидки"_s;
        QTest::newRow("semi-finished")
            << u"tileSemiFinished"_s << int(CabinetAction::SemiFinished) << u"Полуфабрикаты"_s;
        QTest::newRow("ingredients") << u"tileIngredients"_s << int(CabinetAction::Ingredients)
                                     << u"Ингредиенты"_s;
        QTest::newRow("modifiers") << u"tileModifiers"_s << int(CabinetAction::Modifiers)
                                   << u"Модификаторы"_s;
        QTest::newRow("categories") << u"tileCategories"_s << int(CabinetAction::Categories)
                                    << u"Категории"_s;
        QTest::newRow("quick menus") << u"tileQuickMenus"_s << int(CabinetAction::QuickMenus) << u"Наборы"_s;
        QTest::newRow("dishes") << u"tileDishes"_s << int(CabinetAction::Dishes) << u"Блюда"_s;
        QTest::newRow("goods") << u"tileGoods"_s << int(CabinetAction::Goods) << u"Товары"_s;
        QTest::newRow("assortment") << u"tileAssortment"_s << int(CabinetAction::Assortment)
                                    << u"Ассортимент"_s;
        QTest::newRow("size scales") << u"tileSizeScales"_s << int(CabinetAction::SizeScales)
                                     << u"Шкалы размеров"_s;
        QTest::newRow("price lists") << u"tilePriceLists"_s << int(CabinetAction::PriceLists)
                                     << u"Прайс-листы"_s;
        QTest::newRow("promotions") << u"tilePromotions"_s << int(CabinetAction::Promotions) << u"Акции"_s;
        QTest::newRow("reviews") << u"tileReviews"_s << int(CabinetAction::Reviews) << u"Отзывы"_s;
        QTest::newRow("aggregators") << u"tileAggregators"_s << int(CabinetAction::Aggregators)
                                     << u"Агрегаторы"_s;
        QTest::newRow("payment methods")
            << u"tilePaymentMethods"_s << int(CabinetAction::PaymentMethods) << u"Типы оплат"_s;
        QTest::newRow("menu stations")
            << u"tileMenuStations"_s << int(CabinetAction::MenuStations) << u"Цеха"_s;
        QTest::newRow("kitchen stations")
            << u"tileKitchenStations"_s << int(CabinetAction::KitchenStations) << u"Станции"_s;
        QTest::newRow("staff") << u"tileStaff"_s << int(CabinetAction::Staff) << u"Персонал"_s;
        QTest::newRow("positions") << u"tilePositions"_s << int(CabinetAction::Positions)
                                   << u"Роли доступа"_s;
        QTest::newRow("schedule") << u"tileSchedule"_s << int(CabinetAction::Schedule) << u"График работы"_s;
        QTest::newRow("payroll") << u"tilePayroll"_s << int(CabinetAction::Payroll) << u"Зарплата"_s;
        QTest::newRow("timesheet") << u"tileAttendance"_s << int(CabinetAction::Attendance)
                                   << u"Редактировать явки"_s;
        QTest::newRow("expenses") << u"tileExpenses"_s << int(CabinetAction::Expenses) << u"Расходы"_s;
        QTest::newRow("settings") << u"tileSettings"_s << int(CabinetAction::Settings) << u"Настройки"_s;
        QTest::newRow("reports") << u"tileReports"_s << int(CabinetAction::Reports) << u"Отчёты"_s;
        QTest::newRow("dashboard") << u"tileDashboard"_s << int(CabinetAction::Dashboard) << u"Дашборд"_s;
        QTest::newRow("cash flow") << u"tileCashFlow"_s << int(CabinetAction::CashFlow)
                                   << u"Движение денег"_s;
        QTest::newRow("sales forecast")
            << u"tileSalesForecast"_s << int(CabinetAction::SalesForecast) << u"Прогноз продаж"_s;
        // The tile's name and its action need not match, as with tileWhatToBuy and
        // PurchaseForecast or tileFloorPlan and FloorEditor. Each pair is therefore written out
        // and cannot be worked out from the name.
        QTest::newRow("what to buy") << u"tileWhatToBuy"_s << int(CabinetAction::PurchaseForecast)
                                     << u"Что закупить"_s;
        QTest::newRow("kitchen plan")
            << u"tileKitchenPlan"_s << int(CabinetAction::KitchenPlan) << u"План на кухню"_s;
        QTest::newRow("printer") << u"tileReceiptPrinter"_s << int(CabinetAction::PrinterSettings)
                                 << u"Принтер чеков"_s;
        QTest::newRow("customer display")
            << u"tileCustomerDisplay"_s << int(CabinetAction::CustomerDisplaySettings)
            << u"Дисплей покупателя"_s;
        QTest::newRow("labels") << u"tileLabels"_s << int(CabinetAction::Labels) << u"Печать этикеток"_s;
        QTest::newRow("floor plan") << u"tileFloorPlan"_s << int(CabinetAction::FloorEditor)
                                    << u"Схема зала"_s;
        QTest::newRow("cover") << u"tileLoginCover"_s << int(CabinetAction::LoginCover) << u"Обложка входа"_s;
        QTest::newRow("update") << u"tileAppUpdate"_s << int(CabinetAction::AppUpdate)
                                << u"Обновление программы"_s;
        QTest::newRow("receipt layout")
            << u"tileReceiptSettings"_s << int(CabinetAction::ReceiptSettings) << u"Чек"_s;
        QTest::newRow("pickup board")
            << u"tilePickupBoard"_s << int(CabinetAction::PickupBoardSettings) << u"Табло для гостей"_s;
        QTest::newRow("cash in") << u"tileCashIn"_s << int(CabinetAction::CashIn) << u"Внести деньги"_s;
        QTest::newRow("cash out") << u"tileCashOut"_s << int(CabinetAction::CashOut) << u"Изъять деньги"_s;
        QTest::newRow("X report") << u"tileXReport"_s << int(CabinetAction::XReport) << u"Х-отчёт"_s;
        // The facts have an open shift, so the tile at tileShift asks for closing.
        QTest::newRow("close shift") << u"tileShift"_s << int(CabinetAction::CloseShift)
                                     << u"Закрыть смену"_s;
        QTest::newRow("receipt cashier")
            << u"tileReceiptCashier"_s << int(CabinetAction::ReceiptCashier) << u"Кассир на чеке"_s;
        QTest::newRow("drawer") << u"tileDrawer"_s << int(CabinetAction::OpenDrawer)
                                << u"Открыть денежный ящик"_s;
        QTest::newRow("receipts") << u"tileReceipts"_s << int(CabinetAction::Receipts)
                                  << u"Чеки и возвраты"_s;
        QTest::newRow("returns") << u"tileReturns"_s << int(CabinetAction::Returns) << u"Возврат товаров"_s;
        QTest::newRow("waiters' cash")
            << u"tileWaiterDebts"_s << int(CabinetAction::WaiterDebts) << u"Нал. от официантов"_s;
    }
    // Finds the tile by name in a full owner's home, taps it and looks at what reached the
    // callback. A row can only name a tile that these facts show: the assortment row, for one,
    // depends on menuScoped being among the switches.
    void tilesAskForTheirAction()
    {
        QFETCH(QString, name);
        QFETCH(int, action);
        QFETCH(QString, label);
        CabinetFacts facts = catalogueFacts(
            u"owner"_s, {}, {}, {u"tableService"_s, u"waiterCashEnabled"_s, u"menuScoped"_s}, true);
        facts.unreadMessages = 3;
        // The callback writes here through a reference, so the list has to outlive any call of a
        // tile's action. It is declared before the groups for that reason.
        QList<std::pair<CabinetAction, QString>> asked;
        const QList<TileGroup> groups = cabinetGroups(facts, [&asked](CabinetAction a, const QString &l) {
            asked.append({a, l});
        });
        // Points into the groups, which stay unchanged until the test ends. The loops do not stop
        // at a hit, so with two tiles of one name the last would be taken.
        const GroupTile *found = nullptr;
        for (const TileGroup &group : groups) {
            for (const GroupTile &tile : group.tiles) {
                if (tile.name == name)
                    found = &tile;
            }
        }
        QVERIFY(found);
        QCOMPARE(found->label, label);
        found->action();
        // Exactly one request: building the groups must not call the callback by itself, and a tap
        // must not call it twice.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(int(asked[0].first), action);
        QCOMPARE(asked[0].second, label);
    }

    // Every tile an owner can see speaks the interface language: none keeps
    // its Russian caption in Arabic or Uzbek.
    void captionsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("ar") << u"ar"_s;
        QTest::newRow("uz") << u"uz"_s;
    }
    void captionsFollowTheLanguage()
    {
        QFETCH(QString, language);
        // The language belongs to a single shared instance, and it has to be set before
        // cabinetGroups runs, since that is where the captions are made.
        CurrentLanguage::instance().setCode(language);
        // A failed check returns from the function early, and the guard puts Russian back on that
        // path too. Without it the later tests would compare their Russian texts with captions in
        // Arabic or Uzbek.
        const auto back = qScopeGuard([] { CurrentLanguage::instance().setCode(u"ru"_s); });
        // A single Cyrillic letter anywhere in a caption is a failure, so Uzbek is expected in
        // Latin script. Group titles are left out of the check: the personal group's title is the
        // user's name, which is Cyrillic here in any language.
        const QRegularExpression cyrillic(u"\\p{Cyrillic}"_s);
        const CabinetFacts facts = catalogueFacts(
            u"owner"_s, {}, {}, {u"tableService"_s, u"waiterCashEnabled"_s, u"kdsEnabled"_s}, true);
        for (const TileGroup &group : cabinetGroups(facts, kNoRun)) {
            for (const GroupTile &tile : group.tiles)
                QVERIFY2(!tile.label.contains(cyrillic), qPrintable(tile.name + u": "_s + tile.label));
        }
    }

    // Tile names the screen log and the roads go by are never shared, but
    // for the shift's one place that opens or closes.
    void namesAreDistinct()
    {
        // Both states are needed, as an open shift adds tiles that a closed one does not have,
        // such as the receipt cashier and the returns.
        for (bool shiftOpen : {false, true}) {
            const CabinetFacts facts = catalogueFacts(
                u"owner"_s, {}, {}, {u"tableService"_s, u"waiterCashEnabled"_s, u"kdsEnabled"_s}, shiftOpen);
            // Starts empty for each shift state but is shared by all groups. The shift tile may
            // thus keep its name between the two states, while the two messages tiles, in
            // different groups with one caption, need different names.
            QStringList names;
            for (const TileGroup &group : cabinetGroups(facts, kNoRun)) {
                for (const GroupTile &tile : group.tiles) {
                    QVERIFY2(!names.contains(tile.name), qPrintable(tile.name));
                    QVERIFY(tile.name.startsWith(u"tile"_s));
                    names.append(tile.name);
                }
            }
        }
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("groups");
        const QString personal = u"Азиза: Открыть личную смену, Личная страница, Сообщения"_s;
        // No waiters' cash at the end, since search() turns on table service only.
        const QString till = u"Касса: Внести деньги, Изъять деньги, Х-отчёт, Закрыть смену, Кассир на чеке, "
                             "Открыть денежный ящик, Чеки и возвраты, Возврат товаров"_s;
        // A query of blanks counts as no query, not as text that nothing contains.
        QTest::newRow("blanks keep every group")
            << u"   "_s
            << QStringList{
                   personal,
                   u"Гости: Доставки, Очередь на вход, Гости, Отзывы"_s,
                   u"Сервисы: Дашборд, Отчёты, Прогноз продаж, План на кухню, ИИ-ассистент, Журнал действий, Стоп-лист, Принтер чеков, Дисплей покупателя, Печать этикеток"_s,
                   u"Меню: Блюда, Товары, Полуфабрикаты, Ингредиенты, Модификаторы, Шкалы размеров, Категории, Наборы, Цеха, Прайс-листы, Скидки, Акции"_s,
                   u"Склад: Закупки, Поставщики, Перемещения, Инвентаризация, Остатки, Срок годности, Что закупить"_s,
                   u"Персонал: Персонал, Роли доступа, График работы, Зарплата, Редактировать явки, Сообщения"_s,
                   u"Аккаунт: Точки, Схема зала, Обложка входа, Обновление программы, Чек, Табло для гостей, Типы оплат, Агрегаторы, Станции, Оповещения, Настройки, Справочный центр"_s,
                   u"Финансы: Расходы, Движение денег, Для бухгалтера"_s,
                   till};
        // The leading blank is cut and case is ignored, so " касса" meets the title "Касса". All
        // the group's tiles stay, though none of their captions contains the word.
        QTest::newRow("a group's title keeps it whole") << u" касса"_s << QStringList{till};
        // Matching is by part of a word: "чек" is found in "чеков", "Чек", "чеке" and "Чеки". None
        // of the three titles contains it, so each of these groups keeps only its matching tiles,
        // in their old order, and groups with no match drop out.
        QTest::newRow("only the tiles that match")
            << u"чек"_s
            << QStringList{u"Сервисы: Принтер чеков"_s, u"Аккаунт: Чек"_s,
                           u"Касса: Кассир на чеке, Чеки и возвраты"_s};
        QTest::newRow("the user's name is the personal group's title") << u"АЗИЗ"_s << QStringList{personal};
        // The word does occur in the till's status line, because search() sets a shift manager. An
        // empty result shows that the line was not looked at.
        QTest::newRow("status lines are not searched") << u"Менеджер"_s << QStringList();
        QTest::newRow("nothing") << u"ъъъ"_s << QStringList();
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, groups);
        // The owner's full home is built once and then filtered, so the kept groups can be
        // compared with the ones they came from.
        CabinetFacts facts = catalogueFacts(u"owner"_s, {}, {}, {u"tableService"_s}, true);
        facts.shiftManagerName = u"Бобур"_s;
        const QList<TileGroup> all = cabinetGroups(facts, kNoRun);
        const QList<TileGroup> kept = searchCabinetGroups(all, query);
        QCOMPARE(catalogueLines(kept), groups);
        // A group that stays keeps its look.
        for (const TileGroup &group : kept) {
            // The title identifies a group, as the filter may have changed its tiles and its place
            // in the list. The check after the search keeps the iterator from being read when it
            // points past the end.
            const auto same = std::find_if(all.begin(), all.end(),
                                           [&](const TileGroup &g) { return g.title == group.title; });
            QVERIFY(same != all.end());
            QCOMPARE(group.subtitle, same->subtitle);
            QCOMPARE(group.wide, same->wide);
            QCOMPARE(group.colour, same->colour);
        }
    }

    void destination_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("accessTypes");
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<int>("tables");
        QTest::addColumn<int>("destination");
        const int till = int(OrdersDestination::Till);
        const int tables = int(OrdersDestination::WaiterTables);
        const int none = int(OrdersDestination::None);
        const QStringList waiter{u"waiter"_s};
        QTest::newRow("no access types: the till")
            << u"cashier"_s << QStringList() << QStringList() << 0 << till;
        // The till wins although waiter stands first in the list and the location has table
        // service with three tables, so neither the order of access types nor the menu decides
        // here.
        QTest::newRow("till before tables") << u"cashier"_s << QStringList{u"waiter"_s, u"till"_s}
                                            << QStringList{u"tableService"_s} << 3 << till;
        // The only access type is kds, but the owner role opens the till all the same.
        QTest::newRow("owner opens the till")
            << u"owner"_s << QStringList{u"kds"_s} << QStringList() << 0 << till;
        QTest::newRow("waiter, table service with tables")
            << u"waiter"_s << waiter << QStringList{u"tableService"_s} << 3 << tables;
        QTest::newRow("waiter, table service without tables")
            << u"waiter"_s << waiter << QStringList{u"tableService"_s} << 0 << none;
        // Waiter mode makes up for the missing tables: the row above, with table service and no
        // tables, leads nowhere. The next row shows that waiter mode does not need table service
        // either.
        QTest::newRow("waiter, no tables but waiter mode")
            << u"waiter"_s << waiter << QStringList{u"tableService"_s, u"waiterMode"_s} << 0 << tables;
        QTest::newRow("waiter mode alone")
            << u"waiter"_s << waiter << QStringList{u"waiterMode"_s} << 0 << tables;
        // Three tables without table service or waiter mode are not enough. Tables count only
        // together with table service.
        QTest::newRow("waiter without either") << u"waiter"_s << waiter << QStringList() << 3 << none;
        // A null menu has no tables and no switches, so a waiter has nowhere to go until one is
        // there. A till user in the next row is not held back, since the till does not depend on
        // the menu.
        QTest::newRow("waiter without a menu")
            << u"waiter"_s << waiter << QStringList{u"no menu"_s} << 0 << none;
        QTest::newRow("till user without a menu")
            << u"cashier"_s << QStringList{u"till"_s} << QStringList{u"no menu"_s} << 0 << till;
        // Waiter mode is a property of the location and gives nothing to a user whose access types
        // include neither waiter nor till.
        QTest::newRow("office only") << u"manager"_s << QStringList{u"office"_s}
                                     << QStringList{u"waiterMode"_s} << 0 << none;
    }
    void destination()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, accessTypes);
        QFETCH(QStringList, switches);
        QFETCH(int, tables);
        QFETCH(int, destination);
        CabinetFacts facts;
        // Built by hand because catalogueFacts fixes the table count at two, and here it varies.
        // The permissions stay empty, so the outcome rests on the role, the access types and the
        // menu alone.
        facts.user = RosterUser{.id = u"u-2"_s, .name = u"Олим"_s, .role = role, .accessTypes = accessTypes};
        facts.menu = catalogueMenu(switches, tables);
        QCOMPARE(int(ordersDestination(facts)), destination);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included here, after the class.
VELK_TEST(CabinetCatalogueTest)
#include "cabinet_catalogue_test.moc"
