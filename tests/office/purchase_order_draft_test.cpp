/*
 * Checks a purchase order draft from the choice of supplier to the body it sends. A draft is built
 * from a JSON list of suppliers, takes items as lines and keeps quantities and prices as the text
 * that was typed. Amounts, the total, the first problem and the body are worked out from that text
 * when asked for, so the tests write straight into the draft's fields and compare what its methods
 * then return.
 */
#include "test_main.h"

#include "core/json.h"
#include "i18n/current_language.h"
#include "i18n/purchase_orders_l.h"
#include "office/purchase_order_draft.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

// Two suppliers, so a draft built from this list starts with none chosen; a test that needs one
// sets supplierId itself.
const Json kSuppliers = json::parse(R"([{"id":"s1","name":"ФруктОпт"},{"id":"s2","name":"Молоко"}])");

// A null cost leaves costPerUnit out altogether, so the "absent" price row tests an item without
// the key, not one that holds null.
Json item(const char *id, const char *name, Json cost = Json())
{
    Json out{{"id", id}, {"name", name}, {"unit", "kg"}};
    if (!cost.is_null())
        out["costPerUnit"] = cost;
    return out;
}

} // namespace

class PurchaseOrderDraftTest : public QObject
{
    Q_OBJECT

private slots:
    // problemsInOrder() compares Russian texts, so the language has to be set before it runs.
    void initTestCase() { i18n::CurrentLanguage::instance().setCode(u"ru"_s); }

    void supplierChosenOnlyWhenAlone()
    {
        QCOMPARE(PurchaseOrderDraft(json::parse(R"([{"id":"s9","name":"A"}])")).supplierId, u"s9"_s);
        QVERIFY(!PurchaseOrderDraft(kSuppliers).supplierId);
        QVERIFY(!PurchaseOrderDraft(Json::array()).supplierId);
    }

    void startPrice_data()
    {
        QTest::addColumn<QByteArray>("cost");
        QTest::addColumn<QString>("price");
        // The cost counts hundredths: 1234567 is 12345.67, shown with its thousands set apart. In
        // the next row 100000 is exactly 1000, and the decimals are dropped.
        QTest::newRow("grouped with cents") << "1234567"_ba << u"12 345.67"_s;
        QTest::newRow("whole units") << "100000"_ba << u"1 000"_s;
        // Zero, absent and negative costs all give an empty text, so none of them looks like a
        // price of 0.
        QTest::newRow("zero") << "0"_ba << u""_s;
        QTest::newRow("absent") << "null"_ba << u""_s;
        QTest::newRow("negative") << "-5"_ba << u""_s;
    }
    void startPrice()
    {
        QFETCH(QByteArray, cost);
        QFETCH(QString, price);
        QCOMPARE(PurchaseOrderDraft::startPrice(item("i1", "Мука", json::parse(cost))), price);
    }

    void anItemIsNeverOnTwoLines()
    {
        PurchaseOrderDraft draft(kSuppliers);
        QCOMPARE(draft.addItem(item("a", "Мука")), 0);
        QCOMPARE(draft.addItem(item("b", "Сахар")), 1);
        draft.lines[0].quantityText = u"2"_s;
        // Adding an item that already has a line returns that line's index, 0 here, and leaves the
        // typed quantity alone.
        QCOMPARE(draft.addItem(item("a", "Мука")), 0);
        QCOMPARE(draft.lines.size(), 2);
        QCOMPARE(draft.lines[0].quantityText, u"2"_s);
        draft.remove(0);
        QCOMPARE(draft.lines.size(), 1);
        QCOMPARE(draft.lines[0].id, u"b"_s);
    }

