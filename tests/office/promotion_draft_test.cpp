/*
 * Checks PromotionDraft by giving it JSON rows or typed texts and comparing what comes back: a
 * label, a validity flag, or the exact JSON it would send. The slots ending in _data fill a table,
 * and the slot of the same name then runs once per row, fetching columns by name. The longest path
 * is in fields(): build a draft, fill or check its amount texts, choose the kind, toggle products,
 * then compare isValid() and fields(). Drafts are built afresh for every row, so rows share no
 * state.
 */
#include "test_main.h"

#include "i18n/promotions_l.h"
#include "office/promotion_draft.h"

#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

using PromotionKind = PromotionDraft::Kind;

// Comparing the dumped text is stricter than comparing values: a key in another place, or one left
// out instead of sent as null, also fails the test.
QString promotionDumped(const Json &value)
{
    return QString::fromStdString(value.dump());
}

} // namespace

// The promotions' rules without widgets: the list's kind label, and what
// the form validates and sends for each kind.
class PromotionDraftTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kindLabel_data()
    {
        // Values streamed into newRow must follow the order and types of these columns, because
        // QtTest checks them only at run time.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("label");
        QTest::newRow("gift") << uR"({"kind":"gift"})"_s << u"Подарок"_s;
        QTest::newRow("combo") << uR"({"kind":"combo"})"_s << u"Комбо"_s;
        QTest::newRow("suggest") << uR"({"kind":"suggest"})"_s << u"Предложение"_s;
        QTest::newRow("a kind of its own") << uR"({"kind":"happy_hour"})"_s << u"Предложение"_s;
        // A missing kind is labelled as a suggestion here, whereas storedKinds() expects the form
        // to open such a row as a gift. The two fallbacks are separate rules.
        QTest::newRow("no kind") << u"{}"_s << u"Предложение"_s;
        // Kinds match by exact case, so "Gift" falls through to the same label as an unknown kind.
        QTest::newRow("another case") << uR"({"kind":"Gift"})"_s << u"Предложение"_s;
    }

    void kindLabel()
    {
        QFETCH(QString, row);
        QFETCH(QString, label);
        QCOMPARE(PromotionDraft::kindLabel(Json::parse(row.toStdString()), promotionsL()), label);
    }

    // A new promotion: an active gift, empty, valid only with a name and a
    // product.
    void newGift()
    {
        PromotionDraft draft;
        QCOMPARE(int(draft.kind), int(PromotionKind::Gift));
        QVERIFY(draft.active);
        QVERIFY(!draft.isValid());
        draft.name = u"Самса"_s;
        // A name alone is not enough, since the gift still has no reward product.
        QVERIFY(!draft.isValid());
        draft.rewardProductId = u"p-samsa"_s;
        QVERIFY(draft.isValid());
        // The product stays set, so this failure comes from the name alone: spaces count as empty.
        draft.name = u"  "_s;
        QVERIFY(!draft.isValid());
    }

    void fields_data()
    {
        QTest::addColumn<QString>("stored"); // "" for a new promotion
        // Carried as an int and cast back to the enum in fields().
        QTest::addColumn<int>("kind");
        // For a new promotion the two amount columns are typed input; for a stored one they are
        // the texts expected when the draft opens.
        QTest::addColumn<QString>("minSubtotal");
        QTest::addColumn<QString>("rewardPrice");
        QTest::addColumn<QStringList>("toggled"); // triggers for suggest, else combo
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("expected");
        QTest::newRow("gift without an amount")
            << QString() << int(PromotionKind::Gift) << QString() << QString() << QStringList() << true
            << uR"({"name":"А","kind":"gift","isActive":true,"minSubtotal":null,"triggerProductIds":[],"rewardProductId":"p-samsa","rewardPrice":null,"comboProductIds":[]})"_s;
        // The grouping space is ignored and whole units are sent times 100: "50 000" becomes
        // 5000000. The empty amount in the row above goes out as null, not 0.
        QTest::newRow("gift from 50 000")
            << QString() << int(PromotionKind::Gift) << u"50 000"_s << QString() << QStringList() << true
            << uR"({"name":"А","kind":"gift","isActive":true,"minSubtotal":5000000,"triggerProductIds":[],"rewardProductId":"p-samsa","rewardPrice":null,"comboProductIds":[]})"_s;
        // The amount and the reward product are still held by the draft, yet both go out as null
        // because the kind is now combo. An empty combo price is valid and is sent as null.
        QTest::newRow("a filled gift switched to combo sends neither gift field")
            << QString() << int(PromotionKind::Combo) << u"50 000"_s << QString() << QStringList{u"p-tea"_s}
            << true
            << uR"({"name":"А","kind":"combo","isActive":true,"minSubtotal":null,"triggerProductIds":[],"rewardProductId":null,"rewardPrice":null,"comboProductIds":["p-tea"]})"_s;
        // Being invalid does not stop fields() from building the whole object. A typed "0" is a
        // real price and is sent as 0, unlike an empty text.
        QTest::newRow("combo without products")
            << QString() << int(PromotionKind::Combo) << QString() << u"0"_s << QStringList() << false
            << uR"({"name":"А","kind":"combo","isActive":true,"minSubtotal":null,"triggerProductIds":[],"rewardProductId":null,"rewardPrice":0,"comboProductIds":[]})"_s;
        QTest::newRow("combo free")
            << QString() << int(PromotionKind::Combo) << QString() << u"0"_s
            << QStringList{u"p-a"_s, u"p-b"_s} << true
            << uR"({"name":"А","kind":"combo","isActive":true,"minSubtotal":null,"triggerProductIds":[],"rewardProductId":null,"rewardPrice":0,"comboProductIds":["p-a","p-b"]})"_s;
        // Triggers are optional for a suggestion. Both typed amounts, 10 and 5, are dropped for
        // this kind.
        QTest::newRow("suggest without triggers")
            << QString() << int(PromotionKind::Suggest) << u"10"_s << u"5"_s << QStringList() << true
            << uR"({"name":"А","kind":"suggest","isActive":true,"minSubtotal":null,"triggerProductIds":[],"rewardProductId":"p-samsa","rewardPrice":null,"comboProductIds":[]})"_s;
        // Toggling adds an absent id and removes a present one: C gives [C], then A gives [C, A],
        // [C] and [C, A] again. The result keeps the order of adding and is not sorted.
        QTest::newRow("triggers C, A, A off and on")
            << QString() << int(PromotionKind::Suggest) << QString() << QString()
            << QStringList{u"C"_s, u"A"_s, u"A"_s, u"A"_s} << true
            << uR"({"name":"А","kind":"suggest","isActive":true,"minSubtotal":null,"triggerProductIds":["C","A"],"rewardProductId":"p-samsa","rewardPrice":null,"comboProductIds":[]})"_s;
        // The stored 10000000 opens as "100 000" and returns unchanged. The price 0 is shown in
        // the draft but sent as null for a gift. The inactive state survives, and the id is not
        // among the sent fields.
        QTest::newRow("a stored gift drops its set price")
            << uR"({"id":"x","name":"А","kind":"gift","isActive":false,"minSubtotal":10000000,"rewardProductId":"p-samsa","rewardPrice":0})"_s
            << int(PromotionKind::Gift) << u"100 000"_s << u"0"_s << QStringList() << true
            << uR"({"name":"А","kind":"gift","isActive":false,"minSubtotal":10000000,"triggerProductIds":[],"rewardProductId":"p-samsa","rewardPrice":null,"comboProductIds":[]})"_s;
        // 150050 is 1500.5 units, which opens as "1 501" and is sent as 150100, so even an
        // untouched draft changes the amount. The absent isActive is read as true.
        QTest::newRow("a stored combo's cents are rounded into whole units")
            << uR"({"id":"x","name":"А","kind":"combo","rewardPrice":150050,"comboProductIds":["p-a"]})"_s
            << int(PromotionKind::Combo) << QString() << u"1 501"_s << QStringList() << true
            << uR"({"name":"А","kind":"combo","isActive":true,"minSubtotal":null,"triggerProductIds":[],"rewardProductId":null,"rewardPrice":150100,"comboProductIds":["p-a"]})"_s;
    }

    void fields()
    {
        QFETCH(QString, stored);
        QFETCH(int, kind);
        QFETCH(QString, minSubtotal);
        QFETCH(QString, rewardPrice);
        QFETCH(QStringList, toggled);
        QFETCH(bool, valid);
        QFETCH(QString, expected);
        // An empty column means no stored row, so it is never handed to the JSON parser.
        PromotionDraft draft(stored.isEmpty() ? std::nullopt
                                              : std::optional<Json>(Json::parse(stored.toStdString())));
        if (stored.isEmpty()) {
            // The spaces around the name check trimming, as the expected JSON holds it without
            // them. The reward product is set for new combos too, to show that it is left out.
            draft.name = u" А "_s;
            draft.rewardProductId = u"p-samsa"_s;
        }
        // A stored row's amounts: what its fields open with.
        if (stored.isEmpty()) {
            draft.minSubtotalText = minSubtotal;
            draft.rewardPriceText = rewardPrice;
        } else {
            QCOMPARE(draft.minSubtotalText, minSubtotal);
            QCOMPARE(draft.rewardPriceText, rewardPrice);
        }
        // The kind has to be set before the loop, which uses it to choose between the trigger and
        // combo lists.
        draft.kind = PromotionKind(kind);
        for (const QString &id : toggled) {
            if (draft.kind == PromotionKind::Suggest)
                draft.toggleTrigger(id);
            else
                draft.toggleCombo(id);
        }
        QCOMPARE(draft.isValid(), valid);
        QCOMPARE(promotionDumped(draft.fields()), expected);
    }

    // The kinds as the form reads a stored row: absent a gift, any unknown
    // value a suggestion.
    void storedKinds()
    {
        QCOMPARE(int(PromotionDraft(Json::parse(R"({"name":"x"})")).kind), int(PromotionKind::Gift));
        QCOMPARE(int(PromotionDraft(Json::parse(R"({"kind":"combo"})")).kind), int(PromotionKind::Combo));
        QCOMPARE(int(PromotionDraft(Json::parse(R"({"kind":"happy_hour"})")).kind),
                 int(PromotionKind::Suggest));
        // The repeated p-b is dropped and the first occurrence keeps its place, giving p-b, p-a.
        const PromotionDraft tea(
            Json::parse(R"({"kind":"suggest","triggerProductIds":["p-b","p-a","p-b"]})"));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(tea.triggerIds(), (QStringList{u"p-b"_s, u"p-a"_s}));
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
VELK_TEST(PromotionDraftTest)
#include "promotion_draft_test.moc"
