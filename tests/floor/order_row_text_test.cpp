/*
 * Pins the exact texts, colours and flags the orders board shows for an order given as JSON, and
 * the cards it builds for outbox entries. Apart from the static helpers, the checks go through an
 * OrderRowText made from a small in-memory menu, a language code and a fixed moment passed in as
 * "now", so the expected timings are plain arithmetic on that moment. Outbox cards are built on
 * top of such an OrderRowText. Data slots fill tables of JSON input and expected output, and the
 * slot of the same name runs once per row. The process-wide current language is the one shared
 * state changed here, and the slot that changes it sets Russian again.
 */
#include "test_main.h"

#include "core/menu/menu.h"
#include "floor/board/board_colours.h"
#include "floor/board/order_row_text.h"
#include "floor/board/outbox_cards.h"
#include "i18n/current_language.h"

#include <QTest>
#include <QTimeZone>

using namespace velk;
using namespace velk::core;
using namespace velk::floor;
using namespace Qt::StringLiterals;

namespace {

// 12 March 2026, 21:05 in the test's zone (Tashkent, UTC+5).
const QDateTime kOrderedAt(QDate(2026, 3, 12), QTime(21, 5), QTimeZone(18000));

// Takes bare values as well as objects, so the amount checks can pass a lone number such as "-0.5"
// or a quoted string.
Json rowJson(const char *text)
{
    return Json::parse(text);
}

// The smallest menu the expectations need: one table to look up by id, one product sold by the
// piece, one by weight, and one aggregator. Renaming anything here changes expected strings
// further down, for instance "Продажа · 5" and "Glovo".
std::shared_ptr<const Menu> boardMenu()
{
    auto menu = std::make_shared<Menu>();
    menu->currency = u"сум"_s;
    menu->tables = {{.id = u"t-5"_s, .name = u"5"_s}};
    MenuProduct latte;
    latte.id = u"p-latte"_s;
    latte.name = NameMap::fromJson(Json{{"ru", "Латте"}, {"en", "Latte"}});
    MenuProduct cheese;
    cheese.id = u"p-cheese"_s;
    cheese.name = NameMap::fromJson(Json("Сыр"));
    // The unit below says pieces while this flag says weight. The outbox row for this product
    // expects "0,250 кг Сыр", so the flag has to win over the unit.
    cheese.soldByWeight = true;
    cheese.unit = u"pcs"_s;
    menu->products = {latte, cheese};
    menu->aggregators = {{.key = u"glovo"_s, .label = u"Glovo"_s}};
    return menu;
}

// Copies the base menu because boardMenu() hands out a const one. The added label differs from the
// built-in "Wolt", which lets a row tell which of the two names was used.
std::shared_ptr<const Menu> menuWithWolt()
{
    auto menu = std::make_shared<Menu>(*boardMenu());
    menu->aggregators.append({.key = u"wolt"_s, .label = u"Wolt Market"_s});
    return menu;
}

// Gives the creation time of an order that is this many minutes old at kOrderedAt, written in UTC:
// 16 gives 15:49:00.000Z, as 21:05 at UTC+5 is 16:05Z. Clock texts expected as "21:05" therefore
// also check the conversion back from UTC.
QString atMinutes(double minutes)
{
    return kOrderedAt.addMSecs(qint64(-minutes * 60000)).toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

// Lets RowTiming travel through a test data column; addColumn and QFETCH need the type known to
// Qt's meta-type system.
Q_DECLARE_METATYPE(velk::floor::RowTiming)

// How the orders board writes an order row and the outbox's cards: the
// place, the channel, the items, the clock-driven timing and the amounts.
class OrderRowTextTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with remain() by the _data suffix, so the two must be renamed
    // together. Minutes are not folded into hours, as -98.5 stays "-98:30".
    void remain_data()
    {
        QTest::addColumn<double>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("twelve and a half") << 12.5 << u"12:30"_s;
        QTest::newRow("a quarter late") << -0.25 << u"-0:15"_s;
        QTest::newRow("a blink left") << 0.004 << u"0:00"_s;
        // -0.004 minutes is about a quarter of a second and rounds to zero seconds. The sign has
        // to be decided after that rounding, or the text would be "-0:00".
        QTest::newRow("a blink late is not minus zero") << -0.004 << u"0:00"_s;
        QTest::newRow("long late") << -98.5 << u"-98:30"_s;
    }

    void remain()
    {
        QFETCH(double, minutes);
        QFETCH(QString, text);
        QCOMPARE(OrderRowText::fmtRemain(minutes), text);
    }

    // Each row: the order, and the moment it is looked at.
    void timing_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<RowTiming>("timing");
        QTest::addColumn<bool>("redStripe");
        // The time allowed is 20 minutes: the longest item counts, not the sum, and 20.9 loses its
        // fraction. The expected countdowns below all start from that 20.
        const QByteArray items = R"("items":[{"cookTimeMinutes":10},{"cookTimeMinutes":20.9}])";
        // The extra fields go in just before the closing brace, so a non-empty rest must begin
        // with a comma.
        const auto made = [&](const QString &at, const QByteArray &rest = {}) {
            return QByteArray("{") + items + ",\"createdAt\":\"" + at.toUtf8() + "\"" + rest + "}";
        };
        // Without items there is no cooking time to count down from, so the row stays grey with
        // both flags off and shows the order's clock time, or nothing if it has none. The date is
        // added once "now" falls on another day.
        QTest::newRow("no items, no time") << QByteArray("{}") << kOrderedAt
                                           << RowTiming{boardColour::grey, false, false, QString()} << false;
        QTest::newRow("no items, the same day")
            << QByteArray("{\"createdAt\":\"") + atMinutes(0).toUtf8() + "\"}" << kOrderedAt.addSecs(3600)
            << RowTiming{boardColour::grey, false, false, u"21:05"_s} << false;
        QTest::newRow("no items, a later day")
            << QByteArray("{\"createdAt\":\"") + atMinutes(0).toUtf8() + "\"}" << kOrderedAt.addDays(1)
            << RowTiming{boardColour::grey, false, false, u"12.03 21:05"_s} << false;
        QTest::newRow("16 min of 20: warning")
            << made(atMinutes(16)) << kOrderedAt << RowTiming{boardColour::yellow, true, false, u"4:00"_s}
            << false;
        QTest::newRow("10 min of 20: on time")
            << made(atMinutes(10)) << kOrderedAt << RowTiming{boardColour::green, true, false, u"10:00"_s}
            << false;
        QTest::newRow("25 min of 20: overdue") << made(atMinutes(25)) << kOrderedAt
                                               << RowTiming{boardColour::red, true, true, u"-5:00"_s} << true;
        // The threshold stretches the allowance to 20 × 150 / 100 = 30 minutes, and the countdown
        // runs to that stretched limit: 30 - 25 leaves 5:00, already yellow.
        QTest::newRow("150 % holds it until 30")
            << made(atMinutes(25), R"(,"overdueThresholdPercent":150)") << kOrderedAt
            << RowTiming{boardColour::yellow, true, false, u"5:00"_s} << false;
        // Exactly nothing left already counts as overdue, although the text carries no minus sign.
        QTest::newRow("150 %, from 30 on")
            << made(atMinutes(30), R"(,"overdueThresholdPercent":150)") << kOrderedAt
            << RowTiming{boardColour::red, true, true, u"0:00"_s} << true;
        // 14:05Z is 19:05 at UTC+5 and "now" is 21:04, so the order is 119 minutes old and 99 past
        // its 20. There the countdown gives way to the clock time, while the overdue flag and the
        // red stay. One minute less, in the next row, still counts down.
        QTest::newRow("late by 99: the clock, still red")
            << made(u"2026-03-12T14:05:00Z"_s) << kOrderedAt.addSecs(-60)
            << RowTiming{boardColour::red, false, true, u"19:05"_s} << true;
        QTest::newRow("late by 98: still a countdown")
            << made(u"2026-03-12T14:05:00Z"_s) << kOrderedAt.addSecs(-120)
            << RowTiming{boardColour::red, true, true, u"-98:00"_s} << true;
        // An unreadable creation time is taken as no time elapsed, which leaves the full 20
        // minutes.
        QTest::newRow("a time that does not read")
            << made(u"yesterday"_s) << kOrderedAt << RowTiming{boardColour::green, true, false, u"20:00"_s}
            << false;
    }

