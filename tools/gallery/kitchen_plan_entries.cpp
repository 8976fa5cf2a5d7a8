// Gallery entries of the kitchen plan over a stand-in answering fixed plans:
// by station on a desktop (a manual dish among them), by category on a
// tablet, a phone, no history, a short history, no dishes, no preps, the
// load error, no access, and a picked date on the eighth chip.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kitchen/kitchen_plan_load.h"
#include "kitchen/ui/kitchen_plan_screen.h"
#include "standin.h"

using namespace velk;
using namespace velk::core;
using namespace velk::kitchen;

namespace {

// Spelled out again in the scripted request path in openPlan, so the two have to change together.
const QString kPlanLocation = QStringLiteral("loc-center");

// The signed-in person for the page. The role stays owner whatever permissions are passed in, so a
// state without access has to change the role as well as the list.
RosterUser planOwner(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

// The full answer that the other states cut down. byStation picks the groups and is also sent as
// the flag of the same name, so the grouping and the flag cannot disagree.
standin::Json galleryPlan(bool byStation)
{
    using standin::Json;
    // One dish row. In the rows below the automatic portions are the expected number rounded up to
    // a whole: 23.5 gives 24, 6.4 gives 7, and 31 stays 31. Both are written by hand, so a changed
    // expectation needs its portions changed too.
    auto dish = [](const char *id, const char *name, const Json &category, double expected,
                   double autoPortions) {
        return Json{{"productId", id},
                    {"name", name},
                    {"category", category},
                    {"expected", expected},
                    {"auto", autoPortions}};
    };
    // The manual dish: the override of 30 stands beside the automatic 24 instead of replacing it,
    // so the row carries both numbers. It is built apart because both groupings use it.
    Json plov = dish("p-plov", "Плов", "Кухня", 23.5, 24);
    plov["override"] = 30;
    // By station there are three groups, the last without a label and holding a dish whose
    // category is null, which covers a dish that belongs nowhere. By category the same dishes fall
    // into two labelled groups and that stray dish is left out.
    Json groups =
        byStation
            ? Json::array({Json{{"label", "Горячий цех"},
                                {"rows", Json::array({plov, dish("p-lagman", "Лагман", "Кухня", 12.25, 13),
                                                      dish("p-samsa", "Самса", "Выпечка", 31, 31)})}},
                           Json{{"label", "Терраса"},
                                {"rows", Json::array({dish("p-salad", "Салат оливье", "Кухня", 6.4, 7)})}},
                           Json{{"rows", Json::array({dish("p-croissant", "Круассан", Json(), 11.8, 12)})}}})
            : Json::array({Json{{"label", "Кухня"},
                                {"rows", Json::array({plov, dish("p-lagman", "Лагман", "Кухня", 12.25, 13),
                                                      dish("p-salad", "Салат оливье", "Кухня", 6.4, 7)})}},
                           Json{{"label", "Выпечка"},
                                {"rows", Json::array({dish("p-samsa", "Самса", "Выпечка", 31, 31)})}}});
    // The dates agree with each other: the plan is for the day after today, and the basis holds
    // the same weekday of the four weeks before it, 2026-02-27 being seven days before 2026-03-06.
    // For the preps, toMake is need less stock and not below zero: 3.6 - 1.5 = 2.1, while 2.48
    // against a stock of 3.2 gives 0.
    return Json{
        {"date", "2026-03-06"},
        {"today", "2026-03-05"},
        {"weeks", 4},
        {"basis", Json::array({"2026-02-06", "2026-02-13", "2026-02-20", "2026-02-27"})},
        {"firstSaleDay", "2025-11-01"},
        {"byStation", byStation},
        {"groups", groups},
        {"preps",
         Json::array(
             {Json{{"name", "Зирвак для плова"},
                   {"unit", "кг"},
                   {"need", 3.6},
                   {"stock", 1.5},
                   {"toMake", 2.1}},
              Json{
                  {"name", "Тесто для самсы"}, {"unit", "кг"}, {"need", 2.48}, {"stock", 3.2}, {"toMake", 0}},
              Json{{"name", "Лепёшки"}, {"unit", "шт"}, {"need", 18.2}, {"stock", 6}, {"toMake", 12.2}}})}};
}

KitchenPlanScreen *openPlan(gallery::Stage &stage, const std::optional<standin::Json> &plan,
                            RosterUser user = planOwner({}), int status = 200)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kPlanLocation));
    // A plan is sent as the body with the given status. Without a plan, a status other than 200
    // still scripts an answer, with an empty object as its body; with neither, nothing is
    // scripted.
    if (plan || status != 200)
        service->script(
            "GET", QStringLiteral("/api/pos/loc-center/kitchen-plan"),
            {.status = status, .body = plan ? QByteArray::fromStdString(plan->dump()) : QByteArray("{}")});
    auto *page = new KitchenPlanScreen(ServiceClient(kPlanLocation), std::move(user));
    stage.navigator->push(page);
    // Both conditions count: the page must have left its loading view and the load behind it must
    // have ended. The wait has a time limit and reports nothing when it runs out, so a stuck load
    // still ends in a picture.
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->load()->isLoading(); });
    return page;
}

} // namespace

