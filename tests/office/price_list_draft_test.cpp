/*
 * Checks how a price list is captioned in its row and how its form turns edits into the JSON it
 * sends. A draft is built either from nothing or from a stored row, is changed through its public
 * fields and setters, and is then read back through fields(). Prices are typed in whole units and
 * sent in minor ones, so 1 500 becomes 150000. The JSON is compared as dumped text, which makes
 * key order and number format part of what is checked. Each case builds its own draft, so no state
 * passes between them.
 */
#include "test_main.h"

#include "i18n/price_lists_l.h"
#include "office/price_list_draft.h"

#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

// The expected keys are not in alphabetical order, so comparing this text also relies on Json
// keeping keys in the order they were added.
QString priceListDumped(const Json &value)
{
    return QString::fromStdString(value.dump());
}

} // namespace

// The price lists' rules without widgets: the row caption of a stored list,
// and how the form opens a list, validates and builds what it sends.
class PriceListDraftTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void minutes_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("midnight") << qint64(0) << u"00:00"_s;
        QTest::newRow("an hour and a half") << qint64(90) << u"01:30"_s;
        QTest::newRow("the last minute") << qint64(1439) << u"23:59"_s;
        // Minutes are taken modulo 1440, so 1440 is midnight again and 1530 leaves 90, the same
        // time as the second row.
        QTest::newRow("a whole day wraps") << qint64(1440) << u"00:00"_s;
        QTest::newRow("past a day") << qint64(1530) << u"01:30"_s;
    }

    void minutes()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, shown);
        QCOMPARE(PriceListDraft::fmtMinutes(minutes), shown);
    }

    void rowCaption_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("summary");
        // Days count from 1 for Monday to 7 for Sunday. 600 minutes is 10:00 and 1080 is 18:00.
        // The item count looks at the length of the array alone, so empty objects are counted too.
        QTest::newRow("the weekday example")
            << uR"({"daysOfWeek":[1,2,3,4,5],"startMinute":600,"endMinute":1080,"locationId":"loc-center",
                   "items":[{},{},{}]})"_s
            << 3 << u"Пн, Вт, Ср, Чт, Пт · 10:00–18:00 · Только на этой точке"_s;
        QTest::newRow("nothing set: every day, all day, every location")
            << u"{}"_s << 0 << u"каждый день · весь день · На всех точках"_s;
        // An empty array and an absent key mean the same, and so do a null location and an absent
        // one.
        QTest::newRow("an empty week is every day") << uR"({"daysOfWeek":[],"locationId":null})"_s << 0
                                                    << u"каждый день · весь день · На всех точках"_s;
        QTest::newRow("the weekend") << uR"({"daysOfWeek":[6,7]})"_s << 0
                                     << u"Сб, Вс · весь день · На всех точках"_s;
        QTest::newRow("stored order, not sorted")
            << uR"({"daysOfWeek":[7,1]})"_s << 0 << u"Вс, Пн · весь день · На всех точках"_s;
        // Numbers without a day name are kept in the caption, so odd stored data stays visible and
        // nothing is skipped.
        QTest::newRow("a day outside the week shows its number")
            << uR"({"daysOfWeek":[1,8,0]})"_s << 0 << u"Пн, 8, 0 · весь день · На всех точках"_s;
        // 2.7 becomes 2, a Tuesday; rounding would make it Wednesday.
        QTest::newRow("a fractional day is cut")
            << uR"({"daysOfWeek":[2.7]})"_s << 0 << u"Вт · весь день · На всех точках"_s;
        // A time range is shown when both ends are set; one end alone says nothing about when the
        // list applies.
        QTest::newRow("only a start is all day")
            << uR"({"startMinute":600})"_s << 0 << u"каждый день · весь день · На всех точках"_s;
        QTest::newRow("a null end is all day") << uR"({"startMinute":600,"endMinute":null})"_s << 0
                                               << u"каждый день · весь день · На всех точках"_s;
        // The end may be smaller than the start: 1320 is 22:00 and 360 is 06:00 the next morning.
        // The two must not be swapped or treated as an error.
        QTest::newRow("over midnight, as stored") << uR"({"startMinute":1320,"endMinute":360})"_s << 0
                                                  << u"каждый день · 22:00–06:00 · На всех точках"_s;
        // The object has one member, yet the count is 0, because just an array counts as items.
        QTest::newRow("items of another shape count none")
            << uR"({"items":{"a":1}})"_s << 0 << u"каждый день · весь день · На всех точках"_s;
    }

    void rowCaption()
    {
        QFETCH(QString, row);
        QFETCH(int, count);
        QFETCH(QString, summary);
        const Json stored = Json::parse(row.toStdString());
        QCOMPARE(PriceListDraft::itemCount(stored), qsizetype(count));
        // No language is passed here, so the expected Russian texts hold while priceListsL()
        // without arguments gives Russian.
        QCOMPARE(PriceListDraft::summary(stored, priceListsL()), summary);
    }

    // A new list: every location, active, no days, no times, priority 0, no
    // lines, no hint, not valid.
    void newList()
    {
        // No stored row means a new list. The location passed in is not sent while allLocations is
        // on, which is why locationId is null below.
        PriceListDraft draft(std::nullopt, u"loc-center"_s);
        QVERIFY(draft.allLocations);
        QVERIFY(draft.active);
        QVERIFY(draft.days().isEmpty());
        QVERIFY(!draft.startMinute && !draft.endMinute);
        QCOMPARE(draft.priorityText, u"0"_s);
        QVERIFY(draft.lines().isEmpty());
        // The hint is about lines that lack a product or a price, so a form without lines stays
        // quiet even though it cannot be saved.
        QVERIFY(!draft.showsLinesHint());
        QVERIFY(!draft.isValid());
        // Unset values are sent as null or an empty array and no key is left out, even though the
        // draft is not valid yet.
        QCOMPARE(priceListDumped(draft.fields()),
                 uR"({"name":"","locationId":null,"isActive":true,"daysOfWeek":[],"startMinute":null,)"
                 uR"("endMinute":null,"priority":0,"items":[]})"_s);
    }

    void lines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("products"); // one per line, "" for none
        QTest::addColumn<QStringList>("prices");   // typed, one per line
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("hint");
        QTest::addColumn<QString>("items");
        // A line is complete when it has a product and a price above 0. One complete line and a
        // name that is not blank make the draft valid; lines with no complete one among them raise
        // the hint.
        QTest::newRow("one line at 1 500") << u"Ланч"_s << QStringList{u"p-tea"_s} << QStringList{u"1 500"_s}
                                           << true << false << uR"([{"productId":"p-tea","price":150000}])"_s;
        QTest::newRow("a price of 0 is no price")
            << u"Ланч"_s << QStringList{u"p-tea"_s} << QStringList{u"0"_s} << false << true << u"[]"_s;
        QTest::newRow("a price without a product")
            << u"Ланч"_s << QStringList{QString()} << QStringList{u"1 500"_s} << false << true << u"[]"_s;
        // The first line lacks a price and the second a product. They vanish without a hint, since
        // the third is enough to save, and 25 000 is sent as 2500000.
        QTest::newRow("incomplete lines are dropped beside a complete one")
            << u"Ланч"_s << QStringList{u"p-tea"_s, QString(), u"p-latte"_s}
            << QStringList{u"0"_s, u"900"_s, u"25 000"_s} << true << false
            << uR"([{"productId":"p-latte","price":2500000}])"_s;
        // The items are built whether or not the draft is valid, so isValid() has to be asked
        // before sending.
        QTest::newRow("no name: not valid, no hint")
            << u"   "_s << QStringList{u"p-tea"_s} << QStringList{u"1 500"_s} << false << false
            << uR"([{"productId":"p-tea","price":150000}])"_s;
        // Lines are not merged by product; both prices go out, in the order of the lines.
        QTest::newRow("a product on two lines goes twice")
            << u"Ланч"_s << QStringList{u"p-tea"_s, u"p-tea"_s} << QStringList{u"1"_s, u"2"_s} << true
            << false << uR"([{"productId":"p-tea","price":100},{"productId":"p-tea","price":200}])"_s;
        QTest::newRow("a cleared price prices nothing")
            << u"Ланч"_s << QStringList{u"p-tea"_s} << QStringList{QString()} << false << true << u"[]"_s;
    }

    void lines()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, products);
        QFETCH(QStringList, prices);
        QFETCH(bool, valid);
        QFETCH(bool, hint);
        QFETCH(QString, items);
        PriceListDraft draft(std::nullopt, u"loc-center"_s);
        draft.name = name;
        for (qsizetype i = 0; i < products.size(); ++i) {
            // A new line goes to the end, so its index is i, and it has to exist before its
            // product and price are set.
            draft.addLine();
            draft.setProduct(i, products[i]);
            // A price is typed first and then replaced, so each row, the cleared one included, has
            // to overwrite a price already there. Otherwise the old 7 would be sent as 700.
            draft.setPriceText(i, u"7"_s);
            draft.setPriceText(i, prices[i]);
        }
        QCOMPARE(draft.isValid(), valid);
        QCOMPARE(draft.showsLinesHint(), hint);
        QCOMPARE(priceListDumped(draft.fields()["items"]), items);
    }

    void fields_data()
    {
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<int>("start"); // -1: unset
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("priority");
        QTest::addColumn<bool>("allLocations");
        QTest::addColumn<QString>("expected"); // locationId .. priority
        // The days are switched on as 5, then 1, and go out in ascending order.
        QTest::newRow("Friday then Monday, over midnight")
            << QList<int>{5, 1} << 1320 << 360 << u"0"_s << true
            << uR"("locationId":null,"isActive":true,"daysOfWeek":[1,5],"startMinute":1320,"endMinute":360,"priority":0)"_s;
        // A start without an end is sent as it stands, although the row caption calls such a list
        // all day. With allLocations off, the location given to the constructor is sent.
        QTest::newRow("only a start")
            << QList<int>{} << 600 << -1 << u"3"_s << false
            << uR"("locationId":"loc-center","isActive":true,"daysOfWeek":[],"startMinute":600,"endMinute":null,"priority":3)"_s;
        QTest::newRow("letters are priority 0")
            << QList<int>{} << -1 << -1 << u"abc"_s << true
            << uR"("locationId":null,"isActive":true,"daysOfWeek":[],"startMinute":null,"endMinute":null,"priority":0)"_s;
        QTest::newRow("a sign")
            << QList<int>{} << -1 << -1 << u"-3"_s << true
            << uR"("locationId":null,"isActive":true,"daysOfWeek":[],"startMinute":null,"endMinute":null,"priority":-3)"_s;
        QTest::newRow("spaces around")
            << QList<int>{} << -1 << -1 << u" 7 "_s << true
            << uR"("locationId":null,"isActive":true,"daysOfWeek":[],"startMinute":null,"endMinute":null,"priority":7)"_s;
        // Twenty digits do not fit even in 64 bits, so the number is dropped to 0 and not cut to
        // the largest value.
        QTest::newRow("too long for an integer")
            << QList<int>{} << -1 << -1 << u"99999999999999999999"_s << true
            << uR"("locationId":null,"isActive":true,"daysOfWeek":[],"startMinute":null,"endMinute":null,"priority":0)"_s;
        QTest::newRow("a decimal is no integer")
            << QList<int>{} << -1 << -1 << u"1.5"_s << true
            << uR"("locationId":null,"isActive":true,"daysOfWeek":[],"startMinute":null,"endMinute":null,"priority":0)"_s;
    }

    void fields()
    {
        QFETCH(QList<int>, days);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, priority);
        QFETCH(bool, allLocations);
        QFETCH(QString, expected);
        PriceListDraft draft(std::nullopt, u"loc-center"_s);
        draft.name = u" Ночь "_s;
        for (int day : days)
            draft.setDay(day, true);
        // Skipping -1 leaves the optional empty, which is sent as null; a start of 0 is a real
        // value, midnight.
        if (start >= 0)
            draft.startMinute = start;
        if (end >= 0)
            draft.endMinute = end;
        draft.priorityText = priority;
        draft.allLocations = allLocations;
        // The expected part is placed between the trimmed name and the empty items, so the whole
        // body is compared and an extra key would fail.
        QCOMPARE(priceListDumped(draft.fields()), uR"({"name":"Ночь",)"_s + expected + uR"(,"items":[]})"_s);
    }

    // A stored list opens as stored: its exact prices stay until typed in,
    // its minutes as times of day, its days in their order.
    void storedList()
    {
        // 1500 minutes is past a day and opens as 60. The price of 1250050 is 12500.5 in whole
        // units, which the field can show just in rounded form, and a price of 0 opens as an empty
        // field.
        const Json row = Json::parse(R"({"id":"pl-1","name":"Ужин","isActive":false,"daysOfWeek":[3,1],
            "startMinute":1500,"endMinute":1080,"priority":2,"locationId":"loc-center",
            "items":[{"productId":"p-plov","price":1250050},{"productId":"p-tea","price":0}]})");
        PriceListDraft draft(row, u"loc-center"_s);
        QCOMPARE(draft.name, u"Ужин"_s);
        QVERIFY(!draft.active);
        QVERIFY(!draft.allLocations);
        QCOMPARE(draft.days(), (QList<int>{3, 1}));
        QCOMPARE(draft.startMinute, std::optional<int>(60));
        QCOMPARE(draft.endMinute, std::optional<int>(1080));
        QCOMPARE(draft.priorityText, u"2"_s);
        QCOMPARE(draft.lines().size(), 2);
        QCOMPARE(draft.lines()[0].priceText, u"12 501"_s);
        QCOMPARE(draft.lines()[1].priceText, QString());
        // The field showing what it opened with is no typing.
        draft.setPriceText(0, u"12 501"_s);
        // The exact 1250050 survives, where reading the shown text back would have sent 1250100.
        // The second product has no price and is left out.
        QCOMPARE(priceListDumped(draft.fields()["items"]), uR"([{"productId":"p-plov","price":1250050}])"_s);
        // The days are sorted for sending, while days() still gives the stored order.
        QCOMPARE(priceListDumped(draft.fields()["daysOfWeek"]), u"[1,3]"_s);
        // Going through another text counts as typing, so the stored price is given up and
        // returning to 12 501 now means exactly that, 1250100. The second call alone would have
        // changed nothing.
        draft.setPriceText(0, u"12 5012"_s);
        draft.setPriceText(0, u"12 501"_s);
        QCOMPARE(priceListDumped(draft.fields()["items"]), uR"([{"productId":"p-plov","price":1250100}])"_s);
        draft.setDay(3, false);
        draft.setDay(5, true);
        QCOMPARE(draft.days(), (QList<int>{1, 5}));
    }
};

// The .moc below holds the generated code for the Q_OBJECT class above and must be included after
// it.
VELK_TEST(PriceListDraftTest)
#include "price_list_draft_test.moc"