    void timing()
    {
        QFETCH(QByteArray, order);
        QFETCH(QDateTime, now);
        QFETCH(RowTiming, timing);
        QFETCH(bool, redStripe);
        const OrderRowText text(boardMenu(), u"ru"_s, now);
        const Json row = Json::parse(order.toStdString());
        QCOMPARE(text.timing(row), timing);
        // The stripe is present only for overdue rows here; a yellow or green timing gives none.
        QCOMPARE(text.stripe(row), redStripe ? std::optional(boardColour::red) : std::nullopt);
        // Priority goes before lateness.
        Json first = row;
        // Run for each row, the overdue ones too, so a priority order has to turn the stripe
        // yellow even where it would be red.
        first["priority"] = true;
        QCOMPARE(text.stripe(first), std::optional(boardColour::yellow));
    }

    // The rows fix an order of precedence: table name, then delivery, then takeaway, then the
    // source. A null table name counts as absent, while an empty delivery object still counts as a
    // delivery.
    void place_data()
    {
        QTest::addColumn<bool>("aggregators");
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QString>("where");
        QTest::newRow("table before delivery")
            << false << QByteArray(R"({"tableName":"Терраса 2","delivery":{"address":"x"}})")
            << u"Терраса 2"_s;
        QTest::newRow("delivery") << false << QByteArray(R"({"tableName":null,"delivery":{}})")
                                  << u"Доставка"_s;
        QTest::newRow("takeaway") << false << QByteArray(R"({"takeaway":true,"source":"wolt"})")
                                  << u"Навынос"_s;
        QTest::newRow("wolt built in") << false << QByteArray(R"({"source":"wolt"})") << u"Wolt"_s;
        // A label from the menu beats the built-in name for the same key; the row above shows the
        // built-in one used when the menu lacks the key.
        QTest::newRow("the menu's wolt wins")
            << true << QByteArray(R"({"source":"wolt"})") << u"Wolt Market"_s;
        QTest::newRow("the menu's own aggregator")
            << false << QByteArray(R"({"source":"glovo"})") << u"Glovo"_s;
        QTest::newRow("an unknown channel") << false << QByteArray(R"({"source":"site"})") << u"Онлайн"_s;
        // The till and own delivery are not online channels, so with no table they read "Без
        // стола" rather than "Онлайн".
        QTest::newRow("the till itself") << false << QByteArray(R"({"source":"pos"})") << u"Без стола"_s;
        QTest::newRow("own delivery without delivery")
            << false << QByteArray(R"({"source":"own_delivery","takeaway":false})") << u"Без стола"_s;
    }

