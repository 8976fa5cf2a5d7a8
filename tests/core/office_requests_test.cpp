#include "await.h"
#include "local_time.h"
#include "office_fixture.h"
#include "request_outcome.h"
#include "test_main.h"

#include "core/http/multipart_form.h"
#include "core/service/menu_setup_requests.h"
#include "core/service/report_requests.h"
#include "core/service/staff_requests.h"
#include "core/service/stock_requests.h"
#include "core/service/wire_time.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTest>

#include <functional>
#include <vector>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

using namespace officefixture;
using standin::StandIn;

namespace {

// Blocks until the task is done and drops its result, so a table row checks the request and not
// what the method returned. The rvalue parameter lets the temporary task of a call be moved
// straight into the wait.
template <typename T> void run(QCoro::Task<T> &&task)
{
    (void)velktest::await(std::move(task));
}

// Hour and minute fall back to midnight and seconds are zero, so utc(2026, 3, 8, 12, 30) is
// expected on the wire as 2026-03-08T12:30:00.000Z.
QDateTime utc(int y, int m, int d, int h = 0, int min = 0)
{
    // Fixing the moment to UTC keeps the expected strings the same whatever time zone the test
    // machine is in.
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
}

// Turns a literal of a row into a payload. The keys keep the order in which they are written, so
// that order is part of what a row tests.
Json parsed(const char *text)
{
    // The view finds its length from the terminating zero, so the text has to be a plain C string
    // without a zero byte inside.
    return json::parse(QByteArrayView(text));
}

// One request as it must reach the service: method, raw target (query order
// and encoding included) and body. The stand-in answers with its own routes,
// so every call must also succeed against them.
struct Shape
{
    // Becomes the label of the data row, which is what a failure prints and what can be given on
    // the command line to run this row alone.
    const char *name;
    // Holds the whole call as one expression. The request object is a temporary that lives until
    // the end of that expression, and run() waits inside it, so the object outlasts its coroutine.
    // Keeping the task and awaiting it in a later statement would lose that.
    std::function<void(ServiceClient &)> call;
    // Compared exactly, so it is written in upper case as it goes over the wire.
    QByteArray method;
    // Path and query still encoded. Both ways of writing a space occur and are not interchangeable
    // here: deleting a product expects id=p%202%26x, while the stock movements expect
    // productId=p+2%26x.
    QString target;
    // Must not be null. JSON text is parsed before it is compared, so spacing in the literal is
    // free while the order of keys counts.
    const char *body; // JSON; "" for none; "multipart" for an upload
};

// The table is built on the first call and the same vector is returned after that. The data
// function and the test both rely on this: an index handed out by one must mean the same row in
// the other.
const std::vector<Shape> &shapes()
{
    // The lambdas copy this string. They are kept in a static vector and run long after this local
    // is gone, so capturing it by reference would leave them dangling.
    const QString o = kOwner;
    // Rows do not build on each other, because the store is seeded again before each one: one row
    // deletes "p 2&x" and later rows still use it. Ids with a space, an ampersand, a slash or a
    // letter outside ASCII are there to exercise the encoding of paths and queries.
    static const std::vector<Shape> all = {
        // ---- products ----
        {"products", [o](ServiceClient &a) { run(MenuSetupRequests(a).products().list(o)); }, "GET", pos("/products?userId=u-owner"), ""},
        {"products of a type", [o](ServiceClient &a) { run(MenuSetupRequests(a).products().list(o, {{QStringLiteral("type"), QStringLiteral("goods")}})); }, "GET",
         pos("/products?userId=u-owner&type=goods"), ""},
        {"createProduct",
         [o](ServiceClient &a) {
             // The payload has no user in it. The expected body has userId in front, followed by
             // the payload's keys in their own order, nested variants included.
             run(MenuSetupRequests(a).products().create(parsed(R"({"categoryId":"c-1","name":"Раф","type":"dish","basePrice":3200000,)"
                                        R"("variants":[{"name":"L","priceDelta":500000}]})"),
                                 o));
         },
         "POST", pos("/products"),
         R"({"userId":"u-owner","categoryId":"c-1","name":"Раф","type":"dish","basePrice":3200000,)"
         R"("variants":[{"name":"L","priceDelta":500000}]})"},
        {"updateProduct puts the id first",
         [o](ServiceClient &a) { run(MenuSetupRequests(a).products().update(parsed(R"({"barcode":null,"id":"p-1"})"), o)); }, "PATCH",
         pos("/products"), R"({"userId":"u-owner","id":"p-1","barcode":null})"},
        {"deleteProduct", [o](ServiceClient &a) { run(MenuSetupRequests(a).products().remove(QStringLiteral("p 2&x"), o)); }, "DELETE",
         pos("/products?id=p%202%26x&userId=u-owner"), ""},
        {"uploadProductImage",
         [o](ServiceClient &a) { run(MenuSetupRequests(a).uploadProductImage("\x89PNG", QStringLiteral("a.png"), o)); }, "POST",
         pos("/products/image"), "multipart"},
        {"generateBarcode", [o](ServiceClient &a) { run(MenuSetupRequests(a).generateBarcode(QStringLiteral("p-1"), o)); }, "POST",
         pos("/products/barcode"), R"({"userId":"u-owner","productId":"p-1"})"},
        // ---- categories ----
        {"categories", [o](ServiceClient &a) { run(MenuSetupRequests(a).categories(o)); }, "GET", pos("/categories?userId=u-owner"), ""},
        {"createCategory",
         [o](ServiceClient &a) {
             // Arguments run colour, name, parent, user, but the body wants name before color. A
             // missing parent is sent as an explicit null and not left out.
             run(MenuSetupRequests(a).createCategory(QStringLiteral("#112233"), QStringLiteral("Выпечка"), std::nullopt, o));
         },
         "POST", pos("/categories"), R"({"userId":"u-owner","name":"Выпечка","color":"#112233","parentId":null})"},
        {"updateCategories reorder",
         [o](ServiceClient &a) { run(MenuSetupRequests(a).updateCategories(parsed(R"({"order":["c 2ü","c-1"],"parentId":null})"), o)); },
         "PATCH", pos("/categories"), R"({"userId":"u-owner","order":["c 2ü","c-1"],"parentId":null})"},
        {"deleteCategory", [o](ServiceClient &a) { run(MenuSetupRequests(a).deleteCategory(QStringLiteral("c 2ü"), o)); }, "DELETE",
         pos("/categories?id=c%202%C3%BC&userId=u-owner"), ""},
        {"uploadCategoryImage",
         [o](ServiceClient &a) {
             // The category id is part of the path here, so "c 2ü" must become c%202%C3%BC. The
             // hex escape in the bytes ends after 89 because P is not a hex digit. This row looks
             // at the target and the content type; pictureUploadParts checks what is inside the
             // form.
             run(MenuSetupRequests(a).uploadCategoryImage("\x89PNG", QStringLiteral("c 2ü"), QStringLiteral("b.png"), o));
         },
         "POST", pos("/categories/c%202%C3%BC/image"), "multipart"},
        {"clearCategoryImage", [o](ServiceClient &a) { run(MenuSetupRequests(a).clearCategoryImage(QStringLiteral("c 2ü"), o)); },
         "DELETE", pos("/categories/c%202%C3%BC/image?userId=u-owner"), ""},
        // ---- modifier groups, size scales, ingredients ----
        {"modifierGroups", [o](ServiceClient &a) { run(MenuSetupRequests(a).modifierGroups().list(o)); }, "GET",
         pos("/modifier-groups?userId=u-owner"), ""},
        {"createModifierGroup",
         [o](ServiceClient &a) {
             // A zero minimum and an empty list of modifiers have to be sent as they are and not
             // dropped as if they were unset.
             run(MenuSetupRequests(a).modifierGroups().create(parsed(R"({"name":"Топпинги","minSelect":0,"maxSelect":2,"modifiers":[]})"),
                                       o));
         },
         "POST", pos("/modifier-groups"),
         R"({"userId":"u-owner","name":"Топпинги","minSelect":0,"maxSelect":2,"modifiers":[]})"},
        {"updateModifierGroup",
         [o](ServiceClient &a) { run(MenuSetupRequests(a).modifierGroups().update(parsed(R"({"id":"mg-1","name":"Сиропы"})"), o)); }, "PATCH",
         pos("/modifier-groups"), R"({"userId":"u-owner","id":"mg-1","name":"Сиропы"})"},
        {"deleteModifierGroup", [o](ServiceClient &a) { run(MenuSetupRequests(a).modifierGroups().remove(QStringLiteral("mg-1"), o)); },
         "DELETE", pos("/modifier-groups?id=mg-1&userId=u-owner"), ""},
        {"sizeScales", [o](ServiceClient &a) { run(MenuSetupRequests(a).sizeScales().list(o)); }, "GET", pos("/size-scales?userId=u-owner"), ""},
        {"saveSizeScale new leaves a null id out",
         [o](ServiceClient &a) { run(MenuSetupRequests(a).sizeScales().create(parsed(R"({"id":null,"name":"Порции","sizes":[{"name":"M"}]})"), o)); },
         "POST", pos("/size-scales"), R"({"userId":"u-owner","name":"Порции","sizes":[{"name":"M"}]})"},
        {"deleteSizeScale", [o](ServiceClient &a) { run(MenuSetupRequests(a).sizeScales().remove(QStringLiteral("ss-1"), o)); }, "DELETE",
         pos("/size-scales?id=ss-1&userId=u-owner"), ""},
        {"ingredients", [o](ServiceClient &a) { run(MenuSetupRequests(a).ingredients().list(o)); }, "GET", pos("/ingredients?userId=u-owner"), ""},
        {"createIngredient",
         [o](ServiceClient &a) {
             // The fraction 2.5 must arrive as a JSON number, next to an integer cost that stays
             // 1250.
             run(MenuSetupRequests(a).ingredients().create(parsed(R"({"name":"Сахар","unit":"кг","costPerUnit":1250,"minQuantity":2.5})"),
                                    o));
         },
         "POST", pos("/ingredients"),
         R"({"userId":"u-owner","name":"Сахар","unit":"кг","costPerUnit":1250,"minQuantity":2.5})"},
        {"updateIngredient",
         [o](ServiceClient &a) {
             // The id already leads this payload, so it simply follows userId. The product update
             // above has it last, and there it has to be moved ahead of barcode.
             run(MenuSetupRequests(a).ingredients().update(parsed(R"({"id":"ing-1","name":"Молоко","unit":"л","costPerUnit":1250050})"), o));
         },
         "PATCH", pos("/ingredients"),
         R"({"userId":"u-owner","id":"ing-1","name":"Молоко","unit":"л","costPerUnit":1250050})"},
        {"deleteIngredient", [o](ServiceClient &a) { run(MenuSetupRequests(a).ingredients().remove(QStringLiteral("ing-1"), o)); }, "DELETE",
         pos("/ingredients?id=ing-1&userId=u-owner"), ""},
        // ---- price lists, promotions, discount presets ----
        {"priceLists", [o](ServiceClient &a) { run(MenuSetupRequests(a).priceLists().list(o)); }, "GET", pos("/price-lists?userId=u-owner"), ""},
        {"savePriceList",
         [o](ServiceClient &a) {
             // The nulls for locationId and endMinute must reach the service, unlike the null id
             // of a new size scale, which is left out. A list that already has an id is still
             // saved with POST.
             run(MenuSetupRequests(a).savePriceList(parsed(R"({"id":"pl-1","name":"Утро","locationId":null,"daysOfWeek":[1,2],)"
                                        R"("startMinute":480,"endMinute":null,"priority":0,)"
                                        R"("items":[{"productId":"p-1","price":2500000}]})"),
                                 o));
         },
         "POST", pos("/price-lists"),
         R"({"userId":"u-owner","id":"pl-1","name":"Утро","locationId":null,"daysOfWeek":[1,2],)"
         R"("startMinute":480,"endMinute":null,"priority":0,"items":[{"productId":"p-1","price":2500000}]})"},
        {"deletePriceList", [o](ServiceClient &a) { run(MenuSetupRequests(a).priceLists().remove(QStringLiteral("pl-1"), o)); }, "DELETE",
         pos("/price-lists?id=pl-1&userId=u-owner"), ""},
        {"promotions", [o](ServiceClient &a) { run(MenuSetupRequests(a).promotions().list(o)); }, "GET", pos("/promotions?userId=u-owner"), ""},
        {"savePromotion",
         [o](ServiceClient &a) {
             // No id in the payload, and none may appear in the body. The rest follows userId
             // unchanged.
             run(MenuSetupRequests(a).promotions().create(parsed(R"({"name":"Подарок","kind":"gift","isActive":true,"minSubtotal":10000000,)"
                                        R"("rewardProductId":"p-1"})"),
                                 o));
         },
         "POST", pos("/promotions"),
         R"({"userId":"u-owner","name":"Подарок","kind":"gift","isActive":true,"minSubtotal":10000000,)"
         R"("rewardProductId":"p-1"})"},
        {"deletePromotion", [o](ServiceClient &a) { run(MenuSetupRequests(a).promotions().remove(QStringLiteral("promo-1"), o)); }, "DELETE",
         pos("/promotions?id=promo-1&userId=u-owner"), ""},
        {"discountPresets", [o](ServiceClient &a) { run(MenuSetupRequests(a).discountPresets().list(o)); }, "GET",
         pos("/discount-presets?userId=u-owner"), ""},
        {"saveDiscountPreset",
         [o](ServiceClient &a) {
             // The payload names an existing id but goes through create(), so it is sent with POST
             // and the id is kept in the body.
             run(MenuSetupRequests(a).discountPresets().create(parsed(R"({"id":"dp-1","name":"Свои","kind":"percent","value":15,"isActive":true})"),
                                      o));
         },
         "POST", pos("/discount-presets"),
         R"({"userId":"u-owner","id":"dp-1","name":"Свои","kind":"percent","value":15,"isActive":true})"},
        {"deleteDiscountPreset", [o](ServiceClient &a) { run(MenuSetupRequests(a).discountPresets().remove(QStringLiteral("dp-1"), o)); },
         "DELETE", pos("/discount-presets?id=dp-1&userId=u-owner"), ""},
        // ---- quick menus and assortment ----
        {"quickMenus", [o](ServiceClient &a) { run(MenuSetupRequests(a).quickMenus(o)); }, "GET", pos("/quick-menus?userId=u-owner"), ""},
        {"createQuickMenu", [o](ServiceClient &a) { run(MenuSetupRequests(a).createQuickMenu(QStringLiteral("Обед"), o)); }, "POST",
         pos("/quick-menus"), R"({"userId":"u-owner","name":"Обед"})"},
        {"updateQuickMenus products",
         [o](ServiceClient &a) { run(MenuSetupRequests(a).updateQuickMenus(parsed(R"({"id":"qm-1","productIds":["p-1","p 2&x"]})"), o)); },
         "PATCH", pos("/quick-menus"), R"({"userId":"u-owner","id":"qm-1","productIds":["p-1","p 2&x"]})"},
        {"deleteQuickMenu", [o](ServiceClient &a) { run(MenuSetupRequests(a).deleteQuickMenu(QStringLiteral("qm-2"), o)); }, "DELETE",
         pos("/quick-menus?id=qm-2&userId=u-owner"), ""},
        {"assortment", [o](ServiceClient &a) { run(MenuSetupRequests(a).assortment(o)); }, "GET", pos("/assortment?userId=u-owner"), ""},
        {"saveAssortment",
         [o](ServiceClient &a) { run(MenuSetupRequests(a).saveAssortment({QStringLiteral("p-1"), QStringLiteral("p 2&x")}, o)); }, "PUT",
         pos("/assortment"), R"({"userId":"u-owner","productIds":["p-1","p 2&x"]})"},
        // ---- aggregators and payment methods ----
        {"aggregators", [o](ServiceClient &a) { run(MenuSetupRequests(a).aggregators().list(o)); }, "GET", pos("/aggregators?userId=u-owner"), ""},
        {"saveAggregator from a preset",
         [o](ServiceClient &a) {
             // The percentage is typed text: "12,5" with a decimal comma has to become the number
             // 12.5. The label loses its outer spaces. Without an id the preset is sent, and no id
             // key appears.
             run(MenuSetupRequests(a).saveAggregator(true, QStringLiteral("12,5"), std::nullopt, QStringLiteral("  Yandex Eats "),
                                  QStringLiteral("yandex_eats"), o));
         },
         "POST", pos("/aggregators"),
         R"({"userId":"u-owner","preset":"yandex_eats","label":"Yandex Eats","commissionPercent":12.5,"active":true})"},
        {"saveAggregator new without preset",
         [o](ServiceClient &a) {
             // Text that is not a number gives a commission of 0.0 instead of failing the call.
             // With neither id nor preset, both keys are absent, while the false for active is
             // still sent.
             run(MenuSetupRequests(a).saveAggregator(false, QStringLiteral("много"), std::nullopt, QStringLiteral("Свой курьер"),
                                  std::nullopt, o));
         },
         "POST", pos("/aggregators"),
         R"({"userId":"u-owner","label":"Свой курьер","commissionPercent":0.0,"active":false})"},
        {"saveAggregator existing sends no preset",
         [o](ServiceClient &a) {
             // A preset is passed here on purpose: once an id is given it must be dropped from the
             // body. "20" goes out as 20.0.
             run(MenuSetupRequests(a).saveAggregator(true, QStringLiteral("20"), QStringLiteral("ag-1"), QStringLiteral("Swift"),
                                  QStringLiteral("swift-courier"), o));
         },
         "POST", pos("/aggregators"),
         R"({"userId":"u-owner","id":"ag-1","label":"Swift","commissionPercent":20.0,"active":true})"},
        {"deleteAggregator", [o](ServiceClient &a) { run(MenuSetupRequests(a).aggregators().remove(QStringLiteral("ag-1"), o)); }, "DELETE",
         pos("/aggregators?id=ag-1&userId=u-owner"), ""},
        {"paymentMethods", [o](ServiceClient &a) { run(MenuSetupRequests(a).paymentMethods().list(o)); }, "GET",
         pos("/payment-methods?userId=u-owner"), ""},
        {"addPaymentMethod", [o](ServiceClient &a) { run(MenuSetupRequests(a).addPaymentMethod(QStringLiteral("Наличные $"), o)); }, "POST",
         pos("/payment-methods"), R"({"userId":"u-owner","label":"Наличные $"})"},
        {"editPaymentMethod with neither", [o](ServiceClient &a) { run(MenuSetupRequests(a).editPaymentMethod(QStringLiteral("pm-1"), o)); },
         "POST", pos("/payment-methods"), R"({"userId":"u-owner","id":"pm-1"})"},
        {"editPaymentMethod with both",
         [o](ServiceClient &a) {
             // The user stands before the optional label and active flag, which lets the row above
             // omit both. The false must be sent, since an omitted flag yields no key at all.
             run(MenuSetupRequests(a).editPaymentMethod(QStringLiteral("pm-1"), o, QStringLiteral("Банковская карта"), false));
         },
         "POST", pos("/payment-methods"),
         R"({"userId":"u-owner","id":"pm-1","label":"Банковская карта","active":false})"},
        {"reorderPaymentMethods",
         [o](ServiceClient &a) { run(MenuSetupRequests(a).reorderPaymentMethods({QStringLiteral("pm-2"), QStringLiteral("pm-1")}, o)); },
         "POST", pos("/payment-methods"), R"({"userId":"u-owner","order":["pm-2","pm-1"]})"},
        {"deletePaymentMethod", [o](ServiceClient &a) { run(MenuSetupRequests(a).paymentMethods().remove(QStringLiteral("pm-2"), o)); },
         "DELETE", pos("/payment-methods?id=pm-2&userId=u-owner"), ""},

        // ---- suppliers and purchase orders ----
        {"suppliers", [o](ServiceClient &a) { run(StockRequests(a).suppliers().list(o)); }, "GET", pos("/suppliers?userId=u-owner"), ""},
        {"createSupplier",
         [o](ServiceClient &a) { run(StockRequests(a).suppliers().create(parsed(R"({"name":"Фермер","phone":"","note":""})"), o)); }, "POST",
         pos("/suppliers"), R"({"userId":"u-owner","name":"Фермер","phone":"","note":""})"},
        {"updateSupplier leads with the id",
         [o](ServiceClient &a) {
             // The one body in this table where id comes before userId; the order of keys is
             // compared, so the two cannot be swapped. The empty phone is sent as an empty string.
             run(StockRequests(a).updateSupplier(QStringLiteral("sup-1"), parsed(R"({"name":"Молочный двор","phone":"","note":"утром"})"),
                                  o));
         },
         "PATCH", pos("/suppliers"), R"({"id":"sup-1","userId":"u-owner","name":"Молочный двор","phone":"","note":"утром"})"},
        {"deleteSupplier", [o](ServiceClient &a) { run(StockRequests(a).suppliers().remove(QStringLiteral("sup 2/ü"), o)); }, "DELETE",
         pos("/suppliers?id=sup%202%2F%C3%BC&userId=u-owner"), ""},
        {"purchaseOrders", [o](ServiceClient &a) { run(StockRequests(a).purchaseOrders().list(o)); }, "GET",
         pos("/purchase-orders?userId=u-owner"), ""},
        {"createPurchaseOrder",
         [o](ServiceClient &a) {
             // The product id "p 2&x" stays as it is inside JSON; percent encoding belongs to the
             // target alone. The unit cost keeps its half: 12500.5.
             run(StockRequests(a).createPurchaseOrder(
                 parsed(R"({"supplierId":"sup-1","note":"","lines":[{"productId":"p 2&x","quantity":10,"unitCost":12500.5}]})"),
                 o));
         },
         "POST", pos("/purchase-orders"),
         R"({"userId":"u-owner","supplierId":"sup-1","note":"","lines":[{"productId":"p 2&x","quantity":10,"unitCost":12500.5}]})"},
        {"purchaseOrderDetail", [o](ServiceClient &a) { run(StockRequests(a).purchaseOrderDetail(QStringLiteral("po-1"), o)); }, "GET",
         pos("/purchase-orders?id=po-1&userId=u-owner"), ""},
        {"markPurchaseOrderOrdered", [o](ServiceClient &a) { run(StockRequests(a).markPurchaseOrderOrdered(QStringLiteral("po-1"), o)); },
         "PATCH", pos("/purchase-orders"), R"({"userId":"u-owner","id":"po-1","action":"order"})"},
        {"receivePurchaseOrder",
         [o](ServiceClient &a) {
             // The lines are passed last but stand before the invoice keys in the body. The
             // invoice number is trimmed from " INV-7 " to "INV-7", the date is sent as a plain
             // day, and a null unit cost inside a line is kept.
             run(StockRequests(a).receivePurchaseOrder(
                 QStringLiteral("po-2"), QDate(2026, 3, 7), QStringLiteral(" INV-7 "),
                 parsed(R"([{"productId":"p 2&x","receivedQuantity":9.5,"unitCost":null,"expiresAt":"2026-03-20"}])"), o));
         },
         "PATCH", pos("/purchase-orders"),
         R"({"userId":"u-owner","id":"po-2","action":"receive",)"
         R"("lines":[{"productId":"p 2&x","receivedQuantity":9.5,"unitCost":null,"expiresAt":"2026-03-20"}],)"
         R"("invoiceNumber":"INV-7","invoiceDate":"2026-03-07"})"},
        {"updatePurchaseOrderInvoice",
         [o](ServiceClient &a) {
             // The date is passed before the number, but the body has invoiceNumber first. No
             // lines key is sent with this action.
             run(StockRequests(a).updatePurchaseOrderInvoice(QStringLiteral("po-3"), QDate(2026, 3, 8), QStringLiteral("INV-8"), o));
         },
         "PATCH", pos("/purchase-orders"),
         R"({"userId":"u-owner","id":"po-3","action":"invoice","invoiceNumber":"INV-8","invoiceDate":"2026-03-08"})"},
        {"cancelPurchaseOrder", [o](ServiceClient &a) { run(StockRequests(a).cancelPurchaseOrder(QStringLiteral("po-1"), o)); }, "PATCH",
         pos("/purchase-orders"), R"({"userId":"u-owner","id":"po-1","action":"cancel"})"},
        // ---- balances, movements and lots ----
        {"stockBalances", [o](ServiceClient &a) { run(StockRequests(a).stock().list(o)); }, "GET", pos("/stock?userId=u-owner"), ""},
        {"stockMovements with a range",
         [o](ServiceClient &a) {
             // The bounds are passed around the product id, yet the query runs userId, productId,
             // from, to. Times carry milliseconds and a Z, and their colons are encoded as %3A.
             // The next row gives a start without an end, and then neither bound is sent.
             run(StockRequests(a).stockMovements(utc(2026, 3, 1), QStringLiteral("p 2&x"), utc(2026, 3, 8, 12, 30), o));
         },
         "GET",
         pos("/stock/movements?userId=u-owner&productId=p+2%26x&from=2026-03-01T00%3A00%3A00.000Z"
           "&to=2026-03-08T12%3A30%3A00.000Z"),
         ""},
        {"stockMovements with one bound",
         [o](ServiceClient &a) { run(StockRequests(a).stockMovements(utc(2026, 3, 1), QStringLiteral("p 2&x"), std::nullopt, o)); },
         "GET", pos("/stock/movements?userId=u-owner&productId=p+2%26x"), ""},
        {"stockMovements of a local moment",
         [o](ServiceClient &a) {
             // The same instant as 05:00 UTC, but held in the machine's own zone. The request must
             // turn it back, so the expected target shows 05:00 with a Z in any zone.
             const QDateTime from = utc(2026, 3, 1, 5, 0).toLocalTime();
             // addDays steps one local calendar day, which is 24 hours as long as the zone does
             // not change its clocks in between. That puts the upper bound at 05:00 UTC on 2
             // March.
             run(StockRequests(a).stockMovements(from, QStringLiteral("p-1"), from.addDays(1), o));
         },
         "GET",
         pos("/stock/movements?userId=u-owner&productId=p-1&from=2026-03-01T05%3A00%3A00.000Z"
           "&to=2026-03-02T05%3A00%3A00.000Z"),
         ""},
        {"postStockMovement supply",
         [o](ServiceClient &a) {
             // Decimal(55, 1) stands for 5.5. The cost, expiry day and note are optional trailing
             // arguments; the write-off row below leaves them out and their keys vanish from the
             // body. The note is trimmed, and it precedes expiresAt although it is passed after
             // the date.
             run(StockRequests(a).postStockMovement(QStringLiteral("p 2&x"), Decimal(55, 1), QStringLiteral("supply"), o, 1250050,
                                     QDate(2026, 4, 1), QStringLiteral(" партия 7 ")));
         },
         "POST", pos("/stock"),
         R"({"userId":"u-owner","action":"movement","productId":"p 2&x","type":"supply","quantity":5.5,)"
         R"("costPerUnit":1250050,"note":"партия 7","expiresAt":"2026-04-01"})"},
        {"postStockMovement writeoff",
         [o](ServiceClient &a) { run(StockRequests(a).postStockMovement(QStringLiteral("p 2&x"), Decimal(1), QStringLiteral("writeoff"), o)); },
         "POST", pos("/stock"),
         R"({"userId":"u-owner","action":"movement","productId":"p 2&x","type":"writeoff","quantity":1.0})"},
        {"postProduction", [o](ServiceClient &a) { run(StockRequests(a).postProduction(QStringLiteral("p-1"), Decimal(25, 1), o)); }, "POST",
         pos("/stock"), R"({"userId":"u-owner","action":"production","productId":"p-1","quantity":2.5})"},
        {"stockExpiry", [o](ServiceClient &a) { run(StockRequests(a).stockExpiry(7, o)); }, "GET",
         pos("/stock/expiry?userId=u-owner&days=7"), ""},
        // ---- stock counts ----
        {"stockCounts", [o](ServiceClient &a) { run(StockRequests(a).stockCounts().list(o)); }, "GET", pos("/stock-counts?userId=u-owner"), ""},
        {"startStockCount", [o](ServiceClient &a) { run(StockRequests(a).startStockCount(o)); }, "POST", pos("/stock-counts"),
         R"({"userId":"u-owner"})"},
        {"stockCountDetail", [o](ServiceClient &a) { run(StockRequests(a).stockCountDetail(QStringLiteral("sc-1"), o)); }, "GET",
         pos("/stock-counts?id=sc-1&userId=u-owner"), ""},
        {"saveStockCountLines",
         [o](ServiceClient &a) {
             // A line whose countedQuantity is null must be sent along with the counted one and
             // not filtered out. There is no complete key, which is what sets this call apart from
             // the next.
             run(StockRequests(a).saveStockCountLines(QStringLiteral("sc-1"),
                                       parsed(R"([{"productId":"p 2&x","countedQuantity":11},{"productId":"p-1","countedQuantity":null}])"),
                                       o));
         },
         "PATCH", pos("/stock-counts"),
         R"({"userId":"u-owner","id":"sc-1","lines":[{"productId":"p 2&x","countedQuantity":11},)"
         R"({"productId":"p-1","countedQuantity":null}]})"},
        {"completeStockCount",
         [o](ServiceClient &a) {
             // Uses the same path and method as saving lines. The difference is complete:true at
             // the end of the body, and no action key is sent, unlike when a count is reopened.
             run(StockRequests(a).completeStockCount(QStringLiteral("sc-1"), parsed(R"([{"productId":"p 2&x","countedQuantity":11}])"), o));
         },
         "PATCH", pos("/stock-counts"),
         R"({"userId":"u-owner","id":"sc-1","lines":[{"productId":"p 2&x","countedQuantity":11}],"complete":true})"},
        {"reopenStockCount", [o](ServiceClient &a) { run(StockRequests(a).reopenStockCount(QStringLiteral("sc-2"), o)); }, "PATCH",
         pos("/stock-counts"), R"({"userId":"u-owner","id":"sc-2","action":"reopen"})"},
        {"cancelStockCount", [o](ServiceClient &a) { run(StockRequests(a).stockCounts().remove(QStringLiteral("sc-1"), o)); }, "DELETE",
         pos("/stock-counts?id=sc-1&userId=u-owner"), ""},
        // ---- transfers ----
        {"transfers", [o](ServiceClient &a) { run(StockRequests(a).transfers(o)); }, "GET", pos("/transfers?userId=u-owner"), ""},
        {"transferDetail", [o](ServiceClient &a) { run(StockRequests(a).transferDetail(QStringLiteral("tr-1"), o)); }, "GET",
         pos("/transfers?userId=u-owner&id=tr-1"), ""},
        {"transferItems", [o](ServiceClient &a) { run(StockRequests(a).transferItems(o)); }, "GET",
         pos("/transfers?userId=u-owner&view=form"), ""},
        {"sendTransfer with a blank note",
         [o](ServiceClient &a) {
             // A note of blanks is trimmed to nothing and then sent as null, neither as an empty
             // string nor left out. The sending location is in the path, the receiving one in
             // toLocationId, ahead of the lines.
             run(StockRequests(a).sendTransfer(parsed(R"([{"productId":"p 2&x","quantity":2}])"), QStringLiteral("  "),
                                QStringLiteral("loc-park"), o));
         },
         "POST", pos("/transfers"),
         R"({"userId":"u-owner","toLocationId":"loc-park","lines":[{"productId":"p 2&x","quantity":2}],"note":null})"},
        {"receiveTransfer",
         [o](ServiceClient &a) {
             // The lines are matched by an id of their own, tl-1, and not by a product id. The
             // action stands before them in the body.
             run(StockRequests(a).receiveTransfer(QStringLiteral("tr-1"), parsed(R"([{"id":"tl-1","receivedQuantity":3.5}])"), o));
         },
         "PATCH", pos("/transfers"),
         R"({"userId":"u-owner","id":"tr-1","action":"receive","lines":[{"id":"tl-1","receivedQuantity":3.5}]})"},
        {"cancelTransfer", [o](ServiceClient &a) { run(StockRequests(a).cancelTransfer(QStringLiteral("tr-2"), o)); }, "PATCH",
         pos("/transfers"), R"({"userId":"u-owner","id":"tr-2","action":"cancel"})"},

        // ---- staff, positions and payroll ----
        {"staffRoster", [o](ServiceClient &a) { run(StaffRequests(a).staff().list(o)); }, "GET", pos("/staff?userId=u-owner"), ""},
        {"createStaff",
         [o](ServiceClient &a) {
             // The empty phone, the null percentage and the empty list of locations all pass
             // through as given. The PIN is a string, so it would keep a leading zero.
             run(StaffRequests(a).staff().create(parsed(R"({"name":"Дилноза","phone":"","pinCode":"4321","positionId":"pos-1",)"
                                      R"("salesPercent":null,"hourlyRate":25000,"locationIds":[]})"),
                               o));
         },
         "POST", pos("/staff"),
         R"({"userId":"u-owner","name":"Дилноза","phone":"","pinCode":"4321","positionId":"pos-1",)"
         R"("salesPercent":null,"hourlyRate":25000,"locationIds":[]})"},
        {"updateStaff",
         [o](ServiceClient &a) {
             // A partial update: the keys in the payload are sent and nothing is filled in for the
             // others, such as the phone.
             run(StaffRequests(a).staff().update(parsed(R"({"id":"u-cashier","name":"Бобур","salesPercent":2.5,"locationIds":["loc-center"]})"),
                               o));
         },
         "PATCH", pos("/staff"),
         R"({"userId":"u-owner","id":"u-cashier","name":"Бобур","salesPercent":2.5,"locationIds":["loc-center"]})"},
        {"positionsData", [o](ServiceClient &a) { run(StaffRequests(a).positions().list(o)); }, "GET", pos("/positions?userId=u-owner"), ""},
        {"createPosition",
         [o](ServiceClient &a) {
             // An empty list of permissions is sent as an empty list, which differs from sending
             // no such key.
             run(StaffRequests(a).positions().create(parsed(R"({"name":"Повар","accessTypes":["kds"],"permissions":[]})"), o));
         },
         "POST", pos("/positions"), R"({"userId":"u-owner","name":"Повар","accessTypes":["kds"],"permissions":[]})"},
        {"updatePosition",
         [o](ServiceClient &a) {
             // Here the payload has no permissions, and the body must not gain any.
             run(StaffRequests(a).positions().update(parsed(R"({"id":"pos-1","name":"Бариста","accessTypes":["till","waiter"]})"), o));
         },
         "PATCH", pos("/positions"),
         R"({"userId":"u-owner","id":"pos-1","name":"Бариста","accessTypes":["till","waiter"]})"},
        {"deletePosition", [o](ServiceClient &a) { run(StaffRequests(a).positions().remove(QStringLiteral("pos-2"), o)); }, "DELETE",
         pos("/positions?id=pos-2&userId=u-owner"), ""},
        {"payroll", [o](ServiceClient &a) { run(StaffRequests(a).payrollMonth(QDate(2026, 3, 15), o)); }, "GET",
         pos("/payroll?userId=u-owner&month=2026-03"), ""},
        {"createPayrollEntry",
         [o](ServiceClient &a) {
             run(StaffRequests(a).createPayrollEntry(150000000, kCashier, true, QStringLiteral("payout"), QString(),
                                      QDate(2026, 3, 1), o));
         },
         "POST", pos("/payroll"),
         R"({"userId":"u-owner","employeeId":"u-cashier","kind":"payout","amount":150000000,)"
         R"("periodMonth":"2026-03","note":null,"fromCash":true})"},
        {"deletePayrollEntry", [o](ServiceClient &a) { run(StaffRequests(a).payroll().remove(QStringLiteral("pay-1"), o)); }, "DELETE",
         pos("/payroll?id=pay-1&userId=u-owner"), ""},
        // ---- attendance ----
        {"addAttendance",
         [o](ServiceClient &a) {
             // These routes are not under the location's prefix, so the location travels in the
             // body although the call does not pass it. The first argument is the acting user,
             // sent as actorUserId; the employee is userId. Times are wall-clock times without a
             // Z.
             run(StaffRequests(a).addAttendance(o, local(2026, 3, 9, 9, 0), local(2026, 3, 9, 18, 30), kCashier));
         },
         "POST", QStringLiteral("/api/staff/attendance"),
         R"({"actorUserId":"u-owner","userId":"u-cashier","locationId":"loc-center",)"
         R"("clockedInAt":"2026-03-09T09:00:00.000","clockedOutAt":"2026-03-09T18:30:00.000"})"},
        {"addAttendance still open",
         [o](ServiceClient &a) { run(StaffRequests(a).addAttendance(o, local(2026, 3, 9, 9, 0), std::nullopt, kCashier)); }, "POST",
         QStringLiteral("/api/staff/attendance"),
         R"({"actorUserId":"u-owner","userId":"u-cashier","locationId":"loc-center","clockedInAt":"2026-03-09T09:00:00.000"})"},
        {"editAttendance keeps the end",
         [o](ServiceClient &a) { run(StaffRequests(a).editAttendance(o, AttendanceEnd::keep(), QStringLiteral("att-1"))); }, "PATCH",
         QStringLiteral("/api/staff/attendance"), R"({"actorUserId":"u-owner","id":"att-1"})"},
        {"editAttendance reopens",
         [o](ServiceClient &a) {
             // AttendanceEnd has three cases that a plain optional could not tell apart: keep()
             // leaves clockedOutAt out, reopen() sends it as null, and at() sends a time. This row
             // also gives the optional new start.
             run(StaffRequests(a).editAttendance(o, AttendanceEnd::reopen(), QStringLiteral("att-1"), local(2026, 3, 9, 8, 45)));
         },
         "PATCH", QStringLiteral("/api/staff/attendance"),
         R"({"actorUserId":"u-owner","id":"att-1","clockedInAt":"2026-03-09T08:45:00.000","clockedOutAt":null})"},
        {"editAttendance sets the end",
         [o](ServiceClient &a) {
             // No start is passed, so clockedInAt must be missing and the stored one is not
             // touched by this body.
             run(StaffRequests(a).editAttendance(o, AttendanceEnd::at(local(2026, 3, 9, 18, 0)), QStringLiteral("att-1")));
         },
         "PATCH", QStringLiteral("/api/staff/attendance"),
         R"({"actorUserId":"u-owner","id":"att-1","clockedOutAt":"2026-03-09T18:00:00.000"})"},
        {"deleteAttendance", [o](ServiceClient &a) { run(StaffRequests(a).deleteAttendance(o, QStringLiteral("att-1"))); }, "DELETE",
         QStringLiteral("/api/staff/attendance?id=att-1&actorUserId=u-owner"), ""},
        // ---- expenses, locations, settings and messages ----
        {"expenses", [o](ServiceClient &a) { run(StaffRequests(a).expenses().list(o)); }, "GET", pos("/expenses?userId=u-owner"), ""},
        {"createExpense",
         [o](ServiceClient &a) {
             // The time is already text in the payload and is sent as it stands, with no
             // conversion. A null location is kept.
             run(StaffRequests(a).expenses().create(parsed(R"({"category":"Аренда","amount":300000000,"note":"","locationId":null,)"
                                        R"("incurredAt":"2026-03-01T10:00:00.000"})"),
                                 o));
         },
         "POST", pos("/expenses"),
         R"({"userId":"u-owner","category":"Аренда","amount":300000000,"note":"","locationId":null,)"
         R"("incurredAt":"2026-03-01T10:00:00.000"})"},
        {"updateExpense",
         [o](ServiceClient &a) { run(StaffRequests(a).expenses().update(parsed(R"({"id":"exp-1","category":"Свет","amount":100})"), o)); },
         "PATCH", pos("/expenses"), R"({"userId":"u-owner","id":"exp-1","category":"Свет","amount":100})"},
        {"deleteExpense", [o](ServiceClient &a) { run(StaffRequests(a).expenses().remove(QStringLiteral("exp-1"), o)); }, "DELETE",
         pos("/expenses?id=exp-1&userId=u-owner"), ""},
        {"locationsList", [o](ServiceClient &a) { run(StaffRequests(a).locations().list(o)); }, "GET", pos("/locations?userId=u-owner"), ""},
        {"createLocation",
         [o](ServiceClient &a) { run(StaffRequests(a).locations().create(parsed(R"({"name":"Велк Сити","address":"ул. Навои, 1"})"), o)); },
         "POST", pos("/locations"), R"({"userId":"u-owner","name":"Велк Сити","address":"ул. Навои, 1"})"},
        {"renameLocation",
         [o](ServiceClient &a) {
             // The empty address is sent as an empty string together with the new name.
             run(StaffRequests(a).locations().update(parsed(R"({"id":"loc-park","name":"Велк Парк 2","address":""})"), o));
         },
         "PATCH", pos("/locations"), R"({"userId":"u-owner","id":"loc-park","name":"Велк Парк 2","address":""})"},
        {"deleteLocation", [o](ServiceClient &a) { run(StaffRequests(a).locations().remove(QStringLiteral("loc-park"), o)); }, "DELETE",
         pos("/locations?id=loc-park&userId=u-owner"), ""},
        {"locationCapabilities", [o](ServiceClient &a) { run(StaffRequests(a).locationCapabilities(kLocation, o)); }, "GET",
         pos("/locations?id=loc-center&userId=u-owner"), ""},
        {"saveLocationCapabilities",
         [o](ServiceClient &a) {
             // The payload is nested under capabilities and not merged beside userId and id, as
             // other payloads are. A null inside it survives.
             run(StaffRequests(a).saveLocationCapabilities(parsed(R"({"venueType":"cafe","defaultCookTimeMinutes":null,"tableService":true})"),
                                            kLocation, o));
         },
         "PATCH", pos("/locations"),
         R"({"userId":"u-owner","id":"loc-center","capabilities":{"venueType":"cafe","defaultCookTimeMinutes":null,"tableService":true}})"},
        {"pairingCode here", [o](ServiceClient &a) { run(StaffRequests(a).pairingCode(std::nullopt, o)); }, "POST", pos("/pairing-code"),
         R"({"userId":"u-owner"})"},
        {"pairingCode for another location",
         [o](ServiceClient &a) { run(StaffRequests(a).pairingCode(QStringLiteral("loc-park"), o)); }, "POST", pos("/pairing-code"),
         R"({"userId":"u-owner","targetLocationId":"loc-park"})"},
        {"orgSettings", [o](ServiceClient &a) { run(StaffRequests(a).orgSettings(o)); }, "GET", pos("/settings?userId=u-owner"), ""},
        {"saveOrgSettings",
         [o](ServiceClient &a) {
             // Here the settings are merged at the top level, after userId. The quotation marks in
             // the name are outside ASCII and must come through as UTF-8.
             run(StaffRequests(a).saveOrgSettings(parsed(R"({"orgName":"Кафе «Велк»","currency":"UZS","serviceChargePercent":10})"), o));
         },
         "POST", pos("/settings"),
         R"({"userId":"u-owner","orgName":"Кафе «Велк»","currency":"UZS","serviceChargePercent":10})"},
        {"officeMessages", [o](ServiceClient &a) { run(StaffRequests(a).officeMessages().list(o)); }, "GET",
         pos("/messages/office?userId=u-owner"), ""},
        {"sendOfficeMessage",
         [o](ServiceClient &a) {
             // Arguments run text, importance, location, title, while the body starts with the
             // title. Without a location the key is still sent, as null.
             run(StaffRequests(a).sendOfficeMessage(QStringLiteral("Проверьте кассу"), true, std::nullopt, QStringLiteral("Важно"), o));
         },
         "POST", pos("/messages/office"),
         R"({"userId":"u-owner","title":"Важно","body":"Проверьте кассу","important":true,"locationId":null})"},
        {"deleteOfficeMessage", [o](ServiceClient &a) { run(StaffRequests(a).officeMessages().remove(QStringLiteral("msg-1"), o)); },
         "DELETE", pos("/messages/office?id=msg-1&userId=u-owner"), ""},
        // ---- reports and exports ----
        {"reports with a range", [o](ServiceClient &a) { run(ReportRequests(a).reports(utc(2026, 3, 1), utc(2026, 3, 8), o)); }, "GET",
         pos("/reports?userId=u-owner&from=2026-03-01T00%3A00%3A00.000Z&to=2026-03-08T00%3A00%3A00.000Z"), ""},
        {"reports with one bound", [o](ServiceClient &a) { run(ReportRequests(a).reports(std::nullopt, utc(2026, 3, 8), o)); }, "GET",
         pos("/reports?userId=u-owner"), ""},
        {"reportsBytes", [o](ServiceClient &a) { run(ReportRequests(a).reportsBytes(utc(2026, 3, 1), utc(2026, 3, 8), o)); }, "GET",
         pos("/reports?userId=u-owner&from=2026-03-01T00%3A00%3A00.000Z&to=2026-03-08T00%3A00%3A00.000Z"), ""},
        {"reportsXlsx", [o](ServiceClient &a) { run(ReportRequests(a).reportsXlsx(utc(2026, 3, 1), utc(2026, 3, 8), o)); }, "GET",
         pos("/reports/export?userId=u-owner&from=2026-03-01T00%3A00%3A00.000Z&to=2026-03-08T00%3A00%3A00.000Z"), ""},
        {"accountantExport workbook",
         [o](ServiceClient &a) {
             // Without a sheet the query has neither format nor sheet. The bounds are plain days,
             // with no time and so nothing to convert between zones.
             run(ReportRequests(a).accountantExport(QDate(2026, 3, 1), QStringLiteral("all"), std::nullopt, QDate(2026, 3, 31), o));
         },
         "GET", pos("/accountant-export?userId=u-owner&from=2026-03-01&to=2026-03-31&location=all"), ""},
        {"accountantExport one sheet",
         [o](ServiceClient &a) {
             // Naming a sheet adds two parameters at the end, format=csv and then sheet; the
             // caller passes just the second.
             run(ReportRequests(a).accountantExport(QDate(2026, 3, 1), kLocation, QStringLiteral("sales"),
                                    QDate(2026, 3, 31), o));
         },
         "GET",
         pos("/accountant-export?userId=u-owner&from=2026-03-01&to=2026-03-31&location=loc-center&format=csv"
             "&sheet=sales"),
         ""},
        {"accountantExportMeta", [o](ServiceClient &a) { run(ReportRequests(a).accountantExportMeta(o)); }, "GET",
         pos("/accountant-export?userId=u-owner&meta=1"), ""},
        {"auditLog", [o](ServiceClient &a) { run(ReportRequests(a).auditLog(utc(2026, 3, 1), 2, utc(2026, 3, 2), o)); }, "GET",
         pos("/audit-log?userId=u-owner&page=2&from=2026-03-01T00%3A00%3A00.000Z&to=2026-03-02T00%3A00%3A00.000Z"), ""},
        {"auditLog with one bound", [o](ServiceClient &a) { run(ReportRequests(a).auditLog(utc(2026, 3, 1), 1, std::nullopt, o)); },
         "GET", pos("/audit-log?userId=u-owner&page=1"), ""},
        {"forecast", [o](ServiceClient &a) { run(ReportRequests(a).forecast(o)); }, "GET", pos("/forecast?userId=u-owner"), ""},
        // ---- the office group ----
        {"cashFlow custom range",
         [o](ServiceClient &a) {
             // A custom range leaves period out. The last day is passed after the period but
             // stands right behind the first day in the query.
             run(ReportRequests(a).cashFlow(QDate(2026, 3, 1), QStringLiteral("ru"), std::nullopt, QDate(2026, 3, 7), o));
         },
         "GET", pos("/cash-flow?userId=u-owner&locale=ru&from=2026-03-01&to=2026-03-07"), ""},
        {"cashFlow preset period",
         [o](ServiceClient &a) {
             // The opposite case: a preset period is sent and no from or to appears.
             run(ReportRequests(a).cashFlow(std::nullopt, QStringLiteral("uz"), QStringLiteral("week"), std::nullopt, o));
         },
         "GET", pos("/cash-flow?userId=u-owner&locale=uz&period=week"), ""},
        {"officeDashboard", [o](ServiceClient &a) { run(ReportRequests(a).officeDashboard(QStringLiteral("en"), QStringLiteral("today"), o)); },
         "GET", pos("/dashboard?userId=u-owner&period=today&locale=en"), ""},
        {"salesForecast", [o](ServiceClient &a) { run(ReportRequests(a).salesForecast(o)); }, "GET", pos("/sales-forecast?userId=u-owner"),
         ""},
        {"reviewsReport",
         [o](ServiceClient &a) { run(ReportRequests(a).reviewsReport(std::nullopt, QStringLiteral("month"), std::nullopt, o)); }, "GET",
         pos("/reviews?userId=u-owner&period=month"), ""},
        {"kitchenPlan first load",
         [o](ServiceClient &a) { run(ReportRequests(a).kitchenPlan(std::nullopt, QStringLiteral("ru"), o)); }, "GET",
         pos("/kitchen-plan?userId=u-owner&locale=ru"), ""},
        {"kitchenPlan office query encoding",
         [o](ServiceClient &a) { run(ReportRequests(a).kitchenPlan(QStringLiteral("9 марта & позже"), QStringLiteral("ru"), o)); },
         "GET",
         pos("/kitchen-plan?userId=u-owner&locale=ru&date=9+%D0%BC%D0%B0%D1%80%D1%82%D0%B0+%26+"
           "%D0%BF%D0%BE%D0%B7%D0%B6%D0%B5"),
         ""},
        {"setKitchenPlanPortions",
         [o](ServiceClient &a) {
             // The portions are passed before the product but come last in the body, as a number.
             // The day is text here and goes out unchanged.
             run(ReportRequests(a).setKitchenPlanPortions(QStringLiteral("2026-03-09"), 40, QStringLiteral("p-1"), o));
         },
         "POST", pos("/kitchen-plan"), R"({"userId":"u-owner","date":"2026-03-09","productId":"p-1","portions":40})"},
        {"clearKitchenPlanPortions",
         [o](ServiceClient &a) {
             // This DELETE has userId first and writes the space as +, where the removals by id
             // above put the id first and use %20. The body stays empty.
             run(ReportRequests(a).clearKitchenPlanPortions(QStringLiteral("2026-03-09"), QStringLiteral("p 2&x"), o));
         },
         "DELETE", pos("/kitchen-plan?userId=u-owner&date=2026-03-09&productId=p+2%26x"), ""},
        {"notificationsFeed", [o](ServiceClient &a) { run(ReportRequests(a).notificationsFeed(QStringLiteral("ru"), o)); }, "GET",
         pos("/notifications?userId=u-owner&locale=ru"), ""},
        {"schedule", [o](ServiceClient &a) { run(ReportRequests(a).schedule(utc(2026, 3, 9), utc(2026, 3, 16), o)); }, "GET",
         pos("/schedule?userId=u-owner&from=2026-03-09T00%3A00%3A00.000Z&to=2026-03-16T00%3A00%3A00.000Z"), ""},
        {"createScheduleShift",
         [o](ServiceClient &a) {
             // The end is passed first and the start last, so they are easy to swap: 12:00 is the
             // end and 04:00 the start, and the body has startAt first. A blank note becomes null.
             run(ReportRequests(a).createScheduleShift(utc(2026, 3, 10, 12), QStringLiteral("  "), kCashier, utc(2026, 3, 10, 4), o));
         },
         "POST", pos("/schedule"),
         R"({"userId":"u-owner","staffId":"u-cashier","startAt":"2026-03-10T04:00:00.000Z",)"
         R"("endAt":"2026-03-10T12:00:00.000Z","note":null})"},
        {"updateScheduleShift",
         [o](ServiceClient &a) {
             // Again the end comes first, 13:00, and the start last, 05:00. The note is trimmed.
             // Unlike creation, no staffId is sent.
             run(ReportRequests(a).updateScheduleShift(utc(2026, 3, 9, 13), QStringLiteral("sh-1"), QStringLiteral(" Подмена "),
                                       utc(2026, 3, 9, 5), o));
         },
         "PATCH", pos("/schedule"),
         R"({"userId":"u-owner","id":"sh-1","startAt":"2026-03-09T05:00:00.000Z","endAt":"2026-03-09T13:00:00.000Z",)"
         R"("note":"Подмена"})"},
        {"deleteScheduleShift", [o](ServiceClient &a) { run(ReportRequests(a).deleteScheduleShift(QStringLiteral("sh-1"), o)); },
         "DELETE", pos("/schedule?userId=u-owner&id=sh-1"), ""},
    };
    return all;
}

} // namespace

// Qt runs the private slots as tests, except for those it knows by name: initTestCase once at the
// start, init and cleanup around each data row, and the slots ending in _data to supply rows. The
// members below therefore carry over from one row to the next unless init replaces them.
class OfficeRequestsTest : public QObject
{
    Q_OBJECT

private:
    // One server for the whole class. It starts listening once and is emptied between rows, which
    // is cheaper than opening a port for each.
    StandIn m_service;
    // The token issued for the running test, kept so the Authorization header can be compared with
    // it.
    QString m_token;

private Q_SLOTS:
    // Holds what needs doing once; whatever a test can change belongs in init.
    void initTestCase()
    {
        QVERIFY(m_service.listen());
        // requestShapes expects this very text in X-App-Version, so the two literals must change
        // together.
        setAppVersion(QStringLiteral("2.4.0+118"));
    }