    void amounts_data()
    {
        QTest::addColumn<QStringList>("lines"); // quantity, price, quantity, price...
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("total");
        QTest::newRow("quantity times price")
            << QStringList{u"2.5"_s, u"1 000"_s} << QStringList{u"2 500"_s} << u"2 500"_s;
        QTest::newRow("no price, no amount") << QStringList{u"3"_s, u""_s} << QStringList{u""_s} << u"0"_s;
        // The products are 0.005 and 0.01, together 0.015. Both amounts and the total are shown in
        // whole units, hence 0 throughout.
        QTest::newRow("exact decimals add up")
            << QStringList{u"0.1"_s, u"0.05"_s, u"0.2"_s, u"0.05"_s} << QStringList{u"0"_s, u"0"_s} << u"0"_s;
        // 1234.5 times 0.01 is 12.345 and the second line adds 0.005. The total is rounded from
        // the exact 12.35, not put together from shown amounts.
        QTest::newRow("each line and the total rounded once")
            << QStringList{u"1 234,5"_s, u"0.01"_s, u"1"_s, u"0.005"_s} << QStringList{u"12"_s, u"0"_s}
            << u"12"_s;
        // The exact product is 15241556.77489, which rounds up to 15 241 557.
        QTest::newRow("many digits stay exact")
            << QStringList{u"1 234.567"_s, u"12 345.67"_s} << QStringList{u"15 241 557"_s} << u"15 241 557"_s;
    }
    void amounts()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, amounts);
        QFETCH(QString, total);
        PurchaseOrderDraft draft(kSuppliers);
        for (qsizetype i = 0; i < lines.size(); i += 2) {
            // The index serves as the item id. Ids must differ here, because addItem() would
            // otherwise return an earlier line and its texts would be overwritten.
            const qsizetype at = draft.addItem(item(QByteArray::number(i).constData(), "x"));
            draft.lines[at].quantityText = lines[i];
            draft.lines[at].priceText = lines[i + 1];
        }
        // There is one amount for every two entries of lines, in the order the lines were added.
        for (qsizetype i = 0; i < amounts.size(); ++i) {
            const Decimal amount = draft.lines[i].amount();
            // An amount above 0 that rounds to nothing still shows 0.
            QCOMPARE(PurchaseOrderDraft::amountText(amount), amount.sign() > 0 ? amounts[i] : QString());
        }
        // Unlike an amount, a total of nothing is shown as 0, not as an empty text.
        QCOMPARE(PurchaseOrderDraft::totalText(draft.total()), total);
    }

    void problemsInOrder()
    {
        const PurchaseOrdersL &t = purchaseOrdersL();
        PurchaseOrderDraft draft(kSuppliers);
        // Only the first problem is reported: supplier, then lines, then quantities. Each step
        // below mends one and expects the next.
        QCOMPARE(draft.problem(t), u"Выберите поставщика"_s);
        draft.supplierId = u"s2"_s;
        QCOMPARE(draft.problem(t), u"Добавьте хотя бы одну позицию"_s);
        draft.addItem(item("a", "Мука"));
        QCOMPARE(draft.problem(t), u"Укажите количество в каждой строке"_s);
        QVERIFY(PurchaseOrderDraft::quantityMissing(draft.lines[0]));
        // A typed 0 counts as missing, just like an empty quantity.
        draft.lines[0].quantityText = u"0"_s;
        QCOMPARE(draft.problem(t), u"Укажите количество в каждой строке"_s);
        draft.lines[0].quantityText = u"1"_s;
        QVERIFY(!PurchaseOrderDraft::quantityMissing(draft.lines[0]));
        // The line still has no price, and that is no problem: a price may be left out.
        QCOMPARE(draft.problem(t), std::nullopt);
    }

    void body()
    {
        PurchaseOrderDraft draft(kSuppliers);
        draft.supplierId = u"s1"_s;
        draft.note = u"  до обеда  "_s;
        // No price is typed for this line; the 12345.67 expected below comes from the item's cost
        // of 1234567 hundredths.
        draft.addItem(item("a", "Мука", 1234567));
        draft.addItem(item("b", "Сахар"));
        draft.addItem(item("c", "Соль"));
        draft.lines[0].quantityText = u"1 234,5"_s;
        draft.lines[1].quantityText = u"0.001"_s;
        // A typed 0 is sent as a unitCost of 0, while the line for "c", with no price at all, is
        // sent without that key.
        draft.lines[1].priceText = u"0"_s;
        draft.lines[2].quantityText = u"2"_s;
        const Json want = json::parse(R"({"supplierId":"s1","note":"до обеда","lines":[)"
                                      R"({"productId":"a","quantity":1234.5,"unitCost":12345.67},)"
                                      R"({"productId":"b","quantity":0.001,"unitCost":0},)"
                                      R"({"productId":"c","quantity":2}]})");
        // Written out and parsed again, the body is compared as the receiver would read it. The
        // check of the text further down shows that 12345.67 is written with just those digits.
        const Json have = json::parse(draft.body().dump());
        QVERIFY2(have == want, have.dump().c_str());
        QCOMPARE(QString::fromStdString(have["lines"][0].dump()),
                 uR"({"productId":"a","quantity":1234.5,"unitCost":12345.67})"_s);
        // A note of spaces is trimmed to an empty text, and the key is still sent.
        draft.note = u"   "_s;
        QVERIFY(draft.body()["note"] == Json(""));
    }

    void snapshotFollowsWhatWasTyped()
    {
        PurchaseOrderDraft draft(kSuppliers);
        const QString opened = draft.snapshot();
        // Spaces in the note leave the snapshot as it was when opened, whereas a supplier, a line
        // or a quantity changes it.
        draft.note = u"  "_s;
        QCOMPARE(draft.snapshot(), opened);
        draft.supplierId = u"s1"_s;
        const QString chosen = draft.snapshot();
        QVERIFY(chosen != opened);
        draft.addItem(item("a", "Мука"));
        QVERIFY(draft.snapshot() != chosen);
        const QString added = draft.snapshot();
        draft.lines[0].quantityText = u" 2 "_s;
        QVERIFY(draft.snapshot() != added);
    }

    void suggestions()
    {
        QList<Json> items;
        // Odd indexes are flour and even ones sugar, twenty of each, so the first match for flour
        // is index 1.
        for (int i = 0; i < 40; ++i)
            items.append(item(QByteArray::number(i).constData(), i % 2 ? "Мука пшеничная" : "Сахар"));
        QVERIFY(PurchaseOrderDraft::suggestions(items, u"  "_s).isEmpty());
        const QList<qsizetype> found = PurchaseOrderDraft::suggestions(items, u" МУКА"_s);
        QCOMPARE(found.size(), 20);
        QCOMPARE(found.first(), 1);
        // Both names contain this letter, so all 40 items match and the list is cut at 30.
        QCOMPARE(PurchaseOrderDraft::suggestions(items, u"а"_s).size(), 30);
    }
};

VELK_TEST(PurchaseOrderDraftTest)

#include "purchase_order_draft_test.moc"
