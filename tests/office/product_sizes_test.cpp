/*
 * Checks, without any widgets, how a product draft turns stored rows and typed text into sizes,
 * recipes and the JSON body that is sent. The helpers build a form request from small JSON
 * fixtures, tick sizes on the draft and flatten its state into short strings. Most tests open a
 * draft, change it in the order a user would, then compare either the draft's state or the output
 * of fields(). That order matters, because a newly ticked size takes its price, multiplier and
 * recipe from the draft as it stands at that moment. Money is held in hundredths, so a typed "10
 * 000" is 1000000.
 */
#include "test_main.h"

#include "core/numbers/format.h"
#include "office/product_draft.h"

#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

// Shortens the fixtures. Malformed text makes the parse throw, so a typo in a fixture fails the
// test that uses it.
Json parsed(const char *text)
{
    return Json::parse(text);
}

// Cups of 230, 300 and 400 ml; sizes of 250 and 500 (the larger first);
// sizes without amounts; letters M and L; a scale without sizes.
QList<Json> scales()
{
    // The scales differ in what a ratio can be built from. Cups and portions have amounts. The
    // plain scale mixes a missing amount, a 0 and a real 300, which gives the cases where no ratio
    // exists. The letters have names only, which is what the take-over of free variants matches
    // on.
    return {
        parsed(R"({"id":"s-cup","name":"Объём","sizes":[{"id":"c230","name":"230 мл","amount":230},)"
               R"({"id":"c300","name":"300 мл","amount":300},{"id":"c400","name":"400 мл","amount":400}]})"),
        parsed(R"({"id":"s-half","name":"Порции","sizes":[{"id":"h250","name":"250","amount":250},)"
               R"({"id":"h500","name":"500","amount":500}]})"),
        parsed(R"({"id":"s-plain","name":"Без объёма","sizes":[{"id":"p1","name":"Малый"},)"
               R"({"id":"p2","name":"Большой","amount":0},{"id":"p3","name":"Средний","amount":300}]})"),
        parsed(R"({"id":"s-ml","name":"Буквы","sizes":[{"id":"m","name":"M"},{"id":"l","name":"L"}]})"),
        parsed(R"({"id":"s-none","name":"Пусто","sizes":[]})")};
}

QList<Json> components()
{
    // Costs are per whole unit, in hundredths: 0.2 of a litre of milk at 25000 makes 5000. The cup
    // has no cost on purpose, so that a line can be sent and still add nothing to the sum.
    return {parsed(R"({"id":"milk","name":"Молоко","unit":"l","costPerUnit":25000})"),
            parsed(R"({"id":"coffee","name":"Кофе","unit":"kg","costPerUnit":25000000})"),
            parsed(R"({"id":"cup","name":"Стакан","unit":"pcs"})")};
}

// A null text stands for a new product and leaves the request's row empty. Otherwise the text is
// parsed as the stored row. Each request carries the same category, components and scales, so a
// test's outcome depends on its row, its type and its own steps.
ProductFormRequest formFor(const char *stored, const QString &type = u"dish"_s)
{
    return ProductFormRequest{
        .title = u"Позиция"_s,
        .row = stored ? std::optional<Json>(parsed(stored)) : std::nullopt,
        .type = type,
        .categories = {MenuCategory{.id = u"c-hot"_s, .name = NameMap::fromJson(Json{{"ru", "Горячее"}})}},
        .components = components(),
        .sizeScales = scales()};
}

const Json &sizeOf(const ProductDraft &draft, const char *id)
{
    // Static because the function returns a reference, which has to stay valid after the return
    // when no size has the id. The value is a JSON null.
    static Json none;
    for (const Json &scale : draft.sizes().scales()) {
        for (const Json &size : scale["sizes"]) {
            if (size["id"] == id)
                return size;
        }
    }
    return none;
}

// Ticks the sizes in turn; a size named with a "-" first is unticked.
void tick(ProductDraft &draft, const QStringList &sizes)
{
    for (const QString &size : sizes) {
        // The fixture ids start with letters, so a leading "-" can't be mistaken for part of an
        // id.
        const bool off = size.startsWith(u'-');
        const std::string id = (off ? size.mid(1) : size).toStdString();
        // The whole size row is passed rather than its id, and it is looked up again on each turn
        // from the scales the draft holds.
        draft.toggleSize(sizeOf(draft, id.c_str()), !off);
    }
}