    // Runs before each data row, including those that send no request.
    void init()
    {
        // Must come before the seed, which writes into the state that is being cleared. It also
        // gives the row an empty log, which the count of one request depends on.
        m_service.reset();
        // False means the data file could not be opened or is not valid JSON. Failing here keeps
        // the test from running against an empty store.
        QVERIFY(seed(m_service));
        velkHttp().identity().setBase(m_service.baseUrl());
        // Issued for the same location that the ServiceClient in the tests is created with.
        m_token = m_service.issueToken(kLocation);
        velkHttp().identity().setToken(m_token);
    }

    // Qt calls this after a failed test too, so no token stays behind in the shared client.
    void cleanup() { velkHttp().identity().setToken(std::nullopt); }

    // A row carries just a position in the table, and requestShapes looks the shape up again. That
    // keeps functions and long bodies out of the test data.
    void requestShapes_data()
    {
        // The column's name and type must agree with the QFETCH in requestShapes.
        QTest::addColumn<int>("index");
        // The size is cast so that the index stays an int: a value streamed into a row must have
        // exactly the type of its column.
        for (int i = 0; i < int(shapes().size()); ++i)
            QTest::newRow(shapes()[i].name) << i;
    }

    // Every method: what reaches the service, byte for byte where the bytes
    // matter (method, target) and key for key in order (body).
    void requestShapes()
    {
        QFETCH(int, index);
        // The reference stays valid because the table is static and never changed after it is
        // built.
        const Shape &shape = shapes()[index];
        // The client's location supplies the /api/pos/loc-center prefix that pos() puts into the
        // expected targets.
        ServiceClient api(kLocation);
        // The rows return nothing, so the lambda hands back an empty byte array to give outcomeOf
        // a value. What matters is the kind of outcome it reports.
        const RequestOutcome got = outcomeOf([&] {
            shape.call(api);
            return QByteArray();
        });
        QVERIFY2(got.kind == u"ok", qPrintable(got.kind + u' ' + QString::number(got.status) + u' ' +
                                               got.text + QString::fromUtf8(got.value)));

        // Held by value, so the reference taken from it below stays good for the rest of the test.
        const auto log = m_service.log();
        // A method that retries or looks something up first would fail here. The check also guards
        // the access to the first entry.
        QCOMPARE(log.size(), 1);
        const standin::Request &sent = log[0];
        QCOMPARE(sent.method, shape.method);
        // The raw target is compared without decoding, so a space sent as + does not pass for %20,
        // and parameters in another order fail.
        QCOMPARE(QString::fromUtf8(sent.target), shape.target);
        // Shows that the token set in init reached the request.
        QCOMPARE(sent.header("Authorization"), "Bearer " + m_token.toUtf8());
        QCOMPARE(sent.header("X-App-Version"), QByteArray("2.4.0+118"));
        const QByteArray body(shape.body);
        // Three cases: no body, an upload, or JSON. The marker word for uploads is tested before
        // anything is parsed, as it is not JSON itself.
        if (body.isEmpty()) {
            // Applies to the reads and to the deletions, whose arguments all travel in the query.
            QVERIFY(sent.body.isEmpty());
        } else if (body == "multipart") {
            // Just the start is compared, because the boundary after it is not known to the table.
            QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data; boundary="));
        } else {
            // An exact match: a charset added to the type would fail.
            QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
            // Both sides go through the same parser, so spacing and the way letters are escaped do
            // not count as differences.
            const Json want = json::parse(body);
            const Json have = json::parse(sent.body);
            // Ordered JSON compares key order too.
            QVERIFY2(have == want,
                     qPrintable(QString::fromUtf8(json::dump(have) + "\n   != " + json::dump(want))));
        }
    }

