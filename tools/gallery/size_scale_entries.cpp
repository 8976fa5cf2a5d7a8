// Gallery entries of the size scales over the stand-in's demo location: the
// list empty and failing, the form of a new scale with its one empty line,
// a stored scale with its sizes, and its delete question.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "office/editor_list.h"
#include "office/ui/menu_size_scales_screen.h"
#include "office/ui/size_scale_form.h"
#include "standin.h"

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kScalesLocation = QStringLiteral("loc-center");

// The list over the demo location, its list answering `status` (200: the
// stand-in's own answer) or `body`.
MenuSizeScalesScreen *openScales(gallery::Stage &stage, int status = 200, const QByteArray &body = {})
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kScalesLocation));
    if (status != 200 || !body.isEmpty())
        service->script("GET", QStringLiteral("/api/pos/loc-center/size-scales"),
                        {.status = status, .body = body});
    auto *page = new MenuSizeScalesScreen(ServiceClient(kScalesLocation),
                                          {.id = QStringLiteral("u-owner"),
                                           .name = QStringLiteral("Азиза Каримова"),
                                           .role = QStringLiteral("owner"),
                                           .permissions = {QStringLiteral("menu.manage")},
                                           .accessTypes = {QStringLiteral("office")}});
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->list()->isBusy(); });
    return page;
}

SizeScaleForm *openForm(gallery::Stage &stage, std::optional<qsizetype> index)
{
    MenuSizeScalesScreen *page = openScales(stage);
    page->edit(index);
    gallery::waitUntil([&stage] { return qobject_cast<SizeScaleForm *>(stage.navigator->top()) != nullptr; });
    return qobject_cast<SizeScaleForm *>(stage.navigator->top());
}

} // namespace

VELK_GALLERY_ENTRY("size-scales", "empty",
                   [](gallery::Stage &stage) { openScales(stage, 200, R"({"scales":[]})"); });

VELK_GALLERY_ENTRY("size-scales", "error", [](gallery::Stage &stage) { openScales(stage, 502); });

VELK_GALLERY_ENTRY("size-scales", "form-new", [](gallery::Stage &stage) { openForm(stage, std::nullopt); });

VELK_GALLERY_ENTRY("size-scales", "form-stored", [](gallery::Stage &stage) { openForm(stage, 0); });

VELK_GALLERY_ENTRY("size-scales", "delete", [](gallery::Stage &stage) {
    SizeScaleForm *form = openForm(stage, 1);
    const int depth = stage.navigator->depth();
    form->askDelete();
    gallery::waitUntil([&stage, depth] { return stage.navigator->depth() > depth; });
});
