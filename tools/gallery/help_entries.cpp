// Gallery entries of the help centre and the AI assistant over the
// stand-in: the help with a collection open, search results, nothing found,
// a failed load; an article with every kind of block and its related
// links. The assistant empty, in a conversation, while it thinks, with each
// of its errors, and without the right.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/office_search_field.h"
#include "office/ai_conversation.h"
#include "office/help_content.h"
#include "office/ui/ai_assistant_screen.h"
#include "office/ui/help_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kHelpLocation = QStringLiteral("loc-center");

// Base and token are set before the store starts, so whatever its start requests goes to this
// service under the same location. QCoro::waitFor() spins an event loop until the task finishes,
// which lets a service on the same thread answer meanwhile.
standin::StandIn *serveHelp(gallery::Stage &stage)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kHelpLocation));
    QCoro::waitFor(sync::OfflineStore::instance().start(kHelpLocation));
    // Two hours before the real time, not the stage clock's: at 12:00 UTC the order was paid at
    // 10:00, and at 01:00 UTC at 23:00 the day before.
    const QString paidAt = QDateTime::currentDateTimeUtc().addSecs(-7200).toString(Qt::ISODateWithMs);
    // Added after the store's start has been waited for, so that start can't have read this order;
    // it lives in the service's state. The location is spelled out again and has to stay equal to
    // kHelpLocation.
    service->state()["orders"].push_back({{"id", "g-ai-1"},
                                          {"locationId", "loc-center"},
                                          {"paid", true},
                                          {"total", 128000000},
                                          {"paidAt", paidAt.toStdString()}});
    return service;
}

HelpScreen *openHelp(gallery::Stage &stage, int status = 200)
{
    standin::StandIn *service = serveHelp(stage);
    if (status != 200)
        service->script("GET", QStringLiteral("/api/help"), {.status = status});
    auto *page = new HelpScreen(QStringLiteral("Справочный центр"));
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading"; });
    return page;
}

// prepare runs once the service is up but before the screen exists, so its scripts also cover
// requests the screen makes on opening. It may be empty, and calling an empty std::function would
// throw, hence the check.
AiAssistantScreen *openAssistant(gallery::Stage &stage,
                                 const std::function<void(standin::StandIn &)> &prepare,
                                 QStringList permissions, QString role = QStringLiteral("manager"))
{
    standin::StandIn *service = serveHelp(stage);
    if (prepare)
        prepare(*service);
    auto *page =
        new AiAssistantScreen(ServiceClient(kHelpLocation), {.id = QStringLiteral("u-owner"),
                                                             .name = QStringLiteral("Азиза Каримова"),
                                                             .role = role,
                                                             .permissions = std::move(permissions)});
    stage.navigator->push(page);
    // The condition is never true, so this is a plain 200 ms of event loop for the screen to
    // settle.
    gallery::waitUntil([] { return false; }, 200);
    return page;
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
AiAssistantScreen *openAssistant(gallery::Stage &stage,
                                 const std::function<void(standin::StandIn &)> &prepare = {})
{
    // Three arguments fit only the overload above, so this does not call itself.
    return openAssistant(stage, prepare, QStringList(QStringLiteral("reports.view")));
}

// Asks one question and waits for the scripted failure. Status 0 stands for no answer at all: it
// sets drop, while 429, for example, leaves drop false and sends the body with that status.
void assistantError(gallery::Stage &stage, int status, const char *body)
{
    AiAssistantScreen *page = openAssistant(stage, [status, body](standin::StandIn &service) {
        service.script("POST", QStringLiteral("/api/pos/loc-center/ai"),
                       {.status = status, .body = body, .drop = status == 0});
    });
    page->question()->setPlainText(QStringLiteral("Что убрать из меню?"));
    page->askTyped();
    // Relies on askTyped() having made the conversation busy by the time it returns; otherwise the
    // wait would end before the answer arrives.
    gallery::waitUntil([page] { return !page->conversation()->isBusy(); });
}

} // namespace

VELK_GALLERY_ENTRY("help", "browse", [](gallery::Stage &stage) {
    HelpScreen *page = openHelp(stage);
    page->toggle(0);
});

VELK_GALLERY_ENTRY("help", "results", [](gallery::Stage &stage) {
    // Typed only after openHelp() has waited out the load, so the search has articles to look
    // through.
    openHelp(stage)->searchField()->editor()->setText(QStringLiteral("смена"));
});

