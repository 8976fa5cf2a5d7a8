/*
 * Plays short scripts of cashier actions on a ReturnDraft and checks what comes out: the last
 * line, the total, the JSON body, the identity of repeated attempts and the snapshot. play() turns
 * each string into a call on the draft and carries the key of the tapped line from step to step,
 * so table rows can describe whole sequences. Every draft is built on the shared
 * OfflineStore::instance(), but nothing is sent here; bodies are only built and compared. A table
 * slot and its _data slot meet through column names, which must match the names given to QFETCH.
 */
#include "test_main.h"

#include "core/json.h"
#include "core/menu/menu_product.h"
#include "core/menu/name_map.h"
#include "sync/offline_store.h"
#include "till/returns/return_draft.h"

#include <QTest>

#include <limits>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

// JSON compared as text, so that a failure shows both values.
QString draftJson(const Json &value)
{
    // dump() keeps key order and number form, so the integer 2 and the double 2.0 come out as
    // different text and do not compare equal.
    return QString::fromStdString(value.dump());
}

// Prices are held in hundredths of what the cashier types: 1200000 here is 12 000 in the price
// field, just as the row "price 12 500" ends at 1250000.
MenuProduct product(const QString &id, qint64 price, const Json &name)
{
    MenuProduct p;
    p.id = id;
    p.basePrice = price;
    p.name = NameMap::fromJson(name);
    return p;
}

MenuProduct tea()
{
    return product(u"p-tea"_s, 1200000, Json{{"ru", "Чай"}, {"en", "Tea"}});
}

// Has no Russian name, and "uz" stands before "en". body() depends on both: it expects the first
// name, "Somsa", to be sent.
MenuProduct samsa()
{
    return product(u"p-samsa"_s, 900000, Json{{"uz", "Somsa"}, {"en", "Samsa"}});
}

// Plays steps on a draft: "tea" and "samsa" tap a product; "qty <text>",
// "price <text>", "plus", "minus" and "remove" act on the line of the last
// tapped product.
void play(ReturnDraft &draft, const QStringList &steps)
{
    // A step that acts on a line needs a tap before it, because the key is set by taps alone.
    // After "remove" it still names the removed line until the next tap.
    int key = 0;
    for (const QString &step : steps) {
        // Takes all that follows the first space, inner spaces included: "price 12 500" passes "12
        // 500", and "qty " passes an empty text, which is how a cleared field is played.
        const QString arg = step.section(u' ', 1);
        if (step == u"tea" || step == u"samsa") {
            const MenuProduct tapped = step == u"tea" ? tea() : samsa();
            // The price goes in apart from the product. Steps start from the base price, which a
            // later "price" step replaces on the line.
            draft.add(tapped, tapped.basePrice);
            // A repeated tap raises the line already there instead of adding one, so the line is
            // found by product id and not assumed to be the last.
            for (const ReturnLine &line : draft.lines()) {
                if (line.product.id == QStringLiteral("p-") + step)
                    key = line.key;
            }
        } else if (step.startsWith(u"qty ")) {
            draft.typeQty(key, arg);
        } else if (step.startsWith(u"price ")) {
            draft.typePrice(key, arg);
        } else if (step == u"plus") {
            draft.increment(key);
        } else if (step == u"minus") {
            draft.decrement(key);
        } else if (step == u"remove") {
            draft.remove(key);
        } else {
            // QFAIL records the failure and returns from play() only. The calling slot goes on
            // with the steps played so far, so look at this message before any later mismatch.
            QFAIL(qPrintable(u"unknown step "_s + step));
        }
    }
}

// Keeps the order in which the object iterates, so comparing the result checks the order of the
// keys as well as their presence.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    return keys;
}

} // namespace

