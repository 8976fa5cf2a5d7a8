#include "await.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/service/api_rejected.h"
#include "i18n/current_language.h"
#include "i18n/stock_expiry_l.h"
#include "i18n/stock_levels_l.h"
#include "office/expiry_batch.h"
#include "office/stock_document.h"
#include "office/stock_movement_form.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace Qt::StringLiterals;
using standin::StandIn;

namespace {

// The path below and the state lookups spell out the same location, and the token is issued for
// it, so a change here has to be made in all of them.
const QString kPostingLocation = u"loc-center"_s;
const QString kPostingPath = u"/api/pos/loc-center/stock"_s;

// The id serves as the name too. The quantity must be a text Decimal::parse can read, as its
// result is dereferenced at once.
StockDocument::Line documentLine(const char *productId, const char *quantity)
{
    return {.productId = QString::fromLatin1(productId),
            .name = QString::fromLatin1(productId),
            .unit = u"kg"_s,
            .quantity = *Decimal::parse(QString::fromLatin1(quantity))};
}

} // namespace

// What the stock dialogs and the stock document send, read back from the
// stand-in's log over loopback, and how an expiring batch is worded.
class StockPostingTest : public QObject
{
    Q_OBJECT

    InstalledStores m_stores;
    StandIn m_service;

    // Needs at least one POST already logged on the path; of several, the newest is read.
    Json lastBody() const { return m_service.logFor("POST", kPostingPath).last().json(); }
    // Reads the balance straight from the service's state, not through a request. An unknown id
    // gives -1, which no case here expects as a balance.
    double balanceOf(const char *id)
    {
        for (const Json &item : m_service.state()["store"]["loc-center"]["stock"])
            if (item["id"] == id)
                return item["balance"].get<double>();
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        i18n::CurrentLanguage::instance().setCode(u"ru"_s);
        QVERIFY(m_service.listen());
        velkHttp().identity().setBase(m_service.baseUrl());
    }
    // Qt Test calls this before each test function and each of its data rows. Cases write refusals
    // and recipes into the service's state and may leave them there, relying on this reset.
    void init()
    {
        m_service.reset();
        velkHttp().identity().setToken(m_service.issueToken(kPostingLocation));
    }

