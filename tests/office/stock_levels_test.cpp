/*
 * Checks how one stock item is read from JSON and shown, how a list of them is summed and read
 * from raw answer text, and which actions an item offers to a user. StockLevel::fromJson() is the
 * common way in: the item and expiry tests read a single object through it, and the list test uses
 * it as the yardstick for StockLevel::readList(). Costs come in minor units, a hundredth of what
 * is shown. The actions depend on the item's type and the user's permissions, and their order is
 * part of what is checked.
 */
#include "test_main.h"

#include "core/json.h"
#include "core/roster_user.h"
#include "i18n/current_language.h"
#include "office/stock_level.h"
#include "office/stock_level_action.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::core;
using namespace velk::office;

// One stock item as the levels table shows it, the total of the rows shown
// and the buttons of an item's sheet.
class StockLevelsTest : public QObject
{
    Q_OBJECT

private slots:
    // The captions and hints of the actions are compared in Russian, so the language is set before
    // any of them is asked for.
    void initTestCase() { i18n::CurrentLanguage::instance().setCode(u"ru"_s); }

    void item_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<bool>("low");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("value");
        // A missing minimum counts as 0 and reaching the minimum is already low, so 0 against 0 is
        // low. The cost of 1500000 minor units shows as 15 000.
        QTest::newRow("nothing and no minimum is low")
            << R"({"id":"a","name":"Зелень","unit":"кг","balance":0,"costPerUnit":1500000})"_ba << true
            << false << u"0 кг"_s << u"15 000/кг"_s << u"0"_s;
        // 42.5 times 650000 is 27625000 minor units, shown as 276 250.
        QTest::newRow("above the minimum")
            << R"({"id":"a","unit":"кг","balance":42.5,"minQuantity":10,"costPerUnit":650000})"_ba << false
            << false << u"42.5 кг"_s << u"6 500/кг"_s << u"276 250"_s;
        QTest::newRow("at the minimum") << R"({"id":"a","unit":"л","balance":6,"minQuantity":6})"_ba << true
                                        << false << u"6 л"_s << u"0/л"_s << u"0"_s;
        // Low and negative are separate questions: -1.5 is below zero but still above the minimum
        // of -4.
        QTest::newRow("negative above a negative minimum")
            << R"({"id":"a","unit":"шт","balance":-1.5,"minQuantity":-4,"costPerUnit":10000})"_ba << false
            << true << u"-1.5 шт"_s << u"100/шт"_s << u"-150"_s;
        // Against the assumed minimum of 0 the same kind of balance is both low and negative.
        QTest::newRow("negative under no minimum")
            << R"({"id":"a","unit":"шт","balance":-2,"costPerUnit":10000})"_ba << true << true << u"-2 шт"_s
            << u"100/шт"_s << u"-200"_s;
        QTest::newRow("no cost: 0 per unit and no value")
            << R"({"id":"a","unit":"g","balance":2500,"minQuantity":500})"_ba << false << false
            << u"2 500 g"_s << u"0/g"_s << u"0"_s;
        // The cost keeps its two decimals, while the value is rounded to whole units: 0.333 times
        // 1234567 is about 411111 minor units, or 4111.11, shown as 4 111.
        QTest::newRow("cents of a cost")
            << R"({"id":"a","unit":"kg","balance":0.333,"minQuantity":0,"costPerUnit":1234567})"_ba << false
            << false << u"0.333 kg"_s << u"12 345.67/kg"_s << u"4 111"_s;
        // Numbers sent as text are not converted: the balance "12" counts as 0, which then is low
        // against a minimum of 0.
        QTest::newRow("values of other types count as absent")
            << R"({"id":"a","unit":"kg","balance":"12","minQuantity":null,"costPerUnit":"9"})"_ba << true
            << false << u"0 kg"_s << u"0/kg"_s << u"0"_s;
    }
    void item()
    {
        QFETCH(QByteArray, item);
        const StockLevel level = StockLevel::fromJson(json::parse(item));
        // QTEST compares with the named column of the current row, so no QFETCH is needed for the
        // expected values.
        QTEST(level.low(), "low");
        QTEST(level.negative(), "negative");
        QTEST(level.balanceText(), "balance");
        QTEST(level.costText(), "cost");
        QTEST(level.valueText(), "value");
    }

    // "expired" crosses the date out; any other value is near its date.
    void expiry_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("expired");
        QTest::newRow("expired") << R"({"id":"a","unit":"l","expiry":"expired"})"_ba << true << true;
        QTest::newRow("soon") << R"({"id":"a","unit":"l","expiry":"soon"})"_ba << true << false;
        QTest::newRow("any other value") << R"({"id":"a","unit":"l","expiry":"x"})"_ba << true << false;
        QTest::newRow("absent") << R"({"id":"a","unit":"l"})"_ba << false << false;
        // An explicit null must read like an absent key, not as a mark with an empty value.
        QTest::newRow("null") << R"({"id":"a","unit":"l","expiry":null})"_ba << false << false;
    }
    void expiry()
    {
        QFETCH(QByteArray, item);
        const StockLevel level = StockLevel::fromJson(json::parse(item));
        // Whether the item is marked and whether it is expired are checked apart, since an unknown
        // value still marks it.
        QTEST(level.expiry.has_value(), "marked");
        QTEST(level.expired(), "expired");
    }

    // Exact values summed, rounded once: three halves of a minor unit make
    // two, where rounding each row would make three.
    void totalRoundsOnce()
    {
        QList<StockLevel> levels;
        for (const char *name : {"Соль", "Сахар", "Перец"})
            levels.append(StockLevel::fromJson(
                Json{{"id", "x"}, {"unit", "g"}, {"balance", 0.5}, {"costPerUnit", 1}, {"name", name}}));
        // The second argument lists the indexes of the rows shown, and just those are added. Three
        // times 0.5 at cost 1 makes 1.5, rounded to 2 minor units.
        QCOMPARE(StockLevel::total(levels, {0, 1, 2}), qint64(2));
        // A single row of 0.5 rounds up to 1, which is where the 3 would come from if rows were
        // rounded before adding.
        QCOMPARE(StockLevel::total(levels, {1}), qint64(1));
        QCOMPARE(StockLevel::total(levels, {}), qint64(0));
        // The query is in lower case and the name is Соль, so part of a name matches whatever its
        // case; an empty query matches any row.
        QVERIFY(levels[0].matches(u"сол"_s));
        QVERIFY(!levels[1].matches(u"сол"_s));
        QVERIFY(levels[1].matches(u""_s));
    }

    // The list read straight from the answer's text holds what reading each
    // item of the parsed answer gives, in its order, whichever way the answer
    // wraps it; an answer that holds no list is refused.
    void readList_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("ids"); // none: refused
        // Awkward on purpose: a nested object with an "items" key of its own, a balance sent as
        // text, a bare 7 among the objects, a repeated "id" and an expiry that is a number.
        const QByteArray items =
            R"([{"id":"a","name":"Мука","unit":"кг","balance":42.5,"minQuantity":10,"costPerUnit":650001,)"
            R"("expiry":"soon","type":"raw","nested":{"items":[1]}},)"
            R"({"id":"b","unit":"л","balance":"12","costPerUnit":12.5,"expiry":null},)"
            R"(7,{"id":"c","id":"d","balance":-1.5,"expiry":3}])";
        // The bare 7 still takes a place, as an item with an empty id, so later items keep their
        // positions. Of the repeated ids the last one, d, wins.
        const QStringList ids{u"a"_s, u"b"_s, u""_s, u"d"_s};
        QTest::newRow("the list alone") << items << ids;
        QTest::newRow("under its key") << R"({"total":4,"items":)" + items + "}" << ids;
        // The first list must be discarded, not added to, which is how the parsed tree treats a
        // repeated key as well.
        QTest::newRow("a repeated key: the last list")
            << R"({"items":[{"id":"x"}],"items":)" + items + "}" << ids;
        QTest::newRow("an empty list") << "[]"_ba << QStringList{};
        // A missing key or a null list means no items and is not refused, unlike a value of
        // another kind under the key.
        QTest::newRow("no key") << R"({"total":0})"_ba << QStringList{};
        QTest::newRow("a null list") << R"({"items":null})"_ba << QStringList{};
        // A lone "!" marks text that readList() must refuse by throwing; an empty id list stands
        // for a valid answer without items.
        QTest::newRow("not a list under its key") << R"({"items":{"id":"a"}})"_ba << QStringList{u"!"_s};
        QTest::newRow("not a list at all") << R"("items")"_ba << QStringList{u"!"_s};
        // Losing the last 20 bytes breaks the final object. The items read before it must not come
        // back as a shorter list.
        QTest::newRow("cut short") << items.first(items.size() - 20) << QStringList{u"!"_s};
        QTest::newRow("no text") << QByteArray() << QStringList{u"!"_s};
    }
    void readList()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, ids);
        if (ids == QStringList{u"!"_s}) {
            // Any exception derived from std::exception will do; the exact type is not fixed here.
            QVERIFY_THROWS_EXCEPTION(std::exception, StockLevel::readList(text));
            return;
        }
        const QList<StockLevel> levels = StockLevel::readList(text);
        const Json tree = json::parse(text);
        // Unwraps the parsed answer the same way, a bare list or the one under "items", to get the
        // expected items. For the null row this yields null, which is never indexed because the
        // loop below has no turns.
        const Json list = tree.is_array() ? tree : tree.value("items", Json::array());
        // Also guards the loop: with a different count the test ends here, before ids or list are
        // read past their end.
        QCOMPARE(levels.size(), qsizetype(ids.size()));
        for (qsizetype i = 0; i < levels.size(); ++i) {
            const StockLevel &read = levels[i];
            // Comparing field by field with fromJson() ties the two readers together: a rule
            // changed in one of them, such as how a text balance counts, has to change in the
            // other.
            const StockLevel expected = StockLevel::fromJson(list[size_t(i)]);
            QCOMPARE(read.id, ids[i]);
            QCOMPARE(read.id, expected.id);
            QCOMPARE(read.name, expected.name);
            QCOMPARE(read.unit, expected.unit);
            QCOMPARE(read.balanceText(), expected.balanceText());
            QCOMPARE(read.low(), expected.low());
            QCOMPARE(read.costPerUnit, expected.costPerUnit);
            QCOMPARE(read.type, expected.type);
            QCOMPARE(read.expiry, expected.expiry);
        }
    }

    // Supply, write-off and correction always; production only for what is
    // made by a recipe; the history for who may read reports, whatever the role.
    void sheetButtons_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("keys");
        // These three open the expected list in each row, in this order, because the keys are
        // compared as an ordered list.
        const QStringList movements{u"supply"_s, u"writeoff"_s, u"inventory_adjust"_s};
        QTest::newRow("prepared, reports")
            << u"manager"_s << QStringList{u"stock.manage"_s, u"reports.view"_s} << u"prepared"_s
            << movements + QStringList{u"production"_s, u"history"_s};
        QTest::newRow("raw, reports") << u"manager"_s << QStringList{u"stock.manage"_s, u"reports.view"_s}
                                      << u"raw"_s << movements + QStringList{u"history"_s};
        // The role grants nothing by itself: an owner without reports.view does not get the
        // history.
        QTest::newRow("owner without reports") << u"owner"_s << QStringList{u"stock.manage"_s}
                                               << u"prepared"_s << movements + QStringList{u"production"_s};
    }
    void sheetButtons()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(QString, type);
        QFETCH(QStringList, keys);
        const RosterUser user{.id = u"u"_s, .name = u"Азиза"_s, .role = role, .permissions = permissions};
        Json item = json::parse(R"({"id":"a","unit":"kg"})");
        // The type decides about production: prepared gets it, raw does not.
        item["type"] = type.toStdString();
        const QList<StockLevelAction> actions = StockLevelAction::forItem(StockLevel::fromJson(item), user);
        QStringList shown;
        for (const StockLevelAction &action : actions)
            shown.append(action.key);
        // Comes before the lookups by position below; if the keys differ, the test ends here
        // instead of reading an action that may not be there.
        QCOMPARE(shown, keys);
        QCOMPARE(actions[0].caption, u"Приход"_s);
        QCOMPARE(actions[0].hint, u"Привезли товар, с ценой закупки"_s);
        QCOMPARE(actions[2].caption, u"Коррекция остатка"_s);
        // The history, when offered, is the last action, so its caption and hint can be read from
        // the end whether or not production stands before it.
        if (keys.last() == u"history") {
            QCOMPARE(actions.last().caption, u"Движение товара"_s);
            QCOMPARE(actions.last().hint, u"Все операции: приходы, продажи, списания"_s);
        }
    }
};

VELK_TEST(StockLevelsTest)

#include "stock_levels_test.moc"
