// Gallery entries of the till's screens: the product board in its states, and
// the promotions strip with gift hints and offers over the stand-in's demo menu.
#include "gallery.h"

#include "core/http/http.h"
#include "core/http/picture_url.h"
#include "core/menu/menu.h"
#include "core/service/service_client.h"
#include "core/service/sign_in_requests.h"
#include "core/workplace_prefs.h"
#include "kit/board_pictures.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "standin.h"
#include "till/board/board_view.h"
#include "till/order/promotions.h"
#include "till/ui/board/product_board.h"
#include "till/ui/order/promo_strip.h"

#include <QPainter>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;
using namespace velk::kit;

namespace {

Json name(const char *ru, const char *en, const char *ar)
{
    return {{"ru", ru}, {"en", en}, {"ar", ar}};
}

// The stand-in's demo pictures the café's menu shows when asked to.
const QHash<QString, QString> kPictures{
    {QStringLiteral("coffee"), QStringLiteral("/uploads/menu/hot-drinks.png")},
    {QStringLiteral("bakery"), QStringLiteral("/uploads/menu/bakery.png")},
    {QStringLiteral("drinks"), QStringLiteral("/uploads/menu/cold-drinks.png")},
    {QStringLiteral("latte"), QStringLiteral("/uploads/menu/latte.png")},
    {QStringLiteral("samsa"), QStringLiteral("/uploads/menu/samsa.png")},
    {QStringLiteral("croissant"), QStringLiteral("/uploads/menu/croissant.png")},
    {QStringLiteral("water"), QStringLiteral("/uploads/menu/cold-drinks.png")},
    {QStringLiteral("lemonade"), QStringLiteral("/uploads/menu/lemonade.png")},
};

// A café's menu: two roots with sub-categories, popular products, a quick
// menu, a stopped product and one with missing components; with pictures,
// some groups and products point at the stand-in's demo pictures.
std::shared_ptr<const BoardMenu> cafeMenu(bool pictures = false)
{
    // A parentId makes a row a sub-category: espresso and filter hang under coffee, the rest are
    // roots. Drinks and both sub-categories carry no colour, so the board is also seen without
    // one.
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
    // Appends one product row to the array captured by reference, so rows keep the order of the
    // calls below.
    auto add = [&](const char *id, const char *category, Json title, qint64 price,
                   Json extra = Json::object()) {
        Json product{{"id", id}, {"categoryId", category}, {"name", title}, {"basePrice", price}};
        // Merged last, so a key in extra replaces a base key of the same name; the other keys stay
        // as built.
        product.update(extra);
        products.push_back(product);
    };
    // The size L is a delta on the base price: 2800000 + 400000 = 3200000.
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
    // The popular list includes raf, which has missing components, and cheesecake, which is on the
    // stop list, so entries with the popular heading carry both states. The breakfast id is the
    // heading the quick-menu entry asks for; renaming it here means renaming it there.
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
    // The pointers reach into menu itself. The local arrays were copied into it above, so an image
    // written to them now would not arrive.
    for (Json *rows : {&menu["categories"], &menu["products"]}) {
        for (Json &row : *rows) {
            const QString id = QString::fromStdString(row["id"].get<std::string>());
            // One table serves both arrays because no category shares its id with a product. A row
            // not listed there, such as medovik, gets no image key at all.
            if (pictures && kPictures.contains(id))
                row["image"] = kPictures.value(id).toStdString();
        }
    }
    return BoardMenu::of(std::make_shared<const Menu>(Menu::fromJson(menu)));
}

// What one board entry may vary; the defaults are medium tiles with prices and without pictures.
// It stays an aggregate so that entries can name just the fields that differ. Designated
// initializers must follow the declaration order, so moving a field here breaks entries that set
// several.
struct BoardState
{
    BoardInputs inputs;
    // Pieces in the order by product id; a product without a key has none.
    QHash<QString, int> counts;
    TileSize tileSize = TileSize::Medium;
    bool showPrices = true;
    bool pictures = false; // served by a stand-in, shown once loaded
};

// Shows one board state as a page of its own. Both preferences are written on each call, defaults
// included, because they live in a shared instance: otherwise the large tiles or hidden prices of
// one entry would carry over to the next board.
void showBoard(gallery::Stage &stage, const BoardState &state)
{
    WorkplacePrefs::instance().setTileSize(state.tileSize);
    WorkplacePrefs::instance().setShowPrices(state.showPrices);
    if (state.pictures) {
        auto *service = new standin::StandIn({}, stage.window);
        service->listen();
        // kPictures holds paths without a host, so the base address has to be in place before the
        // board gets its data and before absolutePictureUrl is called below.
        velkHttp().identity().setBase(service->baseUrl());
    }
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto *board = new ProductBoard({}, page);
    column->addWidget(board);
    stage.navigator->push(page);
    // The query goes in twice: within the inputs, where boardView works out what to list, and on
    // its own for the board.
    board->setData(boardView(cafeMenu(state.pictures), state.inputs, stage.language),
                   state.inputs.searchQuery, state.counts);
    if (state.pictures) {
        // Holds the entry until no demo picture is loading any more. Only the Loading state keeps
        // it waiting, so a picture in another state, or a path that yields no URL, does not stall
        // the gallery.
        gallery::waitUntil([] {
            for (const QString &path : kPictures) {
                const auto url = absolutePictureUrl(path);
                if (url && BoardPictures::instance().state(*url) == BoardPictures::State::Loading)
                    return false;
            }
            return true;
        });
        // Asks for one more paint, now that the pictures have settled.
        board->update();
    }
}

// Both products are on the popular list, but samsa belongs to bakery, so among the espresso
// products only latte has a count.
const QHash<QString, int> kOrder{{QStringLiteral("latte"), 2}, {QStringLiteral("samsa"), 1}};

VELK_GALLERY_ENTRY("product-board", "popular", [](gallery::Stage &stage) {
    showBoard(stage, {.inputs = {.heading = BoardInputs::kPopular}, .counts = kOrder});
});

// No heading here, just a group and its sub-category. Espresso holds latte, cappuccino, flat and
// raf.
VELK_GALLERY_ENTRY("product-board", "tabs", [](gallery::Stage &stage) {
    showBoard(stage, {.inputs = {.selectedGroup = QStringLiteral("coffee"),
                                 .selectedSubgroup = QStringLiteral("espresso")},
                      .counts = kOrder});
});

// The breakfast list draws its three products from different categories, and nothing is in the
// order.
VELK_GALLERY_ENTRY("product-board", "quick-menu", [](gallery::Stage &stage) {
    showBoard(stage, {.inputs = {.heading = QStringLiteral("breakfast")}});
});

// The query is the Cyrillic letter, not the Latin one; it occurs in Russian names such as Латте
// and Самса.
VELK_GALLERY_ENTRY("product-board", "search", [](gallery::Stage &stage) {
    showBoard(stage, {.inputs = {.searchQuery = QStringLiteral("а")}, .counts = kOrder});
});

// No name in cafeMenu contains this word. A product added there with it would spoil the state.
VELK_GALLERY_ENTRY("product-board", "nothing-found", [](gallery::Stage &stage) {
    showBoard(stage, {.inputs = {.searchQuery = QStringLiteral("пицца")}});
});

// The heading matches no quick menu of cafeMenu, although the chosen sub-category does hold v60,
// which is in the order once.
VELK_GALLERY_ENTRY("product-board", "empty-group", [](gallery::Stage &stage) {
    showBoard(stage, {.inputs = {.selectedGroup = QStringLiteral("coffee"),
                                 .selectedSubgroup = QStringLiteral("filter"),
                                 .heading = QStringLiteral("gone")},
                      .counts = {{QStringLiteral("v60"), 1}}});
});

// Of the popular products latte, samsa and water have pictures while cheesecake, americano and raf
// have none, so both kinds of tile stand side by side.
VELK_GALLERY_ENTRY("product-board", "pictures", [](gallery::Stage &stage) {
    showBoard(stage, {.inputs = {.heading = BoardInputs::kPopular}, .counts = kOrder, .pictures = true});
});

// Among the espresso products only latte has a picture; of the groups, coffee, bakery and drinks
// have one.
VELK_GALLERY_ENTRY("product-board", "pictures-tabs", [](gallery::Stage &stage) {
    showBoard(stage, {.inputs = {.selectedGroup = QStringLiteral("coffee"),
                                 .selectedSubgroup = QStringLiteral("espresso")},
                      .pictures = true});
});

// Same inputs and counts as the popular entry, so the two pictures differ in tile size alone.
VELK_GALLERY_ENTRY("product-board", "small-tiles", [](gallery::Stage &stage) {
    showBoard(stage,
              {.inputs = {.heading = BoardInputs::kPopular}, .counts = kOrder, .tileSize = TileSize::Small});
});

VELK_GALLERY_ENTRY("product-board", "large-tiles", [](gallery::Stage &stage) {
    showBoard(stage,
              {.inputs = {.heading = BoardInputs::kPopular}, .counts = kOrder, .tileSize = TileSize::Large});
});

// Showing no prices is a workplace preference, so the menu data stays the same as in the popular
// entry.
VELK_GALLERY_ENTRY("product-board", "no-prices", [](gallery::Stage &stage) {
    showBoard(stage, {.inputs = {.heading = BoardInputs::kPopular}, .counts = kOrder, .showPrices = false});
});

// ---- promotions strip ----------------------------------------------------

const QString kDemoLocation = QStringLiteral("loc-center");

// A page in the till's colour; the panels on it take the order panel's.
class TillStage : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        // The temporary painter ends with this statement, before the handler returns, as Qt
        // requires of a painter on a widget.
        QPainter(this).fillRect(rect(), QColor::fromRgba(palette::tillPage));
    }
};

