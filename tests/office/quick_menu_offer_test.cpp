/*
 * Checks which products can still be offered for a quick menu, grouped by category, and how that
 * follows the menu snapshot. An offer is built from a shared menu; groups() leaves out the chosen
 * ids and applies a search, while caption() names one product by id. forMenu() makes a new offer
 * for a newer snapshot and leaves the earlier one as it was. The tests build the same small menu
 * again and again, change at most one thing in it and compare the groups as one line of text.
 */
#include "test_main.h"

#include "core/menu/menu.h"
#include "office/quick_menu_offer.h"

#include <QTest>

#include <memory>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

// Without a parent the category is a top-level one, and only those show up as groups in the
// expected texts.
MenuCategory category(const QString &id, const QString &name, std::optional<QString> parent = std::nullopt)
{
    // The name goes in as a plain JSON string, not as an object of translations, and the captions
    // expected below are that same string.
    MenuCategory out;
    out.id = id;
    out.name = NameMap::fromJson(Json(name.toStdString()));
    out.parentId = std::move(parent);
    return out;
}

MenuProduct product(const QString &id, const QString &categoryId, const QString &name)
{
    MenuProduct out;
    out.id = id;
    out.categoryId = categoryId;
    out.name = NameMap::fromJson(Json(name.toStdString()));
    return out;
}

// Hot dishes with a soups sub-category, drinks, a category twice under one
// id, and tea in two categories under one id.
std::shared_ptr<Menu> cafeMenu()
{
    // Each call builds a separate menu, so newerSnapshot() can edit one while the earlier offer
    // keeps its own.
    auto menu = std::make_shared<Menu>();
    // The second "c-hot" gives neither a second group nor a new caption: the first category with
    // the id counts. "c-empty" has no products and gives no group.
    menu->categories = {category(u"c-hot"_s, u"Горячее"_s), category(u"c-soup"_s, u"Супы"_s, u"c-hot"_s),
                        category(u"c-drinks"_s, u"Напитки"_s), category(u"c-hot"_s, u"Горячее снова"_s),
                        category(u"c-empty"_s, u"Пусто"_s)};
    // The order here is the order inside a group. "p-tea" stands under two categories with two
    // names, and each group shows its own.
    menu->products = {product(u"p-plov"_s, u"c-hot"_s, u"Плов"_s),
                      product(u"p-lagman"_s, u"c-hot"_s, u"Лагман"_s),
                      product(u"p-shurpa"_s, u"c-soup"_s, u"Шурпа"_s),
                      product(u"p-tea"_s, u"c-hot"_s, u"Чай к обеду"_s),
                      product(u"p-tea"_s, u"c-drinks"_s, u"Чай"_s),
                      product(u"p-coffee"_s, u"c-drinks"_s, u"Кофе"_s),
                      product(u"p-big"_s, u"c-drinks"_s, u"Плов в стакане"_s)};
    return menu;
}

// What a newer snapshot changed.
enum Change { QuickMenusOnly, ProductRenamed, ProductMoved, ProductAdded, CategoryRenamed, CategoryNested };

// The groups as one line: "Category: caption, caption | ...".
QString shown(const QList<QuickMenuOffer::Group> &groups)
{
    // Order is part of the text, so groups or products that change places fail the comparison. No
    // groups at all give an empty string, which is what the "nothing found" row expects.
    QStringList out;
    for (const QuickMenuOffer::Group &group : groups) {
        QStringList captions;
        for (const QuickMenuOffer::Product &product : group.products)
            captions.append(product.caption);
        out.append(group.caption + u": "_s + captions.join(u", "_s));
    }
    return out.join(u" | "_s);
}

} // namespace

class QuickMenuOfferTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groups_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("expected");
        // The soup is missing because its category is nested under "c-hot": a sub-category gets no
        // group, and its products do not move up to the parent.
        QTest::newRow("everything")
            << QStringList() << QString()
            << u"Горячее: Плов, Лагман, Чай к обеду | Напитки: Чай, Кофе, Плов в стакане"_s;
        QTest::newRow("chosen left out")
            << QStringList{u"p-lagman"_s} << QString()
            << u"Горячее: Плов, Чай к обеду | Напитки: Чай, Кофе, Плов в стакане"_s;
        // A chosen id is left out wherever it stands, here from both groups at once.
        QTest::newRow("an id in two categories")
            << QStringList{u"p-tea"_s} << QString()
            << u"Горячее: Плов, Лагман | Напитки: Кофе, Плов в стакане"_s;
        // With its three products chosen, the hot dishes have nothing left to offer, and the group
        // goes instead of staying with an empty list.
        QTest::newRow("a category emptied goes") << QStringList{u"p-plov"_s, u"p-lagman"_s, u"p-tea"_s}
                                                 << QString() << u"Напитки: Кофе, Плов в стакане"_s;
        QTest::newRow("unknown chosen id")
            << QStringList{u"p-gone"_s} << QString()
            << u"Горячее: Плов, Лагман, Чай к обеду | Напитки: Чай, Кофе, Плов в стакане"_s;
        QTest::newRow("search trimmed, any case")
            << QStringList() << u"  ПЛОВ "_s << u"Горячее: Плов | Напитки: Плов в стакане"_s;
        // Both conditions apply together: the search alone finds two products, and the chosen one
        // is then missing, with its group.
        QTest::newRow("search and chosen")
            << QStringList{u"p-plov"_s} << u"плов"_s << u"Напитки: Плов в стакане"_s;
        QTest::newRow("search within a word")
            << QStringList() << u"ай"_s << u"Горячее: Чай к обеду | Напитки: Чай"_s;
        QTest::newRow("nothing found") << QStringList() << u"суши"_s << QString();
    }
    void groups()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QString, search);
        QFETCH(QString, expected);
        const QuickMenuOffer offer(cafeMenu());
        // The second comparison below goes through forMenu() with an equal menu in another object,
        // so it also covers an offer made from an earlier one.
        QCOMPARE(shown(offer.groups(chosen, search)), expected);
        // A snapshot with the same catalogue offers the same.
        QCOMPARE(shown(offer.forMenu(cafeMenu()).groups(chosen, search)), expected);
    }

    void captions()
    {
        const QuickMenuOffer offer(cafeMenu());
        // Of two products under one id, the first in the menu's list gives the caption.
        QCOMPARE(offer.caption(u"p-tea"_s), u"Чай к обеду"_s);
        // The soup appears in no group but still has its caption, so a quick menu that already
        // holds it can name it.
        QCOMPARE(offer.caption(u"p-shurpa"_s), u"Шурпа"_s);
        // An unknown id is its own caption, never an empty text.
        QCOMPARE(offer.caption(u"p-gone"_s), u"p-gone"_s);
        // An offer without a menu must answer too: captions fall back to the id and there are no
        // groups.
        const QuickMenuOffer none;
        QCOMPARE(none.caption(u"p-plov"_s), u"p-plov"_s);
        QVERIFY(none.groups({}, {}).isEmpty());
    }

    // Every change to a quick menu brings a new snapshot; one whose
    // categories or products changed is read again, not answered from the
    // catalogue before it.
    void newerSnapshot_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("plovCaption");
        QTest::newRow("quick menus only")
            << int(QuickMenusOnly)
            << u"Горячее: Плов, Лагман, Чай к обеду | Напитки: Чай, Кофе, Плов в стакане"_s << u"Плов"_s;
        QTest::newRow("product renamed")
            << int(ProductRenamed)
            << u"Горячее: Плов с мясом, Лагман, Чай к обеду | Напитки: Чай, Кофе, Плов в стакане"_s
            << u"Плов с мясом"_s;
        // The product goes to the end of the list as well as to another category, so it comes last
        // among the drinks.
        QTest::newRow("product moved")
            << int(ProductMoved)
            << u"Горячее: Лагман, Чай к обеду | Напитки: Чай, Кофе, Плов в стакане, Плов"_s << u"Плов"_s;
        QTest::newRow("product added")
            << int(ProductAdded)
            << u"Горячее: Плов, Лагман, Чай к обеду | Напитки: Чай, Кофе, Плов в стакане, Сок"_s << u"Плов"_s;
        QTest::newRow("category renamed")
            << int(CategoryRenamed)
            << u"Горячее и супы: Плов, Лагман, Чай к обеду | Напитки: Чай, Кофе, Плов в стакане"_s
            << u"Плов"_s;
        // Once the drinks have a parent, their whole group disappears, as it does for the soups.
        QTest::newRow("category made a sub-category")
            << int(CategoryNested) << u"Горячее: Плов, Лагман, Чай к обеду"_s << u"Плов"_s;
    }
    void newerSnapshot()
    {
        QFETCH(int, change);
        QFETCH(QString, expected);
        QFETCH(QString, plovCaption);
        const QuickMenuOffer before(cafeMenu());
        // This starts out equal to the menu behind the earlier offer, so the one change made below
        // is the only difference.
        const std::shared_ptr<Menu> menu = cafeMenu();
        switch (change) {
        case QuickMenusOnly:
            menu->quickMenus.append(MenuQuickMenu{.id = u"qm"_s, .name = {}, .productIds = {u"p-plov"_s}});
            // The catalogue stays equal here, so the expected groups are the same, yet menu() must
            // still point to the new snapshot.
            break;
        case ProductRenamed:
            menu->products[0].name = NameMap::fromJson(Json("Плов с мясом"));
            break;
        case ProductMoved:
            // The move comes first: only then is last() the product that stood at index 0, and its
            // category can be changed there.
            menu->products.move(0, menu->products.size() - 1);
            menu->products.last().categoryId = u"c-drinks"_s;
            break;
        case ProductAdded:
            menu->products.append(product(u"p-juice"_s, u"c-drinks"_s, u"Сок"_s));
            break;
        case CategoryRenamed:
            // Index 0 is the first "c-hot", the one whose name is shown. Renaming its double at
            // index 3 would test something else.
            menu->categories[0].name = NameMap::fromJson(Json("Горячее и супы"));
            break;
        case CategoryNested:
            // Index 2 is the drinks, until now a top-level category.
            menu->categories[2].parentId = u"c-hot"_s;
            break;
        }
        const QuickMenuOffer after = before.forMenu(menu);
        // The new offer must hold the very menu it was given, not an equal one kept from the
        // earlier offer.
        QCOMPARE(after.menu(), menu.get());
        QCOMPARE(shown(after.groups({}, {})), expected);
        QCOMPARE(after.caption(u"p-plov"_s), plovCaption);
        // The offer it came from still answers for its own snapshot.
        QCOMPARE(before.caption(u"p-plov"_s), u"Плов"_s);
    }
};

VELK_TEST(QuickMenuOfferTest)
#include "quick_menu_offer_test.moc"
