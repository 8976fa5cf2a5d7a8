/*
 * Checks what boardView() makes of a menu snapshot and a set of inputs: the products, count,
 * title, tabs, rail and colours, along with hex colour reading and the reuse of a prepared
 * BoardMenu. Table-driven slots come in pairs: the _data slot declares typed columns and rows, and
 * Qt Test then runs its partner once per row, which fetches the values by column name. fixture()
 * turns a JSON file into a Menu and that into a BoardMenu. Small helpers flatten the resulting
 * view into string lists, so one comparison covers content, order and selection.
 */
#include "test_main.h"
#include "test_paths.h"

#include "core/menu/menu.h"
#include "core/tile_colours.h"
#include "till/board/board_view.h"
#include "till/board/color_from_hex.h"

#include <QFile>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

// Two roots with children, one grandchild, a root with an unreadable colour,
// a product of no category, popular and quick-menu ids no product has.
Json fixtureJson(bool withPopular)
{
    QFile file(velktest::besideProgram(VELK_TEST_DATA "/board_menu.json"));
    // qFatal ends the whole program instead of failing one row, because no expectation below means
    // anything without this menu.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("board_menu.json is missing");
    Json menu = Json::parse(file.readAll().toStdString());
    // The unknown id stands between two real ones, and p-green comes before p-latte although the
    // menu lists p-latte first. The expected p-green, p-latte therefore proves both the skipping
    // and that the id list sets the order.
    if (withPopular)
        menu["popularProductIds"] = Json::array({"p-green", "missing", "p-latte"});
    return menu;
}

// Each call reads the file again and builds its own snapshot, so no row can be affected by what
// another row did.
std::shared_ptr<const BoardMenu> fixture(bool withPopular)
{
    return std::make_shared<const BoardMenu>(
        std::make_shared<const Menu>(Menu::fromJson(fixtureJson(withPopular))));
}

// view.products holds indexes, not products. They only mean something against the menu the same
// view carries, so the lookup goes through view.menu.
QStringList productIds(const BoardView &view)
{
    QStringList ids;
    for (int index : view.products)
        ids << view.menu->menu().products[index].id;
    return ids;
}

// Tab labels, the selected one marked with "*".
QStringList tabLabels(const BoardView &view)
{
    QStringList labels;
    for (const BoardTab &tab : view.tabs)
        labels << (tab.selected ? u'*' + tab.label : tab.label);
    return labels;
}

// Gives a list rather than one id, so that a search, which selects nothing, and a rail with two
// entries selected by mistake are both visible to the comparison.
QStringList selectedRail(const BoardView &view)
{
    QStringList ids;
    for (const BoardRailEntry &entry : view.rail) {
        if (entry.selected)
            ids << entry.id;
    }
    return ids;
}

// Tells "not chosen" from "chosen but empty": nullptr gives nullopt, while "" would give an
// optional holding an empty string. The table needs it because a row value must have exactly the
// type of its column.
std::optional<QString> opt(const char *text)
{
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

} // namespace

