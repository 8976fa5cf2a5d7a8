/*
 * Checks how the product form opens, what its switches and warnings show, and which request body
 * it makes. A ProductFormRequest carries the stored row, the category filter, the type of the list
 * the form was opened from and the categories. ProductDraft is built from it, edited, and read
 * back through fields() and isValid(). The list type matters beyond the start: warnings, recipe
 * handling and asking for components depend on where the form was opened, not just on the type
 * chosen now. Each case builds its own drafts.
 */
#include "test_main.h"

#include "office/product_draft.h"

#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

// Order counts: the first category is the one a new product falls back to. The second is a child
// of the first, so a filter can point at a nested category.
QList<MenuCategory> threeCategories()
{
    return {MenuCategory{.id = u"c-hot"_s, .name = NameMap::fromJson(Json{{"ru", "Горячее"}})},
            MenuCategory{
                .id = u"c-soup"_s, .name = NameMap::fromJson(Json{{"ru", "Супы"}}), .parentId = u"c-hot"_s},
            MenuCategory{.id = u"c-drinks"_s, .name = NameMap::fromJson(Json{{"ru", "Напитки"}})}};
}

// An empty string stands for absent: no stored row makes a new product, no filter leaves the
// category to the draft. This lets the test tables use plain strings for optional values.
ProductFormRequest formFor(const QString &stored, const QString &filter, const QString &listType,
                           QList<MenuCategory> categories)
{
    return ProductFormRequest{
        .title = u"Позиция"_s,
        .row = stored.isEmpty() ? std::nullopt : std::optional<Json>(Json::parse(stored.toStdString())),
        .categoryId = filter.isEmpty() ? std::nullopt : std::optional<QString>(filter),
        .type = listType,
        .categories = std::move(categories)};
}

// What a person does on the form, in order: texts typed, choices made.
void applyEdits(ProductDraft &draft, const Json &edits)
{
    // The edits are applied in the order they are written, which matters because setType and
    // setSoldByWeight may change other fields as well.
    for (auto it = edits.begin(); it != edits.end(); ++it) {
        const std::string &key = it.key();
        const Json &value = it.value();
        // Values that are not strings leave the text null, so switches read the value itself and
        // need a JSON true or false. For the image, null means the photo is removed.
        const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
        // An unknown key fails the test and ends this function, so a misspelt edit cannot pass
        // unnoticed as a row without edits.
        if (key == "name")
            draft.name = text;
        else if (key == "price")
            draft.price = text;
        else if (key == "cost")
            draft.costPerUnit = text;
        else if (key == "minimum")
            draft.minQuantity = text;
        else if (key == "station")
            draft.station = text;
        else if (key == "cookTime")
            draft.cookTime = text;
        else if (key == "type")
            draft.setType(text);
        else if (key == "soldByWeight")
            draft.setSoldByWeight(value.get<bool>());
        else if (key == "gift")
            draft.giftCertificate = value.get<bool>();
        else if (key == "unit")
            draft.unit = text;
        else if (key == "saleUnit")
            draft.saleUnit = text;
        else if (key == "image")
            draft.image = value.is_null() ? std::nullopt : std::optional<QString>(text);
        else
            QFAIL(qPrintable(u"unknown edit "_s + QString::fromStdString(key)));
    }
}

} // namespace

