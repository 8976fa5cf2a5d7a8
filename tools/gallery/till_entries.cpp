// Gallery entries of the till's screens: the product board in its states.
#include "gallery.h"

#include "core/menu.h"
#include "kit/navigator.h"
#include "shell/workplace_prefs.h"
#include "till/board_view.h"
#include "till/ui/product_board.h"

#include <QVBoxLayout>

using namespace velk;

namespace {

Json name(const char *ru, const char *en, const char *ar)
{
    return {{"ru", ru}, {"en", en}, {"ar", ar}};
}

// A café's menu: two roots with sub-categories, popular products, a quick
// menu, a stopped product and one with missing components.
std::shared_ptr<const BoardMenu> cafeMenu()
{
    Json categories = Json::array({
        {{"id", "coffee"}, {"name", name("Кофе", "Coffee", "قهوة")}, {"color", "#8D5524"}},
        {{"id", "espresso"},
         {"name", name("Эспрессо-напитки", "Espresso drinks", "مشروبات الإسبريسو")},
         {"parentId", "coffee"}},
        {{"id", "filter"}, {"name", name("Фильтр", "Filter", "قهوة مقطرة")}, {"parentId", "coffee"}},
        {{"id", "bakery"}, {"name", name("Выпечка", "Bakery", "مخبوزات")}, {"color", "#7A9A3B"}},
        {{"id", "desserts"}, {"name", name("Десерты", "Desserts", "حلويات")}, {"color", "#C2185B"}},
        {{"id", "drinks"}, {"name", name("Напитки", "Drinks", "مشروبات")}},
    });
    Json products = Json::array();
    auto add = [&](const char *id, const char *category, Json title, qint64 price,
                   Json extra = Json::object()) {
        Json product{{"id", id}, {"categoryId", category}, {"name", title}, {"basePrice", price}};
        product.update(extra);
        products.push_back(product);
    };
    add("latte", "espresso", name("Латте", "Latte", "لاتيه"), 2800000,
        {{"variants", Json::array({{{"id", "s"}, {"name", "S"}, {"priceDelta", 0}},
                                   {{"id", "l"}, {"name", "L"}, {"priceDelta", 400000}}})}});
    add("cappuccino", "espresso", name("Капучино", "Cappuccino", "كابتشينو"), 2600000);
    add("flat", "espresso", name("Флэт уайт", "Flat white", "فلات وايت"), 3000000);
    add("v60", "filter", name("Воронка V60", "V60 pour-over", "تقطير V60"), 3200000);
    add("americano", "coffee", name("Американо", "Americano", "أمريكانو"), 2000000);
    add("raf", "espresso", name("Раф лавандовый", "Lavender raf", "راف باللافندر"), 3500000,
        {{"missingComponents", Json::array({{{"id", "lavender"}, {"name", "Лаванда"}}})}});
    add("samsa", "bakery", name("Самса с говядиной", "Beef samsa", "سمبوسة باللحم"), 900000);
    add("croissant", "bakery", name("Круассан", "Croissant", "كرواسون"), 1500000);
    add("cheesecake", "desserts", name("Чизкейк Нью-Йорк", "New York cheesecake", "تشيز كيك نيويورك"),
        3900000);
    add("medovik", "desserts", name("Медовик", "Honey cake", "كعكة العسل"), 3100000);
    add("water", "drinks", name("Вода негазированная", "Still water", "مياه"), 500000);
    add("lemonade", "drinks", name("Лимонад домашний", "Homemade lemonade", "ليموناضة"), 1800000);
    Json menu{
        {"currency", "UZS"},
        {"categories", categories},
        {"products", products},
        {"popularProductIds", Json::array({"latte", "samsa", "cheesecake", "americano", "raf", "water"})},
        {"quickMenus", Json::array({{{"id", "breakfast"},
                                     {"name", name("Завтрак", "Breakfast", "فطور")},
                                     {"productIds", Json::array({"croissant", "americano", "latte"})}},
                                    {{"id", "kids"},
                                     {"name", name("Детское", "Kids", "للأطفال")},
                                     {"productIds", Json::array({"lemonade", "medovik"})}}})},
        {"stopListProductIds", Json::array({"cheesecake"})}};
    return BoardMenu::of(std::make_shared<const Menu>(Menu::fromJson(menu)));
}

struct BoardState
{
    BoardInputs inputs;
    QHash<QString, int> counts;
    TileSize tileSize = TileSize::Medium;
    bool showPrices = true;
};

void showBoard(gallery::Stage &stage, const BoardState &state)
{
    WorkplacePrefs::instance().setTileSize(state.tileSize);
    WorkplacePrefs::instance().setShowPrices(state.showPrices);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto *board = new ProductBoard({}, page);
    column->addWidget(board);
    stage.navigator->push(page);
    board->setData(boardView(cafeMenu(), state.inputs, stage.language), state.inputs.searchQuery,
                   state.counts);
}

const QHash<QString, int> kOrder{{QStringLiteral("latte"), 2}, {QStringLiteral("samsa"), 1}};

VELK_GALLERY_ENTRY("product-board", "popular", [](gallery::Stage &stage) {
    showBoard(stage, {.inputs = {.heading = BoardInputs::kPopular}, .counts = kOrder});
});

VELK_GALLERY_ENTRY("product-board", "tabs", [](gallery::Stage &stage) {
    showBoard(stage, {.inputs = {.selectedGroup = QStringLiteral("coffee"),
                                 .selectedSubgroup = QStringLiteral("espresso")},
                      .counts = kOrder});
});

VELK_GALLERY_ENTRY("product-board", "quick-menu", [](gallery::Stage &stage) {
    showBoard(stage, {.inputs = {.heading = QStringLiteral("breakfast")}});
});

VELK_GALLERY_ENTRY("product-board", "search", [](gallery::Stage &stage) {
    showBoard(stage, {.inputs = {.searchQuery = QStringLiteral("а")}, .counts = kOrder});
});

VELK_GALLERY_ENTRY("product-board", "nothing-found", [](gallery::Stage &stage) {
    showBoard(stage, {.inputs = {.searchQuery = QStringLiteral("пицца")}});
});

VELK_GALLERY_ENTRY("product-board", "empty-group", [](gallery::Stage &stage) {
    showBoard(stage, {.inputs = {.selectedGroup = QStringLiteral("coffee"),
                                 .selectedSubgroup = QStringLiteral("filter"),
                                 .heading = QStringLiteral("gone")},
                      .counts = {{QStringLiteral("v60"), 1}}});
});

VELK_GALLERY_ENTRY("product-board", "small-tiles", [](gallery::Stage &stage) {
    showBoard(stage,
              {.inputs = {.heading = BoardInputs::kPopular}, .counts = kOrder, .tileSize = TileSize::Small});
});

VELK_GALLERY_ENTRY("product-board", "large-tiles", [](gallery::Stage &stage) {
    showBoard(stage,
              {.inputs = {.heading = BoardInputs::kPopular}, .counts = kOrder, .tileSize = TileSize::Large});
});

VELK_GALLERY_ENTRY("product-board", "no-prices", [](gallery::Stage &stage) {
    showBoard(stage, {.inputs = {.heading = BoardInputs::kPopular}, .counts = kOrder, .showPrices = false});
});

} // namespace
