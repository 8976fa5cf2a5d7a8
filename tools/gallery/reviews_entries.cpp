// Gallery entries of the guest reviews report over the stand-in's demo
// location: cards on a narrow page, no reviews on a wide one, a capped
// report, a reload over the report, and the custom chip naming its range.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "office/reviews_load.h"
#include "office/ui/reviews_screen.h"
#include "standin.h"

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kReviewsLocation = QStringLiteral("loc-center");

standin::StandIn *serveReviews(gallery::Stage &stage)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kReviewsLocation));
    return service;
}

ReviewsScreen *showReviews(gallery::Stage &stage)
{
    auto *page =
        new ReviewsScreen(ServiceClient(kReviewsLocation), {.id = QStringLiteral("u-owner"),
                                                            .name = QStringLiteral("Азиза Каримова"),
                                                            .role = QStringLiteral("owner"),
                                                            .accessTypes = {QStringLiteral("office")}});
    stage.navigator->push(page);
    // Both conditions must hold: the page has left its "loading" view and its load is no longer
    // running. Entries that change something after this call start from a finished first load.
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->load()->isLoading(); });
    return page;
}

} // namespace

VELK_GALLERY_ENTRY("reviews", "cards", [](gallery::Stage &stage) {
    serveReviews(stage);
    // Resized before the page exists, so it is built at the narrow width; the height stays as it
    // was.
    stage.window->resize(420, stage.window->height());
    showReviews(stage);
    // The condition can never hold, so this is a plain pause that ends at the limit of 200.
    gallery::waitUntil([] { return false; }, 200);
});

VELK_GALLERY_ENTRY("reviews", "empty", [](gallery::Stage &stage) {
    standin::StandIn *service = serveReviews(stage);
    // Scripted before the page opens, so that its first request already meets this answer.
    service->script("GET", QStringLiteral("/api/pos/loc-center/reviews"),
                    {.body = R"({"reviews":[],"average":0,"periodLabel":"06.12.2026 – 04.01.2027"})"});
    showReviews(stage);
});

VELK_GALLERY_ENTRY("reviews", "capped", [](gallery::Stage &stage) {
    standin::StandIn *service = serveReviews(stage);
    service->state()["reviewsPerDay"] = 7;
    showReviews(stage);
});

VELK_GALLERY_ENTRY("reviews", "reloading", [](gallery::Stage &stage) {
    standin::StandIn *service = serveReviews(stage);
    ReviewsScreen *page = showReviews(stage);
    // The hang is set after showReviews(), or the first load would get stuck and leave no report
    // to reload over.
    service->script("GET", QStringLiteral("/api/pos/loc-center/reviews"), {.hang = true});
    page->load()->load();
    gallery::waitUntil([] { return false; }, 200);
});

VELK_GALLERY_ENTRY("reviews", "custom-range", [](gallery::Stage &stage) {
    serveReviews(stage);
    ReviewsScreen *page = showReviews(stage);
    // Picks 1 to 15 December, waits for that report, then moves on to "week", so the entry ends
    // with another period chosen than the custom one. Each wait relies on choose() having made
    // isLoading() true by the time it returns.
    page->load()->choose(QStringLiteral("custom"), std::make_pair(QDate(2026, 12, 1), QDate(2026, 12, 15)));
    gallery::waitUntil([page] { return !page->load()->isLoading(); });
    page->load()->choose(QStringLiteral("week"));
    gallery::waitUntil([page] { return !page->load()->isLoading(); });
});
