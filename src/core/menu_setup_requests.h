#pragma once

#include "core/assortment_result.h"
#include "core/categories_result.h"
#include "core/service_client.h"

#include <QByteArray>
#include <QStringList>

namespace velk::inline core {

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
    // temporaries. A delete succeeds on status 200 alone.

    // `type` "dish" or "goods" narrows the list.
    QCoro::Task<Json> products(QString userId, std::optional<QString> type = {});
    QCoro::Task<Json> createProduct(Json fields, QString userId); // the answer's `product`
    QCoro::Task<Json> updateProduct(Json fields, QString userId); // the answer's `product`
    // The whole answer: `deactivated` true when the service kept the product.
    QCoro::Task<Json> deleteProduct(QString id, QString userId);
    // The stored picture's reference, or none.
    QCoro::Task<std::optional<QString>> uploadProductImage(QByteArray bytes, QString fileName,
                                                           QString userId);
    QCoro::Task<QString> generateBarcode(QString productId, QString userId);

    QCoro::Task<CategoriesResult> categories(QString userId);
    QCoro::Task<CategoriesResult> createCategory(QString color, QString name, std::optional<QString> parentId,
                                                 QString userId);
    // An edit body or a reorder body, without `userId`.
    QCoro::Task<CategoriesResult> updateCategories(Json changes, QString userId);
    QCoro::Task<CategoriesResult> deleteCategory(QString id, QString userId);
    QCoro::Task<std::optional<QString>> uploadCategoryImage(QByteArray bytes, QString categoryId,
                                                            QString fileName, QString userId);
    QCoro::Task<> clearCategoryImage(QString categoryId, QString userId);

    QCoro::Task<Json> modifierGroups(QString userId);
    QCoro::Task<Json> createModifierGroup(Json fields, QString userId); // `modifierGroup`
    QCoro::Task<Json> updateModifierGroup(Json fields, QString userId); // `modifierGroup`
    // The whole answer: `detached` counts the products the group was taken off.
    QCoro::Task<Json> deleteModifierGroup(QString id, QString userId);
    QCoro::Task<Json> sizeScales(QString userId);
    QCoro::Task<Json> saveSizeScale(Json fields, QString userId); // `scale`
    QCoro::Task<> deleteSizeScale(QString id, QString userId);
    QCoro::Task<Json> ingredients(QString userId);
    QCoro::Task<Json> createIngredient(Json fields, QString userId); // `item`
    QCoro::Task<Json> updateIngredient(Json fields, QString userId); // `item`
    QCoro::Task<> deleteIngredient(QString id, QString userId);

    QCoro::Task<Json> priceLists(QString userId);
    QCoro::Task<QString> savePriceList(Json fields, QString userId); // the saved list's id
    QCoro::Task<> deletePriceList(QString id, QString userId);
    QCoro::Task<Json> promotions(QString userId);
    QCoro::Task<Json> savePromotion(Json fields, QString userId); // `promotion`
    QCoro::Task<> deletePromotion(QString id, QString userId);
    QCoro::Task<Json> discountPresets(QString userId);
    QCoro::Task<> saveDiscountPreset(Json fields, QString userId);
    QCoro::Task<> deleteDiscountPreset(QString id, QString userId);

    // Quick menu writes answer with every quick menu after the change.
    QCoro::Task<Json> quickMenus(QString userId);
    QCoro::Task<Json> createQuickMenu(QString name, QString userId);
    // A rename, products or reorder body, without `userId`.
    QCoro::Task<Json> updateQuickMenus(Json changes, QString userId);
    QCoro::Task<Json> deleteQuickMenu(QString id, QString userId);
    QCoro::Task<AssortmentResult> assortment(QString userId);
    // All products assigned to this location; answers the stored ids.
    QCoro::Task<QStringList> saveAssortment(QStringList productIds, QString userId);

    QCoro::Task<Json> aggregators(QString userId);
    // `id` for an existing row, `preset` (a preset's key) for a new row made
    // from it; the label is trimmed and the percent read with a comma as the
    // decimal point (0 when unreadable).
    QCoro::Task<Json> saveAggregator(bool active, QString commissionPercent, std::optional<QString> id,
                                     QString label, std::optional<QString> preset, QString userId);
    QCoro::Task<> deleteAggregator(QString id, QString userId);
    // The three payment-method writes share one path; the keys tell them apart.
    QCoro::Task<Json> paymentMethods(QString userId);
    QCoro::Task<Json> addPaymentMethod(QString label, QString userId);
    QCoro::Task<Json> editPaymentMethod(QString id, QString userId, std::optional<QString> label = {},
                                        std::optional<bool> active = {});
    QCoro::Task<Json> reorderPaymentMethods(QStringList order, QString userId);
    QCoro::Task<> deletePaymentMethod(QString id, QString userId);
};

} // namespace velk::inline core
