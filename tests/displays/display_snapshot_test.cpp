/*
 * Checks the parts of the customer display that need no window: building a snapshot from an order,
 * wording its lines, reading a snapshot from JSON, and choosing a monitor. The cases are table
 * driven: a slot ending in _data fills the rows, and Qt Test runs the slot of the same name once
 * for each row, fetching the columns by name and type. Small helpers make the products, lines and
 * orders. Amounts are whole numbers in hundredths of the unit shown to the guest, so 800'000 reads
 * "8 000" in a line's text.
 */
#include "test_main.h"

#include "json_text.h"

#include "core/menu/menu_product.h"
#include "core/order_model.h"
#include "displays/build_display_snapshot.h"
#include "displays/customer_display_snapshot.h"
#include "displays/display_placement.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::displays;
using namespace Qt::StringLiterals;

// An order made when the case runs (orders have no empty form for a table).
using OrderMaker = std::function<velk::core::TillOrder()>;
// Test columns keep their values as QVariant, which needs these types declared. The macro has to
// stand outside any namespace and before the first use of the type in a column.
Q_DECLARE_METATYPE(OrderMaker)
Q_DECLARE_METATYPE(std::optional<velk::till::PaymentProgress>)

namespace {

// The English name is the Russian one with "en " in front, so a title taken in the wrong language
// shows up in a comparison.
MenuProduct snapshotProduct(const char *id, const char *name, qint64 price, const char *unit = "pcs")
{
    return MenuProduct::fromJson({{"id", id},
                                  {"categoryId", "c"},
                                  {"name", {{"ru", name}, {"en", std::string("en ") + name}}},
                                  {"basePrice", price},
                                  {"unit", unit}});
}

// The price is both the product's base price and the line's own; a difference between full and
// final amount can come only from the options.
OrderLine snapshotLine(const char *name, qint64 price, OrderLineOptions options = {})
{
    return OrderLine(snapshotProduct(name, name, price), price, std::move(options));
}

// The name exists in Russian only, and no price is set, so the expected amounts come from the
// product alone.
ModifierOption modifier(const char *name)
{
    ModifierOption option;
    option.id = QString::fromUtf8(name);
    option.name = NameMap::fromJson(Json{{"ru", name}});
    return option;
}

TillOrder snapshotOrder()
{
    return TillOrder(1, QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
}

// Returns a maker and not an order, so the order is built when the row runs. The lambda owns
// copies of its arguments, because it is called after builds_data() has returned.
OrderMaker snapshotOrderOf(std::function<QList<OrderLine>()> lines, qint64 prepaid = 0)
{
    return [lines, prepaid] {
        TillOrder order = snapshotOrder();
        order.lines = lines();
        order.prepaid = prepaid;
        return order;
    };
}

// Built, written and read back: what the display gets is what was built.
CustomerDisplaySnapshot roundTrip(const CustomerDisplaySnapshot &snapshot)
{
    // Goes through the text, not just the JSON object, so the writing and the parsing are covered
    // too.
    return CustomerDisplaySnapshot::fromJson(json::parse(snapshot.toText().toUtf8()));
}

} // namespace

class DisplaySnapshotTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void builds_data()
    {
        QTest::addColumn<OrderMaker>("order");
        QTest::addColumn<std::optional<till::PaymentProgress>>("progress");
        QTest::addColumn<bool>("roundTotals");
        // The written snapshot, as far as the case cares (keys compared one by one).
        QTest::addColumn<Json>("expected");
        // Keys the text must not have.
        QTest::addColumn<QStringList>("absent");