// "name×multiplier" per variant, in order.
QStringList shown(const ProductDraft &draft)
{
    QStringList out;
    // The text of the multiplier carries no trailing zeros: 1.30 reads "1.3" and 1.00 reads "1".
    // The expected lists depend on this.
    for (const ProductVariantDraft &variant : draft.sizes().variants())
        out.append(variant.name + u'×' + variant.recipeMultiplier.toString());
    return out;
}

QString recipeText(const QList<RecipeRow> &rows)
{
    QStringList out;
    // Lines without a component are not skipped here, so a blank line wrongly copied into a size
    // would show up as an extra entry.
    for (const RecipeRow &row : rows)
        out.append(row.componentId + u'=' + row.quantity.toString());
    return out.join(u", "_s);
}

} // namespace

// The product form's sizes and recipes without its widgets: the proposed
// multipliers, the scale's take-over of free variants, the portion's cost,
// the sizes' own recipes and what the body sends of them.
class ProductSizesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Ticking sizes of a scale in turn proposes each new size's multiplier
    // from the first size's amount and multiplier, two decimals; the list
    // stays in the scale's order.
    void proposedMultipliers_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QString>("firstMultiplier"); // typed on the first size after its tick
        QTest::addColumn<QStringList>("variants");
        // 300/230 is 1.304 and becomes 1.3; 400/230 is 1.739 and becomes 1.74. Both start from the
        // 230 ticked first.
        QTest::newRow("230, 300, 400")
            << u"s-cup"_s << QStringList{u"c230"_s, u"c300"_s, u"c400"_s} << QString()
            << QStringList{u"230 мл×1"_s, u"300 мл×1.3"_s, u"400 мл×1.74"_s};
        // The typed 0.8 takes the place of 1 in the ratio: 0.8 × 300/230 is 1.043, so 1.04. The
        // decimal comma is read as a point.
        QTest::newRow("first at 0.8") << u"s-cup"_s << QStringList{u"c230"_s, u"c300"_s} << u"0,8"_s
                                      << QStringList{u"230 мл×0.8"_s, u"300 мл×1.04"_s};
        // 500 is ticked first and keeps 1, so 250 gets 250/500 = 0.5. It is still listed first,
        // because the scale's order wins over the order of ticking.
        QTest::newRow("larger first, ordered by the scale")
            << u"s-half"_s << QStringList{u"h500"_s, u"h250"_s} << QString()
            << QStringList{u"250×0.5"_s, u"500×1"_s};
        QTest::newRow("the new size has no amount")
            << u"s-cup"_s << QStringList{u"c230"_s} << QString() << QStringList{u"230 мл×1"_s};
        // Without an amount on the first size there is nothing to divide by, so the new size falls
        // back to 1 although it has an amount of its own.
        QTest::newRow("first size without an amount")
            << u"s-plain"_s << QStringList{u"p1"_s, u"p3"_s} << QString()
            << QStringList{u"Малый×1"_s, u"Средний×1"_s};
        // An amount of 0 must count as no amount, or the ratio would divide by zero.
        QTest::newRow("first size of amount 0") << u"s-plain"_s << QStringList{u"p2"_s, u"p3"_s} << QString()
                                                << QStringList{u"Большой×1"_s, u"Средний×1"_s};
        // Once 230 is unticked, 400 at 1.74 is the only size left to start from. Ticking 230 again
        // gives 1.74 × 230/400 = 1.0005, which rounds to 1.
        QTest::newRow("untick drops, re-tick proposes again")
            << u"s-cup"_s << QStringList{u"c230"_s, u"c400"_s, u"-c230"_s, u"c230"_s} << QString()
            << QStringList{u"230 мл×1"_s, u"400 мл×1.74"_s};
    }
    void proposedMultipliers()
    {
        QFETCH(QString, scale);
        QFETCH(QStringList, ticks);
        QFETCH(QString, firstMultiplier);
        QFETCH(QStringList, variants);
        ProductDraft draft(formFor(nullptr));
        draft.setScale(scale);
        // The first size is ticked alone, so that its multiplier can be typed before the others
        // are proposed from it.
        tick(draft, ticks.mid(0, 1));
        if (!firstMultiplier.isEmpty()) {
            // variants() is used for reading here; editing goes through variant(), which finds the
            // entry by its key and returns a pointer to it.
            ProductVariantDraft *first = draft.sizes().variant(draft.sizes().variants().first().key);
            first->setMultiplierText(firstMultiplier);
        }
        tick(draft, ticks.mid(1));
        QCOMPARE(shown(draft), variants);
    }

    // A size unticked loses its price and recipe; ticked again it is priced
    // at the product's price as it stands.
    void retickedAtCurrentPrice()
    {
        // The product's price is set before the tick, since the size takes it over at that point.
        // The recipe is edited with the per-size switch on, while the base recipe stays empty.
        ProductDraft draft(formFor(nullptr));
        draft.price = u"20 000"_s;
        draft.setScale(u"s-cup"_s);
        draft.setRecipePerSize(true);
        tick(draft, {u"c230"_s});
        ProductVariantDraft *variant = draft.sizes().variant(draft.sizes().variants().first().key);
        // The size's own price differs from both product prices used here. The 2200000 expected at
        // the end therefore can't be a leftover of the size's 2500000 or of the product's first
        // 2000000.
        variant->fullPrice = 2500000;
        variant->recipe.append(RecipeRow::made(u"milk"_s, Decimal(2, 1)));
        // Reads the price back through the list, which shows that the pointer changed the draft's
        // own entry and not a copy.
        QCOMPARE(draft.sizes().variants().first().fullPrice, 2500000);
        tick(draft, {u"-c230"_s});
        QVERIFY(draft.sizes().variants().isEmpty());
        draft.price = u"22 000"_s;
        tick(draft, {u"c230"_s});
        QCOMPARE(draft.sizes().variants().first().fullPrice, 2200000);
        // The milk line is gone, and with an empty base recipe the switch has nothing to fill the
        // size with.
        QVERIFY(draft.sizes().variants().first().recipe.isEmpty());
    }

    // Choosing a scale keeps the variants named as its sizes (trimmed, any
    // case), renamed and in its order; "Без шкалы" keeps them all, free.
    void scaleTakesVariantsOver()
    {
        // "m" matches M by ignoring case and " L " matches L after trimming. "Big" matches no size
        // of the scale, so the take-over drops it.
        ProductDraft draft(formFor(
            R"({"id":"p-1","name":"Латте","categoryId":"c-hot","basePrice":1000000,"variants":[)"
            R"({"name":"m","priceDelta":0},{"name":" L ","priceDelta":200000},{"name":"Big","priceDelta":500000}]})"));
        draft.setScale(u"s-ml"_s);
        QCOMPARE(shown(draft), (QStringList{u"M×1"_s, u"L×1"_s}));
        // The names are now the scale's and each variant carries a sizeId, while L keeps its
        // difference of 200000. Comparing dumps compares text, so the order of the keys and the
        // way numbers are written count too.
        QCOMPARE(draft.fields()["variants"].dump(),
                 parsed(R"([{"name":"M","priceDelta":0,"recipeMultiplier":1,"sizeId":"m","recipe":[]},)"
                        R"({"name":"L","priceDelta":200000,"recipeMultiplier":1,"sizeId":"l","recipe":[]}])")
                     .dump());

        // No scale means free variants: the names taken from the scale stay, the links to its
        // sizes go, and the dropped "Big" does not come back.
        draft.setScale(std::nullopt);
        const Json body = draft.fields();
        QVERIFY(body["sizeScaleId"].is_null());
        QCOMPARE(body["variants"].dump(),
                 parsed(R"([{"name":"M","priceDelta":0,"recipeMultiplier":1,"sizeId":null,"recipe":[]},)"
                        R"({"name":"L","priceDelta":200000,"recipeMultiplier":1,"sizeId":null,"recipe":[]}])")
                     .dump());
        // The body alone could hide a link that is still held, so the draft's own state is checked
        // as well.
        QVERIFY(!draft.sizes().variants()[0].sizeId && !draft.sizes().variants()[1].sizeId);
    }

    // What the body sends of the variants: the named ones, each price as a
    // difference to the product's price as it stands, the multiplier typed.
    void variantBody_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QStringList>("variants"); // name|price|multiplier typed
        QTest::addColumn<QString>("expected");
        // 1200000 − 1000000 gives the difference of 200000.
        QTest::newRow("dearer variant")
            << u"10 000"_s << QStringList{u"Большой|12 000|"_s}
            << uR"([{"name":"Большой","priceDelta":200000,"recipeMultiplier":1,"sizeId":null,"recipe":[]}])"_s;
        // The variant's whole price stays at 1200000 and the difference is worked out when the
        // body is built: 1200000 − 1100000 = 100000.
        QTest::newRow("the product's price changed after")
            << u"11 000"_s << QStringList{u"Большой|12 000|"_s}
            << uR"([{"name":"Большой","priceDelta":100000,"recipeMultiplier":1,"sizeId":null,"recipe":[]}])"_s;
        // A cheaper variant gives a negative difference, 800000 − 1000000 = −200000. The second
        // name is only spaces, so it counts as unnamed once trimmed.
        QTest::newRow("cheaper; name trimmed; unnamed not sent")
            << u"10 000"_s << QStringList{u" Малый |8 000|"_s, u"  |9 000|"_s}
            << uR"([{"name":"Малый","priceDelta":-200000,"recipeMultiplier":1,"sizeId":null,"recipe":[]}])"_s;
        // A comma or a point and surrounding spaces are accepted. Zero, a negative number and
        // plain text all leave the multiplier at 1; the "e" row types nothing at all.
        QTest::newRow("multipliers typed")
            << u"100"_s << QStringList{u"a|100|1,5"_s, u"b|100|0"_s, u"c|100|-1"_s,
                                       u"d|100|x"_s,   u"e|100|"_s,  u"f|100| 0.75 "_s}
            << uR"([{"name":"a","priceDelta":0,"recipeMultiplier":1.5,"sizeId":null,"recipe":[]},)"
               uR"({"name":"b","priceDelta":0,"recipeMultiplier":1,"sizeId":null,"recipe":[]},)"
               uR"({"name":"c","priceDelta":0,"recipeMultiplier":1,"sizeId":null,"recipe":[]},)"
               uR"({"name":"d","priceDelta":0,"recipeMultiplier":1,"sizeId":null,"recipe":[]},)"
               uR"({"name":"e","priceDelta":0,"recipeMultiplier":1,"sizeId":null,"recipe":[]},)"
               uR"({"name":"f","priceDelta":0,"recipeMultiplier":0.75,"sizeId":null,"recipe":[]}])"_s;
    }
    void variantBody()
    {
        QFETCH(QString, price);
        QFETCH(QStringList, variants);
        QFETCH(QString, expected);
        ProductDraft draft(formFor(nullptr));
        draft.price = u"10 000"_s;
        for (const QString &typed : variants) {
            const QStringList parts = typed.split(u'|');
            draft.addVariant();
            ProductVariantDraft *variant = draft.sizes().variant(draft.sizes().variants().last().key);
            // A free variant starts at the product's price and at multiplier 1, before anything is
            // typed into it.
            QCOMPARE(variant->fullPrice, 1000000);
            QCOMPARE(ProductVariantDraft::trimNum(variant->recipeMultiplier), u"1"_s);
            variant->name = parts[0];
            variant->fullPrice = core::parseMoneyInput(parts[1]);
            if (!parts[2].isEmpty())
                variant->setMultiplierText(parts[2]);
        }
        // Set last on purpose: the variants were priced while the product stood at 10 000, so a
        // difference fixed at that time would show up here.
        draft.price = price;
        // Both sides become QString so that a mismatch is printed as text. Parsing the expected
        // text and dumping it again removes differences in spacing.
        QCOMPARE(QString::fromStdString(draft.fields()["variants"].dump()),
                 QString::fromStdString(Json::parse(expected.toStdString()).dump()));
    }

    // A stored product opens with its variants' whole prices, kept keys and
    // multipliers; a scale the location lacks opens as none.
    void opening()
    {
        // The first variant has a fractional difference, no multiplier and a recipe line of 0. The
        // second one has a plain difference and a multiplier of its own.
        ProductDraft draft(formFor(
            R"({"id":"p-1","name":"Латте","categoryId":"c-hot","basePrice":2800050,"sizeScaleId":"s-cup","recipePerSize":true,)"
            R"("variants":[{"id":"v1","name":"300 мл","priceDelta":-0.4,"sizeId":"c300","recipe":[{"componentId":"milk","quantity":0}]},)"
            R"({"id":"v2","name":"400 мл","priceDelta":600000,"recipeMultiplier":1.3,"sizeId":"c400"}]})"));
        QCOMPARE(*draft.sizes().scaleId(), u"s-cup"_s);
        QVERIFY(draft.sizes().recipePerSize());
        const QList<ProductVariantDraft> &variants = draft.sizes().variants();
        QCOMPARE(variants.size(), 2);
        // A difference of −0.4 must not cost a whole unit: the price stays at 2800050. The second
        // variant is plain addition, 2800050 + 600000.
        QCOMPARE(variants[0].fullPrice, 2800050);
        QCOMPARE(variants[1].fullPrice, 3400050);
        // A variant stored without a multiplier opens at 1, not at 0.
        QCOMPARE(ProductVariantDraft::trimNum(variants[0].recipeMultiplier), u"1"_s);
        QCOMPARE(ProductVariantDraft::trimNum(variants[1].recipeMultiplier), u"1.3"_s);
        // The stored row stays with the variant, so keys the form doesn't edit, such as its id,
        // are still at hand.
        QCOMPARE(variants[0].stored["id"].dump(), std::string("\"v1\""));
        // A size's own stored 0 opens empty.
        QCOMPARE(variants[0].recipe.first().quantityText, QString());

        // "s-deleted" is not among the scales of the request. The draft then has no scale, and the
        // variant's link "z" has to go with it, which the body confirms by sending null for both.
        ProductDraft gone(formFor(R"({"id":"p-1","name":"Латте","categoryId":"c-hot","basePrice":100,)"
                                  R"("sizeScaleId":"s-deleted","variants":[{"name":"S","sizeId":"z"}]})"));
        QVERIFY(!gone.sizes().scaleId());
        QVERIFY(gone.fields()["sizeScaleId"].is_null());
        QVERIFY(gone.fields()["variants"][0]["sizeId"].is_null());
    }

    // The base recipe: a stored 0 shows "0"; a line without a component or
    // with 0 is neither counted nor sent; the cost is exact.
    void recipeCost_data()
    {
        QTest::addColumn<QStringList>("lines"); // component=typed quantity
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("sent");
        QTest::newRow("0.2 at 25 000")
            << QStringList{u"milk=0,2"_s} << u"5000"_s << uR"([{"componentId":"milk","quantity":0.2}])"_s;
        // 0.125 × 25000 = 3125 and 0.018 × 25000000 = 450000, together 453125. A sum in binary
        // fractions could miss by a fraction.
        QTest::newRow("thousandths exact")
            << QStringList{u"milk=0,125"_s, u"coffee=0,018"_s} << u"453125"_s
            << uR"([{"componentId":"milk","quantity":0.125},{"componentId":"coffee","quantity":0.018}])"_s;
        // Only the cup line is sent: the others lack a component, hold 0 or hold text that isn't a
        // number. The cup has no cost, so the sum stays 0.
        QTest::newRow("no component, 0, no cost")
            << QStringList{u"=1"_s, u"milk=0"_s, u"cup=2"_s, u"milk=abc"_s} << u"0"_s
            << uR"([{"componentId":"cup","quantity":2}])"_s;
        // Such a line is still sent, so saving doesn't drop a component merely because the list no
        // longer has it.
        QTest::newRow("a component the list lacks adds 0")
            << QStringList{u"gone=3"_s} << u"0"_s << uR"([{"componentId":"gone","quantity":3}])"_s;
    }
    void recipeCost()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, cost);
        QFETCH(QString, sent);
        ProductDraft draft(formFor(nullptr));
        for (const QString &line : lines) {
            RecipeRow row = RecipeRow::blank();
            // The part before the first "=" is the component and the rest is the quantity, so "=1"
            // gives a line without a component.
            row.componentId = line.section(u'=', 0, 0);
            row.setQuantityText(line.section(u'=', 1));
            draft.recipeRows()->append(row);
        }
        QCOMPARE(draft.recipeCost().toString(), cost);
        QCOMPARE(QString::fromStdString(draft.fields()["recipe"].dump()),
                 QString::fromStdString(Json::parse(sent.toStdString()).dump()));

        // In the base recipe a stored 0 and a missing quantity open differently, as "0" and as an
        // empty text. Neither line is sent.
        ProductDraft stored(
            formFor(R"({"id":"p-1","name":"Латте","categoryId":"c-hot","basePrice":100,)"
                    R"("recipe":[{"componentId":"milk","quantity":0},{"componentId":"cup"}]})"));
        QCOMPARE(stored.recipe().size(), 2);
        QCOMPARE(stored.recipe()[0].quantityText, u"0"_s);
        QCOMPARE(stored.recipe()[1].quantityText, QString());
        QCOMPARE(stored.fields()["recipe"].dump(), std::string("[]"));
    }

    // The per-size switch fills only the sizes without lines, from the base
    // lines with a component and a quantity, × the multiplier at three
    // decimals; off changes no recipe; edits of the base leave filled sizes.
    void perSizeRecipes()
    {
        // The third line has no component and must not be copied into the sizes. S has no
        // multiplier and counts as 1, while L has 1.5.
        ProductDraft draft(formFor(
            R"({"id":"p-1","name":"Латте","categoryId":"c-hot","basePrice":100,)"
            R"("recipe":[{"componentId":"milk","quantity":0.2},{"componentId":"coffee","quantity":0.018},{"componentId":null,"quantity":0}],)"
            R"("variants":[{"name":"S","priceDelta":0},{"name":"L","priceDelta":0,"recipeMultiplier":1.5}]})"));
        // The lambda captures the draft by reference, so each call reads the recipes as they are
        // at that time.
        const auto recipes = [&draft] {
            QStringList out;
            for (const ProductVariantDraft &variant : draft.sizes().variants())
                out.append(recipeText(variant.recipe));
            return out;
        };
        draft.setRecipePerSize(true);
        // S gets the base quantities as they are. L gets 0.2 × 1.5 = 0.3 and 0.018 × 1.5 = 0.027.
        QCOMPARE(recipes(), (QStringList{u"milk=0.2, coffee=0.018"_s, u"milk=0.3, coffee=0.027"_s}));
        // The text shown in the field has to follow the scaled quantity, not just the number
        // behind it.
        QCOMPARE(draft.sizes().variants()[1].recipe[1].quantityText, u"0.027"_s);

        // Edited, off and on again: kept. Emptied: filled again.
        const quint64 small = draft.sizes().variants()[0].key;
        const quint64 large = draft.sizes().variants()[1].key;
        // recipeRows() takes a variant's key for that size's lines; without a key it means the
        // base recipe.
        draft.recipeRows(small)->first().setQuantityText(u"0,25"_s);
        draft.recipeRows(large)->clear();
        draft.setRecipePerSize(false);
        // Switching off neither restores the edited size nor fills the emptied one.
        QCOMPARE(recipes(), (QStringList{u"milk=0.25, coffee=0.018"_s, QString()}));
        draft.setRecipePerSize(true);
        QCOMPARE(recipes(), (QStringList{u"milk=0.25, coffee=0.018"_s, u"milk=0.3, coffee=0.027"_s}));

        // The base changes; filled sizes stay; a size ticked now is scaled
        // from the new base.
        draft.recipeRows()->first().setQuantityText(u"0,1"_s);
        QCOMPARE(recipes(), (QStringList{u"milk=0.25, coffee=0.018"_s, u"milk=0.3, coffee=0.027"_s}));
        // 0.1 × 1.333 = 0.1333 becomes 0.133, and 0.018 × 1.333 = 0.023994 becomes 0.024.
        QCOMPARE(recipeText(draft.scaledBaseRecipe(Decimal(1333, 3))), u"milk=0.133, coffee=0.024"_s);

        // Off: the sizes' lines are still sent.
        draft.setRecipePerSize(false);
        const Json body = draft.fields();
        QCOMPARE(body["recipePerSize"].dump(), std::string("false"));
        QCOMPARE(
            body["variants"][1]["recipe"].dump(),
            parsed(R"([{"componentId":"milk","quantity":0.3},{"componentId":"coffee","quantity":0.027}])")
                .dump());
    }

    // Goods keep their sizes and send no per-size switch.
    void goodsSizes()
    {
        // The stored row has the switch on, so the false in the body comes from the type and not
        // from what was stored.
        ProductDraft draft(formFor(R"({"id":"p-1","name":"Сок","categoryId":"c-hot","basePrice":100,)"
                                   R"("recipePerSize":true,"variants":[{"name":"0,5 л","priceDelta":100}]})",
                                   u"goods"_s));
        QVERIFY(!draft.showsPerSizeSwitch());
        const Json body = draft.fields();
        QCOMPARE(body["recipePerSize"].dump(), std::string("false"));
        QCOMPARE(body["variants"].size(), size_t(1));
    }

    // The whole body of a dish on a scale with two ticked sizes and their
    // own recipes.
    void dishBodyGolden()
    {
        ProductDraft draft(formFor(nullptr));
        draft.name = u"Латте"_s;
        draft.price = u"28 000"_s;
        draft.station = u"Бар"_s;
        draft.cookTime = u"4"_s;
        RecipeRow milk = RecipeRow::blank();
        milk.componentId = u"milk"_s;
        milk.setQuantityText(u"0,2"_s);
        RecipeRow coffee = RecipeRow::blank();
        coffee.componentId = u"coffee"_s;
        coffee.setQuantityText(u"0,018"_s);
        // The base lines and the price are in place before the sizes are ticked, since ticking
        // copies them into each size. The blank third line must not reach the body.
        draft.recipeRows()->append(milk);
        draft.recipeRows()->append(coffee);
        draft.recipeRows()->append(RecipeRow::blank());
        draft.setScale(u"s-cup"_s);
        draft.setRecipePerSize(true);
        // 400 is ticked first and gets 1, so 300 is proposed at 300/400 = 0.75.
        tick(draft, {u"c400"_s, u"c300"_s});
        // Index 1 is the 400 although it was ticked first, because the list follows the scale. Its
        // difference becomes 3400000 − 2800000 = 600000.
        draft.sizes().variant(draft.sizes().variants()[1].key)->fullPrice = 3400000;

        // The 300's coffee shows the rounding: 0.018 × 0.75 = 0.0135 is sent as 0.014. Keys are
        // compared in this order, so a field added to the body or moved within it has to change
        // here as well.
        const Json golden = parsed(R"({
            "categoryId": "c-hot", "name": "Латте", "type": "dish", "station": "Бар", "basePrice": 2800000,
            "cookTimeMinutes": 4, "barcode": null, "isActive": true, "image": null, "isGiftCertificate": false,
            "soldByWeight": false, "ikpuCode": null, "packageCode": null, "sizeScaleId": "s-cup",
            "recipePerSize": true,
            "variants": [
              {"name": "300 мл", "priceDelta": 0, "recipeMultiplier": 0.75, "sizeId": "c300",
               "recipe": [{"componentId": "milk", "quantity": 0.15}, {"componentId": "coffee", "quantity": 0.014}]},
              {"name": "400 мл", "priceDelta": 600000, "recipeMultiplier": 1, "sizeId": "c400",
               "recipe": [{"componentId": "milk", "quantity": 0.2}, {"componentId": "coffee", "quantity": 0.018}]}],
            "modifierGroupIds": [],
            "recipe": [{"componentId": "milk", "quantity": 0.2}, {"componentId": "coffee", "quantity": 0.018}]})");
        QCOMPARE(QString::fromStdString(draft.fields().dump(2)), QString::fromStdString(golden.dump(2)));
    }
};

VELK_TEST(ProductSizesTest)
#include "product_sizes_test.moc"