// The goods a guest brings back without a receipt, as the cashier sets them
// up: quantities typed or stepped, prices typed, the total, the body sent
// and its identity across attempts.
class ReturnDraftTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the last touched line holds after the steps, and the draft's total.
    void lines_data()
    {
        // qty is the number the draft counts with and qtyText is what the field shows. They part
        // when the typed text is not taken: typing 0 over 2 leaves qty at 2 and the text at "0".
        // Both, like price and canDecrement, belong to the last line, while total covers all
        // lines.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("qtyText");
        QTest::addColumn<qint64>("price");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("canSubmit");
        QTest::addColumn<bool>("canDecrement");

        QTest::newRow("one tap") << QStringList{u"tea"_s} << 1 << 1.0 << u"1"_s << qint64(1200000)
                                 << qint64(1200000) << true << false;
        QTest::newRow("two taps, one line of 2") << QStringList{u"tea"_s, u"tea"_s} << 1 << 2.0 << u"2"_s
                                                 << qint64(1200000) << qint64(2400000) << true << true;
        // The comma is read as a decimal mark and the text stays as typed. 1.5 × 1200000 gives
        // 1800000, and above 1 the minus button is open.
        QTest::newRow("1,5 typed") << QStringList{u"tea"_s, u"qty 1,5"_s} << 1 << 1.5 << u"1,5"_s
                                   << qint64(1200000) << qint64(1800000) << true << true;
        // A step rewrites the text from the number, so the typed comma turns into a dot: 1.5 − 1
        // is shown as "0.5". Below 1 there is nothing more to step down.
        QTest::newRow("1,5 then minus") << QStringList{u"tea"_s, u"qty 1,5"_s, u"minus"_s} << 1 << 0.5
                                        << u"0.5"_s << qint64(1200000) << qint64(600000) << true << false;
        // play() calls decrement() without asking canDecrement(), so this row shows that the draft
        // itself holds the floor. A line goes away through remove(), not by stepping down to 0.
        QTest::newRow("minus at 1 does nothing") << QStringList{u"tea"_s, u"minus"_s} << 1 << 1.0 << u"1"_s
                                                 << qint64(1200000) << qint64(1200000) << true << false;
        // The plus makes it 2 first, so a kept quantity can be told from a reset to 1: the total
        // stays 2 × 1200000.
        QTest::newRow("0 keeps the quantity, shown as typed")
            << QStringList{u"tea"_s, u"plus"_s, u"qty 0"_s} << 1 << 2.0 << u"0"_s << qint64(1200000)
            << qint64(2400000) << true << true;
        QTest::newRow("a lone comma keeps the quantity")
            << QStringList{u"tea"_s, u"qty ,"_s} << 1 << 1.0 << u","_s << qint64(1200000) << qint64(1200000)
            << true << false;
        QTest::newRow("empty keeps the quantity")
            << QStringList{u"tea"_s, u"qty 3"_s, u"qty "_s} << 1 << 3.0 << QString() << qint64(1200000)
            << qint64(3600000) << true << true;
        // Ordinary number parsing would accept both "-2" and "1e3". This row and the next keep the
        // quantity field to plain digits with a decimal mark.
        QTest::newRow("a sign is not a quantity") << QStringList{u"tea"_s, u"qty -2"_s} << 1 << 1.0 << u"-2"_s
                                                  << qint64(1200000) << qint64(1200000) << true << false;
        QTest::newRow("an exponent is not a quantity")
            << QStringList{u"tea"_s, u"qty 1e3"_s} << 1 << 1.0 << u"1e3"_s << qint64(1200000)
            << qint64(1200000) << true << false;
        QTest::newRow("plus after typing writes the number")
            << QStringList{u"tea"_s, u"qty 1,25"_s, u"plus"_s} << 1 << 2.25 << u"2.25"_s << qint64(1200000)
            << qint64(2700000) << true << true;
        // The line holds 1.1234, but the amount follows the thousandths that are shown: 1.123 ×
        // 1200000 = 1347600, where the unrounded quantity would give 1348080.
        QTest::newRow("thousandths, trailing zeros dropped")
            << QStringList{u"tea"_s, u"qty 0.1234"_s, u"plus"_s} << 1 << 1.1234 << u"1.123"_s
            << qint64(1200000) << qint64(1347600) << true << true;
        // A tap steps from the typed quantity, 2.5 + 1 = 3.5, and rewrites the text as the plus
        // button does.
        QTest::newRow("a tap after typing adds one")
            << QStringList{u"tea"_s, u"qty 2.5"_s, u"tea"_s} << 1 << 3.5 << u"3.5"_s << qint64(1200000)
            << qint64(4200000) << true << true;
        QTest::newRow("price 12 500") << QStringList{u"tea"_s, u"price 12 500"_s} << 1 << 1.0 << u"1"_s
                                      << qint64(1250000) << qint64(1250000) << true << false;
        // An emptied price counts as 0, unlike an emptied quantity, which keeps the last number.
        // With a total of 0 the draft cannot be submitted.
        QTest::newRow("price cleared is 0") << QStringList{u"tea"_s, u"price "_s} << 1 << 1.0 << u"1"_s
                                            << qint64(0) << qint64(0) << false << false;
        QTest::newRow("every price 0: nothing to submit")
            << QStringList{u"tea"_s, u"price 0"_s, u"samsa"_s, u"price "_s} << 2 << 1.0 << u"1"_s << qint64(0)
            << qint64(0) << false << false;
        // The plus acts on samsa, the last tap: 1200000 + 2 × 900000 = 3000000.
        QTest::newRow("two products, two lines")
            << QStringList{u"tea"_s, u"samsa"_s, u"plus"_s} << 2 << 2.0 << u"2"_s << qint64(900000)
            << qint64(3000000) << true << true;
        // The second tea tap finds its line again after samsa is gone and raises it to 2, so the
        // remaining line kept its quantity.
        QTest::newRow("removed line leaves the other")
            << QStringList{u"tea"_s, u"samsa"_s, u"remove"_s, u"tea"_s} << 1 << 2.0 << u"2"_s
            << qint64(1200000) << qint64(2400000) << true << true;
        // Safe form: the line amount must stay a 64-bit count.
        QTest::newRow("a quantity past the 64-bit amount is not taken")
            << QStringList{u"tea"_s, u"price 90000000000000000"_s, u"qty 2"_s} << 1 << 1.0 << u"2"_s
            << qint64(9000000000000000000) << qint64(9000000000000000000) << true << false;
        // The typed price becomes 9000000000000000000 in hundredths, just under the 64-bit limit
        // of 9223372036854775807, so two units would overflow. A refused typed quantity stays
        // visible in the field, as in the row above; a refused plus leaves the text at "1".
        QTest::newRow("nor by the plus button")
            << QStringList{u"tea"_s, u"price 90000000000000000"_s, u"plus"_s} << 1 << 1.0 << u"1"_s
            << qint64(9000000000000000000) << qint64(9000000000000000000) << true << false;
        // At price 0 the amount is 0 for any quantity, so a check on the amount alone would let
        // this one through. The quantity has to be bounded by itself.
        QTest::newRow("a huge quantity at price 0 is not taken")
            << QStringList{u"tea"_s, u"price 0"_s, u"qty 99999999999999999999"_s} << 1 << 1.0
            << u"99999999999999999999"_s << qint64(0) << qint64(0) << false << false;
        // Each line fits by itself, but their sum of 18000000000000000000 does not. The total is
        // held at the maximum instead of wrapping to a negative number, and the draft can still be
        // submitted.
        QTest::newRow("the total stops at the largest amount")
            << QStringList{u"tea"_s, u"price 90000000000000000"_s, u"samsa"_s, u"price 90000000000000000"_s}
            << 2 << 1.0 << u"1"_s << qint64(9000000000000000000) << std::numeric_limits<qint64>::max() << true
            << false;
    }

    void lines()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, lineCount);
        QFETCH(double, qty);
        QFETCH(QString, qtyText);
        QFETCH(qint64, price);
        QFETCH(qint64, total);
        QFETCH(bool, canSubmit);
        QFETCH(bool, canDecrement);

        ReturnDraft draft(OfflineStore::instance());
        play(draft, steps);
        QCOMPARE(draft.lines().size(), lineCount);
        // Every row has to end with at least one line, since last() must not be called on an empty
        // list. A row that leaves none would need a test of its own.
        const ReturnLine &line = draft.lines().last();
        // QCOMPARE on doubles allows a tiny relative difference, so 0.1234 + 1 need not match
        // 1.1234 to the last bit.
        QCOMPARE(line.qty, qty);
        QCOMPARE(line.qtyText, qtyText);
        QCOMPARE(line.price, price);
        QCOMPARE(draft.total(), total);
        QCOMPARE(draft.canSubmit(), canSubmit);
        QCOMPARE(ReturnDraft::canDecrement(line), canDecrement);
    }

    void qtyText_data()
    {
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << u"3"_s;
        // Guards against exponent form: QString::number() with its default six significant digits
        // would write 1.23457e+07.
        QTest::newRow("large whole") << 12345678.0 << u"12345678"_s;
        QTest::newRow("half") << 0.5 << u"0.5"_s;
        QTest::newRow("rounded to thousandths") << 1.23456 << u"1.235"_s;
        // Rounding comes before the zeros are dropped: 1.9999 becomes 2.000 and then "2", with no
        // decimal mark left behind.
        QTest::newRow("rounds to a whole") << 1.9999 << u"2"_s;
        QTest::newRow("trailing zeros") << 2.100 << u"2.1"_s;
    }

    void qtyText()
    {
        QFETCH(double, qty);
        QFETCH(QString, text);
        QCOMPARE(ReturnDraft::qtyText(qty), text);
    }

    // The keys in the service's order, the name in Russian else the first
    // one, the quantity as held, the reason trimmed or null.
    void body()
    {
        ReturnDraft draft(OfflineStore::instance());
        // Gives one whole and one fractional quantity, tea at 2 and samsa at 1.5, because the two
        // go out as different JSON number types.
        play(draft, {u"tea"_s, u"tea"_s, u"samsa"_s, u"qty 1,5"_s});
        draft.setMethod(u"card_terminal"_s);
        draft.setReason(u"   "_s);
        Json sent = draft.body(u"u-owner"_s, u"shift-1"_s);
        QCOMPARE(keysOf(sent), (QStringList{u"userId"_s, u"shiftId"_s, u"items"_s, u"method"_s, u"reason"_s,
                                            u"restock"_s}));
        QCOMPARE(draftJson(sent["userId"]), draftJson(Json("u-owner")));
        QCOMPARE(draftJson(sent["shiftId"]), draftJson(Json("shift-1")));
        QCOMPARE(draftJson(sent["method"]), draftJson(Json("card_terminal")));
        // Reading a missing key with [] on a non-const Json adds a null, so this check alone would
        // pass without a reason in the body. The key list compared above proves that the key was
        // sent.
        QVERIFY(sent["reason"].is_null());
        QCOMPARE(draftJson(sent["restock"]), draftJson(Json(false)));
        QCOMPARE(sent["items"].size(), 2u);
        QCOMPARE(keysOf(sent["items"][0]), (QStringList{u"productId"_s, u"name"_s, u"qty"_s, u"price"_s}));
        QCOMPARE(draftJson(sent["items"][0]["name"]), draftJson(Json("Чай")));
        // The line holds a double, yet a whole quantity goes out as the integer 2 and not as 2.0.
        QVERIFY(sent["items"][0]["qty"].is_number_integer());
        QCOMPARE(draftJson(sent["items"][0]["qty"]), draftJson(Json(2)));
        QCOMPARE(draftJson(sent["items"][0]["price"]), draftJson(Json(1200000)));
        QCOMPARE(draftJson(sent["items"][1]["productId"]), draftJson(Json("p-samsa")));
        QCOMPARE(draftJson(sent["items"][1]["name"]), draftJson(Json("Somsa"))); // no Russian: the first name
        QVERIFY(sent["items"][1]["qty"].is_number_float());
        QCOMPARE(sent["items"][1]["qty"].get<double>(), 1.5);

        // Trimming covers the line break as well as spaces, and leaves only the word itself.
        draft.setReason(u"  брак \n"_s);
        draft.setRestock(true);
        sent = draft.body(u"u-owner"_s, u"shift-1"_s);
        QCOMPARE(draftJson(sent["reason"]), draftJson(Json("брак")));
        QCOMPARE(draftJson(sent["restock"]), draftJson(Json(true)));
        // The plain body carries no identity. identifiedBody() is the call that puts clientUuid at
        // the end.
        QVERIFY(!sent.contains("clientUuid"));
    }

    // Until a method is picked: cash when offered (no menu here offers the
    // fixed list, cash first).
    void defaultMethod()
    {
        ReturnDraft draft(OfflineStore::instance());
        QCOMPARE(draft.method(), u"cash"_s);
        draft.setMethod(u"payme"_s);
        QCOMPARE(draft.method(), u"payme"_s);
    }

    // A body sent again unchanged carries the clientUuid of the attempt
    // before; any change to what is sent gives a new one.
    void identity_data()
    {
        // A word that identity() turns into one edit between the two bodies. A word without a
        // branch there edits nothing, so a new row needs its own branch.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("same");
        QTest::newRow("unchanged") << QString() << true;
        QTest::newRow("reason") << u"reason"_s << false;
        QTest::newRow("reason, only blanks around it") << u"blanks"_s << true;
        QTest::newRow("quantity") << u"qty"_s << false;
        // Typing "1,0" changes the text of the field but not the quantity of 1, and the identity
        // follows what is sent.
        QTest::newRow("quantity typed to what it was") << u"qty same"_s << true;
        QTest::newRow("method") << u"method"_s << false;
        QTest::newRow("restock") << u"restock"_s << false;
        QTest::newRow("price") << u"price"_s << false;
    }

    void identity()
    {
        QFETCH(QString, change);
        QFETCH(bool, same);
        ReturnDraft draft(OfflineStore::instance());
        play(draft, {u"tea"_s});
        draft.setReason(u"брак"_s);
        const int key = draft.lines().first().key;
        // The draft remembers the clientUuid as soon as an identified body is built. No send has
        // to happen in between for the second call to carry it over.
        const Json first = draft.identifiedBody(u"u-owner"_s, u"shift-1"_s);
        QVERIFY(first["clientUuid"].is_string());
        QCOMPARE(keysOf(first).last(), u"clientUuid"_s);
        if (change == u"reason")
            draft.setReason(u"гость передумал"_s);
        else if (change == u"blanks")
            draft.setReason(u" брак  "_s);
        else if (change == u"qty")
            draft.typeQty(key, u"2"_s);
        else if (change == u"qty same")
            draft.typeQty(key, u"1,0"_s);
        else if (change == u"method")
            draft.setMethod(u"card_terminal"_s);
        else if (change == u"restock")
            draft.setRestock(true);
        else if (change == u"price")
            draft.typePrice(key, u"100"_s);
        const Json second = draft.identifiedBody(u"u-owner"_s, u"shift-1"_s);
        QCOMPARE(second["clientUuid"] == first["clientUuid"], same);
        // clientUuid() follows the latest body, whether its identity was carried over or new.
        QCOMPARE(*draft.clientUuid(), QString::fromStdString(second["clientUuid"].get<std::string>()));
    }

    // What the unsaved-changes guard compares: lines as [id, qty, price],
    // the trimmed reason, the method, the restock switch.
    void snapshot()
    {
        ReturnDraft draft(OfflineStore::instance());
        // Taken before any step as the reference. The checks below undo each change before making
        // the next, so a difference can come from one field only.
        const Snapshot empty = draft.snapshot();
        play(draft, {u"tea"_s});
        QVERIFY(!sameSnapshot(empty, draft.snapshot()));
        // With the line removed the snapshot is equal again, so a product that was added and taken
        // back does not count as an unsaved change.
        draft.remove(draft.lines().first().key);
        QVERIFY(sameSnapshot(empty, draft.snapshot()));
        draft.setReason(u"  "_s);
        QVERIFY(sameSnapshot(empty, draft.snapshot()));
        draft.setRestock(true);
        QVERIFY(!sameSnapshot(empty, draft.snapshot()));
        draft.setRestock(false);
        draft.setMethod(u"cash"_s);
        QVERIFY(sameSnapshot(empty, draft.snapshot())); // the default method picked again
        draft.setMethod(u"payme"_s);
        QVERIFY(!sameSnapshot(empty, draft.snapshot()));
    }
};

// A Q_OBJECT class declared in a .cpp needs the .moc include below it; without that its
// meta-object is missing at link time.
VELK_TEST(ReturnDraftTest)

#include "return_draft_test.moc"