// Qt Test runs the private slots it finds through the meta-object, so a test moved out of that
// section silently stops running. The .moc include at the end is needed because the class is
// declared in a .cpp.
class BoardViewTest : public QObject
{
    Q_OBJECT

private slots:
    // Together the rows fix the precedence. A query that is not blank beats the heading, a quick
    // menu or popular heading beats the group, and popular without ids gives way to the group. A
    // group that is absent or unknown becomes the first root.
    void whatTheBoardShows_data()
    {
        QTest::addColumn<bool>("withPopular");
        QTest::addColumn<std::optional<QString>>("group");
        QTest::addColumn<std::optional<QString>>("subgroup");
        QTest::addColumn<std::optional<QString>>("heading");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QStringList>("selected");

        const QStringList none;
        // A root with children is its own first tab, and that tab is the selected one while no
        // sub-category is chosen.
        const QStringList drinksTabs{u"*Напитки"_s, u"Горячие"_s};
        QTest::newRow("popular, unknown ids skipped")
            << true << opt(nullptr) << opt(nullptr) << opt("__popular__") << u""_s
            << QStringList{u"p-green"_s, u"p-latte"_s} << u"Популярное"_s << none
            << QStringList{u"__popular__"_s};
        // The heading still asks for popular, but with nothing to show it is dropped altogether:
        // title, tabs and rail selection all come from food.
        QTest::newRow("no popular ids: the selected group's root")
            << false << opt("food") << opt(nullptr) << opt("__popular__") << u""_s
            << QStringList{u"p-borsch"_s, u"p-bread"_s} << u"Еда"_s << QStringList{u"*Еда"_s, u"Супы"_s}
            << QStringList{u"food"_s};
        // A root lists its own products and those of its direct children: p-latte, which the child
        // hot holds, appears, while p-green, one level deeper, does not.
        QTest::newRow("no popular ids, no group: the first root, no grandchild")
            << false << opt(nullptr) << opt(nullptr) << opt("__popular__") << u""_s
            << QStringList{u"p-latte"_s, u"p-espresso"_s} << u"Напитки"_s << drinksTabs
            << QStringList{u"drinks"_s};
        // Popular ids exist here, yet they are not used as a fallback: popular shows only when the
        // heading asks for it.
        QTest::newRow("unknown group: the first root")
            << true << opt("gone") << opt(nullptr) << opt(nullptr) << u""_s
            << QStringList{u"p-latte"_s, u"p-espresso"_s} << u"Напитки"_s << drinksTabs
            << QStringList{u"drinks"_s};
        // The chosen group food loses to the quick menu, in the products and in the rail. p-bread
        // precedes p-green here, the reverse of menu order, so the quick menu's own order counts.
        QTest::newRow("quick menu, unknown ids skipped, grandchild reached")
            << true << opt("food") << opt(nullptr) << opt("qm-breakfast") << u""_s
            << QStringList{u"p-bread"_s, u"p-green"_s} << u"Завтрак"_s << none
            << QStringList{u"qm-breakfast"_s};
        QTest::newRow("empty quick menu") << true << opt(nullptr) << opt(nullptr) << opt("qm-empty") << u""_s
                                          << none << u"Пусто"_s << none << QStringList{u"qm-empty"_s};
        // Title and starred tab move to the child, while the rail keeps its root selected, since
        // the rail has no entries for children.
        QTest::newRow("sub-category: its products only")
            << true << opt("drinks") << opt("hot") << opt(nullptr) << u""_s << QStringList{u"p-latte"_s}
            << u"Горячие"_s << QStringList{u"Напитки"_s, u"*Горячие"_s} << QStringList{u"drinks"_s};
        // soups belongs to food, so under drinks it is ignored and the view equals that of drinks
        // without a subgroup.
        QTest::newRow("subgroup of another root is none")
            << true << opt("drinks") << opt("soups") << opt(nullptr) << u""_s
            << QStringList{u"p-latte"_s, u"p-espresso"_s} << u"Напитки"_s << drinksTabs
            << QStringList{u"drinks"_s};
        // The tab list is empty here, not a single tab naming the root itself.
        QTest::newRow("root without children: no tabs")
            << true << opt("odd") << opt(nullptr) << opt(nullptr) << u""_s << QStringList{u"p-pie"_s}
            << u"Разное"_s << none << QStringList{u"odd"_s};
        // The query is trimmed and its case ignored. The title is that of the first root, not of
        // popular, and neither tabs nor rail show a selection while searching.
        QTest::newRow("search: a name in another language, over popular")
            << true << opt(nullptr) << opt(nullptr) << opt("__popular__") << u"  GREEN "_s
            << QStringList{u"p-green"_s} << u"Напитки"_s << none << none;
        QTest::newRow("search: lower-cased Cyrillic, every group, menu order")
            << true << opt("food") << opt(nullptr) << opt(nullptr) << u"Ч"_s << QStringList{u"p-green"_s}
            << u"Еда"_s << none << none;
        QTest::newRow("search: the middle of a barcode")
            << true << opt("food") << opt(nullptr) << opt(nullptr) << u"00012"_s << QStringList{u"p-latte"_s}
            << u"Еда"_s << none << none;
        QTest::newRow("search: a barcode's letters in any case")
            << true << opt(nullptr) << opt(nullptr) << opt(nullptr) << u"abc"_s << QStringList{u"p-bread"_s}
            << u"Напитки"_s << none << none;
        QTest::newRow("search: the shared letters of several names")
            << true << opt(nullptr) << opt(nullptr) << opt(nullptr) << u"е"_s
            << QStringList{u"p-latte"_s, u"p-espresso"_s, u"p-green"_s, u"p-bread"_s} << u"Напитки"_s << none
            << none;
        // The blank query trims to nothing, so the chosen sub-category, its tabs and the rail
        // selection stay as they were.
        QTest::newRow("spaces only: no search")
            << true << opt("food") << opt("soups") << opt(nullptr) << u"   "_s << QStringList{u"p-borsch"_s}
            << u"Супы"_s << QStringList{u"Еда"_s, u"*Супы"_s} << QStringList{u"food"_s};
        // An empty result stays empty: the view does not fall back to the products of food, though
        // its title remains.
        QTest::newRow("nothing found") << true << opt("food") << opt(nullptr) << opt(nullptr) << u"xyzzy"_s
                                       << none << u"Еда"_s << none << none;
    }

