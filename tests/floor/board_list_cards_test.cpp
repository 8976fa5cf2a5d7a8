/*
 * Turns small JSON records into board cards and compares what a waiter would see on them: colour,
 * title, tags, lines, amount and buttons. Each test function takes its rows from the matching data
 * function, parses or builds the record, and gives it to DeliveryCards or BanquetCards together
 * with an OrderRowText made from a fixed menu, language and moment. Two helpers flatten buttons
 * and tags into string lists, so a row can state them whole and in order. No board or service
 * takes part. Dates are built from local wall-clock times, so the expected texts hold in whatever
 * zone the run uses.
 */
#include "test_main.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "floor/board/banquet_cards.h"
#include "floor/board/board_colours.h"
#include "floor/board/delivery_cards.h"
#include "floor/board/order_row_text.h"

#include <QTest>
#include <QTimeZone>

using namespace velk;
using namespace velk::core;
using namespace velk::floor;
using namespace Qt::StringLiterals;

namespace {

// Only the currency is filled in, which is what gives the amounts their "UZS". Dish names in the
// expected texts come from the records themselves, so the menu needs no products.
std::shared_ptr<const Menu> cardsMenu()
{
    auto menu = std::make_shared<Menu>();
    menu->currency = u"UZS"_s;
    return menu;
}

// The moment the cards are made: a fixed instant, read in the run's zone.
const QDateTime kNow(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());

// The language picks among translated names: an item named {"ru":"Плов"} reads "Плов", while a
// plain string such as "Чай" is shown as it stands.
OrderRowText cardsText()
{
    return OrderRowText(cardsMenu(), u"ru"_s, kNow);
}

// Writes each button as its label plus marks: "!" for primary, "-" for danger, " off" when it has
// no tap handler. "Оплатить!" is thus a primary button that can be tapped. The expected lists
// contain no " off", so a button that lost its handler fails the comparison.
QStringList labels(const BoardCard &card)
{
    QStringList out;
    for (const BoardAction &action : card.actions)
        out.append(action.label + (action.primary ? u"!"_s : u""_s) + (action.danger ? u"-"_s : u""_s) +
                   (action.onTap ? u""_s : u" off"_s));
    return out;
}

// Keeps the card's own order, so a tag that moves fails the test just as a missing one does.
QStringList tagTexts(const BoardCard &card)
{
    QStringList out;
    for (const BoardTag &tag : card.tags)
        out.append(tag.text);
    return out;
}

// Reads the day and time in the device's zone and writes the same instant in UTC, as a record
// carries it. In a zone five hours ahead, 13:30 becomes 08:30:00.000Z, and the card has to bring
// it back to 13:30.
QString localIso(const QDate &day, const QTime &time)
{
    return QDateTime(day, time).toUTC().toString(Qt::ISODateWithMs);
}

// The handlers do nothing but must not be empty, because labels() marks a button without one as "
// off".
const DeliveryCards::Taps kDeliveryTaps{[] {}, [] {}, [] {}};
const BanquetCards::Taps kBanquetTaps{[] {}, [] {}};

} // namespace