VELK_GALLERY_ENTRY("help", "nothing-found", [](gallery::Stage &stage) {
    openHelp(stage)->searchField()->editor()->setText(QStringLiteral("жираф"));
});

VELK_GALLERY_ENTRY("help", "failed", [](gallery::Stage &stage) { openHelp(stage, 502); });

VELK_GALLERY_ENTRY("help", "article", [](gallery::Stage &stage) {
    HelpScreen *page = openHelp(stage);
    // content() is empty when the load failed or timed out, and it is dereferenced below; the
    // entry then stays on the list page.
    if (!page->content())
        return;
    // The first article holds every kind of block.
    const Json collection = helpContent::collections(*page->content()).value(0);
    page->openArticle(helpContent::articles(collection).value(0), collection);
    gallery::waitUntil([] { return false; }, 300);
});

VELK_GALLERY_ENTRY("ai-assistant", "empty", [](gallery::Stage &stage) { openAssistant(stage); });

// Each exchange adds two messages, the question and its answer, so the first wait expects 2 and
// the second 4. The count is checked together with isBusy(), because an idle conversation alone
// could also mean that the request has not begun. analyze() starts only after the first exchange
// is complete.
VELK_GALLERY_ENTRY("ai-assistant", "conversation", [](gallery::Stage &stage) {
    AiAssistantScreen *page = openAssistant(stage);
    page->conversation()->ask(QStringLiteral("В какие часы больше всего продаж?"));
    gallery::waitUntil(
        [page] { return page->conversation()->messages().size() == 2 && !page->conversation()->isBusy(); });
    page->conversation()->analyze();
    gallery::waitUntil(
        [page] { return page->conversation()->messages().size() == 4 && !page->conversation()->isBusy(); });
});

// The request hangs, so waiting for the conversation to become idle would only run into the
// timeout; a fixed 300 ms is enough to show the waiting state.
VELK_GALLERY_ENTRY("ai-assistant", "busy", [](gallery::Stage &stage) {
    AiAssistantScreen *page = openAssistant(stage, [](standin::StandIn &service) {
        service.script("POST", QStringLiteral("/api/pos/loc-center/ai"), {.hang = true});
    });
    page->conversation()->ask(QStringLiteral("Почему упала выручка во вторник?"));
    gallery::waitUntil([] { return false; }, 300);
});

VELK_GALLERY_ENTRY("ai-assistant", "no-key",
                   [](gallery::Stage &stage) { assistantError(stage, 409, R"({"code":"no_key"})"); });
// Shares status 422 with the refusal entry, as the two limits share 429: the code in the body is
// what tells them apart.
VELK_GALLERY_ENTRY("ai-assistant", "no-sales",
                   [](gallery::Stage &stage) { assistantError(stage, 422, R"({"code":"no_sales"})"); });
VELK_GALLERY_ENTRY("ai-assistant", "refusal",
                   [](gallery::Stage &stage) { assistantError(stage, 422, R"({"code":"refusal"})"); });
VELK_GALLERY_ENTRY("ai-assistant", "bad-question",
                   [](gallery::Stage &stage) { assistantError(stage, 400, R"({"code":"bad_question"})"); });
VELK_GALLERY_ENTRY("ai-assistant", "monthly-limit",
                   [](gallery::Stage &stage) { assistantError(stage, 429, R"({"code":"monthly_limit"})"); });
VELK_GALLERY_ENTRY("ai-assistant", "daily-limit",
                   [](gallery::Stage &stage) { assistantError(stage, 429, R"({"code":"daily_limit"})"); });
VELK_GALLERY_ENTRY("ai-assistant", "forbidden", [](gallery::Stage &stage) {
    assistantError(stage, 403, R"({"error":"Недостаточно прав"})");
});
// Same status as bad-question, but with another code and a message text of its own.
VELK_GALLERY_ENTRY("ai-assistant", "other-refusal", [](gallery::Stage &stage) {
    assistantError(stage, 400, R"({"code":"odd","error":"Сервис перегружен, попробуйте позже"})");
});
VELK_GALLERY_ENTRY("ai-assistant", "no-connection",
                   [](gallery::Stage &stage) { assistantError(stage, 0, ""); });

// The user keeps the default manager role and only the permission differs from the other entries:
// staff.manage in place of reports.view. No question is asked.
VELK_GALLERY_ENTRY("ai-assistant", "no-right", [](gallery::Stage &stage) {
    openAssistant(stage, {}, QStringList(QStringLiteral("staff.manage")));
});
