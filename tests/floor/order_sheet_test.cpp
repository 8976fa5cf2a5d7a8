/*
 * Checks OrderSheet::of, which turns an order's JSON into the dialog's title, pills, opened line,
 * items, dues, hint and buttons. The data-driven test runs once per row and compares the buttons
 * and the hint, with each button flattened to one string. The content test covers the other parts
 * on one detailed order, then on a changed copy of it. Both go through the same text helper, whose
 * menu, language and fixed moment in UTC+5 settle the wording and local times they expect.
 */
#include "test_main.h"

#include "core/menu/menu.h"
#include "floor/board/order_row_text.h"
#include "floor/board/order_sheet.h"

#include <QTest>
#include <QTimeZone>

using namespace velk;
using namespace velk::core;
using namespace velk::floor;
using namespace Qt::StringLiterals;

namespace {

// With t-5 as the sole table, an order at t-9 has a table id that this menu cannot resolve, and
// the rows below tell the two cases apart.
std::shared_ptr<const Menu> sheetMenu()
{
    auto menu = std::make_shared<Menu>();
    menu->currency = u"UZS"_s;
    menu->tables = {{.id = u"t-5"_s, .name = u"5"_s}};
    return menu;
}

// The zone is an offset in seconds: 5 × 3600 = 18000.
OrderRowText sheetText()
{
    // 16 December 2026, 14:00 in the test's zone (Tashkent, UTC+5).
    return OrderRowText(sheetMenu(), u"ru"_s, QDateTime(QDate(2026, 12, 16), QTime(14, 0), QTimeZone(18000)));
}

// A primary button "Оплатить" with the choice pay becomes "Оплатить * → pay". Comparing the whole
// list then checks wording, order, the primary mark and the choice together, and an extra or
// missing button fails as well.
QStringList labels(const OrderSheet &sheet)
{
    QStringList out;
    for (const OrderSheet::Button &button : sheet.buttons)
        out.append(button.label + (button.primary ? u" *"_s : QString()) + u" → "_s + button.choice);
    return out;
}

} // namespace

