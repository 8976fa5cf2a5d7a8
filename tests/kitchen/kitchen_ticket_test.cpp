/*
 * Checks, with no printer involved, how order data becomes the text of kitchen tickets.
 * fromOrderLine() and fromTabItem() turn two kinds of source into a KitchenLine,
 * groupLinesByStation() shares such lines out into buckets, and buildKitchenTicket() lays lines
 * out as text with style marks. Each stage is tested by itself; for the grouping, lineOf() and
 * stationsOf() expand compact strings into the input. The state shared between tests is
 * CurrentLanguage, which the order line test switches and puts back.
 */
#include "test_main.h"

#include "core/menu/menu_product.h"
#include "core/order_model.h"
#include "core/table_tab.h"
#include "i18n/current_language.h"
#include "kitchen/kitchen_line.h"
#include "kitchen/kitchen_ticket.h"

#include <QScopeGuard>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kitchen;
using namespace Qt::StringLiterals;

namespace {

// Starts a line that carries a style mark: BIG: for headings, B: for order details, T: for the
// ticket's own dishes. A line without it is plain text.
const QChar kControl(0x01);

// "Плов@Горячий цех": a cooked line of a station; a leading "!" marks a
// line that is not cooked, no "@" one without a station.
KitchenLine lineOf(QString spec)
{
    KitchenLine line;
    // For example "!Сок@Склад" becomes the name Сок, station Склад, not cooked. The marker is cut
    // off first so that it does not end up in the name.
    line.isCooked = !spec.startsWith(u'!');
    if (!line.isCooked)
        spec.remove(0, 1);
    const qsizetype at = spec.indexOf(u'@');
    line.name = at < 0 ? spec : spec.left(at);
    // Without "@" the station stays unset, whereas "Самса@  " gives one made of two blanks. The
    // two differ here but must be grouped alike.
    if (at >= 0)
        line.station = spec.mid(at + 1);
    line.qtyText = u"1"_s;
    return line;
}

// "id=name" each.
QList<KitchenStationConfig> stationsOf(const QStringList &specs)
{
    QList<KitchenStationConfig> out;
    // The name is everything after the first "=", blanks kept, so "b= бар " gives the id b and a
    // name that still needs trimming.
    for (const QString &spec : specs)
        out.append({.id = spec.section(u'=', 0, 0), .name = spec.section(u'=', 1)});
    return out;
}

// Parsing from JSON lets omitted fields take their defaults; a product without a type, for one,
// counts as cooked.
MenuProduct product(const char *json)
{
    return MenuProduct::fromJson(Json::parse(json));
}

} // namespace