// The product form's rules without its widgets: how a product opens, what
// its choices show, and the request body its fields make.
class ProductDraftTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The body after the edits: the keys named by `expected` with their
    // values, `absent` keys missing, and whether it may be saved.
    void body_data()
    {
        // An empty stored means a new product, and noCategories replaces the three sample
        // categories with an empty list.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("listType");
        QTest::addColumn<bool>("noCategories");
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("absent");
        QTest::addColumn<bool>("valid");

        // No price was typed, yet basePrice is sent as 0 and the draft is valid: a price is not
        // required.
        QTest::newRow("new with the filter: that category")
            << u""_s << u"c-soup"_s << u"dish"_s << false << uR"({"name":"Борщ"})"_s
            << uR"({"categoryId":"c-soup","name":"Борщ","type":"dish","basePrice":0})"_s << u"unit"_s << true;
        // A filter naming a category outside the list is ignored, because a new product has to
        // land in one that exists.
        QTest::newRow("unknown filter: the first")
            << u""_s << u"c-gone"_s << u"dish"_s << false << uR"({"name":"Борщ"})"_s
            << uR"({"categoryId":"c-hot"})"_s << u""_s << true;
        // The name is fine here, so the lack of a category is what blocks saving.
        QTest::newRow("no categories: not valid")
            << u""_s << u""_s << u"dish"_s << true << uR"({"name":"Борщ"})"_s << uR"({"categoryId":null})"_s
            << u""_s << false;
        // The stored category wins over the filter and is kept although the list does not have it;
        // falling back to the first would move the product merely because it was opened.
        QTest::newRow("unknown stored category kept")
            << uR"({"id":"p-1","name":"Чай","categoryId":"c-old","basePrice":500})"_s << u"c-hot"_s
            << u"dish"_s << false << u"{}"_s << uR"({"categoryId":"c-old","basePrice":500})"_s << u""_s
            << true;
        QTest::newRow("spaces-only name") << u""_s << u""_s << u"dish"_s << false << uR"({"name":"   "})"_s
                                          << uR"({"name":""})"_s << u""_s << false;
        QTest::newRow("name trimmed, price grouped")
            << u""_s << u""_s << u"dish"_s << false << uR"({"name":"  Плов ","price":"1 500"})"_s
            << uR"({"name":"Плов","basePrice":150000})"_s << u""_s << true;
        // 12350 opens as 124 and is sent as 12400 without any typing. Unlike a price list line, a
        // product does not hold on to its exact stored price.
        QTest::newRow("stored price rounded to whole units")
            << uR"({"id":"p-1","name":"Чай","categoryId":"c-hot","basePrice":12350})"_s << u""_s << u"dish"_s
            << false << u"{}"_s << uR"({"basePrice":12400})"_s << u""_s << true;
        // The comma works as a decimal separator. The cost is money and goes out in minor units,
        // 12,5 as 1250, while the minimum is a quantity and stays 2.5. New goods are counted in
        // pieces.
        QTest::newRow("goods: cost and minimum typed")
            << u""_s << u""_s << u"goods"_s << false << uR"({"name":"Вода","cost":"12,5","minimum":"2,5"})"_s
            << uR"({"type":"goods","unit":"pcs","costPerUnit":1250,"minQuantity":2.5,"isGiftCertificate":false})"_s
            << u""_s << true;
        // The cost is an integer and the minimum a floating number, so the dumps are 0 and 0.0;
        // writing plain 0 for the minimum here would fail.
        QTest::newRow("goods: cost and minimum empty")
            << u""_s << u""_s << u"goods"_s << false << uR"({"name":"Вода"})"_s
            << uR"({"costPerUnit":0,"minQuantity":0.0})"_s << u""_s << true;
        // Pieces cannot be weighed, so turning the switch on replaces the unit with kilograms. The
        // next row shows that litres are left alone.
        QTest::newRow("goods in pieces weighed: kilograms")
            << u""_s << u""_s << u"goods"_s << false << uR"({"name":"Сыр","soldByWeight":true})"_s
            << uR"({"unit":"kg","soldByWeight":true})"_s << u""_s << true;
        QTest::newRow("goods in litres weighed: litres stay")
            << uR"({"id":"p-1","name":"Квас","categoryId":"c-drinks","basePrice":100,"unit":"l"})"_s << u""_s
            << u"goods"_s << false << uR"({"soldByWeight":true})"_s << uR"({"unit":"l"})"_s << u""_s << true;
        // The stored unit is trimmed before it is matched, so grams with spaces around them are
        // still grams.
        QTest::newRow("weighed dish in grams")
            << uR"({"id":"p-1","name":"Салат","categoryId":"c-hot","basePrice":100,"soldByWeight":true,"unit":" g "})"_s
            << u""_s << u"dish"_s << false << u"{}"_s << uR"({"unit":"g","soldByWeight":true})"_s << u""_s
            << true;
        // A unit that is neither grams nor kilograms is sent back as stored, so opening and saving
        // does not alter it.
        QTest::newRow("weighed dish in another unit keeps it")
            << uR"({"id":"p-1","name":"Салат","categoryId":"c-hot","basePrice":100,"soldByWeight":true,"unit":"portion"})"_s
            << u""_s << u"dish"_s << false << u"{}"_s << uR"({"unit":"portion"})"_s << u""_s << true;
        // For a dish the unit matters just when it is sold by weight, so the stored grams are left
        // out of the body altogether and not sent as null.
        QTest::newRow("unweighed dish sends no unit")
            << uR"({"id":"p-1","name":"Суп","categoryId":"c-hot","basePrice":100,"unit":"g"})"_s << u""_s
            << u"dish"_s << false << u"{}"_s << uR"({"soldByWeight":false})"_s
            << u"unit,costPerUnit,minQuantity"_s << true;
        QTest::newRow("gift certificate of goods")
            << u""_s << u""_s << u"goods"_s << false << uR"({"name":"Сертификат","gift":true})"_s
            << uR"({"isGiftCertificate":true,"soldByWeight":false})"_s << u""_s << true;
        // The two flags exclude each other, and a stored row with both set is resolved in favour
        // of weight when the body is made.
        QTest::newRow("stored gift and weight: weight wins")
            << uR"({"id":"p-1","name":"Сыр","categoryId":"c-hot","basePrice":100,"soldByWeight":true,"isGiftCertificate":true,"unit":"kg"})"_s
            << u""_s << u"goods"_s << false << u"{}"_s
            << uR"({"isGiftCertificate":false,"soldByWeight":true})"_s << u""_s << true;
        QTest::newRow("a dish is never a certificate")
            << uR"({"id":"p-1","name":"Торт","categoryId":"c-hot","basePrice":100,"isGiftCertificate":true})"_s
            << u""_s << u"dish"_s << false << u"{}"_s << uR"({"isGiftCertificate":false})"_s << u""_s << true;
        // Turning a dish into goods sends an empty recipe, not an absent key, so the stored one is
        // cleared on saving.
        QTest::newRow("stored dish turned goods loses its recipe")
            << uR"({"id":"p-1","name":"Плов","categoryId":"c-hot","basePrice":100,"recipePerSize":true,"recipe":[{"componentId":"i-rice","quantity":0.2}]})"_s
            << u""_s << u"dish"_s << false << uR"({"type":"goods"})"_s
            << uR"({"type":"goods","recipe":[],"recipePerSize":false})"_s << u""_s << true;
        // Here the form was opened from the goods list, so the recipe passes through untouched,
        // including its zero quantity and its extra note. The filtering in the next row must not
        // reach this case.
        QTest::newRow("goods from the goods list keep their recipe")
            << uR"({"id":"p-1","name":"Набор","categoryId":"c-hot","basePrice":100,"recipe":[{"componentId":"i-box","quantity":0,"note":"x"}]})"_s
            << u""_s << u"goods"_s << false << u"{}"_s
            << uR"({"recipe":[{"componentId":"i-box","quantity":0,"note":"x"}]})"_s << u""_s << true;
        // Three rows go in and one comes out: the second has no component, the third a quantity of
        // 0. The row kept is rebuilt with two keys, so its stored id is not sent.
        QTest::newRow("a dish sends its recipe rows with a component and a quantity")
            << uR"({"id":"p-1","name":"Плов","categoryId":"c-hot","basePrice":100,"recipePerSize":true,"recipe":[{"componentId":"i-rice","quantity":0.2,"id":"r1"},{"componentId":"","quantity":1},{"componentId":"i-oil","quantity":0}]})"_s
            << u""_s << u"dish"_s << false << u"{}"_s
            << uR"({"recipePerSize":true,"recipe":[{"componentId":"i-rice","quantity":0.2}]})"_s << u""_s
            << true;
        // The request carries no size scales, so s-cups is unknown. The variant keeps its name and
        // price difference, loses its own id and has its size set to null. A multiplier of 1 and
        // an empty recipe fill in for what the stored variant lacks.
        QTest::newRow("a scale the location lacks: free sizes, no ids sent")
            << uR"({"id":"p-1","name":"Латте","categoryId":"c-drinks","basePrice":100,"sizeScaleId":"s-cups","variants":[{"id":"v1","name":"S","sizeId":"z1","priceDelta":9000}]})"_s
            << u""_s << u"dish"_s << false << u"{}"_s
            << uR"({"sizeScaleId":null,"variants":[{"name":"S","priceDelta":9000,"recipeMultiplier":1,"sizeId":null,"recipe":[]}]})"_s
            << u""_s << true;
        QTest::newRow("station trimmed; empties as null")
            << u""_s << u""_s << u"dish"_s << false
            << uR"({"name":"Мохито","station":" Бар ","cookTime":" 12 "})"_s
            << uR"({"station":"Бар","barcode":null,"ikpuCode":null,"packageCode":null,"cookTimeMinutes":12,"image":null})"_s
            << u""_s << true;
        // The cook time takes whole minutes only; 1,5 is neither cut to 1 nor rounded to 2. A
        // station of spaces is empty after trimming, so it is null too.
        QTest::newRow("no whole cook time: null")
            << u""_s << u""_s << u"dish"_s << false
            << uR"({"name":"Мохито","cookTime":"1,5","station":"  "})"_s
            << uR"({"cookTimeMinutes":null,"station":null})"_s << u""_s << true;
        QTest::newRow("photo removed: null")
            << uR"({"id":"p-1","name":"Чай","categoryId":"c-hot","basePrice":100,"image":"/uploads/menu/tea.png"})"_s
            << u""_s << u"dish"_s << false << uR"({"image":null})"_s << uR"({"image":null})"_s << u""_s
            << true;
    }

    void body()
    {
        QFETCH(QString, stored);
        QFETCH(QString, filter);
        QFETCH(QString, listType);
        QFETCH(bool, noCategories);
        QFETCH(QString, edits);
        QFETCH(QString, expected);
        QFETCH(QString, absent);
        QFETCH(bool, valid);

        ProductDraft draft(
            formFor(stored, filter, listType, noCategories ? QList<MenuCategory>() : threeCategories()));
        applyEdits(draft, Json::parse(edits.toStdString()));
        const Json body = draft.fields();
        const Json wanted = Json::parse(expected.toStdString());
        // Keys of the body that a row does not name are not looked at, so each row can stay with
        // the rule it is about; keyOrder covers the full set.
        for (auto it = wanted.begin(); it != wanted.end(); ++it) {
            // Presence is checked first because body is const, and indexing a const object by a
            // key it does not have is not allowed.
            QVERIFY2(body.contains(it.key()), it.key().c_str());
            // Comparing dumps also tells 0 from 0.0 and catches a changed key order inside recipes
            // and variants, which comparing values could miss.
            QCOMPARE(body[it.key()].dump(), it.value().dump());
        }
        // An empty cell gives no keys to check, since empty parts are skipped.
        for (const QString &key : absent.split(u',', Qt::SkipEmptyParts))
            QVERIFY2(!body.contains(key.toStdString()), qPrintable(key));
        QCOMPARE(draft.isValid(), valid);
    }

    // Every key in its place: a dish without the stock fields, goods with
    // all 21.
    void keyOrder()
    {
        const QStringList dishKeys{u"categoryId"_s,
                                   u"name"_s,
                                   u"type"_s,
                                   u"station"_s,
                                   u"basePrice"_s,
                                   u"cookTimeMinutes"_s,
                                   u"barcode"_s,
                                   u"isActive"_s,
                                   u"image"_s,
                                   u"isGiftCertificate"_s,
                                   u"soldByWeight"_s,
                                   u"ikpuCode"_s,
                                   u"packageCode"_s,
                                   u"sizeScaleId"_s,
                                   u"recipePerSize"_s,
                                   u"variants"_s,
                                   u"modifierGroupIds"_s,
                                   u"recipe"_s};
        QStringList goodsKeys = dishKeys;
        // Index 11 is right after soldByWeight, the eleventh key. Inserting at 11, 12 and 13 in
        // turn keeps the three stock keys together ahead of ikpuCode, and 18 plus 3 makes 21.
        goodsKeys.insert(11, u"unit"_s);
        goodsKeys.insert(12, u"costPerUnit"_s);
        goodsKeys.insert(13, u"minQuantity"_s);
        QStringList weighedKeys = dishKeys;
        // A weighed dish gains the unit alone, in the same place it has for goods.
        weighedKeys.insert(11, u"unit"_s);

        const auto keysOf = [](const Json &body) {
            QStringList keys;
            for (auto it = body.begin(); it != body.end(); ++it)
                keys.append(QString::fromStdString(it.key()));
            return keys;
        };
        // One draft passes through all three shapes, so the keys have to follow its current state
        // and not the way it was opened.
        ProductDraft draft(formFor(QString(), QString(), u"dish"_s, threeCategories()));
        QCOMPARE(keysOf(draft.fields()), dishKeys);
        draft.setSoldByWeight(true);
        QCOMPARE(keysOf(draft.fields()), weighedKeys);
        draft.setType(u"goods"_s);
        QCOMPARE(goodsKeys.size(), 21);
        QCOMPARE(keysOf(draft.fields()), goodsKeys);
    }

    // Opening a stored product: the texts its fields start with.
    void opening()
    {
        ProductDraft draft(formFor(
            uR"({"id":"p-1","name":"Сыр","categoryId":"c-hot","basePrice":12350,"isActive":false,"unit":"","costPerUnit":1250,"minQuantity":5.0,"cookTimeMinutes":15,"modifierGroupIds":["g-2","g-1","g-2"]})"_s,
            QString(), u"goods"_s, threeCategories()));
        // The price is rounded to whole units, 123.5 to 124, but the cost below keeps its
        // fraction. The field shows a point, although a comma may be typed.
        QCOMPARE(draft.price, u"124"_s);
        QCOMPARE(draft.costPerUnit, u"12.5"_s);
        QCOMPARE(draft.minQuantity, u"5"_s);
        QCOMPARE(draft.cookTime, u"15"_s);
        // An empty stored unit falls back to pieces, and the unit for weighed dishes starts at
        // kilograms.
        QCOMPARE(draft.unit, u"pcs"_s);
        QCOMPARE(draft.saleUnit, u"kg"_s);
        QVERIFY(!draft.active);
        // The repeated g-2 is dropped and the first occurrence keeps its place, so the order is as
        // stored and not sorted.
        QCOMPARE(draft.groupIds(), (QStringList{u"g-2"_s, u"g-1"_s}));
        // Toggling removes a group that is present and appends one that is not, so g-1 moves to
        // the front and g-3 goes last.
        draft.toggleGroup(u"g-2"_s);
        draft.toggleGroup(u"g-3"_s);
        QCOMPARE(draft.groupIds(), (QStringList{u"g-1"_s, u"g-3"_s}));
    }

    // What the choices show: the switches that exclude each other, the
    // warnings of a stored product, the units offered.
    void shown()
    {
        ProductDraft goods(formFor(
            uR"({"id":"p-1","name":"Вино","categoryId":"c-drinks","basePrice":100,"unit":"bottle"})"_s,
            QString(), u"goods"_s, threeCategories()));
        // The stored unit is added after the five standard ones, so opening a product with an
        // unusual unit does not lose it.
        QCOMPARE(goods.unitChoices(), (QStringList{u"pcs"_s, u"g"_s, u"kg"_s, u"ml"_s, u"l"_s, u"bottle"_s}));
        QVERIFY(goods.showsWeightSwitch() && goods.showsGiftSwitch() && !goods.showsSaleUnit());
        QVERIFY(!goods.unitWarning());
        // The warning compares with the stored unit: changing bottle to l raises it, while the
        // untouched form was quiet.
        goods.unit = u"l"_s;
        QVERIFY(goods.unitWarning());
        QCOMPARE(goods.weighedUnit(), u"l"_s);
        // Whichever of the two switches is on hides the other; it stays visible itself so that it
        // can be turned off again.
        goods.giftCertificate = true;
        QVERIFY(!goods.showsWeightSwitch() && goods.showsGiftSwitch());
        goods.giftCertificate = false;
        goods.setSoldByWeight(true);
        QVERIFY(goods.showsWeightSwitch() && !goods.showsGiftSwitch());
        QCOMPARE(goods.typeWarning(), ProductDraft::TypeWarning::None);
        // Still sold by weight, the product now shows the unit choice for dishes. The unit warning
        // goes away although l still differs from the stored bottle, because it concerns goods.
        goods.setType(u"dish"_s);
        QCOMPARE(goods.typeWarning(), ProductDraft::TypeWarning::NowDish);
        QVERIFY(goods.showsSaleUnit() && !goods.unitWarning());

        ProductDraft dish(formFor(
            uR"({"id":"p-2","name":"Салат","categoryId":"c-hot","basePrice":100,"soldByWeight":true,"unit":"portion"})"_s,
            QString(), u"dish"_s, threeCategories()));
        // The choice shows kg because portion is not among its options, but what counts for
        // sending is still portion. Reading the shown value back would change the stored unit.
        QCOMPARE(dish.shownSaleUnit(), u"kg"_s);
        QCOMPARE(dish.weighedUnit(), u"portion"_s);
        dish.setType(u"goods"_s);
        QCOMPARE(dish.typeWarning(), ProductDraft::TypeWarning::NowGoods);
        // Opened from the dish list: the unit warning is the goods list's.
        dish.unit = u"kg"_s;
        QVERIFY(!dish.unitWarning());

        // A new product has nothing stored that a change of type could affect, so it gets no
        // warning.
        ProductDraft fresh(formFor(QString(), QString(), u"goods"_s, threeCategories()));
        fresh.setType(u"dish"_s);
        QCOMPARE(fresh.typeWarning(), ProductDraft::TypeWarning::None);
    }

    // The components are asked for once, on the first switch to a dish of a
    // form opened from the goods list.
    void componentsAskedOnce()
    {
        ProductDraft goods(formFor(QString(), QString(), u"goods"_s, threeCategories()));
        // The return value says whether the caller now has to load the components. Choosing the
        // type already set does not use up the one request.
        QVERIFY(!goods.setType(u"goods"_s));
        QVERIFY(goods.setType(u"dish"_s));
        // Going back to goods and to dish again asks nothing, so the draft remembers the request
        // for as long as it lives.
        QVERIFY(!goods.setType(u"goods"_s));
        QVERIFY(!goods.setType(u"dish"_s));

        ProductDraft dish(formFor(QString(), QString(), u"dish"_s, threeCategories()));
        QVERIFY(!dish.setType(u"goods"_s));
        QVERIFY(!dish.setType(u"dish"_s));
    }

    void stations_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("sent");
        // The empty first entry is the option for no station, so the stations themselves start at
        // index 1.
        const QStringList barAndGrill{QString(), u"Bar"_s, u"Grill"_s};
        QTest::newRow("none") << u""_s << barAndGrill << 0 << u"null"_s;
        // Matching for display ignores case, so bar selects Bar, but the text is sent as it was.
        // Merely opening the form must not rewrite the station.
        QTest::newRow("another case shows the station, sends as stored")
            << u"bar"_s << barAndGrill << 1 << u"\"bar\""_s;
        QTest::newRow("spaces around") << u" Grill "_s << barAndGrill << 2 << u"\"Grill\""_s;
        // A station the location does not have is appended, so there is an option to select and
        // the stored value is kept.
        QTest::newRow("no such station: one more option")
            << u"Terrace"_s << (QStringList{QString(), u"Bar"_s, u"Grill"_s, u"Terrace"_s}) << 3
            << u"\"Terrace\""_s;
    }

    void stations()
    {
        QFETCH(QString, station);
        QFETCH(QStringList, choices);
        QFETCH(int, shown);
        QFETCH(QString, sent);
        ProductDraft draft(formFor(QString(), QString(), u"dish"_s, threeCategories()));
        draft.station = station;
        // The stations are passed without the empty option, which stationChoices puts in front
        // itself.
        QCOMPARE(draft.stationChoices({u"Bar"_s, u"Grill"_s}), choices);
        // The index is looked up in the expected list, which the line above has just shown to
        // equal the draft's own.
        QCOMPARE(draft.shownStation(choices), qsizetype(shown));
        QCOMPARE(QString::fromStdString(draft.fields()["station"].dump()), sent);
    }
};

// As the Q_OBJECT class is declared in this .cpp, its generated .moc is included last, once the
// class is complete.
VELK_TEST(ProductDraftTest)
#include "product_draft_test.moc"