    // The body key by key, in its order, from what the dialog holds.
    void movementBody_data()
    {
        // The expected bodies are broken over lines only for reading: both sides are parsed and
        // dumped again before the comparison, so spacing does not count.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QByteArray>("body");
        // A price of spaces sends no costPerUnit at all, unlike the unreadable price further down,
        // which sends 0.
        QTest::newRow("supply without a price")
            << u"supply"_s << u"5"_s << u"  "_s << u""_s << false
            << R"({"userId":"u-owner","action":"movement","productId":"st-flour","type":"supply","quantity":5})"_ba;
        // The price goes out in hundredths: 12,5 becomes 1250. The note is trimmed, and the day is
        // sent as a plain date without a time.
        QTest::newRow("supply, comma price and a day")
            << u"supply"_s << u"5"_s << u"12,5"_s << u" из Ташкента "_s << true
            << R"({"userId":"u-owner","action":"movement","productId":"st-flour","type":"supply","quantity":5,
                  "costPerUnit":1250,"note":"из Ташкента","expiresAt":"2026-03-05"})"_ba;
        // The space groups digits and the comma marks the fraction: 1 234,5 is 1234.5, sent as
        // 123450.
        QTest::newRow("grouped price") << u"supply"_s << u"1"_s << u"1 234,5"_s << u""_s << false
                                       << R"({"userId":"u-owner","action":"movement","productId":"st-flour",
                  "type":"supply","quantity":1,"costPerUnit":123450})"_ba;
        QTest::newRow("unreadable price sends 0")
            << u"supply"_s << u"1"_s << u"1.2.3"_s << u""_s << false
            << R"({"userId":"u-owner","action":"movement","productId":"st-flour","type":"supply","quantity":1,
                  "costPerUnit":0})"_ba;
        // The form holds a price of 99 and a day, but a write-off carries neither; a note of
        // spaces is left out as well.
        QTest::newRow("write-off: exact thousandths, no price or day")
            << u"writeoff"_s << u"0,125"_s << u"99"_s << u"   "_s << true
            << R"({"userId":"u-owner","action":"movement","productId":"st-flour","type":"writeoff",
                  "quantity":0.125})"_ba;
        QTest::newRow("correction to nothing")
            << u"inventory_adjust"_s << u"0"_s << u""_s << u"пересчёт"_s << false
            << R"({"userId":"u-owner","action":"movement","productId":"st-flour","type":"inventory_adjust",
                  "quantity":0,"note":"пересчёт"})"_ba;
        // Production has an action of its own and no type key; price, note and day are dropped
        // although the form holds all three.
        QTest::newRow("production: the quantity alone")
            << u"production"_s << u"1 000,5"_s << u"5"_s << u"note"_s << true
            << R"({"userId":"u-owner","action":"production","productId":"st-flour","quantity":1000.5})"_ba;
    }
    void movementBody()
    {
        QFETCH(QString, type);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, note);
        QFETCH(bool, dated);
        QFETCH(QByteArray, body);
        // Production needs a recipe; flour gets one here.
        for (Json &item : m_service.state()["store"]["loc-center"]["stock"])
            if (item["id"] == "st-flour")
                item["recipe"] = json::parse(R"([{"componentId":"st-water","quantity":0.5}])");
        const StockMovementForm form{.type = type,
                                     .quantityText = quantity,
                                     .priceText = price,
                                     .noteText = note,
                                     .expiresAt = dated ? std::optional(QDate(2026, 3, 5)) : std::nullopt};
        QVERIFY(form.canSave());
        velktest::await(
            form.post(StockRequests(ServiceClient(kPostingLocation)), u"st-flour"_s, u"u-owner"_s));
        // Compared as written, so the keys' order counts too.
        QCOMPARE(QString::fromStdString(lastBody().dump()),
                 QString::fromStdString(json::parse(body.toStdString()).dump()));
        // The exact quantity goes out as typed: 0.125, not its nearest double's long form.
        if (quantity == u"0,125")
            QVERIFY(m_service.logFor("POST", kPostingPath).last().body.contains("\"quantity\":0.125"));
    }

    // Save is offered above 0; a single correction also at exactly 0; a
    // document line never at 0.
    void canSave_data()
    {
        // The column single is the form by itself; line is the same form asked as a document line,
        // with canSave(true). The two differ only for a correction to zero.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("single");
        QTest::addColumn<bool>("line");
        QTest::newRow("correction 0") << u"inventory_adjust"_s << u"0"_s << true << false;
        QTest::newRow("correction 0,000") << u"inventory_adjust"_s << u"0,000"_s << true << false;
        QTest::newRow("supply 0") << u"supply"_s << u"0"_s << false << false;
        QTest::newRow("write-off 0") << u"writeoff"_s << u"0"_s << false << false;
        // Empty text and a lone point are not numbers and must not pass for zero; otherwise a
        // cleared field could be saved as a correction to nothing.
        QTest::newRow("cleared") << u"inventory_adjust"_s << u""_s << false << false;
        QTest::newRow("a point alone") << u"supply"_s << u"."_s << false << false;
        QTest::newRow("negative") << u"inventory_adjust"_s << u"-1"_s << false << false;
        QTest::newRow("grouped") << u"writeoff"_s << u"1 250,5"_s << true << true;
        QTest::newRow("production 0") << u"production"_s << u"0"_s << false << false;
    }
    void canSave()
    {
        QFETCH(QString, type);
        QFETCH(QString, quantity);
        QFETCH(bool, single);
        QFETCH(bool, line);
        const StockMovementForm form{.type = type, .quantityText = quantity};
        QCOMPARE(form.canSave(), single);
        QCOMPARE(form.canSave(true), line);
    }

    // The stand-in applies what it is sent: a supply raises the balance and
    // reweighs the cost, a correction sets the balance, production consumes
    // the recipe.
    void serviceApplies()
    {
        StockRequests api{ServiceClient(kPostingLocation)};
        velktest::await(
            StockMovementForm{.type = u"supply"_s, .quantityText = u"5"_s, .priceText = u"12,5"_s}.post(
                api, u"st-greens"_s, u"u-owner"_s));
        QCOMPARE(balanceOf("st-greens"), 5.0);
        // The balance is 5 by now. A correction that added its quantity would give 7; it sets the
        // balance, so 2 is expected.
        velktest::await(StockMovementForm{.type = u"inventory_adjust"_s, .quantityText = u"2"_s}.post(
            api, u"st-greens"_s, u"u-owner"_s));
        QCOMPARE(balanceOf("st-greens"), 2.0);
        // Taken before production, so the check needs no seeded figure: 2 of dough consume 1.2 of
        // flour, 0.6 for each. QCOMPARE allows doubles a small rounding difference.
        const double flour = balanceOf("st-flour");
        velktest::await(StockMovementForm{.type = u"production"_s, .quantityText = u"2"_s}.post(
            api, u"st-dough"_s, u"u-owner"_s));
        QCOMPARE(balanceOf("st-dough"), 5.2);
        QCOMPARE(balanceOf("st-flour"), flour - 1.2);
    }

    // Lines go one by one and leave as they are taken; the first refusal
    // stops the posting with the rest in place.
    void documentPosting()
    {
        auto document = std::make_shared<StockDocument>();
        QCOMPARE(document->type(), u"writeoff"_s);
        // The type can be changed only while the document has no lines: it is accepted here,
        // refused after the first line, and accepted again at the end once all lines have left.
        QVERIFY(document->setType(u"supply"_s));
        document->add(documentLine("st-flour", "1"));
        QVERIFY(!document->setType(u"writeoff"_s));
        document->add(documentLine("st-sugar", "2"));
        document->add(documentLine("st-flour", "3"));
        // The refusal hits the second of three lines: flour 1 is taken, sugar is refused, and
        // flour 3 is not sent.
        m_service.state()["stockRefusals"]["st-sugar"] = "Товар в инвентаризации";
        const StockRequests api{ServiceClient(kPostingLocation)};
        int taken = 0;
        StockDocument::Outcome outcome =
            velktest::await(StockDocument::post(document, api, u"u-owner"_s, [&taken] { ++taken; }));
        QCOMPARE(taken, 1);
        QCOMPARE(outcome.message(i18n::stockLevelsL()), u"Проведено 1 из 3, повторите оставшиеся"_s);
        QCOMPARE(document->lines().size(), 2);
        QCOMPARE(document->lines()[0].productId, u"st-sugar"_s);
        QCOMPARE(document->taken(), 1);

        m_service.state().erase("stockRefusals");
        // The retry uses the same document and sends just what is left; the callback for taken
        // lines may be empty. The message then counts the two lines of this run, not all three.
        outcome = velktest::await(StockDocument::post(document, api, u"u-owner"_s, {}));
        QVERIFY(outcome.complete());
        QCOMPARE(outcome.message(i18n::stockLevelsL()), u"Документ проведён: 2 поз."_s);
        QVERIFY(document->lines().isEmpty());
        QVERIFY(document->setType(u"writeoff"_s));
        // The same item twice is two movements.
        const QList<standin::Request> sent = m_service.logFor("POST", kPostingPath);
        // Two requests in the first run, the refused one included, and two in the second. The last
        // is the second flour line, with its own quantity 3 and not a sum with the first.
        QCOMPARE(sent.size(), 4);
        QCOMPARE(
            QString::fromStdString(sent[3].json().dump()),
            u"{\"userId\":\"u-owner\",\"action\":\"movement\",\"productId\":\"st-flour\",\"type\":\"supply\","
            u"\"quantity\":3}"_s);
    }

    // A refusal of the first line gives its text, a lost connection the
    // no-connection text; every line stays.
    void documentFirstLineFails_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << false << u"Товар в инвентаризации"_s;
        QTest::newRow("no connection") << true << u"Нет связи с сервером"_s;
    }
    void documentFirstLineFails()
    {
        QFETCH(bool, down);
        QFETCH(QString, message);
        auto document = std::make_shared<StockDocument>();
        document->add(documentLine("st-flour", "1"));
        document->add(documentLine("st-sugar", "1"));
        // Set for both rows. With the service down the refusal is not reached, so the message is
        // the one for a lost connection.
        m_service.state()["stockRefusals"]["st-flour"] = "Товар в инвентаризации";
        m_service.setDown(down);
        const StockDocument::Outcome outcome = velktest::await(
            StockDocument::post(document, StockRequests(ServiceClient(kPostingLocation)), u"u-owner"_s, {}));
        // Put back before the checks, as a failed QCOMPARE leaves the function at once and the
        // service would stay down.
        m_service.setDown(false);
        // With nothing taken the message is the reason itself, not a count of lines as after a
        // partial posting.
        QCOMPARE(outcome.message(i18n::stockLevelsL()), message);
        QCOMPARE(document->lines().size(), 2);
        QCOMPARE(document->taken(), 0);
        QVERIFY(!document->isPosting());
    }

    // Only a supply line keeps a price and a day.
    void documentLineOfType()
    {
        // The document keeps its default type, writeoff, so add drops the price and the day set on
        // the line below.
        StockDocument document;
        StockDocument::Line line = documentLine("st-flour", "1");
        line.costPerUnit = 1250;
        line.expiresAt = QDate(2026, 3, 5);
        document.add(line);
        QVERIFY(!document.lines()[0].costPerUnit);
        QVERIFY(!document.lines()[0].expiresAt);
    }

    // daysLeft is cut to whole days toward zero: -0.5 becomes 0 and reads as today, not as
    // expired, and 5.9 becomes 5.
    void batch_data()
    {
        QTest::addColumn<QByteArray>("lot");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("received");
        QTest::newRow("three days past")
            << R"({"id":"l","daysLeft":-3,"expiresAt":"2026-03-02","receivedAt":"2026-02-20T09:00:00.000Z"})"_ba
            << true << u"просрочено 3 дн."_s << u"приход 20.02.2026"_s;
        // The received date 2026-03 has no day and is treated like a missing one: the text is
        // empty.
        QTest::newRow("half a day past is today")
            << R"({"id":"l","daysLeft":-0.5,"expiresAt":"2026-03-05","receivedAt":"2026-03"})"_ba << false
            << u"истекает сегодня"_s << u""_s;
        QTest::newRow("in five days")
            << R"({"id":"l","daysLeft":5.9,"expiresAt":"2026-03-10","receivedAt":"2026-03-01"})"_ba << false
            << u"через 5 дн."_s << u"приход 01.03.2026"_s;
        QTest::newRow("no received day") << R"({"id":"l","daysLeft":0,"expiresAt":"2026-03-05"})"_ba << false
                                         << u"истекает сегодня"_s << u""_s;
    }
    void batch()
    {
        QFETCH(QByteArray, lot);
        QFETCH(bool, expired);
        QFETCH(QString, status);
        QFETCH(QString, received);
        Json read = json::parse(lot.toStdString());
        read["unit"] = "кг";
        read["remaining"] = 4.5;
        read["qtyReceived"] = 10;
        const ExpiryBatch batch = ExpiryBatch::fromJson(read);
        QCOMPARE(batch.expired(), expired);
        QCOMPARE(batch.status(i18n::stockExpiryL()), status);
        QCOMPARE(batch.received(i18n::stockExpiryL()), received);
        QCOMPARE(batch.remainingText(), u"4.5 кг"_s);
        QCOMPARE(batch.ofReceived(i18n::stockExpiryL()), u"из 10 кг"_s);
    }

    // The seeded batches, on the stand-in's day, older stock used first.
    void seededBatches()
    {
        const Json lots =
            velktest::await(StockRequests(ServiceClient(kPostingLocation)).stockExpiry(7, u"u-owner"_s));
        QStringList shown;
        for (const Json &lot : lots) {
            const ExpiryBatch batch = ExpiryBatch::fromJson(lot);
            shown.append(batch.name + u' ' + batch.status(i18n::stockExpiryL()) + u' ' +
                         batch.remainingText() + u' ' + batch.ofReceived(i18n::stockExpiryL()));
        }
        // Units are shown as the service sends them, l and kg, while the wording around them is
        // Russian. The two beef batches stay separate, each with its own days left. The list
        // stands in parentheses so that the macro does not split it at its commas.
        QCOMPARE(shown, (QStringList{u"Молоко 3,2% просрочено 3 дн. 10 l из 10 l"_s,
                                     u"Говядина истекает сегодня 5.75 kg из 8 kg"_s,
                                     u"Говядина через 5 дн. 10 kg из 10 kg"_s}));
    }
};

VELK_TEST(StockPostingTest)

#include "stock_posting_test.moc"