    void place()
    {
        QFETCH(bool, aggregators);
        QFETCH(QByteArray, order);
        QFETCH(QString, where);
        const OrderRowText text(aggregators ? menuWithWolt() : boardMenu(), u"ru"_s, kOrderedAt);
        QCOMPARE(text.where(Json::parse(order.toStdString())), where);
    }

    void items_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QString>("line");
        // A weight unit switches the item to three decimals with a comma and drops the "×"; a
        // portion of 0.5 is written as ½ after the count.
        QTest::newRow("weighed and halved")
            << u"ru"_s
            << QByteArray(R"({"items":[{"quantity":0.5,"weightUnit":"kg","name":"Сыр"},)"
                          R"({"quantity":1,"portion":0.5,"name":{"ru":"Плов","en":"Pilaf"}}]})")
            << u"0,500 кг Сыр, 1× ½ Плов"_s;
        QTest::newRow("the language's name, counted twice")
            << u"en"_s << QByteArray(R"({"items":[{"quantity":2,"name":{"ru":"Плов","en":"Pilaf"}}]})")
            << u"2× Pilaf"_s;
        // French is in neither name. The first falls back to its only entry, and the second picks
        // Russian although Uzbek stands before it. A missing quantity counts as 1.
        QTest::newRow("russian, then the first")
            << u"fr"_s << QByteArray(R"({"items":[{"name":{"uz":"Osh"}},{"name":{"uz":"Osh","ru":"Плов"}}]})")
            << u"1× Osh, 1× Плов"_s;
        // A null name leaves the text after "1× " empty but keeps the item in the line, and a
        // number is written out as text.
        QTest::newRow("null name, a number name")
            << u"ru"_s << QByteArray(R"({"items":[{"name":null},{"name":7}]})") << u"1× , 1× 7"_s;
        QTest::newRow("no items") << u"ru"_s << QByteArray("{}") << QString();
    }

    void items()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, order);
        QFETCH(QString, line);
        const OrderRowText text(boardMenu(), language, kOrderedAt);
        QCOMPARE(text.itemsLine(Json::parse(order.toStdString())), line);
    }

    void amounts()
    {
        const OrderRowText text(boardMenu(), u"ru"_s, kOrderedAt);
        // Money is kept in hundredths: 150000 - 50000 leaves 100000, shown as 1 000 with a
        // no-break space between the thousands.
        QCOMPARE(text.paymentLine(rowJson(R"({"total":150000,"prepaid":50000})")),
                 (BoardTag{QChar(), u"к оплате 1\u00a0000"_s, boardColour::yellow}));
        QCOMPARE(text.paymentLine(rowJson(R"({"total":150000,"paidAt":"2026-03-12T10:00:00Z"})")),
                 (BoardTag{QChar(), u"Оплачен"_s, boardColour::green}));
        // A null total reads as zero, and a null paidAt does not mark the order as paid.
        QCOMPARE(text.paymentLine(rowJson(R"({"total":null,"paidAt":null})")).text, u"к оплате 0"_s);
        QCOMPARE(text.amount(OrderRowText::money(rowJson("123456.5"))), u"1 235 сум"_s);
        // A half below zero goes to -1, not to 0. In the next check a number inside quotes is not
        // converted and gives 0.
        QCOMPARE(OrderRowText::money(rowJson("-0.5")), -1);
        QCOMPARE(OrderRowText::money(rowJson(R"("100")")), 0);
        // With no menu there is no currency, yet the separating space stays, hence the trailing
        // blank.
        QCOMPARE(OrderRowText(nullptr, u"ru"_s, kOrderedAt).amount(5000), u"50 "_s);
    }

    // Between Arabic words an amount would read "сум 235 1" and a countdown
    // "5:00-": figures are set apart as left to right.
    void rightToLeftFigures()
    {
        const auto createdAt = [](double minutes, const char *rest) {
            return Json::parse("{\"createdAt\":\"" + atMinutes(minutes).toStdString() + "\"" + rest + "}");
        };
        // The row's own language and the process-wide one are both set to Arabic, and all four
        // texts are built before the latter changes back.
        CurrentLanguage::instance().setCode(u"ar"_s);
        const OrderRowText text(boardMenu(), u"ar"_s, kOrderedAt);
        const QString amount = text.amount(123456);
        const QString toPay = text.paymentLine(rowJson(R"({"total":150000,"prepaid":50000})")).text;
        const QString late = text.timing(createdAt(25, R"(,"items":[{"cookTimeMinutes":20}])")).text;
        const QString clock =
            OrderRowText(boardMenu(), u"ar"_s, kOrderedAt.addDays(1)).timing(createdAt(0, "")).text;
        // Restored before the first QCOMPARE, because a failed QCOMPARE returns from the slot at
        // once and would leave Arabic set for the slots that follow.
        CurrentLanguage::instance().setCode(u"ru"_s);
        // U+2066 opens a left-to-right isolate and U+2069 closes it. The amount is wrapped with
        // its currency, but in the payment line only the figure is, so the Arabic words keep their
        // own direction.
        QCOMPARE(amount, u"\u20661 235 сум\u2069"_s);
        QCOMPARE(toPay, u"المستحق \u20661\u00a0000\u2069"_s);
        QCOMPARE(late, u"\u2066-5:00\u2069"_s);
        QCOMPARE(clock, u"\u206612.03 21:05\u2069"_s);
    }

    void statusTags_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("colour");
        QTest::newRow("new") << QByteArray(R"({"status":"new"})") << u"Новый"_s << uint(boardColour::blue);
        QTest::newRow("cooking") << QByteArray(R"({"status":"in_progress"})") << u"Готовится"_s
                                 << uint(boardColour::yellow);
        QTest::newRow("ready") << QByteArray(R"({"status":"ready"})") << u"Готов"_s
                               << uint(boardColour::green);
        // A status outside the three known ones is shown as it came, in grey, and a missing one
        // gives an empty grey tag.
        QTest::newRow("other") << QByteArray(R"({"status":"served"})") << u"served"_s
                               << uint(boardColour::grey);
        QTest::newRow("absent") << QByteArray("{}") << QString() << uint(boardColour::grey);
    }

    void statusTags()
    {
        QFETCH(QByteArray, order);
        QFETCH(QString, text);
        QFETCH(uint, colour);
        const BoardTag tag =
            OrderRowText(boardMenu(), u"ru"_s, kOrderedAt).statusTag(rowJson(order.constData()));
        QCOMPARE(tag.text, text);
        QCOMPARE(tag.colour, QRgb(colour));
    }

    // Each row: refused or waiting, the entry, and the card's title, detail
    // line and amount.
    void outboxCards_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("amount");
        // Cash entries take their figure from "amount"; the waiting cash row further down also
        // carries a total of 9, which must be ignored.
        QTest::newRow("refused cash without total")
            << true << QByteArray(R"({"_kind":"cash","amount":250000,"_error":"Смена закрыта"})")
            << u"Кассовая операция не принята"_s << u"Смена закрыта"_s << u"2 500 сум"_s;
        // An entry without a _kind is a sale. Its total is text, not a number, so the amount stays
        // empty instead of showing zero.
        QTest::newRow("refused sale without error") << true << QByteArray(R"({"total":"12","lines":[]})")
                                                    << u"Продажа не принята"_s << QString() << QString();
        QTest::newRow("refused refund")
            << true << QByteArray(R"({"_kind":"refund","number":42,"total":1000,"_error":7})")
            << u"Возврат по чеку №42"_s << u"7"_s << u"10 сум"_s;
        // 5050 hundredths are 50.5, shown rounded to 51.
        QTest::newRow("refused close")
            << true << QByteArray(R"({"_kind":"close_tab","tableId":"t-5","total":5050})")
            << u"Закрытие счёта не принято"_s << QString() << u"51 сум"_s;
        QTest::newRow("refused opening of the shift")
            << true << QByteArray(R"({"_kind":"open_shift","total":30000})") << u"Открытие смены"_s
            << QString() << u"300 сум"_s;
        // Lines hold product ids only, so names come from the menu: an id it lacks becomes "?",
        // and a missing quantity counts as 1.
        QTest::newRow("waiting sale at table 5")
            << false
            << QByteArray(R"({"tableId":"t-5","total":2500000,"lines":[)"
                          R"({"productId":"p-latte","quantity":2},{"productId":"p-cheese","quantity":0.25},)"
                          R"({"productId":"p-gone"}]})")
            << u"Продажа · 5"_s << u"2× Латте, 0,250 кг Сыр, 1× ?"_s << u"25 000 сум"_s;
        // A total that is absent shows as "0 сум", unlike one that is present but not a number,
        // which leaves the amount empty in the last row.
        QTest::newRow("waiting sale without a table")
            << false << QByteArray(R"({"lines":[]})") << u"Продажа · Без стола"_s << QString() << u"0 сум"_s;
        QTest::newRow("waiting sale at a table gone")
            << false << QByteArray(R"({"tableId":"t-9","total":100})") << u"Продажа · Без стола"_s
            << QString() << u"1 сум"_s;
        // An unknown table leaves nothing after the separator here, whereas a sale falls back to
        // "Без стола".
        QTest::newRow("waiting close of a table gone")
            << false << QByteArray(R"({"_kind":"close_tab","tableId":"t-9"})") << u"Закрытие счёта · "_s
            << QString() << u"0 сум"_s;
        QTest::newRow("waiting cash") << false << QByteArray(R"({"_kind":"cash","amount":-5000,"total":9})")
                                      << u"Кассовая операция"_s << QString() << u"-50 сум"_s;
        QTest::newRow("waiting opening without a number")
            << false << QByteArray(R"({"_kind":"open_shift","total":"300"})") << u"Открытие смены"_s
            << QString() << QString();
    }

    void outboxCards()
    {
        QFETCH(bool, refused);
        QFETCH(QByteArray, entry);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(QString, amount);
        const OrderRowText text(boardMenu(), u"ru"_s, kOrderedAt);
        const OutboxCards cards(text);
        const Json value = rowJson(entry.constData());
        const BoardCard card = refused ? cards.rejected(value) : cards.pending(value);
        QCOMPARE(card.title, title);
        QCOMPARE(card.detail, detail);
        QCOMPARE(card.amount, amount);
        QCOMPARE(card.colour, refused ? boardColour::red : boardColour::grey);
        // Must stay ahead of the index below: on a mismatch QCOMPARE leaves the slot before
        // tags[0] is read.
        QCOMPARE(card.tags.size(), 1);
        QCOMPARE(card.tags[0].text, refused ? u"Отклонены сервером"_s : u"В очереди"_s);
        QVERIFY(card.lines.isEmpty());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after it
// for the meta-object and the test slots to exist.
VELK_TEST(OrderRowTextTest)
#include "order_row_text_test.moc"
