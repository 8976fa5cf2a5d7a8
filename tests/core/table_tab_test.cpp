/*
 * Checks how TableTab::fromJson turns the JSON of a table's tab into a typed record. One test
 * feeds the smallest tab that still reads and looks at the defaults, one feeds a full tab and
 * follows its values down to items and guests, and a data-driven one feeds tabs with a single
 * fault each and expects JsonShapeError. The tests share nothing: each parses its own text and
 * looks only at the record or exception that comes back.
 */
#include "test_main.h"

#include "core/table_tab.h"

#include <QTest>

using namespace velk;
using namespace velk::core;

// The tab as the till and the tables screen read it: what must be there,
// what every other key means when it is absent, and that a wrong type fails
// the whole read instead of reading as a tab that owes nothing.
class TableTabTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults()
    {
        // 1234.5 is an exact tie in binary floating point. Rounding to even or cutting off the
        // fraction would both give 1234, so the 1235 below pins down the rounding rule as well as
        // the default values.
        const TableTab tab = TableTab::fromJson(json::parse(R"({"orders": [], "total": 1234.5})"));
        QVERIFY(tab.orders.isEmpty());
        QCOMPARE(tab.total, 1235); // whole minor units, halves away from zero
        QCOMPARE(tab.prepaid, 0);
        QCOMPARE(tab.discount, 0);
        QVERIFY(tab.guests.isEmpty());
        QVERIFY(!tab.heldCourse);
        QVERIFY(!tab.openedAt);
        QVERIFY(!tab.guestCount);
        QVERIFY(tab.servedBy.isEmpty());
        QVERIFY(!tab.locationName);
        QVERIFY(!tab.visitNumber);
        QVERIFY(!tab.offline);
    }

    void whole()
    {
        const TableTab tab = TableTab::fromJson(json::parse(R"({
            "orders": [
              {"id": "o-1", "clientUuid": "u-1", "total": 5000, "items": [
                 {"id": "i-1", "name": {"ru": "Плов", "en": "Pilaf"}, "quantity": 0.5, "unitPrice": 10000,
                  "soldByWeight": true, "unit": "kg", "modifiers": [{"name": "Лук"}], "course": 2,
                  "firedAt": null, "note": "острый", "station": "ks-hot", "type": "dish", "promotionId": "pr"}]},
              {"clientUuid": "u-2", "total": 0, "items": [{"name": "Чай", "unitPrice": 0, "productId": "p-tea",
                                                            "guest": 2}]}],
            "total": 5000, "prepaid": 1000, "discount": 200,
            "guests": [{"guest": 1, "remaining": 2249.5, "paid": 750}, {"guest": 2, "remaining": 0}],
            "heldCourse": 2, "openedAt": "2026-03-01T09:00:00.000Z", "guestCount": 3,
            "servedBy": ["Нигора"], "locationName": "Велк Центр", "visitNumber": 17, "offline": true})"));
        QCOMPARE(tab.orders.size(), 2);
        QCOMPARE(tab.orders[0].ref(), QStringLiteral("o-1"));
        // The second order was sent without an id, so ref() falls back to its clientUuid behind a
        // "client:" prefix.
        QCOMPARE(tab.orders[1].ref(), QStringLiteral("client:u-2"));
        const TableTab::Item &item = tab.orders[0].items[0];
        QCOMPARE(item.name.text(QStringLiteral("en")), QStringLiteral("Pilaf"));
        QCOMPARE(item.quantity, 0.5);
        QVERIFY(item.soldByWeight);
        QCOMPARE(item.modifiers.size(), 1);
        QCOMPARE(item.course, std::optional<int>(2));
        QVERIFY(!item.firedAt);
        QCOMPARE(item.promotionId, std::optional<QString>(QStringLiteral("pr")));
        const TableTab::Item &plain = tab.orders[1].items[0];
        QCOMPARE(plain.quantity, 1.0);
        QVERIFY(!plain.soldByWeight);
        QVERIFY(!plain.id);
        // Carried onward whole, keys the record does not read included.
        QCOMPARE(QString::fromUtf8(json::dump(plain.json)),
                 QStringLiteral(R"({"name":"Чай","unitPrice":0,"productId":"p-tea","guest":2})"));
        // Guest amounts round as the total does: 2249.5 becomes 2250. The paid field is optional
        // so that guest 2, sent without it, differs from a guest who paid 0.
        QCOMPARE(tab.guests[0].remaining, 2250);
        QCOMPARE(tab.guests[0].paid, std::optional<qint64>(750));
        QVERIFY(!tab.guests[1].paid);
        QCOMPARE(tab.heldCourse, std::optional<int>(2));
        // Sent as the number 17 but held as text. Other types are not converted: refused_data()
        // has a list in this place, and it fails the read.
        QCOMPARE(tab.visitNumber, std::optional<QString>(QStringLiteral("17")));
        QCOMPARE(tab.servedBy, QStringList{QStringLiteral("Нигора")});
        QVERIFY(tab.offline);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::newRow("no total") << R"({"orders": []})";
        QTest::newRow("total as text") << R"({"orders": [], "total": "5000"})";
        QTest::newRow("no orders") << R"({"total": 5000})";
        QTest::newRow("orders not a list") << R"({"orders": {}, "total": 5000})";
        QTest::newRow("not an object") << R"([1, 2])";
        QTest::newRow("prepaid as text") << R"({"orders": [], "total": 1, "prepaid": "1"})";
        QTest::newRow("offline as text") << R"({"orders": [], "total": 1, "offline": "yes"})";
        QTest::newRow("guest without remaining") << R"({"orders": [], "total": 1, "guests": [{"guest": 1}]})";
        // The tab's own total is present here, so the failure has to come from the order inside
        // the list.
        QTest::newRow("order without total") << R"({"orders": [{"items": []}], "total": 1})";
        QTest::newRow("item price as text")
            << R"({"orders": [{"total": 1, "items": [{"name": "a", "unitPrice": "1"}]}], "total": 1})";
        QTest::newRow("item name a number")
            << R"({"orders": [{"total": 1, "items": [{"name": 5, "unitPrice": 1}]}], "total": 1})";
        QTest::newRow("servedBy with a number") << R"({"orders": [], "total": 1, "servedBy": [1]})";
        QTest::newRow("visitNumber a list") << R"({"orders": [], "total": 1, "visitNumber": [1]})";
    }
    void refused()
    {
        QFETCH(QString, tab);
        // Each row is well-formed JSON, so parse() gets through and the exception has to come from
        // the shape checks in fromJson().
        QVERIFY_THROWS_EXCEPTION(JsonShapeError, TableTab::fromJson(json::parse(tab.toUtf8())));
    }
};

VELK_TEST(TableTabTest)
#include "table_tab_test.moc"