// What the order actions dialog shows and offers for an order's state.
class OrderSheetTest : public QObject
{
    Q_OBJECT

private slots:
    void moves_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("hint");
        const QString kitchen =
            u"Оплачен. Выдать можно, когда кухня отметит заказ готовым (экран КДС). Возврат: Инструменты, Чеки."_s;
        // paidAt is null here and absent in the next two rows; both count as unpaid.
        QTest::newRow("unpaid at a table of the menu")
            << QByteArray(R"({"id":"o","number":7,"status":"new","tableId":"t-5","paidAt":null})")
            << QStringList{u"Дозаказать → add"_s, u"Предоплата → prepay"_s, u"Закрыть счёт стола * → pay"_s,
                           u"Закрыть → close"_s}
            << u"Не оплачен. Сначала оплата, потом выдача."_s;
        // Without the table in the menu "Дозаказать" is not offered, yet the tableId alone still
        // makes the payment button close the table's bill. The held course puts its button first.
        QTest::newRow("unpaid at a table the menu lacks")
            << QByteArray(R"({"id":"o","number":7,"status":"new","tableId":"t-9","heldCourse":2})")
            << QStringList{u"Подать 2-й курс → course"_s, u"Предоплата → prepay"_s,
                           u"Закрыть счёт стола * → pay"_s, u"Закрыть → close"_s}
            << u"Не оплачен. Сначала оплата, потом выдача."_s;
        // Being ready is not enough to hand the order out: while it is unpaid there is no complete
        // button, and payment stays primary.
        QTest::newRow("unpaid at the counter")
            << QByteArray(R"({"id":"o","number":7,"status":"ready"})")
            << QStringList{u"Предоплата → prepay"_s, u"Оплатить * → pay"_s, u"Закрыть → close"_s}
            << u"Не оплачен. Сначала оплата, потом выдача."_s;
        // "x" is no readable time but still counts as paid. With the kitchen unfinished no button
        // is primary, and the hint explains the wait.
        QTest::newRow("paid, not ready, a course held")
            << QByteArray(R"({"id":"o","number":7,"status":"in_progress","paidAt":"x","heldCourse":3})")
            << QStringList{u"Подать 3-й курс → course"_s, u"Закрыть → close"_s} << kitchen;
        QTest::newRow("paid and ready at the counter")
            << QByteArray(R"({"id":"o","number":7,"status":"ready","paidAt":"x"})")
            << QStringList{u"Выдать заказ * → complete"_s, u"Закрыть → close"_s}
            << u"Возврат: Инструменты, Чеки."_s;
        // A tableId changes just the wording of the complete button, not its choice or the hint.
        QTest::newRow("paid and ready at a table")
            << QByteArray(R"({"id":"o","number":7,"status":"ready","paidAt":"x","tableId":"t-5"})")
            << QStringList{u"Завершить заказ * → complete"_s, u"Закрыть → close"_s}
            << u"Возврат: Инструменты, Чеки."_s;
    }

    void moves()
    {
        // Each name and type fetched must match a column of moves_data, and the rows must stream
        // their values in the order the columns were added.
        QFETCH(QByteArray, order);
        QFETCH(QStringList, buttons);
        QFETCH(QString, hint);
        const OrderSheet sheet = OrderSheet::of(Json::parse(order.toStdString()), sheetText());
        QCOMPARE(labels(sheet), buttons);
        QCOMPARE(sheet.hint, hint);
    }

    // The content: pills, the opened line only when the time parses,
    // items with their half portions, modifiers and notes, the dues.
    void content()
    {
        const Json order = Json::parse(R"({"id":"o","number":12,"status":"in_progress","tableId":"t-5",
            "tableName":"5","createdAt":"2026-12-16T04:07:00Z","waiterName":"Азиз","customerName":"Лола",
            "priority":true,"total":15000,"prepaid":5000,
            "items":[{"quantity":2,"portion":0.5,"name":{"ru":"Плов","en":"Pilaf"},
                      "modifiers":[{"name":"Без лука"}],"note":"Острее"},
                     {"name":"Чай"}]})");
        const OrderSheet sheet = OrderSheet::of(order, sheetText());
        QCOMPARE(sheet.title, u"№ 12 · 5"_s);
        QStringList pills;
        // Collects the texts so that value() can give an empty string for a missing pill, which
        // fails the comparison instead of reading past the end.
        for (const BoardTag &pill : sheet.pills)
            pills.append(pill.text);
        QCOMPARE(pills.value(0), u"Готовится"_s);
        QCOMPARE(pills.value(1), u"Не оплачен"_s);
        QCOMPARE(pills.last(), u"Вне очереди"_s);
        QVERIFY(sheet.opened.startsWith(u"Открыт "_s));
        // 04:07 UTC plus five hours is 09:07 on the same day.
        QVERIFY(sheet.opened.contains(u"16.12 09:07"_s));
        QVERIFY(sheet.opened.endsWith(u" · Азиз · Лола"_s));
        // A wrong count ends the test here, before the indexing below.
        QCOMPARE(sheet.items.size(), 2);
        QCOMPARE(sheet.items[0].first, u"2× ½ Плов"_s);
        QCOMPARE(sheet.items[0].modifiers, QStringList{u"+ Без лука"_s});
        QCOMPARE(sheet.items[0].note, u"Острее"_s);
        // The second item carries no quantity, which shows as 1×.
        QCOMPARE(sheet.items[1].first, u"1× Чай"_s);
        QCOMPARE(sheet.dues.size(), 2);
        QVERIFY(sheet.dues[0].startsWith(u"внесено "_s));
        QVERIFY(sheet.dues[1].startsWith(u"к оплате "_s));

        // The copy leaves waiter, customer, total and prepaid in place, so what disappears below
        // is due to the two changed fields alone.
        Json odd = order;
        odd["createdAt"] = "вчера";
        odd["paidAt"] = "2026-12-16T05:00:00Z";
        const OrderSheet paid = OrderSheet::of(odd, sheetText());
        // An unreadable time removes the whole line, the names included.
        QVERIFY(paid.opened.isEmpty());
        QVERIFY(paid.dues.isEmpty());
        QCOMPARE(paid.pills.value(1).text, u"Оплачен"_s);
    }
};

// The .moc include has to come after the class, because Q_OBJECT is used in a .cpp file.
VELK_TEST(OrderSheetTest)
#include "order_sheet_test.moc"
