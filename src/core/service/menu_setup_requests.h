#pragma once

#include "core/service/assortment_result.h"
#include "core/service/categories_result.h"
#include "core/service/office_collection.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QStringList>

namespace velk::core {

class MenuSetupRequests : public ServiceClient
{
public:
    using ServiceClient::ServiceClient;
    explicit MenuSetupRequests(const ServiceClient &client)
        : ServiceClient(client)
    {}

    // The back office's catalogue. Rows travel as the service's JSON objects:
    // `fields` are the page's keys in the page's order, holding the row's `id`
    // for an update or an existing row saved. `userId` is the acting user.
    // Arguments are taken by value: a request outlives its caller's
    // temporaries. A delete succeeds on status 200 alone, but for products
    // and modifier groups: their deletes answer `deactivated` (the service
    // kept the product) and `detached` (how many products lost the group).

    // The collections: list key, then the member a written row comes back in
    // (none: the whole answer). Products narrow by the filter "type" ("dish"
    // or "goods").
    OfficeCollection products() const { return {*this, "products", "products", "product", answers}; }
    OfficeCollection modifierGroups() const
    {
        return {*this, "modifier-groups", "modifierGroups", "modifierGroup", answers};
    }
    OfficeCollection sizeScales() const { return {*this, "size-scales", "scales", "scale"}; }
    OfficeCollection ingredients() const { return {*this, "ingredients", "items", "item"}; }
    OfficeCollection priceLists() const { return {*this, "price-lists", "priceLists"}; }
    OfficeCollection promotions() const { return {*this, "promotions", "promotions", "promotion"}; }
    OfficeCollection discountPresets() const { return {*this, "discount-presets", "discounts"}; }
    OfficeCollection aggregators() const { return {*this, "aggregators", nullptr}; }
    OfficeCollection paymentMethods() const { return {*this, "payment-methods", "methods"}; }

    // The stored picture's reference, or none.
    QCoro::Task<std::optional<QString>> uploadProductImage(QByteArray bytes, QString fileName,
                                                           QString userId);
    QCoro::Task<QString> generateBarcode(QString productId, QString userId);

    QCoro::Task<CategoriesResult> categories(QString userId);
    QCoro::Task<CategoriesResult> createCategory(std::optional<QString> color, QString name,
                                                 std::optional<QString> parentId, QString userId);
    // An edit body or a reorder body, without `userId`.
    QCoro::Task<CategoriesResult> updateCategories(Json changes, QString userId);
    QCoro::Task<CategoriesResult> deleteCategory(QString id, QString userId);
    QCoro::Task<std::optional<QString>> uploadCategoryImage(QByteArray bytes, QString categoryId,
                                                            QString fileName, QString userId);
    QCoro::Task<> clearCategoryImage(QString categoryId, QString userId);

    QCoro::Task<QString> savePriceList(Json fields, QString userId); // the saved list's id

    // Quick menu writes answer with every quick menu after the change.
    QCoro::Task<Json> quickMenus(QString userId);
    QCoro::Task<Json> createQuickMenu(QString name, QString userId);
    // A rename, products or reorder body, without `userId`.
    QCoro::Task<Json> updateQuickMenus(Json changes, QString userId);
    QCoro::Task<Json> deleteQuickMenu(QString id, QString userId);
    QCoro::Task<AssortmentResult> assortment(QString userId);
    // All products assigned to this location; answers the stored ids.
    QCoro::Task<QStringList> saveAssortment(QStringList productIds, QString userId);

    // `id` for an existing row, `preset` (a preset's key) for a new row made
    // from it; the label is trimmed and the percent read with a comma as the
    // decimal point (0 when unreadable).
    QCoro::Task<Json> saveAggregator(bool active, QString commissionPercent, std::optional<QString> id,
                                     QString label, std::optional<QString> preset, QString userId);
    // The three payment-method writes share one path; the keys tell them apart.
    QCoro::Task<Json> addPaymentMethod(QString label, QString userId);
    QCoro::Task<Json> editPaymentMethod(QString id, QString userId, std::optional<QString> label = {},
                                        std::optional<bool> active = {});
    QCoro::Task<Json> reorderPaymentMethods(QStringList order, QString userId);

private:
    static constexpr auto answers = OfficeCollection::Removal::Answer;
};

} // namespace velk::core