// The demo menu as the till receives it, with one more gift and one more
// suggestion (a long name, no price of its own) next to the seeded ones.
std::shared_ptr<Menu> demoMenu(QObject *owner)
{
    auto *service = new standin::StandIn({}, owner);
    service->listen();
    standin::Json &promotions = service->state()["store"]["loc-center"]["promotions"];
    promotions.push_back({{"id", "promo-dessert-gift"},
                          {"name", "Десерт в подарок"},
                          {"kind", "gift"},
                          {"minSubtotal", 15000000},
                          {"rewardProductId", "p-croissant"},
                          {"sortOrder", 4}});
    // Unlike the gift above, this one has no minSubtotal.
    promotions.push_back({{"id", "promo-tea-pot"},
                          {"name", "Чайник зелёного чая на компанию к любому завтраку"},
                          {"kind", "suggest"},
                          {"rewardProductId", "p-tea"},
                          {"sortOrder", 5}});
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kDemoLocation));
    ServiceClient api(kDemoLocation);
    // waitFor runs an event loop until the coroutine ends, which lets this function return a
    // finished menu instead of being a coroutine itself.
    const MenuFetch fetched = QCoro::waitFor(SignInRequests(api).fetchMenuRaw(std::nullopt));
    return std::make_shared<Menu>(Menu::fromJson(json::parse(fetched.body.value_or(QByteArray()))));
}

