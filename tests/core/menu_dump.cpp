/*
 * Turns a parsed Menu into one Json document, so that tests can compare whole menus by value and
 * pick out a single field with a JSON pointer. dumpMenu builds the top object, and the helpers
 * above it supply the parts: small converters for texts, numbers and names, and functions for the
 * larger nested records. An optional without a value is written as null rather than left out, so a
 * record shows the same keys whatever it holds. Values worked out by methods, such as labels or
 * hasLogo, stand beside the stored fields they come from.
 */
#include "menu_dump.h"

#include "core/menu/menu.h"

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

namespace {

Json text(const QString &s)
{
    return json::fromQString(s);
}

// Overload for optional texts: no value becomes JSON null, which keeps it apart from an empty
// string. The dereferenced value is a plain QString, so the inner call goes to the overload above
// and does not recurse.
Json text(const std::optional<QString> &s)
{
    return s ? text(*s) : Json();
}

// Keeps the number in its own type T, integer or floating, and writes null when there is none.
template <typename T> Json number(const std::optional<T> &v)
{
    return v ? Json(*v) : Json();
}

Json texts(const QStringList &list)
{
    return json::fromStringList(list);
}

// Writes the names as stored, one key per language, while labels() shows what a reader of each
// language would see. Comparing the two tells whether a wrong label comes from the data or from
// the fallback.
Json names(const NameMap &map)
{
    // Starting from object() makes an empty map come out as {}; a default Json would be null.
    Json out = Json::object();
    // An entry marked isNull is written as null whatever its text, so a language sent as null
    // differs from one sent as "".
    for (const auto &e : map.entries())
        out[json::toStd(e.language)] = e.isNull ? Json() : text(e.text);
    return out;
}

// The label a record shows in each interface language we test with.
template <typename T> Json labels(const T &record)
{
    Json out = Json::object();
    // Passes the language by hand instead of calling label() without arguments, the form that
    // follows the current interface language.
    for (const char *language : {"ru", "uz", "en", "ar"})
        out[language] = text(record.label(QString::fromLatin1(language)));
    return out;
}

// Dumps a list item by item in list order. The second argument is anything callable with an item:
// a lambda, or a function of this file such as option or product.
template <typename T, typename F> Json each(const QList<T> &list, F dump)
{
    // array() matters for an empty list, which must come out as [] and not null.
    Json out = Json::array();
    for (const T &item : list)
        out.push_back(dump(item));
    return out;
}

Json option(const ModifierOption &o)
{
    // The JSON library makes an object of a braced list only when each element is a pair that
    // begins with a string. One element of another form would turn the whole record into an array.
    return {{"id", text(o.id)}, {"name", names(o.name)}, {"labels", labels(o)}, {"priceDelta", o.priceDelta}};
}

// Variants and modifier groups are nested lists, and a group nests its modifiers once more through
// option. needsChoice is computed by the product, so a change in that rule shows up in the dump as
// well.
Json product(const MenuProduct &p)
{
    return {
        {"id", text(p.id)},
        {"categoryId", text(p.categoryId)},
        {"name", names(p.name)},
        {"labels", labels(p)},
        {"basePrice", p.basePrice},
        {"image", text(p.image)},
        {"variants", each(p.variants,
                          [](const ProductVariant &v) {
                              return Json{{"id", text(v.id)},
                                          {"name", names(v.name)},
                                          {"labels", labels(v)},
                                          {"priceDelta", v.priceDelta}};
                          })},
        {"modifierGroups", each(p.modifierGroups,
                                [](const ModifierGroup &g) {
                                    return Json{
                                        {"id", text(g.id)},         {"name", names(g.name)},
                                        {"labels", labels(g)},      {"minSelect", g.minSelect},
                                        {"maxSelect", g.maxSelect}, {"modifiers", each(g.modifiers, option)}};
                                })},
        {"isGiftCertificate", p.isGiftCertificate},
        {"missingComponents", each(p.missingComponents,
                                   [](const MissingComponent &c) {
                                       // A missing component's name is a plain text, not a map of
                                       // languages, hence text() and no labels.
                                       return Json{{"id", text(c.id)}, {"name", text(c.name)}};
                                   })},
        {"ikpuCode", text(p.ikpuCode)},
        {"packageCode", text(p.packageCode)},
        {"barcode", text(p.barcode)},
        {"soldByWeight", p.soldByWeight},
        {"unit", text(p.unit)},
        {"station", text(p.station)},
        {"type", text(p.type)},
        {"needsChoice", p.needsChoice()},
    };
}

// Nothing ties this list to the struct: a switch added there must be added here by hand, or no
// comparison of dumps will notice it. The expected text in MenuTest's capability rows spells out
// the whole block and must change along with it.
Json capabilities(const Capabilities &c)
{
    return {
        {"tableService", c.tableService},
        {"waiterMode", c.waiterMode},
        {"kdsEnabled", c.kdsEnabled},
        {"menuScoped", c.menuScoped},
        {"reservationsEnabled", c.reservationsEnabled},
        {"waiterCashEnabled", c.waiterCashEnabled},
        {"offlineCloseTab", c.offlineCloseTab},
        {"offlineOps", c.offlineOps},
        {"tipsEnabled", c.tipsEnabled},
        {"requireTable", c.requireTable},
        {"payBeforePreparation", c.payBeforePreparation},
        {"ownDeliveryEnabled", c.ownDeliveryEnabled},
        {"roundTotals", c.roundTotals},
    };
}

Json receipt(const ReceiptLayout &r)
{
    // The logo is raw bytes, which need not be valid UTF-8, so it is written in hex: bytes ff 81
    // become "ff81". headerLines repeats headerText after splitting, which shows both the text as
    // read and the lines made from it.
    return {
        {"showLogo", r.showLogo},
        {"showName", r.showName},
        {"width", r.width},
        {"height", r.height},
        {"logoBytes", r.logoBytes.toHex().toStdString()},
        {"hasLogo", r.hasLogo()},
        {"headerText", text(r.headerText)},
        {"headerLines", texts(ReceiptLayout::textLines(r.headerText))},
        {"legalName", text(r.legalName)},
        {"inn", text(r.inn)},
        {"showOrderNumber", r.showOrderNumber},
        {"showCashier", r.showCashier},
        {"promoQrUrl", text(r.promoQrUrl)},
        {"promoQrText", text(r.promoQrText)},
        {"footerText", text(r.footerText)},
        {"footerMode", text(r.footerMode)},
        {"footerPhrases", texts(r.footerPhrases)},
        {"language", text(r.language)},
        {"vatPercent", r.vatPercent},
        {"showItemCodes", r.showItemCodes},
        {"showReviewQr", r.showReviewQr},
    };
}

Json board(const BoardInfo &b)
{
    // The settings write themselves through toJson. The two sound values are results of methods on
    // those settings, so they are added next to them.
    return {
        {"settings", b.settings.toJson()},
        {"soundAsset", text(b.settings.soundAsset())},
        {"customSoundUrl", text(b.settings.customSoundUrl())},
        {"logo", text(b.logo)},
        {"brand", text(b.brand)},
    };
}

Json priceRule(const MenuPriceRule &r)
{
    // Days and prices begin as an empty array and object, so a rule without either shows [] and {}
    // instead of null.
    Json days = Json::array();
    for (int d : r.daysOfWeek)
        days.push_back(d);
    // QHash has no order: write the prices sorted by product id.
    QStringList ids = r.prices.keys();
    // Json keeps keys in the order they are added and QHash may order them differently from run to
    // run, so without the sort the golden file would change for no reason. The order is by text
    // ("p-10" before "p-2"), which is enough to be stable.
    ids.sort();
    Json prices = Json::object();
    for (const QString &id : ids)
        prices[json::toStd(id)] = r.prices.value(id);
    // The minutes go through number() because a rule may have no start or no end, which shows as
    // null.
    return {
        {"id", text(r.id)},
        {"name", text(r.name)},
        {"daysOfWeek", days},
        {"startMinute", number(r.startMinute)},
        {"endMinute", number(r.endMinute)},
        {"priority", r.priority},
        {"prices", prices},
    };
}

} // namespace