    void whatTheBoardShows()
    {
        QFETCH(bool, withPopular);
        QFETCH(std::optional<QString>, group);
        QFETCH(std::optional<QString>, subgroup);
        QFETCH(std::optional<QString>, heading);
        QFETCH(QString, query);
        QFETCH(QStringList, products);
        QFETCH(QString, title);
        QFETCH(QStringList, tabs);
        QFETCH(QStringList, selected);

        // Designated initializers must follow the order in which BoardInputs declares its fields,
        // so reordering that struct breaks this call.
        const BoardView view = boardView(
            fixture(withPopular),
            {.selectedGroup = group, .selectedSubgroup = subgroup, .heading = heading, .searchQuery = query},
            u"ru"_s);
        QCOMPARE(productIds(view), products);
        QCOMPARE(view.count, products.size());
        // Worked out from the row's query instead of a column of its own: "  GREEN " counts as a
        // search, three spaces do not.
        QCOMPARE(view.searching, !query.trimmed().isEmpty());
        QCOMPARE(view.title, title);
        QCOMPARE(tabLabels(view), tabs);
        QCOMPARE(selectedRail(view), selected);
    }

    void railInLanguage()
    {
        const BoardView view = boardView(fixture(true), {.heading = BoardInputs::kPopular}, u"en"_s);
        QStringList labels;
        for (const BoardRailEntry &entry : view.rail)
            labels << entry.label;
        // The order is popular, quick menus, then roots. Labels that stay Russian under "en" show
        // that an entry can keep a name in another language instead of going blank. The outer
        // parentheses stop the macro from splitting the list at its commas.
        QCOMPARE(labels, (QStringList{u"Popular"_s, u"Breakfast"_s, u"Пусто"_s, u"Drinks"_s, u"Food"_s,
                                      u"Разное"_s, u"Стекло"_s}));
        QCOMPARE(view.rail[0].kind, BoardRailEntry::Kind::Popular);
        QCOMPARE(view.rail[0].colour, BoardMenu::popularColour());
        QCOMPARE(view.rail[1].kind, BoardRailEntry::Kind::QuickMenu);
        QCOMPARE(view.rail[1].colour, BoardMenu::quickMenuColour());
        QCOMPARE(view.rail[3].pictureUrl, std::optional<QString>(u"https://pictures.example/drinks.png"_s));
        QCOMPARE(view.rail[4].pictureUrl, std::nullopt);
        QCOMPARE(view.titleColour, BoardMenu::popularColour());

        // Without popular ids the rail has no popular entry at all, so the quick menus move up to
        // the front.
        const BoardView without = boardView(fixture(false), {.heading = BoardInputs::kPopular}, u"en"_s);
        QCOMPARE(without.rail.first().kind, BoardRailEntry::Kind::QuickMenu);
    }

