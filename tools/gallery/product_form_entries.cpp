// Gallery entries of the product form over the stand-in's demo location: a
// new dish, a stored dish turned into goods, goods whose unit changed, a gift
// certificate, a dish weighed in grams at a station the kitchen does not
// have, no modifier groups, the station as typed text, the photo set,
// uploading and refused, and the delete question.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/picture_file_picker.h"
#include "office/editor_list.h"
#include "office/products_list.h"
#include "office/ui/menu_products_screen.h"
#include "office/ui/product_form.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QStandardPaths>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

// Used for the token, the offline store and the client handed to the screen, which must agree on
// the location. The scripted request paths and the state edits further down spell the id out, so a
// change here has to be repeated there.
const QString kFormLocation = QStringLiteral("loc-center");

// The file dialog answered with a picture the gallery draws.
class DrawnPicture final : public kit::PictureFilePicker
{
public:
    // Both arguments are ignored and nothing is awaited, so the picture is already written when
    // the path is returned. The name is fixed: a later run overwrites the same temporary file
    // instead of adding another.
    QCoro::Task<std::optional<QString>> pick(QWidget *, QStringList) override
    {
        const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                 .filePath(QStringLiteral("velk-gallery-photo.png"));
        QImage picture(120, 120, QImage::Format_RGB32);
        // A QImage built from a size alone holds uninitialised pixels, so it has to be filled
        // before it is saved.
        picture.fill(QColor(0xE0, 0x8A, 0x2C));
        picture.save(path, "PNG");
        co_return path;
    }
};

standin::StandIn *serveForm(gallery::Stage &stage)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kFormLocation));
    QCoro::waitFor(OfflineStore::instance().start(kFormLocation));
    QCoro::waitFor(OfflineStore::instance().syncNow());
    return service;
}

// The list of `type`, then the form of the row `productId` (empty: a new one).
ProductForm *openForm(gallery::Stage &stage, const QString &type, const QString &productId = {})
{
    auto *page =
        new MenuProductsScreen(ServiceClient(kFormLocation),
                               {.id = QStringLiteral("u-owner"),
                                .name = QStringLiteral("Азиза Каримова"),
                                .role = QStringLiteral("owner"),
                                .permissions = {QStringLiteral("menu.manage")},
                                .accessTypes = {QStringLiteral("office")}},
                               type, type == u"dish" ? QStringLiteral("Блюда") : QStringLiteral("Товары"));
    stage.navigator->push(page);
    // The search below needs the rows: while rows() is empty, value_or yields an empty list, no
    // row is found, and edit() would open a new product instead of the stored one.
    gallery::waitUntil([page] { return page->products()->rows() && !page->products()->list()->isBusy(); });
    std::optional<Json> row;
    for (const Json *candidate : page->products()->rows().value_or(QList<const Json *>())) {
        // A row without an id reads as an empty string, so the isEmpty() check keeps an empty
        // productId from matching it. The row is copied out and does not depend on the list's
        // pointers afterwards.
        if (!productId.isEmpty() && candidate->value("id", std::string()) == productId.toStdString())
            row = *candidate;
    }
    // An id that the list of `type` does not hold also leaves `row` empty, as for a new product.
    // Entries must therefore name the type under which their product is listed.
    page->edit(row);
    gallery::waitUntil([&stage] { return qobject_cast<ProductForm *>(stage.navigator->top()) != nullptr; });
    auto *form = qobject_cast<ProductForm *>(stage.navigator->top());
    // Its photo, when it has one.
    gallery::waitUntil([] { return false; }, 300);
    return form;
}

} // namespace

VELK_GALLERY_ENTRY("product-form", "new-dish", [](gallery::Stage &stage) {
    serveForm(stage);
    openForm(stage, QStringLiteral("dish"));
});

VELK_GALLERY_ENTRY("product-form", "type-warning", [](gallery::Stage &stage) {
    serveForm(stage);
    ProductForm *form = openForm(stage, QStringLiteral("dish"), QStringLiteral("p-latte"));
    // Set on the open form, after the stored dish has been loaded into it, so that the choice
    // differs from the product's own type.
    form->setType(QStringLiteral("goods"));
});

