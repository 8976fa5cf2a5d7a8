/*
 * Checks the strip of promotion chips for an order: which promotions it shows, in what sequence
 * and language, what a tap does and how the chips follow a changed order. setData() takes the
 * order, the promotions, the menu and a language code, and the cases read the result back through
 * chips(). Cases that read drawn text or click first show the strip and wait for its layout.
 * Orders are written in short form, such as A*1@50000 for one A at 50000.
 */
#include "../till/promotion_fixture.h"
#include "test_main.h"

#include "kit/theme.h"
#include "till/ui/order/promo_chip.h"
#include "till/ui/order/promo_strip.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::till;
using namespace velk::kit;
using namespace Qt::StringLiterals;
using namespace promofixture;

namespace {

// A gift from 100 000 and two suggestions, both fitting any order with A.
const char *const kPromotions = R"([
    {"id":"gift","name":"Подарок","kind":"gift","minSubtotal":100000,"rewardProductId":"G"},
    {"id":"tea","name":"Чай к завтраку","kind":"suggest","rewardProductId":"C","rewardPrice":1500,"sortOrder":2},
    {"id":"b","name":"B по цене меню","kind":"suggest","rewardProductId":"B","sortOrder":1},
    {"id":"long","name":"Очень длинное название предложения, которое не помещается в одну строку",
     "kind":"suggest","triggerProductIds":["Y"],"rewardProductId":"Z","sortOrder":3}])";

// Once laid out, every chip stands at its own width.
bool laidOut(const PromoStrip &strip)
{
    // A strip without chips counts as laid out, so this says nothing of whether the expected chips
    // are there; the comparisons after it do.
    for (const PromoChip *chip : strip.chips()) {
        if (chip->width() != chip->sizeHint().width())
            return false;
    }
    return true;
}

QStringList shown(const PromoStrip &strip)
{
    QStringList out;
    for (const PromoChip *chip : strip.chips()) {
        // One line per chip: title, body and price. A hint has no price and ends in an empty part,
        // and a chip that can be applied gets "offer" at the end.
        out.append(chip->shownTitle() + u" | "_s + chip->shownBody() + u" | "_s + chip->content().price +
                   (chip->content().offer ? u" | offer"_s : u""_s));
    }
    return out;
}

} // namespace

class PromoStripTest : public QObject
{
    Q_OBJECT

private:
    // Kept in the order of the JSON, so index 3 is the long offer.
    QList<MenuPromotion> m_promotions = promotions(kPromotions);

private slots:
    void emptyOrderTakesNoSpace()
    {
        PromoStrip strip(rgba(palette::tillSurface));
        // The gift and two of the suggestions name no trigger products, yet an order without lines
        // brings up none of them.
        strip.setData(order({}), m_promotions, *menu(), u"ru"_s);
        QVERIFY(strip.isHidden());
        QVERIFY(strip.chips().isEmpty());
    }

