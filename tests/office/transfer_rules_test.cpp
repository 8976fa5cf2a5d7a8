/*
 * Checks the rules for moving stock between two locations, without opening a window: how transfers
 * are sorted, searched, captioned and labelled, what a draft needs before it can be sent, and what
 * the receiving side may enter. Small builders make Json rows; the tests hand them to
 * TransferList, TransferChip, TransferDraft or TransferAcceptance and compare the result. The
 * tests share no state apart from the language, which initTestCase() sets to Russian first because
 * the expected texts are Russian.
 */
#include "test_main.h"

#include "core/json.h"
#include "i18n/current_language.h"
#include "i18n/transfers_l.h"
#include "office/transfer_acceptance.h"
#include "office/transfer_chip.h"
#include "office/transfer_draft.h"
#include "office/transfer_list.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

// Turns a value into text so that numbers are compared as written: 3 and 3.0 are equal as Json but
// differ here. QCOMPARE then also prints both texts on a mismatch.
QString dumpedRule(const Json &value)
{
    return QString::fromStdString(value.dump());
}

// The location the tests look from. It has to equal the id used in record(), because the direction
// of a transfer follows from comparing its location ids with this one.
const QString kRulesHere = u"loc-center"_s;

// Builds one transfer between the two locations. The flag swaps ids and names together, so they
// cannot disagree. A null status leaves the key out, which is a different case from an unknown
// status.
Json record(int number, const char *status, bool incoming)
{
    Json out{{"id", "tr-" + std::to_string(number)},
             {"number", number},
             {"fromLocationId", incoming ? "loc-park" : "loc-center"},
             {"toLocationId", incoming ? "loc-center" : "loc-park"},
             {"fromName", incoming ? "Велк Парк" : "Велк Центр"},
             {"toName", incoming ? "Велк Центр" : "Велк Парк"}};
    if (status)
        out["status"] = status;
    return out;
}

// Reads the order back as numbers, with "-" for a transfer that has none, so an expected order is
// a short list of texts.
QStringList orderOf(const TransferList &list)
{
    QStringList out;
    for (const Json &t : list.transfers())
        out.append(t.contains("number") ? QString::number(t["number"].get<int>()) : u"-"_s);
    return out;
}

// A null balance leaves the key out, so a test can tell an absent balance from a number.
Json stockItem(const char *id, const char *name, Json balance)
{
    Json out{{"id", id}, {"name", name}, {"unit", "kg"}};
    if (!balance.is_null())
        out["balance"] = balance;
    return out;
}

} // namespace

class TransferRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { i18n::CurrentLanguage::instance().setCode(u"ru"_s); }

    void order_data()
    {
        QTest::addColumn<QByteArray>("transfers");
        QTest::addColumn<QStringList>("order");
        // Rows travel as dumped bytes, which gives the column a plain Qt type; order() parses them
        // back.
        const auto list = [](std::initializer_list<Json> rows) {
            return QByteArray::fromStdString(Json(rows).dump());
        };
        // Incoming sent transfers lead, larger number first (9, then 5). The outgoing 20 follows
        // although its number is the highest.
        QTest::newRow("awaiting here first, then by number")
            << list({record(5, "sent", true), record(20, "sent", false), record(9, "sent", true)})
            << QStringList{u"9"_s, u"5"_s, u"20"_s};
        // Number 2 still waits to be accepted here, so it precedes 31 and 30, which are finished
        // and sort by number alone.
        QTest::newRow("a received incoming one is not first")
            << list({record(30, "received", true), record(2, "sent", true), record(31, "cancelled", false)})
            << QStringList{u"2"_s, u"31"_s, u"30"_s};
        // Neither an absent status nor, in the next row, "Sent" with a capital equals "sent", so
        // transfer 40 falls behind 3 both times.
        QTest::newRow("no status never awaits")
            << list({record(40, nullptr, true), record(3, "sent", true)}) << QStringList{u"3"_s, u"40"_s};
        QTest::newRow("status must be exactly sent")
            << list({record(40, "Sent", true), record(3, "sent", true)}) << QStringList{u"3"_s, u"40"_s};
        // The key is erased afterwards because record() always writes one. Counted as 0, this
        // transfer sorts after number 1 although it comes first in the input.
        Json noNumber = record(1, "received", false);
        noNumber.erase("number");
        QTest::newRow("a missing number counts as 0")
            << list({noNumber, record(1, "received", false)}) << QStringList{u"1"_s, u"-"_s};
    }
    void order()
    {
        QFETCH(QByteArray, transfers);
        QFETCH(QStringList, order);
        const TransferList list(Json{{"transfers", json::parse(transfers)}}, kRulesHere);
        QCOMPARE(orderOf(list), order);
    }

    // A null in place of the array and absent keys must read as empty: no transfers, no locations
    // and an empty name. The second answer checks the same getters with the keys present.
    void answerWithMissingKeys()
    {
        const TransferList list(json::parse(R"({"transfers":null})"), kRulesHere);
        QVERIFY(list.isEmpty());
        QVERIFY(list.locations().empty());
        QCOMPARE(list.hereName(), QString());
        const TransferList full(
            json::parse(
                R"({"transfers":[],"locations":[{"id":"loc-park","name":"Велк Парк"}],"here":{"id":"loc-center","name":"Велк Центр"}})"),
            kRulesHere);
        QCOMPARE(full.locations().size(), size_t(1));
        QCOMPARE(full.hereName(), u"Велк Центр"_s);
    }

    // The columns are named after the transfers search() builds: 12 and 7 come in from the park,
    // 112 goes out to it.
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("matches12");
        QTest::addColumn<bool>("matches112");
        QTest::addColumn<bool>("matches7");
        // The number matches as text at any position, so "12" finds 112 as well as 12, but not 7.
        QTest::newRow("number inside another") << u"12"_s << true << true << false;
        // The lower-case query finds "Велк Парк". For 112 that name is the destination, so both
        // names are searched, not the source alone.
        QTest::newRow("source name, any case") << u"парк"_s << true << true << true;
        QTest::newRow("nothing") << u"склад"_s << false << false << false;
        QTest::newRow("empty") << u""_s << true << true << true;
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(bool, matches12);
        QFETCH(bool, matches112);
        QFETCH(bool, matches7);
        QCOMPARE(TransferList::matches(record(12, "sent", true), query), matches12);
        QCOMPARE(TransferList::matches(record(112, "sent", false), query), matches112);
        QCOMPARE(TransferList::matches(record(7, "sent", true), query), matches7);
    }

    // A caption joins send time, direction and line count; an absent send time disappears together
    // with its separator.
    void caption_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<QString>("caption");
        // The stamp is in UTC and the caption runs five hours ahead of it: 06:45 becomes 11:45 on
        // the same day.
        QTest::newRow("all three") << R"({"sentAt":"2026-03-05T06:45:00Z","lineCount":2})"_ba << true
                                   << u"05.03.2026 11:45 · Входящее · 2 поз."_s;
        QTest::newRow("no send time") << R"({"lineCount":3})"_ba << false << u"Исходящее · 3 поз."_s;
        // A stamp that cannot be parsed counts as absent; its raw text is not shown.
        QTest::newRow("unreadable send time")
            << R"({"sentAt":"вчера","lineCount":1})"_ba << true << u"Входящее · 1 поз."_s;
    }
    void caption()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, incoming);
        QFETCH(QString, caption);
        Json row = record(1, "sent", incoming);
        row.update(json::parse(extra));
        QCOMPARE(TransferList::caption(row, kRulesHere, i18n::transfersL()), caption);
    }

    // In these rows the label depends on status and direction, the colour on the status alone:
    // "sent" is yellow both ways.
    void chip_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<bool>("missingAsSent");
        QTest::addColumn<QString>("label");
        QTest::addColumn<uint>("colour");
        const uint yellow = 0xFFFFD60A, green = 0xFF30D158, grey = 0xFFAEAEB2;
        QTest::newRow("sent to here") << "sent"_ba << true << false << u"Ждёт приёмки"_s << yellow;
        QTest::newRow("sent from here") << "sent"_ba << false << false << u"В пути"_s << yellow;
        QTest::newRow("received") << "received"_ba << true << false << u"Принято"_s << green;
        QTest::newRow("cancelled") << "cancelled"_ba << false << false << u"Отменено"_s << grey;
        // An unknown status falls back to "В пути" even for an incoming transfer, so it does not
        // claim to await acceptance.
        QTest::newRow("unknown") << "lost"_ba << true << false << u"В пути"_s << yellow;
        // An empty status stands for an absent key, and the caller chooses its meaning:
        // Missing::Unknown gives the fallback label, while Missing::Sent treats it as "sent",
        // after which the direction decides again.
        QTest::newRow("missing in the list") << ""_ba << true << false << u"В пути"_s << yellow;
        QTest::newRow("missing on its page, here") << ""_ba << true << true << u"Ждёт приёмки"_s << yellow;
        QTest::newRow("missing on its page, from here") << ""_ba << false << true << u"В пути"_s << yellow;
    }
    void chip()
    {
        QFETCH(QByteArray, status);
        QFETCH(bool, incoming);
        QFETCH(bool, missingAsSent);
        QFETCH(QString, label);
        QFETCH(uint, colour);
        // The empty text has to become a null pointer. Passed on as "", it would be written as a
        // present but unknown status, and the Missing argument would go untested.
        const Json row = record(1, status.isEmpty() ? nullptr : status.constData(), incoming);
        const TransferChip chip =
            TransferChip::of(row, kRulesHere, i18n::transfersL(),
                             missingAsSent ? TransferChip::Missing::Sent : TransferChip::Missing::Unknown);
        QCOMPARE(chip.label, label);
        QCOMPARE(uint(chip.colour), colour);
    }

    // With a single possible destination there is nothing to choose, so the draft starts with it.
    // Two leave it unset, and so does none.
    void destinationChosenOnlyWhenAlone()
    {
        QCOMPARE(TransferDraft(json::parse(R"([{"id":"loc-park","name":"Велк Парк"}])")).destination,
                 u"loc-park"_s);
        QVERIFY(!TransferDraft(json::parse(R"([{"id":"a"},{"id":"b"}])")).destination);
        QVERIFY(!TransferDraft(Json::array()).destination);
    }

    // problem() reports one thing at a time, in a fixed order: no destination, no lines, a
    // quantity missing in some line, then the first line above its balance.
    void problem_data()
    {
        QTest::addColumn<bool>("destination");
        QTest::addColumn<QStringList>("quantities"); // line i holds item i
        QTest::addColumn<QString>("problem");
        QTest::newRow("no destination and no lines: only the destination")
            << false << QStringList{} << u"Выберите точку-получателя"_s;
        QTest::newRow("no lines") << true << QStringList{} << u"Добавьте хотя бы одну позицию"_s;
        // 99 exceeds the 10 of flour, yet the empty second line wins: quantities are checked in
        // all lines before balances are.
        QTest::newRow("a missing quantity before an excess")
            << true << QStringList{u"99"_s, u""_s} << u"Укажите количество в каждой строке"_s;
        QTest::newRow("zero is missing")
            << true << QStringList{u"0"_s} << u"Укажите количество в каждой строке"_s;
        QTest::newRow("a lone point is missing")
            << true << QStringList{u"."_s} << u"Укажите количество в каждой строке"_s;
        // 5 of 10 fits, 3.5 is above 3.25, and the salt line is too high as well; the message
        // names the earlier one, sugar.
        QTest::newRow("the first excess names its item")
            << true << QStringList{u"5"_s, u"3.5"_s, u"1"_s} << u"Больше, чем есть на точке: Сахар"_s;
        // An absent balance counts as 0, so even 0.001 is too much.
        QTest::newRow("no balance: any quantity exceeds")
            << true << QStringList{u"1"_s, u"1"_s, u"0.001"_s} << u"Больше, чем есть на точке: Соль"_s;
        QTest::newRow("equal to on hand is fine") << true << QStringList{u"10"_s, u"3.25"_s} << QString();
        // A space may group digits and a comma may be the decimal mark: "1 0" reads as 10 and
        // "3,25" as 3.25, both exactly what is on hand.
        QTest::newRow("grouped with a comma") << true << QStringList{u"1 0"_s, u"3,25"_s} << QString();
    }
    void problem()
    {
        QFETCH(bool, destination);
        QFETCH(QStringList, quantities);
        QFETCH(QString, problem);
        const QList<Json> items{stockItem("st-flour", "Мука", 10), stockItem("st-sugar", "Сахар", 3.25),
                                stockItem("st-salt", "Соль", Json())};
        // An empty location array leaves the destination unset, so the row's flag alone decides
        // it.
        TransferDraft draft(Json::array());
        if (destination)
            draft.destination = u"loc-park"_s;
        // Different items get lines in the order they are added, so line i belongs to item i. A
        // data row can therefore hold at most three quantities, one for each item above.
        for (qsizetype i = 0; i < quantities.size(); ++i) {
            draft.addItem(items[i]);
            draft.lines[i].quantityText = quantities[i];
        }
        // No problem comes back as an empty optional, turned here into the empty text that the
        // passing rows expect.
        QCOMPARE(draft.problem(i18n::transfersL()).value_or(QString()), problem);
    }

    // An item can be in the draft once: adding it again returns the index of its existing line, 0
    // both times, and adds nothing. While it has a line, offered() leaves it out and keeps the
    // order of the rest; removing the line offers it again.
    void itemOnceAndBack()
    {
        const QList<Json> items{stockItem("a", "Мука", 10), stockItem("b", "Сахар", 2),
                                stockItem("c", "Соль", Json())};
        TransferDraft draft(Json::array());
        QCOMPARE(draft.addItem(items[1]), 0);
        QCOMPARE(draft.addItem(items[1]), 0);
        QCOMPARE(draft.lines.size(), 1);
        QCOMPARE(draft.offered(items).size(), 2);
        QCOMPARE(QString::fromStdString(draft.offered(items)[0]["id"].get<std::string>()), u"a"_s);
        QCOMPARE(QString::fromStdString(draft.offered(items)[1]["id"].get<std::string>()), u"c"_s);
        draft.remove(0);
        QCOMPARE(draft.offered(items).size(), 3);
        QCOMPARE(TransferDraft::optionLabel(items[0], i18n::transfersL()), u"Мука · На точке: 10 kg"_s);
        // An absent balance is labelled as 0, in line with problem(), which treats any quantity of
        // such an item as too much.
        QCOMPARE(TransferDraft::optionLabel(items[2], i18n::transfersL()), u"Соль · На точке: 0 kg"_s);
    }

    // Typed text becomes numbers in the body: "1 234.5" loses its grouping space and ".5" is read
    // as 0.5. The lines keep the order in which they were added.
    void sendBody()
    {
        TransferDraft draft(json::parse(R"([{"id":"loc-park"}])"));
        draft.addItem(stockItem("a", "Мука", 2000));
        draft.addItem(stockItem("b", "Сахар", 1));
        draft.lines[0].quantityText = u"1 234.5"_s;
        draft.lines[1].quantityText = u".5"_s;
        QCOMPARE(dumpedRule(draft.linesJson()),
                 dumpedRule(json::parse(
                     R"([{"productId":"a","quantity":1234.5},{"productId":"b","quantity":0.5}])")));
        // A note made of spaces counts as none; otherwise the ends are trimmed and the inner space
        // stays.
        draft.note = u"   "_s;
        QVERIFY(!draft.trimmedNote());
        draft.note = u"  к утру "_s;
        QCOMPARE(draft.trimmedNote(), u"к утру"_s);
    }

    // The field starts with the full quantity, while the caption rounds to three places, so 0.0004
    // is captioned as 0. Filling the field from the caption would turn an unchanged acceptance
    // into 0 received.
    void acceptanceStartsExact_data()
    {
        QTest::addColumn<QByteArray>("quantity");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("sentCaption");
        QTest::newRow("more places than three") << "0.0004"_ba << u"0.0004"_s << u"0"_s;
        QTest::newRow("grouped") << "1234.5"_ba << u"1 234.5"_s << u"1 234.5"_s;
        QTest::newRow("whole") << "3"_ba << u"3"_s << u"3"_s;
    }
    void acceptanceStartsExact()
    {
        QFETCH(QByteArray, quantity);
        QFETCH(QString, field);
        QFETCH(QString, sentCaption);
        // The quantity is spliced in as text, so the parsed number keeps the form the row gives
        // it, such as 3 and not 3.0.
        const Json record = json::parse(R"({"lines":[{"id":"l1","name":"Мука","unit":"kg","quantity":)" +
                                        quantity.toStdString() + "}]}");
        const TransferAcceptance acceptance = TransferAcceptance::from(record);
        QCOMPARE(acceptance.lines.size(), 1);
        QCOMPARE(acceptance.lines[0].receivedText, field);
        QCOMPARE(acceptance.lines[0].sentCaption, sentCaption);
        // Accepted unchanged, the quantity goes back exactly as it was sent.
        QCOMPARE(
            dumpedRule(acceptance.linesJson()),
            dumpedRule(json::parse(R"([{"id":"l1","receivedQuantity":)" + quantity.toStdString() + "}]")));
    }

    // Unlike in a draft, 0 is a valid entry here, and the sent quantity is no upper limit: 12
    // passes against 5. Empty, unreadable and negative texts do not.
    void acceptanceFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("zero: nothing arrived") << u"0"_s << true;
        QTest::newRow("over the sent quantity") << u"12"_s << true;
        QTest::newRow("empty") << u""_s << false;
        QTest::newRow("a lone point") << u"."_s << false;
        QTest::newRow("negative") << u"-1"_s << false;
        QTest::newRow("unreadable") << u"abc"_s << false;
    }
    void acceptanceFields()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        // The second line keeps its starting text and stays valid, so the result depends on the
        // edited first line. One bad line makes the whole acceptance invalid.
        TransferAcceptance acceptance = TransferAcceptance::from(
            json::parse(R"({"lines":[{"id":"l1","quantity":5},{"id":"l2","quantity":1}]})"));
        acceptance.lines[0].receivedText = text;
        QCOMPARE(acceptance.isValid(), valid);
        // The body is compared for valid texts alone, because texts such as "." and "abc" are not
        // Json that could be parsed for the expected side.
        if (valid)
            QCOMPARE(dumpedRule(acceptance.linesJson()[0]["receivedQuantity"]),
                     dumpedRule(json::parse(text.toStdString())));
    }
};

VELK_TEST(TransferRulesTest)

#include "transfer_rules_test.moc"