VELK_GALLERY_ENTRY("product-form", "unit-warning", [](gallery::Stage &stage) {
    serveForm(stage);
    ProductForm *form = openForm(stage, QStringLiteral("goods"), QStringLiteral("p-apple-juice"));
    form->setUnit(QStringLiteral("l"));
});

VELK_GALLERY_ENTRY("product-form", "gift-certificate", [](gallery::Stage &stage) {
    serveForm(stage);
    openForm(stage, QStringLiteral("goods"), QStringLiteral("p-gift-100"));
});

// Weighed in grams, at a station none of the kitchen's: one more option.
VELK_GALLERY_ENTRY("product-form", "weighed-dish", [](gallery::Stage &stage) {
    serveForm(stage);
    openForm(stage, QStringLiteral("dish"), QStringLiteral("p-salad"));
});

VELK_GALLERY_ENTRY("product-form", "no-modifiers", [](gallery::Stage &stage) {
    standin::StandIn *service = serveForm(stage);
    // Changed before the form opens. Json::array() keeps the value an empty list, where a default
    // Json would be null.
    service->state()["store"]["loc-center"]["modifierGroups"] = Json::array();
    openForm(stage, QStringLiteral("goods"), QStringLiteral("p-water"));
});

VELK_GALLERY_ENTRY("product-form", "station-list", [](gallery::Stage &stage) {
    serveForm(stage);
    openForm(stage, QStringLiteral("dish"), QStringLiteral("p-samsa"));
});

VELK_GALLERY_ENTRY("product-form", "station-text", [](gallery::Stage &stage) {
    standin::StandIn *service = serveForm(stage);
    service->state()["kitchenStations"] = Json::array();
    // serveForm() has already synced once with the stations in place, so the emptied list needs a
    // second sync to reach the offline store before the form opens.
    QCoro::waitFor(OfflineStore::instance().syncNow());
    openForm(stage, QStringLiteral("dish"), QStringLiteral("p-croissant"));
});

VELK_GALLERY_ENTRY("product-form", "photo-set", [](gallery::Stage &stage) {
    serveForm(stage);
    openForm(stage, QStringLiteral("dish"), QStringLiteral("p-plov"));
});

VELK_GALLERY_ENTRY("product-form", "photo-uploading", [](gallery::Stage &stage) {
    standin::StandIn *service = serveForm(stage);
    // Scripted ahead of pickImage(), so the upload finds it waiting. The request is left without
    // an answer, which holds the form in its uploading state.
    service->script("POST", QStringLiteral("/api/pos/loc-center/products/image"), {.hang = true});
    // Static, because setInstance() takes a plain pointer and the upload is still pending when
    // this lambda returns.
    static DrawnPicture picker;
    kit::PictureFilePicker::setInstance(&picker);
    ProductForm *form = openForm(stage, QStringLiteral("dish"), QStringLiteral("p-plov"));
    form->pickImage();
    // A hanging upload has no end to wait for. The condition is never true, so the call is a plain
    // pause of 300, during which the picker stays installed.
    gallery::waitUntil([] { return false; }, 300);
    kit::PictureFilePicker::setInstance(nullptr);
});

VELK_GALLERY_ENTRY("product-form", "photo-failed", [](gallery::Stage &stage) {
    standin::StandIn *service = serveForm(stage);
    service->script("POST", QStringLiteral("/api/pos/loc-center/products/image"),
                    {.status = 413, .body = R"({"error":"Фото слишком большое"})"});
    static DrawnPicture picker;
    kit::PictureFilePicker::setInstance(&picker);
    ProductForm *form = openForm(stage, QStringLiteral("dish"));
    form->pickImage();
    // The refusal arrives later, through the event loop. Waiting for the error text, not for a
    // fixed time, ends the entry as soon as the form shows it.
    gallery::waitUntil([form] { return !form->uploadError()->text().isEmpty(); });
    kit::PictureFilePicker::setInstance(nullptr);
});

VELK_GALLERY_ENTRY("product-form", "delete-question", [](gallery::Stage &stage) {
    serveForm(stage);
    ProductForm *form = openForm(stage, QStringLiteral("dish"), QStringLiteral("p-latte"));
    form->askDelete();
    // Counts the pages: one at the bottom, the list second, the form third, so the question makes
    // four. A limit of 2 would already be passed by the form itself.
    gallery::waitUntil([&stage] { return stage.navigator->depth() > 3; });
});