    // The picture arrives as the stand-in reads it back: the acting user, the
    // file with its (made safe) name and type, the very bytes.
    void pictureUploadParts_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("storedName");
        // Letters outside ASCII must survive the form's header unchanged.
        QTest::newRow("plain name") << QStringLiteral("латте.png") << QStringLiteral("латте.png");
        // The quote and the backslash are removed, not escaped: a"b\c.png arrives as abc.png.
        QTest::newRow("quotes and slashes") << QStringLiteral("a\"b\\c.png") << QStringLiteral("abc.png");
        // With the quote and the line ends gone, the rest cannot start a header line and simply
        // stays part of the name.
        QTest::newRow("header injection") << QStringLiteral("x.png\"\r\nContent-Type: text/html\r\n\r\n")
                                          << QStringLiteral("x.pngContent-Type: text/html");
    }

    void pictureUploadParts()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, storedName);
        // Bytes that look like a part's delimiter and line ends must pass untouched.
        QByteArray bytes(64 * 1024, Qt::Uninitialized);
        // A fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator rng(7);
        // The bound of 256 is exclusive, so values run from 0 to 255 and zero bytes can occur;
        // code that treated the picture as a C string would cut it short.
        for (auto &b : bytes)
            b = char(rng.bounded(256));
        // Replaces eight bytes with eight, so the picture keeps its 65536 bytes. The text is a
        // line end followed by two dashes, the way a delimiter line begins.
        bytes.replace(100, 8, "\r\n--velk");
        // Four bytes for four again: an empty line, which is what separates a part's headers from
        // its content.
        bytes.replace(5000, 4, "\r\n\r\n");

        ServiceClient api(kLocation);
        // Arguments run bytes, category id, file name, user.
        const auto image = velktest::await(
            MenuSetupRequests(api).uploadCategoryImage(bytes, QStringLiteral("c 2ü"), fileName, kOwner));
        // Checks that there is a result before looking into it. Just the folder is compared, since
        // the name under it is the service's choice.
        QVERIFY(image && image->startsWith(u"/uploads/category/"));

        const Json uploads = m_service.state()["uploads"];
        // One upload must leave one record; the entry is read only after this holds.
        QCOMPARE(int(uploads.size()), 1);
        const Json &part = uploads[0];
        QCOMPARE(QString::fromStdString(part["userId"]), kOwner);
        QCOMPARE(QString::fromStdString(part["fileName"]), storedName);
        // The generic type is expected for all rows, even though the names contain .png: it is not
        // derived from the extension.
        QCOMPARE(QString::fromStdString(part["contentType"]), QStringLiteral("application/octet-stream"));
        // The size is compared before the hash, so a cut or padded picture is told apart from one
        // whose bytes were altered.
        QCOMPARE(part["size"].get<qint64>(), qint64(bytes.size()));
        // The record is matched by digest, in hexadecimal.
        QCOMPARE(QByteArray::fromStdString(part["sha256"]),
                 QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());

        // The upload goes to the service's own host and so carries the token.
        QCOMPARE(m_service.log().last().header("Authorization"), "Bearer " + m_token.toUtf8());
        // The category now shows the stored picture.
        const auto categories = velktest::await(MenuSetupRequests(api).categories(kOwner));
        // The listing above is a request of its own and becomes the last entry in the log, which
        // is why the upload's header is checked before it.
        bool shown = false;
        // Looks for the category by id with the returned path as its picture. The empty default
        // covers categories without an image key, which then simply do not match.
        for (const Json &c : categories.categories)
            shown = shown || (c["id"] == "c 2ü" && c.value("image", std::string()) == image->toStdString());
        QVERIFY(shown);
    }

    // The same cleaning as in the upload test, but as plain input and output, without a form
    // around it.
    void multipartNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        // Spaces and Cyrillic letters are no reason to change a name.
        QTest::newRow("untouched") << QStringLiteral("фото 1.jpg") << QStringLiteral("фото 1.jpg");
        QTest::newRow("quote") << QStringLiteral("a\"b.jpg") << QStringLiteral("ab.jpg");
        // The backslashes go and everything else stays, so C:\pics\a.jpg becomes C:picsa.jpg; the
        // name is not shortened to its last component.
        QTest::newRow("backslash") << QStringLiteral("C:\\pics\\a.jpg") << QStringLiteral("C:picsa.jpg");
        // A line feed on its own is removed just like a CR LF pair.
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb\n.jpg") << QStringLiteral("ab.jpg");
    }

    // Calls the static function directly, so a failure here points at the cleaning and not at the
    // way the form is put together.
    void multipartNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(MultipartForm::safeFileName(name), safe);
    }

    // Pins down the text forms of dates and times that the expected targets and bodies above
    // depend on.
    void wireTimes()
    {
        // Month and day are padded to two digits.
        QCOMPARE(wire::dayKey(QDate(2026, 3, 7)), QStringLiteral("2026-03-07"));
        // The year is not padded: 987 stays three digits long.
        QCOMPARE(wire::dayKey(QDate(987, 11, 30)), QStringLiteral("987-11-30"));
        // The day is dropped, so the last of the month gives the same key as the first.
        QCOMPARE(wire::monthKey(QDate(2026, 12, 31)), QStringLiteral("2026-12"));
        // The offset is given in seconds, 5 * 3600 for five hours ahead. 23:30:05.007 less five
        // hours is 18:30:05.007 on the same day, with the milliseconds padded to three digits.
        QCOMPARE(wire::utcIso(QDateTime(QDate(2026, 3, 7), QTime(23, 30, 5, 7), Qt::OffsetFromUTC, 5 * 3600)),
                 QStringLiteral("2026-03-07T18:30:05.007Z"));
        // A local time is written without Z or offset, and with seconds and milliseconds even when
        // they are zero.
        QCOMPARE(wire::localIso(QDateTime(QDate(2026, 3, 7), QTime(9, 5), Qt::LocalTime)),
                 QStringLiteral("2026-03-07T09:05:00.000"));
        // A UTC moment, to show that localIso converts to local time and does not just print the
        // clock fields it is given.
        const QDateTime moment(QDate(2026, 3, 7), QTime(4, 0), Qt::UTC);
        // The result depends on the machine's zone, so the expected text is worked out with Qt
        // instead of being written down; five hours ahead of UTC it would read 09:00. The quotes
        // make the T a literal in the format.
        QCOMPARE(wire::localIso(moment),
                 moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc file must be included below, after the
// class is complete; without it the meta-object code would be missing at link time.
VELK_TEST(OfficeRequestsTest)

#include "office_requests_test.moc"