// Makes an order line of the given product at its base price, with the quantity as the only option
// set.
OrderLine piece(const Menu &menu, const char *productId, int qty)
{
    for (const MenuProduct &product : menu.products) {
        if (product.id == QLatin1String(productId)) {
            OrderLineOptions options;
            options.qty = qty;
            return OrderLine(product, product.basePrice, options);
        }
    }
    // A misspelt id ends the program with a message rather than giving a picture with a line
    // missing. qFatal does not return, so no value is needed after it.
    qFatal("no product %s", productId);
}

// A panel of the order panel's colour holding a strip.
QWidget *panel(int width, const TillOrder &order, const Menu &menu, const QString &language)
{
    // Made without a parent: the layout the caller adds it to takes it over.
    auto *box = new QWidget;
    // A plain QWidget paints its palette's Window colour only with this switched on.
    box->setAutoFillBackground(true);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Window, rgba(palette::tillSurface));
    box->setPalette(colours);
    box->setFixedWidth(width);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 12);
    auto *strip = new PromoStrip(rgba(palette::tillSurface), box);
    // The order must already have its promotions applied, since the panel only passes it on.
    strip->setData(order, menu.promotions, menu, language);
    column->addWidget(strip);
    return box;
}

VELK_GALLERY_ENTRY("promo-strip", "hints-offers", [](gallery::Stage &stage) {
    auto *page = new TillStage;
    const auto menu = demoMenu(page);
    // Two breakfasts and a samsa: the combo forms, both gifts are more than
    // half way, and the samsa brings the tea offers.
    TillOrder order(1, QDateTime());
    order.lines = {piece(*menu, "p-latte", 2), piece(*menu, "p-croissant", 2), piece(*menu, "p-samsa", 1)};
    // Runs before the panels are made, so both strips see the promotions this adds to the order.
    applyAutoPromotions(order, menu->promotions, *menu, {.menu = menu, .at = QDateTime()});

    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);
    // As wide as the order panel of a wide till, where the row scrolls, and
    // wide enough for every chip.
    column->addWidget(panel(420, order, *menu, stage.language));
    // The same order and menu as in the narrow panel, so any difference comes from the width.
    column->addWidget(panel(1000, order, *menu, stage.language));
    // Takes up the spare height, which keeps both panels at the top.
    column->addStretch(1);
    stage.navigator->push(page);
});

} // namespace