// Which ticket each line goes on, and what a ticket says.
class KitchenTicketTest : public QObject
{
    Q_OBJECT
private slots:
    void grouping_data()
    {
        QTest::addColumn<QStringList>("stations");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("buckets"); // "station id: line names", "-" for the default
        QTest::newRow("no stations: the cooked lines on the till's printer")
            << QStringList() << QStringList{u"Плов@Горячий цех"_s, u"!Вода"_s} << QStringList{u"-: Плов"_s};
        // Neither line is cooked and neither has a known station, so there is no default bucket at
        // all rather than an empty one.
        QTest::newRow("only goods of no station: no ticket")
            << QStringList{u"hot=Горячий цех"_s} << QStringList{u"!Вода"_s, u"!Сок@Склад"_s} << QStringList();
        QTest::newRow("a station named in another case, with blanks")
            << QStringList{u"hot=Горячий цех"_s} << QStringList{u"Плов@ горячий ЦЕХ "_s}
            << QStringList{u"hot: Плов"_s};
        // Names are matched without regard to case and outer blanks, so both stations answer to
        // the same one. The first gets no lines and hence no bucket.
        QTest::newRow("two stations named alike: the later takes every line")
            << QStringList{u"a=Бар"_s, u"b= бар "_s} << QStringList{u"Латте@Бар"_s, u"Чай@БАР"_s}
            << QStringList{u"b: Латте, Чай"_s};
        QTest::newRow("unknown station: cooked to the default, goods nowhere")
            << QStringList{u"hot=Горячий цех"_s}
            << QStringList{u"Плов@Гриль"_s, u"!Вода@Гриль"_s, u"Самса@  "_s}
            << QStringList{u"-: Плов, Самса"_s};
        // Сок is not cooked but still prints, as its station is known: isCooked decides just for
        // lines that would go to the default bucket.
        QTest::newRow("stations in their order, empty ones left out, the default last")
            << QStringList{u"hot=Горячий цех"_s, u"cold=Салаты"_s, u"bar=Бар"_s}
            << QStringList{u"Круассан"_s, u"Латте@Бар"_s, u"Плов@Горячий цех"_s, u"!Сок@Бар"_s}
            << QStringList{u"hot: Плов"_s, u"bar: Латте, Сок"_s, u"-: Круассан"_s};
    }
    void grouping()
    {
        QFETCH(QStringList, stations);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, buckets);
        QList<KitchenLine> in;
        for (const QString &spec : lines)
            in.append(lineOf(spec));
        QStringList got;
        for (const StationBucket &bucket : groupLinesByStation(in, stationsOf(stations))) {
            QStringList names;
            for (const KitchenLine &line : bucket.lines)
                names.append(line.name);
            got.append((bucket.config ? bucket.config->id : u"-"_s) + u": "_s + names.join(u", "_s));
        }
        // An ordered comparison: it fixes the sequence of the buckets as well as that of the lines
        // within each.
        QCOMPARE(got, buckets);
    }

    // The whole ticket of a station with the rest of the order beneath:
    // names never wrapped nor cut to the width, blank notes left out, no
    // notes in the rest.
    void ticketLines()
    {
        KitchenTicketHeader header;
        header.tableName = u"5"_s;
        header.priority = true;
        header.extra = u"Курс 2"_s;
        header.cashier = u"Тимур Юсупов"_s;
        header.time = QDateTime(QDate(2026, 3, 4), QTime(9, 5));
        // With its quantity the first dish takes 42 characters on a ticket of 32, and must still
        // come out as one line. The second one's note is all blanks and yields no line.
        const QList<KitchenLine> lines = {
            {.name = u"Лагман с очень длинным названием блюда"_s,
             .qtyText = u"2"_s,
             .modifiers = {u"Острый"_s, u"Яйцо"_s},
             .note = u"  без лука "_s,
             .station = u"Горячий цех"_s},
            {.name = u"Плов (Половина)"_s, .qtyText = u"1"_s, .note = u"   "_s},
        };
        // The blanks around Бар are trimmed inside the brackets, the modifier is kept and the note
        // dropped. A line without a station gets no brackets.
        const QList<KitchenLine> rest = {
            {.name = u"Латте"_s,
             .qtyText = u"1,5"_s,
             .modifiers = {u"Сироп"_s},
             .note = u"горячий"_s,
             .station = u" Бар "_s},
            {.name = u"Круассан"_s, .qtyText = u"1"_s},
        };
        const QString rule(32, u'-');
        // The rest of the order comes before the ticket's own lines in the arguments. Both are
        // lists of KitchenLine, so swapping them would compile and print the wrong dishes large.
        QCOMPARE(
            buildKitchenTicket(header, rest, lines, u"Горячий цех"_s, 32),
            (QStringList{kControl + u"BIG:ГОРЯЧИЙ ЦЕХ"_s, kControl + u"BIG:ВНЕ ОЧЕРЕДИ"_s,
                         kControl + u"B:Стол: 5"_s, kControl + u"B:Курс 2"_s, u"Кассир: Тимур Юсупов"_s,
                         u"04.03.2026 09:05"_s, rule,
                         kControl + u"T:2 x Лагман с очень длинным названием блюда"_s, u"   + Острый"_s,
                         u"   + Яйцо"_s, u"   ! без лука"_s, kControl + u"T:1 x Плов (Половина)"_s, rule,
                         u"Остальной заказ:"_s, u"1,5 x Латте [Бар]"_s, u"   + Сироп"_s, u"1 x Круассан"_s}));
    }

    // Captions follow the receipt language (Russian for one the captions
    // lack); the dish names stay as given.
    void captions_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("delivery");
        QTest::addColumn<QStringList>("head"); // the lines after the station's name
        QTest::newRow("ru takeaway") << u"ru"_s << false
                                     << QStringList{kControl + u"B:С собой"_s, u"Кассир: Аня"_s};
        QTest::newRow("uz delivery") << u"uz"_s << true
                                     << QStringList{kControl + u"B:Yetkazib berish"_s, u"Kassir: Аня"_s};
        QTest::newRow("en takeaway") << u"en"_s << false
                                     << QStringList{kControl + u"B:Takeaway"_s, u"Cashier: Аня"_s};
        QTest::newRow("fr: Russian captions")
            << u"fr"_s << true << QStringList{kControl + u"B:Доставка"_s, u"Кассир: Аня"_s};
    }
    void captions()
    {
        QFETCH(QString, language);
        QFETCH(bool, delivery);
        QFETCH(QStringList, head);
        // tableName stays empty, so the line where the table would stand says delivery or
        // takeaway, by isDelivery.
        KitchenTicketHeader header;
        header.isDelivery = delivery;
        header.cashier = u"Аня"_s;
        header.language = language;
        header.time = QDateTime(QDate(2026, 3, 4), QTime(23, 59));
        const QStringList ticket =
            buildKitchenTicket(header, {lineOf(u"Самса@Бар"_s)}, {lineOf(u"Плов"_s)}, u"Кухня"_s, 48);
        QCOMPARE(ticket.first(), kControl + u"BIG:КУХНЯ"_s);
        QCOMPARE(ticket.mid(1, 2), head);
        // Positions count from the heading at 0: order type, cashier, time and rule take 1 to 4,
        // the dish 5, a second rule 6, the caption of the rest 7.
        QCOMPARE(ticket.at(5), kControl + u"T:1 x Плов"_s);
        QCOMPARE(ticket.at(7).endsWith(u':'), true);
        QCOMPARE(ticket.at(8), u"1 x Самса [Бар]"_s);
    }

    void quantities_data()
    {
        QTest::addColumn<double>("quantity");
        // A row's values must have exactly the column's type, hence the std::optional spelled out
        // in each row.
        QTest::addColumn<std::optional<QString>>("unit");
        QTest::addColumn<QString>("text");
        // Kilograms and litres are padded to three decimals, a count is not, and the separator is
        // a comma: 0.35 kg gives "0,350 кг", a count of 1.5 gives "1,5".
        QTest::newRow("0.35 kg") << 0.35 << std::optional<QString>(u"kg"_s) << u"0,350 кг"_s;
        QTest::newRow("2 counted") << 2.0 << std::optional<QString>() << u"2"_s;
        QTest::newRow("1.5 counted") << 1.5 << std::optional<QString>() << u"1,5"_s;
        QTest::newRow("250 g") << 250.0 << std::optional<QString>(u"g"_s) << u"250 г"_s;
        QTest::newRow("half a litre") << 0.5 << std::optional<QString>(u"l"_s) << u"0,500 л"_s;
        QTest::newRow("unknown unit unchanged") << 3.0 << std::optional<QString>(u"порц"_s) << u"3 порц"_s;
    }
    void quantities()
    {
        QFETCH(double, quantity);
        QFETCH(std::optional<QString>, unit);
        QFETCH(QString, text);
        QCOMPARE(KitchenLine::quantityText(quantity, unit), text);
    }

    // Russian names whatever language the interface speaks.
    void fromOrderLine()
    {
        CurrentLanguage::instance().setCode(u"en"_s);
        // The language is global to the process, so it goes back to Russian even when a comparison
        // returns early; later tests would otherwise start in English.
        const auto back = qScopeGuard([] { CurrentLanguage::instance().setCode(u"ru"_s); });
        const MenuProduct plov = product(
            R"({"id": "p1", "categoryId": "c", "name": {"en": "Plov", "ru": "Плов"}, "basePrice": 100,
                "station": "Горячий цех"})");
        OrderLineOptions options;
        options.variant = ProductVariant::fromJson(
            Json::parse(R"({"id": "v", "name": {"en": "Half", "ru": "Половина"}, "priceDelta": 0})"));
        options.modifiers = {ModifierOption::fromJson(
            Json::parse(R"({"id": "m", "name": {"en": "Hot", "ru": "Острый"}, "priceDelta": 0})"))};
        options.qty = 2;
        options.note = u"без лука"_s;
        const KitchenLine line = KitchenLine::fromOrderLine(OrderLine(plov, 100, options));
        QCOMPARE(line, (KitchenLine{.name = u"Плов (Половина)"_s,
                                    .qtyText = u"2"_s,
                                    .modifiers = {u"Острый"_s},
                                    .note = u"без лука"_s,
                                    .station = u"Горячий цех"_s,
                                    .isCooked = true}));

        // Clears the first case's modifiers, quantity and note as well, which would otherwise
        // carry over.
        options = {};
        // An empty Russian name adds nothing: the line reads Сыр, with neither empty brackets nor
        // the English Half.
        options.variant = ProductVariant::fromJson(
            Json::parse(R"({"id": "v", "name": {"en": "Half", "ru": ""}, "priceDelta": 0})"));
        options.weight = 0.35;
        const MenuProduct cheese = product(
            R"({"id": "p2", "categoryId": "c", "name": {"ru": "Сыр"}, "basePrice": 100,
                "soldByWeight": true, "unit": "pcs", "type": "goods"})");
        // A product sold by weight whose unit is pieces is taken as kilograms, so the weight of
        // 0.35 becomes "0,350 кг".
        const KitchenLine weighed = KitchenLine::fromOrderLine(OrderLine(cheese, 100, options));
        QCOMPARE(weighed.name, u"Сыр"_s);
        QCOMPARE(weighed.qtyText, u"0,350 кг"_s);
        QVERIFY(!weighed.isCooked);
        QVERIFY(!weighed.station);
    }

    void fromTabItem_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QStringList>("modifiers");
        QTest::addColumn<bool>("cooked");
        QTest::newRow("Russian of a name map, quantity 1 when absent")
            << QByteArray(R"({"unitPrice": 0, "name": {"uz": "Osh", "ru": "Плов"}, "type": "dish"})")
            << u"Плов"_s << u"1"_s << QStringList() << true;
        // First means as written: en would sort before uz, yet Osh is expected. With no type given
        // the item counts as cooked.
        QTest::newRow("first value without Russian, a whole quantity")
            << QByteArray(R"({"unitPrice": 0, "name": {"uz": "Osh", "en": "Plov"}, "quantity": 2.0})")
            << u"Osh"_s << u"2"_s << QStringList() << true;
        // An absent name and a null one are both skipped, and the remaining modifiers keep their
        // order.
        QTest::newRow("weighed by the gram; modifiers without a name skipped")
            << QByteArray(R"({"unitPrice": 0, "name": "Оливки", "quantity": 250, "soldByWeight": true,
                              "unit": "g", "type": "goods",
                              "modifiers": [{"name": {"en": "Pit", "ru": "Без косточек"}}, {"id": "m2"},
                                            {"name": null}, {"name": "Масло"}]})")
            << u"Оливки"_s << u"250 г"_s << QStringList{u"Без косточек"_s, u"Масло"_s} << false;
        // The type prepared counts as not cooked, just as goods does.
        QTest::newRow("weighed by pieces counts in kilograms")
            << QByteArray(R"({"unitPrice": 0, "name": "Сыр", "quantity": 1.2, "soldByWeight": true,
                              "unit": "pcs", "type": "prepared"})")
            << u"Сыр"_s << u"1,200 кг"_s << QStringList() << false;
    }
    void fromTabItem()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, name);
        QFETCH(QString, qty);
        QFETCH(QStringList, modifiers);
        QFETCH(bool, cooked);
        const KitchenLine line =
            KitchenLine::fromTabItem(TableTab::Item::fromJson(Json::parse(item.toStdString())));
        QCOMPARE(line.name, name);
        QCOMPARE(line.qtyText, qty);
        QCOMPARE(line.modifiers, modifiers);
        QCOMPARE(line.isCooked, cooked);
    }
};

VELK_TEST(KitchenTicketTest)
#include "kitchen_ticket_test.moc"