    void tileColours_data()
    {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("text");

        const QColor white(Qt::white), dark = QColor::fromRgba(0xFF1C1C1E);
        // The expected fills pass through the same tileFill() as the board's colours, so these
        // rows check which colour is picked, not how tileFill() changes it.
        const QColor drinks = tileFill(QColor::fromRgb(0xC4, 0x6A, 0x2F));
        QTest::newRow("own colour, opaque") << u"p-espresso"_s << drinks << white;
        QTest::newRow("parent's colour") << u"p-latte"_s << drinks << white;
        // The search for a colour asks the parent category and stops there, so a grandchild does
        // not inherit from its root.
        QTest::newRow("one level only: white") << u"p-green"_s << white << dark;
        QTest::newRow("no colour: white, dark text") << u"p-bread"_s << white << dark;
        // A colour that is present but unreadable gives the default, whereas an absent one gives
        // white; the two cases must stay apart.
        QTest::newRow("not hexadecimal: the default") << u"p-pie"_s << BoardMenu::defaultColour() << white;
        QTest::newRow("no such category: the default")
            << u"p-orphan"_s << BoardMenu::defaultColour() << white;
        QTest::newRow("eight digits keep their alpha")
            << u"p-glass"_s << tileFill(QColor::fromRgba(0x80112233)) << white;
    }

    void tileColours()
    {
        QFETCH(QString, productId);
        QFETCH(QColor, fill);
        QFETCH(QColor, text);

        Json json = fixtureJson(true);
        // Added here and not in the JSON file, so the product lists expected by the other tests do
        // not change. It has to happen before Menu::fromJson(), because the snapshot is const
        // afterwards.
        json["products"].push_back(
            {{"id", "p-glass"}, {"categoryId", "glass"}, {"name", "Бокал"}, {"basePrice", 100}});
        const BoardMenu board(std::make_shared<const Menu>(Menu::fromJson(json)));
        const QColor colour = board.productColour(board.productIndex(productId));
        QCOMPARE(colour, fill);
        QCOMPARE(tileTextOn(colour), text);
    }

    void headingColour()
    {
        const auto board = fixture(true);
        QCOMPARE(boardView(board, {.selectedGroup = u"food"_s, .selectedSubgroup = u"soups"_s}, u"ru"_s)
                     .titleColour,
                 QColor(Qt::white));
        QCOMPARE(boardView(board, {.heading = u"qm-empty"_s}, u"ru"_s).titleColour,
                 BoardMenu::quickMenuColour());
        // A BoardMenu may wrap a null Menu; boardView() must still return a view, with the default
        // colour for its title.
        QCOMPARE(boardView(std::make_shared<const BoardMenu>(nullptr), {}, u"ru"_s).titleColour,
                 BoardMenu::defaultColour());
    }

    void colorFromHexReads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("argb");

        QTest::newRow("#RRGGBB is opaque") << u"#0A84FF"_s << 0xFF0A84FFu;
        QTest::newRow("six digits without #") << u"0a84ff"_s << 0xFF0A84FFu;
        QTest::newRow("#AARRGGBB") << u"#800A84FF"_s << 0x800A84FFu;
        // No CSS shorthand: "#FFF" is read as the number 0xFFF, which leaves the alpha byte at 0
        // and so gives a fully transparent blue, not white. Only six digits get an opaque alpha
        // added.
        QTest::newRow("short text is the number it reads") << u"#FFF"_s << 0x00000FFFu;
        // Removing one # leaves "#0A84FF", which is not a hexadecimal number, so the fallback
        // colour results.
        QTest::newRow("only the first # goes") << u"##0A84FF"_s << 0xFF0F766Eu;
        QTest::newRow("not hexadecimal: teal") << u"teal"_s << 0xFF0F766Eu;
        QTest::newRow("a 0x prefix is not hexadecimal") << u"0x0A84FF"_s << 0xFF0F766Eu;
        QTest::newRow("empty: teal") << u""_s << 0xFF0F766Eu;
    }

    void colorFromHexReads()
    {
        QFETCH(QString, text);
        QFETCH(uint, argb);
        // rgba() keeps the alpha in the comparison; rgb() would report every colour as opaque.
        QCOMPARE(colorFromHex(text).rgba(), QRgb(argb));
    }

    void preparedOncePerSnapshot()
    {
        auto menu = std::make_shared<const Menu>(Menu::fromJson(fixtureJson(true)));
        const auto first = BoardMenu::of(menu);
        QCOMPARE(BoardMenu::of(menu).get(), first.get());
        // An equal copy at another address counts as a new snapshot: identity decides, not
        // content. first stays alive meanwhile, so its address cannot be reused and make the two
        // pointers equal by chance.
        auto next = std::make_shared<const Menu>(*menu);
        QVERIFY(BoardMenu::of(next).get() != first.get());
    }
};

VELK_TEST(BoardViewTest)

#include "board_view_test.moc"
