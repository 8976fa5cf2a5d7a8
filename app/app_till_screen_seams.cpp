/*
 * Gives the till screen its pages from the floor, office and shell areas. The tasks push a page,
 * suspend, and pass the page's answer back as their own result; the plain methods build a widget
 * and return it for the till to place. A missing navigator ends a task at once, with nullopt where
 * an answer is expected.
 */
#include "app/app_till_screen_seams.h"

#include "floor/ui/board/orders_screen.h"
#include "floor/ui/tables/table_picker_screen.h"
#include "floor/ui/tables/tables_screen.h"
#include "kit/navigator.h"
#include "office/ui/hub_screen.h"
#include "office/ui/messages_envelope_button.h"
#include "shell/ui/shell_screens.h"
#include "shell/ui/support_modal.h"

using namespace velk::platform;
using namespace velk::core;
using namespace velk::shell;
using namespace velk::till;
using namespace velk::floor;
using namespace velk::kit;
using namespace velk::office;

namespace velk {

// The till's tables are the whole location's, whoever holds the till.
QCoro::Task<> AppTillScreenSeams::openTables(QWidget *context, ServiceClient api, RosterUser user)
{
    // Without a navigator the task completes right away and no screen is built. The push carries
    // no typed result here, so the till learns only that the wait is over.
    if (Navigator *navigator = Navigator::of(context))
        co_await navigator->push(new TablesScreen(std::move(api), std::move(user), false));
}

// On the orders tab; a banquet handed back is the till's to open.
QCoro::Task<std::optional<Json>> AppTillScreenSeams::openOrders(QWidget *context, ServiceClient api,
                                                                RosterUser user)
{
    // Tested before the moves below, so api and user are handed on only when a screen will really
    // be made.
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    co_return co_await navigator->push<Json>(new OrdersScreen(std::move(api), std::move(user), 0));
}

QCoro::Task<std::optional<TablePick>> AppTillScreenSeams::pickTable(QWidget *context, QString userId,
                                                                    std::optional<MenuTable> current)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    // An empty current stays an empty optional after the move, so the picker can tell having no
    // table from having one.
    co_return co_await navigator->push<TablePick>(
        new TablePickerScreen(std::move(userId), std::move(current)));
}

void AppTillScreenSeams::showSupport(QWidget *context)
{
    showSupportModal(context);
}

QCoro::Task<std::optional<QString>> AppTillScreenSeams::openTools(QWidget *context, ServiceClient api,
                                                                  RosterUser user)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    // An optional that holds an empty string still counts as an answer, so callers should test the
    // optional and not the text.
    co_return co_await navigator->push<QString>(new HubScreen(std::move(api), std::move(user)));
}

// The till's bar shows the envelope in the till's colours.
QWidget *AppTillScreenSeams::messagesEnvelope(ServiceClient api, RosterUser user, bool hideWhenNone)
{
    // No parent is passed here, so the caller has to place the button in its own layout.
    return new MessagesEnvelopeButton(std::move(api), std::move(user), false, hideWhenNone);
}

QWidget *AppTillScreenSeams::unlockScreen(const QString &locationId)
{
    return makeUnlockScreen(locationId);
}

QWidget *AppTillScreenSeams::landingScreen(const QString &locationId, const RosterUser &user)
{
    return makeLandingScreen(locationId, user);
}

} // namespace velk