        const std::optional<till::PaymentProgress> none;
        // The function has to be wrapped by hand, since the column holds an OrderMaker and the
        // type must match exactly. Rounding is on, but a total of 0 has nothing to drop, so the
        // key is left out.
        QTest::newRow("no lines: idle in the given language") << OrderMaker(snapshotOrder) << none << true
                                                              << Json{{"phase", "idle"},
                                                                      {"locale", "en"},
                                                                      {"currency", "UZS"},
                                                                      {"lines", Json::array()},
                                                                      {"total", 0}}
                                                              << QStringList{u"rounding"_s, u"payment"_s};
        // The prepayment is capped at what the order costs: 50'000 against 30'000 shows 30'000
        // prepaid and a total of 0, not -20'000.
        QTest::newRow("prepayment above the order's cost")
            << snapshotOrderOf([] { return QList<OrderLine>{snapshotLine("Плов", 30'000)}; }, 50'000) << none
            << false << Json{{"phase", "building"}, {"prepaid", 30'000}, {"total", 0}}
            << QStringList{u"rounding"_s};
        // Rounding goes down to a multiple of 100: 12'345 less 45 is 12'300, and the part dropped
        // is shown as the rounding.
        QTest::newRow("round totals: 45 dropped")
            << snapshotOrderOf([] { return QList<OrderLine>{snapshotLine("Плов", 12'345)}; }) << none << true
            << Json{{"rounding", 45}, {"total", 12'300}} << QStringList();
        // 12'300 is already a multiple of 100, so the key is missing altogether and not written as
        // 0.
        QTest::newRow("round totals: nothing to drop")
            << snapshotOrderOf([] { return QList<OrderLine>{snapshotLine("Плов", 12'300)}; }) << none << true
            << Json{{"total", 12'300}} << QStringList{u"rounding"_s};
        // Half off one line and a line at a negative price: the discounts
        // come to more than the subtotal, and nothing is left to prepay.
        QTest::newRow("discount above the subtotal: nothing prepaid")
            << snapshotOrderOf(
                   [] {
                       // The subtotal is 10'000 - 8'000 = 2'000 and the discount half of 10'000,
                       // which leaves 2'000 - 5'000 = -3'000. The prepayment of 3'000 is held at
                       // 0, neither taken off nor turned negative, so the total stays at -3'000.
                       return QList<OrderLine>{snapshotLine("Плов", 10'000, {.discountPercent = 50}),
                                               snapshotLine("Возврат", 0, {.priceOverride = -8'000})};
                   },
                   3'000)
            << none << false
            << Json{{"subtotal", 2'000}, {"discount", 5'000}, {"prepaid", 0}, {"total", -3'000}}
            << QStringList();

        // The charge matches the single line of the sale below and nothing has been paid yet, so
        // the rows differ in the amount entered and the method.
        const auto progress = [](qint64 entered, const char *method, qint64 remaining) {
            return std::optional<till::PaymentProgress>(
                till::PaymentProgress{.charge = 42'000,
                                      .entered = entered,
                                      .method = QString::fromUtf8(method),
                                      .paid = 0,
                                      .remaining = remaining});
        };
        const OrderMaker sale =
            snapshotOrderOf([] { return QList<OrderLine>{snapshotLine("Плов", 42'000)}; });
        // 50'000 entered against 42'000 remaining gives 8'000 of change, and the amount entered
        // appears as received.
        QTest::newRow("cash above the remainder: change") << sale << progress(50'000, "cash", 42'000) << false
                                                          << Json{{"phase", "payment"},
                                                                  {"payment",
                                                                   {{"methodLabel", "Наличные"},
                                                                    {"toPay", 42'000},
                                                                    {"paid", 0},
                                                                    {"remaining", 42'000},
                                                                    {"received", 50'000},
                                                                    {"change", 8'000}}}}
                                                          << QStringList{u"qrPath"_s};
        // 40'000 does not cover the 42'000, so received stays 0 as well: an amount still being
        // typed is not shown to the guest.
        QTest::newRow("cash below the remainder: none") << sale << progress(40'000, "cash", 42'000) << false
                                                        << Json{{"payment",
                                                                 {{"methodLabel", "Наличные"},
                                                                  {"toPay", 42'000},
                                                                  {"paid", 0},
                                                                  {"remaining", 42'000},
                                                                  {"received", 0},
                                                                  {"change", 0}}}}
                                                        << QStringList{u"qrPath"_s};
        // The same 50'000 as in the cash row, but for a card neither received nor change is filled
        // in. The map in builds() has no picture for this method, so qrPath is left out.
        QTest::newRow("a card never has change; no picture, no qrPath")
            << sale << progress(50'000, "payme", 42'000) << false
            << Json{{"payment",
                     {{"methodLabel", "Payme"},
                      {"toPay", 42'000},
                      {"paid", 0},
                      {"remaining", 42'000},
                      {"received", 0},
                      {"change", 0}}}}
            << QStringList{u"qrPath"_s};
        // The method's id is the key into the picture map, and the path found there is passed on
        // unchanged.
        QTest::newRow("a card with its picture") << sale << progress(0, "click", 42'000) << false
                                                 << Json{{"payment",
                                                          {{"methodLabel", "Click"},
                                                           {"toPay", 42'000},
                                                           {"paid", 0},
                                                           {"remaining", 42'000},
                                                           {"received", 0},
                                                           {"change", 0},
                                                           {"qrPath", "/qr/click.png"}}}}
                                                 << QStringList();
    }

    void builds()
    {
        QFETCH(OrderMaker, order);
        QFETCH(std::optional<till::PaymentProgress>, progress);
        QFETCH(bool, roundTotals);
        QFETCH(Json, expected);
        QFETCH(QStringList, absent);

        // The map has a picture for cash too, which cash never shows.
        const QMap<QString, QString> qrPaths{{u"click"_s, u"/qr/click.png"_s},
                                             {u"cash"_s, u"/qr/cash.png"_s}};
        const TillOrder till = order();
        // The row without lines expects "en"; the rows with payment labels expect them in Russian.
        // Following the order's lines saves a column for the language.
        const QString language = till.lines.isEmpty() ? u"en"_s : u"ru"_s;
        const CustomerDisplaySnapshot built =
            buildDisplaySnapshot(till, u"UZS"_s, language, progress, qrPaths, roundTotals, nullptr);
        const QString text = built.toText();
        const Json written = json::parse(text.toUtf8());
        // Only the keys a row lists are compared, but each with its whole value, so the payment
        // object has to match in full. A key missing from the text becomes null and fails the
        // comparison instead of throwing.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(jsonText(written.value(it.key(), Json())), jsonText(it.value()));
        // The search covers the whole text, so it also finds a key nested in the payment, such as
        // qrPath. The quotes keep it from matching a part of a longer key.
        for (const QString &key : absent)
            QVERIFY2(!text.contains(u'"' + key + u'"'), qPrintable(text));
        QCOMPARE(roundTrip(built), built);
        // What the guest still pays is the order less everything taken off.
        QCOMPARE(built.total,
                 built.subtotal - built.promoSavings - built.discount - built.prepaid - built.rounding);
    }

    void lines_data()
    {
        // An index into the list built in lines(): a line added or moved there changes what the
        // rows below refer to.
        QTest::addColumn<int>("which");
        QTest::addColumn<Json>("expected");

        QTest::newRow("one, no modifiers: no detail")
            << 0 << Json{{"title", "Чай"}, {"qty", 1}, {"amount", 5'000}};
        // A single piece shows no "1 × price"; the detail is just the modifier names joined by
        // commas.
        QTest::newRow("one with modifiers: the names alone")
            << 1 << Json{{"title", "Лагман"}, {"detail", "Острый, Без лука"}, {"qty", 1}, {"amount", 25'000}};
        // From two pieces on, the detail starts with quantity and unit price: 800'000 reads "8
        // 000". The amount stays in hundredths, 2 × 800'000 = 1'600'000.
        QTest::newRow("two with a modifier")
            << 2 << Json{{"title", "Сок"}, {"detail", "2 × 8 000 · Лёд"}, {"qty", 2}, {"amount", 1'600'000}};
        // 0.35 × 1'200'000 = 420'000. The weight is written with three decimals and a comma, and
        // "weighed" takes the place of the quantity.
        QTest::newRow("weighed: no qty, weighed true")
            << 3
            << Json{
                   {"title", "Сыр"}, {"detail", "0,350 кг × 12 000"}, {"weighed", true}, {"amount", 420'000}};
        // 30'000 less ten percent is 27'000; the full amount is added because it differs. The
        // badge uses the minus sign, not a hyphen, and the comparison is exact.
        QTest::newRow("ten percent off") << 4
                                         << Json{{"title", "Плов"},
                                                 {"qty", 1},
                                                 {"amount", 27'000},
                                                 {"fullAmount", 30'000},
                                                 {"badge", "−10%"}};
        // The amount of 0 is written, not left out, so the guest sees both the price and that
        // nothing is charged. The kind "gift" picks the word in front of the promotion's name.
        QTest::newRow("a gift") << 5
                                << Json{{"title", "Десерт"},
                                        {"qty", 1},
                                        {"amount", 0},
                                        {"fullAmount", 9'000},
                                        {"badge", "Подарок · Сладкий день"}};
        // The line gives no promotion kind and gets the general word in its badge. The amount is
        // the overriding 6'000, the full amount the product's own 10'000.
        QTest::newRow("a promotion") << 6
                                     << Json{{"title", "Кофе"},
                                             {"qty", 1},
                                             {"amount", 6'000},
                                             {"fullAmount", 10'000},
                                             {"badge", "Акция · Утро"}};
    }

    void lines()
    {
        QFETCH(int, which);
        QFETCH(Json, expected);

        // The whole list is built again for each row and one line taken from it. The order of the
        // appends is what the numbers in lines_data() stand on.
        QList<OrderLine> all;
        all.append(snapshotLine("Чай", 5'000));
        all.append(snapshotLine("Лагман", 25'000, {.modifiers = {modifier("Острый"), modifier("Без лука")}}));
        all.append(snapshotLine("Сок", 800'000, {.modifiers = {modifier("Лёд")}, .qty = 2}));
        // The unit and the weight together make this a weighed line; the price is that of one
        // kilogram.
        all.append(OrderLine(snapshotProduct("cheese", "Сыр", 1'200'000, "кг"), 1'200'000, {.weight = 0.35}));
        all.append(snapshotLine("Плов", 30'000, {.discountPercent = 10}));
        all.append(snapshotLine("Десерт", 9'000,
                                {.priceOverride = 0,
                                 .promotionId = u"p1"_s,
                                 .promotionName = u"Сладкий день"_s,
                                 .promotionKind = u"gift"_s}));
        all.append(snapshotLine(
            "Кофе", 10'000, {.priceOverride = 6'000, .promotionId = u"p2"_s, .promotionName = u"Утро"_s}));
        const DisplayLine line = displayLineOf(all.at(which), u"ru"_s);
        QCOMPARE(jsonText(line.toJson()), jsonText(expected));
        // The line is read back on its own, so keys left out, such as the quantity of a weighed
        // line, must come back as the values they had.
        QCOMPARE(DisplayLine::fromJson(line.toJson()), line);
    }

    void reads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<Json>("expected"); // the snapshot read, written again

        const Json idle = CustomerDisplaySnapshot::idle().toJson();
        // Every field has a default, and together the defaults are the fixed idle snapshot, so an
        // empty object is readable.
        QTest::newRow("empty object: the idle defaults") << QByteArray("{}") << true << idle;
        // An unknown phase falls back to idle instead of failing, and a missing locale to "ru".
        // What can be read, here the currency, is kept.
        QTest::newRow("unknown phase and no locale")
            << QByteArray(R"({"phase":"dancing","currency":"UZS"})") << true
            << Json{{"phase", "idle"}, {"locale", "ru"},    {"currency", "UZS"}, {"lines", Json::array()},
                    {"subtotal", 0},   {"promoSavings", 0}, {"discount", 0},     {"prepaid", 0},
                    {"total", 0},      {"change", 0}};
        // Cut and not rounded: 123.9 becomes 123, where rounding would give 124.
        QTest::newRow("a fraction is cut")
            << QByteArray(R"({"phase":"building","total":123.9})") << true
            << Json{{"phase", "building"}, {"locale", "ru"},    {"currency", ""}, {"lines", Json::array()},
                    {"subtotal", 0},       {"promoSavings", 0}, {"discount", 0},  {"prepaid", 0},
                    {"total", 123},        {"change", 0}};
        // A payment of the wrong shape and a null list both count as missing. Other wrong shapes,
        // as in the rows below, make the whole read fail.
        QTest::newRow("a payment that is no object is none")
            << QByteArray(R"({"payment":[1],"lines":null})") << true << idle;
        // 1e300 is far beyond a 64-bit integer, and converting such a double is undefined in C++,
        // so the range has to be checked before the conversion.
        QTest::newRow("a number out of range fails") << QByteArray(R"({"total":1e300})") << false << Json();
        // This is the largest unsigned 64-bit number. It is a valid JSON integer but too large for
        // a signed one, and a plain cast would quietly make it -1.
        QTest::newRow("an integer out of range fails")
            << QByteArray(R"({"total":18446744073709551615})") << false << Json();
        QTest::newRow("a number for a text fails") << QByteArray(R"({"locale":7})") << false << Json();
        QTest::newRow("a text for a number fails") << QByteArray(R"({"total":"7"})") << false << Json();
        // Unlike null, an object in place of the list is an error, though both hold no lines.
        QTest::newRow("lines not a list") << QByteArray(R"({"lines":{}})") << false << Json();
        QTest::newRow("a line not an object") << QByteArray(R"({"lines":[3]})") << false << Json();
        // A 1 is not taken for true: the type has to be right, not just the meaning.
        QTest::newRow("weighed not a boolean")
            << QByteArray(R"({"lines":[{"title":"a","weighed":1}]})") << false << Json();
        QTest::newRow("the snapshot not an object") << QByteArray("[]") << false << Json();
    }

    void reads()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, readable);
        QFETCH(Json, expected);

        // The texts in the table are all valid JSON, so it is the shape that fails here. Just this
        // one error type counts as the expected failure; another exception would escape and fail
        // the case.
        try {
            const CustomerDisplaySnapshot read = CustomerDisplaySnapshot::fromJson(json::parse(text));
            QVERIFY2(readable, "read what should fail");
            // Written out again, the snapshot has its defaults filled in, which is why the
            // expected objects are longer than the texts read.
            QCOMPARE(jsonText(read.toJson()), jsonText(expected));
        } catch (const JsonShapeError &) {
            QVERIFY2(!readable, "failed to read");
        }
    }

    void placement_data()
    {
        QTest::addColumn<QList<MonitorInfo>>("monitors");
        QTest::addColumn<std::optional<QString>>("chosen");
        QTest::addColumn<std::optional<QString>>("id"); // none: no placement
        QTest::addColumn<bool>("fullScreen");

        // The work area is 40 lower than the screen, so a placement that took the whole size would
        // be noticed.
        const MonitorInfo till{.id = u"till"_s,
                               .size = QSize(1280, 800),
                               .visiblePosition = QPoint(0, 0),
                               .visibleSize = QSize(1280, 760)};
        // Reports no work area, which makes it the case for falling back to the whole size.
        const MonitorInfo guests{.id = u"guests"_s, .size = QSize(1920, 1080)};
        const std::optional<QString> automatic;
        QTest::newRow("none") << QList<MonitorInfo>() << automatic << std::optional<QString>() << false;
        QTest::newRow("one") << QList<MonitorInfo>{till} << automatic << std::optional<QString>(u"till"_s)
                             << false;
        // With nothing chosen, the monitor that is not the till's is taken, and there the display
        // may fill the screen.
        QTest::newRow("two, none chosen")
            << QList<MonitorInfo>{till, guests} << automatic << std::optional<QString>(u"guests"_s) << true;
        // The choice wins over the free second monitor, but on the till's own screen the display
        // stays a window.
        QTest::newRow("the primary chosen")
            << QList<MonitorInfo>{till, guests} << std::optional<QString>(u"till"_s)
            << std::optional<QString>(u"till"_s) << false;
        // An id that matches no monitor counts as no choice, so the result is the same as in the
        // automatic row.
        QTest::newRow("a chosen one gone")
            << QList<MonitorInfo>{till, guests} << std::optional<QString>(u"old"_s)
            << std::optional<QString>(u"guests"_s) << true;
    }

    void placement()
    {
        QFETCH(QList<MonitorInfo>, monitors);
        QFETCH(std::optional<QString>, chosen);
        QFETCH(std::optional<QString>, id);
        QFETCH(bool, fullScreen);

        const std::optional<DisplayPlacement> placement =
            DisplayPlacement::choose(monitors, u"till"_s, chosen);
        // Also guards the lines below: once a placement exists, this check has shown that the row
        // has an id, so it can be dereferenced.
        QCOMPARE(placement.has_value(), id.has_value());
        if (!placement)
            return;
        // The work area where the monitor reports one; else its whole size at 0, 0.
        const QRectF expected = *id == u"till" ? QRectF(0, 0, 1280, 760) : QRectF(0, 0, 1920, 1080);
        QCOMPARE(placement->rect, expected);
        QCOMPARE(placement->fullScreen, fullScreen);
        // The numbers are written as doubles, from a QRectF, and the expected object is built from
        // one too, so both sides give the same text.
        QCOMPARE(jsonText(placement->toJson()), jsonText((Json{{"x", expected.x()},
                                                               {"y", expected.y()},
                                                               {"width", expected.width()},
                                                               {"height", expected.height()},
                                                               {"fullScreen", fullScreen}})));
    }
};

VELK_TEST(DisplaySnapshotTest)

#include "display_snapshot_test.moc"