// Keeps the window at the size from the command line, 1280x800 unless another is given.
VELK_GALLERY_ENTRY("kitchen-plan", "desktop-by-station",
                   [](gallery::Stage &stage) { openPlan(stage, galleryPlan(true)); });

// Only the width is fixed; the height still follows --size. The resize comes before the page is
// pushed, so the page is built into the narrow window.
VELK_GALLERY_ENTRY("kitchen-plan", "tablet-by-category", [](gallery::Stage &stage) {
    stage.window->resize(900, stage.size.height());
    openPlan(stage, galleryPlan(false));
});

VELK_GALLERY_ENTRY("kitchen-plan", "phone", [](gallery::Stage &stage) {
    stage.window->resize(400, stage.size.height());
    openPlan(stage, galleryPlan(true));
});

// No first sale day and no basis dates, while the groups and preps keep their numbers.
VELK_GALLERY_ENTRY("kitchen-plan", "no-history", [](gallery::Stage &stage) {
    standin::Json plan = galleryPlan(true);
    plan.erase("firstSaleDay");
    plan["basis"] = standin::Json::array();
    openPlan(stage, plan);
});

// Two basis dates against a weeks value that stays 4, which is what makes the history short.
VELK_GALLERY_ENTRY("kitchen-plan", "few-weeks", [](gallery::Stage &stage) {
    standin::Json plan = galleryPlan(true);
    plan["basis"] = standin::Json::array({"2026-02-20", "2026-02-27"});
    openPlan(stage, plan);
});

// The groups are not empty here: one labelled group is left with no rows, so the state covers a
// station without dishes and not just a missing list.
VELK_GALLERY_ENTRY("kitchen-plan", "no-dishes", [](gallery::Stage &stage) {
    standin::Json plan = galleryPlan(true);
    plan["groups"] =
        standin::Json::array({standin::Json{{"label", "Бар"}, {"rows", standin::Json::array()}}});
    plan["preps"] = standin::Json::array();
    openPlan(stage, plan);
});

VELK_GALLERY_ENTRY("kitchen-plan", "no-preps", [](gallery::Stage &stage) {
    standin::Json plan = galleryPlan(true);
    plan["preps"] = standin::Json::array();
    openPlan(stage, plan);
});

// No plan and a 503: openPlan scripts the failure with an empty object as the body.
VELK_GALLERY_ENTRY("kitchen-plan", "error",
                   [](gallery::Stage &stage) { openPlan(stage, std::nullopt, planOwner({}), 503); });

// The plan is scripted as usual, so what differs from the desktop entry is the user alone. Role
// and id change along with the permissions, since the other entries open the plan for an owner
// with an empty permission list.
VELK_GALLERY_ENTRY("kitchen-plan", "no-access", [](gallery::Stage &stage) {
    RosterUser cook = planOwner({QStringLiteral("menu.manage")});
    cook.id = QStringLiteral("u-cook");
    cook.role = QStringLiteral("cook");
    openPlan(stage, galleryPlan(true), cook);
});

// Forty days after the plan's today, which stays 2026-03-05. The basis moves along with the date
// to the four Tuesdays before it, 2026-04-07 back to 2026-03-17; changing the date alone would
// leave a basis of Fridays.
VELK_GALLERY_ENTRY("kitchen-plan", "other-date", [](gallery::Stage &stage) {
    standin::Json plan = galleryPlan(true);
    plan["date"] = "2026-04-14";
    plan["basis"] = standin::Json::array({"2026-03-17", "2026-03-24", "2026-03-31", "2026-04-07"});
    openPlan(stage, plan);
});