// The deliveries' and banquets' cards as the board draws them: colours,
// titles, tags, lines and the moves each state offers. Run under several
// zones: "today" and the promised time are the device's local ones.
class BoardListCardsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row: the delivery, then its colour, tags and buttons.
    void deliveryStates_data()
    {
        // The state decides the colour, the first tag and the courier button; paidAt decides the
        // second tag and whether payment is offered.
        QTest::addColumn<QByteArray>("delivery");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QStringList>("actions");
        // Null, missing and unknown states look like "new" but do not offer "Отдать курьеру": that
        // button needs the state to be literally "new".
        QTest::newRow("null state: waiting, nothing to send out")
            << QByteArray(R"({"id":"d","number":5,"deliveryStatus":null,"paidAt":null})")
            << boardColour::yellow << QStringList{u"Ждёт курьера"_s, u"Не оплачен"_s}
            << QStringList{u"Оплатить!"_s};
        QTest::newRow("missing state")
            << QByteArray(R"({"id":"d","number":5})") << boardColour::yellow
            << QStringList{u"Ждёт курьера"_s, u"Не оплачен"_s} << QStringList{u"Оплатить!"_s};
        // Here paidAt is "x", which is no time at all, yet it counts as paid. With no known state
        // to move on from either, the card is left without buttons.
        QTest::newRow("unknown state")
            << QByteArray(R"({"id":"d","number":5,"deliveryStatus":"lost","paidAt":"x"})")
            << boardColour::yellow << QStringList{u"Ждёт курьера"_s, u"Оплачен"_s} << QStringList{};
        QTest::newRow("new") << QByteArray(R"({"id":"d","number":5,"deliveryStatus":"new"})")
                             << boardColour::yellow << QStringList{u"Ждёт курьера"_s, u"Не оплачен"_s}
                             << QStringList{u"Отдать курьеру"_s, u"Оплатить!"_s};
        QTest::newRow("new and paid")
            << QByteArray(R"({"id":"d","number":5,"deliveryStatus":"new","paidAt":"2026-03-02T08:00:00Z"})")
            << boardColour::yellow << QStringList{u"Ждёт курьера"_s, u"Оплачен"_s}
            << QStringList{u"Отдать курьеру"_s};
        QTest::newRow("on the way") << QByteArray(R"({"id":"d","number":5,"deliveryStatus":"on_the_way"})")
                                    << boardColour::blue << QStringList{u"В пути"_s, u"Не оплачен"_s}
                                    << QStringList{u"Доставлено"_s, u"Оплатить!"_s};
        QTest::newRow("delivered unpaid keeps the payment")
            << QByteArray(R"({"id":"d","number":5,"deliveryStatus":"delivered"})") << boardColour::border
            << QStringList{u"Доставлено"_s, u"Не оплачен"_s} << QStringList{u"Оплатить!"_s};
    }

    void deliveryStates()
    {
        QFETCH(QByteArray, delivery);
        QFETCH(QRgb, colour);
        QFETCH(QStringList, tags);
        QFETCH(QStringList, actions);
        const OrderRowText text = cardsText();
        const BoardCard card = DeliveryCards(text).card(Json::parse(delivery.toStdString()), kDeliveryTaps);
        QCOMPARE(card.colour, colour);
        QCOMPARE(tagTexts(card), tags);
        QCOMPARE(labels(card), actions);
    }

    // The title's promised time only when it parses; the detail lines with
    // the empty ones left out; the prepayment only while unpaid.
    void deliveryTexts_data()
    {
        QTest::addColumn<QByteArray>("delivery");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("lines");
        // Built through localIso() so that the title can expect 13:30 in whichever zone the test
        // runs.
        const QString at = localIso(QDate(2026, 3, 2), QTime(13, 30));
        // Money is stored in hundredths: 7000000 is shown as 70 000 UZS, and the prepaid 2000000
        // as 20 000. The prepayment line has no currency and groups its digits with a no-break
        // space, which the expected string spells out as an escape.
        QTest::newRow("everything")
            << (R"({"number":207,"at":")" + at.toUtf8() +
                R"(","address":"ул. Навои, 12","customerName":"Бобур","phone":"+998901110022",)"
                R"("courierName":"Рустам","items":[{"quantity":2,"name":{"ru":"Плов"}},{"name":"Чай"}],)"
                R"("total":7000000,"prepaid":2000000,"paidAt":null})")
            << u"№ 207 · к 02.03.2026 13:30"_s
            << u"ул. Навои, 12\nБобур, +998901110022\nКурьер: Рустам\n2× Плов, 1× Чай"_s << u"70 000 UZS"_s
            << QStringList{u"внесено 20\u00a0000"_s};
        // The number may be text, and a time that does not parse drops the whole "к …" part of the
        // title. An empty phone must not leave a comma behind the customer's name.
        QTest::newRow("unparsable time, no phone")
            << QByteArray(R"({"number":"A-3","at":"завтра","customerName":"Бобур","phone":"","total":100})")
            << u"№ A-3"_s << u"Бобур"_s << u"1 UZS"_s << QStringList{};
        // A prepayment of 500 is recorded, but paidAt is set, so no line mentions it. The absent
        // total is shown as "0 UZS", and the quantity 1.5 keeps its fraction.
        QTest::newRow("items alone, paid ahead but paid")
            << QByteArray(R"({"number":1,"at":null,"address":null,"customerName":null,"courierName":null,)"
                          R"("items":[{"quantity":1.5,"name":"Сыр"}],"prepaid":500,"paidAt":"x"})")
            << u"№ 1"_s << u"1.5× Сыр"_s << u"0 UZS"_s << QStringList{};
    }

    void deliveryTexts()
    {
        QFETCH(QByteArray, delivery);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(QString, amount);
        QFETCH(QStringList, lines);
        const OrderRowText text = cardsText();
        const BoardCard card = DeliveryCards(text).card(Json::parse(delivery.toStdString()), kDeliveryTaps);
        QCOMPARE(card.title, title);
        QCOMPARE(card.detail, detail);
        QCOMPARE(card.amount, amount);
        QCOMPARE(card.lines, lines);
    }

    // Today is the device's calendar day: later today is blue with
    // "Сегодня", a minute after midnight tomorrow is neither; an opened
    // banquet has its tag and no buttons.
    void banquetDays_data()
    {
        QTest::addColumn<int>("daysAhead");
        QTest::addColumn<QTime>("at");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QStringList>("actions");
        const QStringList both{u"Открыть в кассе!"_s, u"Отменить банкет-"_s};
        QTest::newRow("later today") << 0 << QTime(23, 59) << false << boardColour::blue
                                     << QStringList{u"Гостей: 8"_s, u"Сегодня"_s} << both;
        // Only two minutes after the row above, but past local midnight: the blue colour and
        // "Сегодня" are both gone. Comparing by hours left instead of by calendar day would fail
        // here.
        QTest::newRow("tomorrow") << 1 << QTime(0, 1) << false << boardColour::border
                                  << QStringList{u"Гостей: 8"_s} << both;
        QTest::newRow("yesterday") << -1 << QTime(23, 59) << false << boardColour::border
                                   << QStringList{u"Гостей: 8"_s} << both;
        // Midnight at the start of today has already passed at kNow, and the card still counts as
        // today's.
        QTest::newRow("opened today")
            << 0 << QTime(0, 0) << true << boardColour::blue
            << QStringList{u"Гостей: 8"_s, u"Сегодня"_s, u"Открыт в кассе"_s} << QStringList{};
    }

    void banquetDays()
    {
        QFETCH(int, daysAhead);
        QFETCH(QTime, at);
        QFETCH(bool, opened);
        QFETCH(QRgb, colour);
        QFETCH(QStringList, tags);
        QFETCH(QStringList, actions);
        // The day depends on the zone: 09:00 UTC on 2 March is still 23:00 on 1 March ten hours
        // behind UTC. Taking the date from the local time keeps the rows right there too.
        const QDate today = kNow.toLocalTime().date();
        Json banquet{{"id", "res-1"},
                     {"startsAt", localIso(today.addDays(daysAhead), at).toStdString()},
                     {"guests", 8}};
        // An order id on the record is what makes the banquet opened; it adds the last tag and
        // takes both buttons away.
        if (opened)
            banquet["orderId"] = "ord-9";
        const OrderRowText text = cardsText();
        const BoardCard card = BanquetCards(text).card(banquet, kBanquetTaps);
        QCOMPARE(card.colour, colour);
        QCOMPARE(tagTexts(card), tags);
        QCOMPARE(labels(card), actions);
        // The record has neither guest name nor table, so the title is the local start alone.
        QCOMPARE(card.title, fmtDateTime(QDateTime(today.addDays(daysAhead), at)));
    }

    void banquetTexts_data()
    {
        QTest::addColumn<QByteArray>("banquet");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("lines");
        // The amount is the pre-order's total, 16400000 shown as 164 000 UZS, while the prepayment
        // goes to its own line. The count of positions is the length of the lines array, here 2.
        QTest::newRow("full")
            << QByteArray(R"({"guestName":"Дильноза","tableName":"11","guestPhone":"+998901230808",)"
                          R"("note":"Торт к 22:00","prepaid":25000000,)"
                          R"("preorder":{"lines":[{"productId":"a"},{"productId":"b"}],"total":16400000}})")
            << u"Дильноза · 11"_s << u"+998901230808\n«Торт к 22:00»\nПредзаказ, позиций: 2"_s
            << u"164 000 UZS"_s << QStringList{u"предоплата 250\u00a0000"_s};
        // A name of blanks counts as no name, and the empty note brings no quotation marks.
        // Without a pre-order the amount is an empty string, not zero.
        QTest::newRow("no pre-order, no start")
            << QByteArray(R"({"guestName":"  ","tableName":null,"note":"","startsAt":null})") << QString()
            << QString() << QString() << QStringList{};
        // The table alone makes the title, without a separator. A pre-order that is a string is
        // treated as absent, and a prepayment of 0 gets no line.
        QTest::newRow("pre-order not an object, unparsable start")
            << QByteArray(R"({"startsAt":"скоро","tableName":"3","preorder":"x","prepaid":0})") << u"3"_s
            << QString() << QString() << QStringList{};
        // An empty pre-order is still a pre-order: the amount reads "0 UZS", but no line counts
        // its positions.
        QTest::newRow("pre-order without lines")
            << QByteArray(R"({"guestName":"Отабек","preorder":{"lines":[],"total":0}})") << u"Отабек"_s
            << QString() << u"0 UZS"_s << QStringList{};
    }

    void banquetTexts()
    {
        QFETCH(QByteArray, banquet);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(QString, amount);
        QFETCH(QStringList, lines);
        const OrderRowText text = cardsText();
        const Json record = Json::parse(banquet.toStdString());
        const BoardCard card = BanquetCards(text).card(record, kBanquetTaps);
        QCOMPARE(card.title, title);
        QCOMPARE(card.detail, detail);
        QCOMPARE(card.amount, amount);
        QCOMPARE(card.lines, lines);
        // Without a start that parses it is never today.
        QCOMPARE(card.colour, boardColour::border);
    }
};

VELK_TEST(BoardListCardsTest)
#include "board_list_cards_test.moc"