    void hintsThenOffers_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("chips");
        // The gift needs 100000 and A brings 50000, so 50000 is missing, shown as 500. B has no
        // rewardPrice and takes 1 from the menu, while C's own 1500 reads 15.
        QTest::newRow("ru") << u"ru"_s
                            << QStringList{u"Подарок | Ещё 500 до подарка | "_s,
                                           u"B по цене меню | Товар B | 1 | offer"_s,
                                           u"Чай к завтраку | Товар C | 15 | offer"_s};
        // The hint follows the language, the promotion names stay as written, and the product
        // names come out in Russian here.
        QTest::newRow("ar") << u"ar"_s
                            << QStringList{u"Подарок | تبقّى 500 للحصول على الهدية | "_s,
                                           u"B по цене меню | Товар B | 1 | offer"_s,
                                           u"Чай к завтраку | Товар C | 15 | offer"_s};
        QTest::newRow("en names") << u"en"_s
                                  << QStringList{u"Подарок | 500 more for a gift | "_s,
                                                 u"B по цене меню | Item B | 1 | offer"_s,
                                                 u"Чай к завтраку | Item C | 15 | offer"_s};
    }

    // Hints first, then offers by sortOrder; an offer's price is its line at
    // list prices when it has no price of its own.
    void hintsThenOffers()
    {
        QFETCH(QString, language);
        PromoStrip strip(rgba(palette::tillSurface));
        strip.resize(1200, 80);
        strip.setData(order({u"A*1@50000"_s}), m_promotions, *menu(), language);
        strip.show();
        QVERIFY(!strip.isHidden());
        QTRY_VERIFY(laidOut(strip));
        QTEST(shown(strip), "chips");
    }

    void offersApplyAndHintsDoNot()
    {
        PromoStrip strip(rgba(palette::tillSurface));
        QStringList applied;
        strip.setOnApply([&](const MenuPromotion &promotion) { applied.append(promotion.id); });
        strip.setData(order({u"A*1@50000"_s}), m_promotions, *menu(), u"ru"_s);
        strip.resize(1200, 80);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        // A click lands in the middle of the chip, so the chips need their final sizes first.
        QTRY_VERIFY(laidOut(strip));

        // Chip 0 is the gift's hint, which applies nothing. Chip 2 is the tea: its sortOrder of 2
        // puts it after B.
        QTest::mouseClick(strip.chips()[0], Qt::LeftButton);
        QCOMPARE(applied, QStringList{});
        QTest::mouseClick(strip.chips()[2], Qt::LeftButton);
        QCOMPARE(applied, QStringList{u"tea"_s});
    }

    // A new state of the order keeps the chips of unchanged promotions and
    // updates a hint's amount where it stands.
    void updatesInPlace()
    {
        PromoStrip strip(rgba(palette::tillSurface));
        strip.setData(order({u"A*1@50000"_s}), m_promotions, *menu(), u"ru"_s);
        // Kept as pointers: comparing them later shows that the same chip objects stayed, not that
        // equal ones were built in their place.
        const QList<PromoChip *> before = strip.chips();
        QCOMPARE(before.size(), 3);

        // More spent: the hint shrinks. B in the order: its offer goes.
        strip.setData(order({u"A*1@60000"_s, u"B*1"_s}), m_promotions, *menu(), u"ru"_s);
        // B's chip, the middle one, is dropped, and the two around it stay the same objects. A now
        // brings 60000 of the 100000, so the hint goes from 500 to 400.
        QCOMPARE(strip.chips(), (QList<PromoChip *>{before[0], before[2]}));
        QCOMPARE(strip.chips()[0]->content().body, u"Ещё 400 до подарка"_s);

        // Y triggers the long offer: a new chip after the kept ones.
        strip.setData(order({u"A*1@60000"_s, u"B*1"_s, u"Y*1"_s}), m_promotions, *menu(), u"ru"_s);
        QCOMPARE(strip.chips().size(), 3);
        QCOMPARE(strip.chips().mid(0, 2), (QList<PromoChip *>{before[0], before[2]}));
    }

    void longTextsAreCut()
    {
        PromoStrip strip(rgba(palette::tillSurface));
        strip.resize(1200, 80);
        strip.setData(order({u"Y*1"_s}), m_promotions, *menu(), u"ru"_s);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        // The long offer has the highest sortOrder, which makes it the last chip whatever else the
        // order brings up.
        PromoChip *chip = strip.chips().last();
        QCOMPARE(chip->content().title, m_promotions[3].name);
        // The width a chip asks for stops at kMaxWidth. The full title stays in content(), and the
        // cut one with its ellipsis is read from shownTitle() once the chip has that width.
        QCOMPARE(chip->sizeHint().width(), PromoChip::kMaxWidth);
        QTRY_COMPARE(chip->width(), PromoChip::kMaxWidth);
        QVERIFY(chip->shownTitle().endsWith(u'…'));
        QVERIFY(chip->shownTitle().size() < chip->content().title.size());
    }
};

VELK_TEST(PromoStripTest)
#include "promo_strip_test.moc"