// The comparisons in MenuTest see only what is written here: a field of Menu left out could differ
// between the two readers, or from the golden, without failing a test. A new field therefore
// belongs here and in the golden file.
Json dumpMenu(const Menu &m)
{
    return {
        {"currency", text(m.currency)},
        {"capabilities", capabilities(m.capabilities)},
        {"loginCoverImage", text(m.loginCoverImage)},
        {"categories", each(m.categories,
                            [](const MenuCategory &c) {
                                return Json{{"id", text(c.id)},       {"name", names(c.name)},
                                            {"labels", labels(c)},    {"color", text(c.color)},
                                            {"image", text(c.image)}, {"parentId", text(c.parentId)}};
                            })},
        {"products", each(m.products, product)},
        {"tables", each(m.tables,
                        [](const MenuTable &t) {
                            // A table may have no position or font size, and those show null;
                            // seats, width, height and rotation are plain numbers with defaults. A
                            // table sent with id and name alone shows 2 seats, 90 by 90, rotation
                            // 0. round is a boolean that the reader makes from the snapshot's
                            // "shape".
                            return Json{{"id", text(t.id)},      {"name", text(t.name)},
                                        {"zone", text(t.zone)},  {"seats", t.seats},
                                        {"x", number(t.x)},      {"y", number(t.y)},
                                        {"width", t.width},      {"height", t.height},
                                        {"round", t.round},      {"fontSize", number(t.fontSize)},
                                        {"rotation", t.rotation}};
                        })},
        {"floorObjects", each(m.floorObjects,
                              [](const FloorObject &f) {
                                  // Unlike a table, a floor object has a definite x and y. Its
                                  // textRotation is optional and separate from the rotation of the
                                  // object.
                                  return Json{{"zone", text(f.zone)},
                                              {"kind", text(f.kind)},
                                              {"label", text(f.label)},
                                              {"x", f.x},
                                              {"y", f.y},
                                              {"width", f.width},
                                              {"height", f.height},
                                              {"color", text(f.color)},
                                              {"fontSize", number(f.fontSize)},
                                              {"rotation", f.rotation},
                                              {"textRotation", number(f.textRotation)},
                                              {"image", text(f.image)}};
                              })},
        {"popularProductIds", texts(m.popularProductIds)},
        {"quickMenus", each(m.quickMenus,
                            [](const MenuQuickMenu &q) {
                                // Holds product ids only; the products themselves are in the
                                // top-level list.
                                return Json{{"id", text(q.id)},
                                            {"name", names(q.name)},
                                            {"labels", labels(q)},
                                            {"productIds", texts(q.productIds)}};
                            })},
        {"stopListProductIds", texts(m.stopListProductIds)},
        {"organizationId", text(m.organizationId)},
        {"loyalty",
         {{"bonusPercent", m.loyalty.bonusPercent}, {"bonusMaxPayment", m.loyalty.bonusMaxPayment}}},
        {"paymentMethods", each(m.paymentMethods,
                                [](const PaymentMethodOption &p) {
                                    return Json{{"key", text(p.key)}, {"label", text(p.label)}};
                                })},
        {"aggregators", each(m.aggregators,
                             [](const SalesAggregator &a) {
                                 return Json{{"key", text(a.key)}, {"label", text(a.label)}};
                             })},
        {"receiptSettings", receipt(m.receiptSettings)},
        {"locationName", text(m.locationName)},
        {"board", board(m.board)},
        {"promotions", each(m.promotions,
                            [](const MenuPromotion &p) {
                                // minSubtotal and rewardPrice are null when the promotion sets
                                // none, which differs from a stored 0.
                                return Json{{"id", text(p.id)},
                                            {"name", text(p.name)},
                                            {"kind", text(p.kind)},
                                            {"minSubtotal", number(p.minSubtotal)},
                                            {"triggerProductIds", texts(p.triggerProductIds)},
                                            {"rewardProductId", text(p.rewardProductId)},
                                            {"rewardPrice", number(p.rewardPrice)},
                                            {"comboProductIds", texts(p.comboProductIds)},
                                            {"sortOrder", p.sortOrder}};
                            })},
        {"discountPresets", each(m.discountPresets,
                                 [](const DiscountPreset &d) {
                                     // isPercent is computed by the preset, so it is dumped along
                                     // with the kind and value.
                                     return Json{{"id", text(d.id)},
                                                 {"name", text(d.name)},
                                                 {"kind", text(d.kind)},
                                                 {"value", d.value},
                                                 {"isPercent", d.isPercent()}};
                                 })},
        {"priceRules", each(m.priceRules, priceRule)},
        {"serviceChargePercent", m.serviceChargePercent},
        {"kitchenStations", each(m.kitchenStations,
                                 [](const KitchenStationConfig &k) {
                                     // The main port is a plain number, while the duplicate and
                                     // backup ports are optional and show null when not given.
                                     return Json{{"id", text(k.id)},
                                                 {"name", text(k.name)},
                                                 {"printerIp", text(k.printerIp)},
                                                 {"printerPort", k.printerPort},
                                                 {"windowsPrinter", text(k.windowsPrinter)},
                                                 {"duplicatePrinterIp", text(k.duplicatePrinterIp)},
                                                 {"duplicatePrinterPort", number(k.duplicatePrinterPort)},
                                                 {"backupPrinterIp", text(k.backupPrinterIp)},
                                                 {"backupPrinterPort", number(k.backupPrinterPort)},
                                                 {"combinedTicket", k.combinedTicket}};
                                 })},
    };
}
