#include "office/quick_menu_runner.h"

#include "core/service/menu_setup_requests.h"

namespace velk::office {

QuickMenuRunner::QuickMenuRunner(Setup setup, QObject *parent)
    : WholeListRunner(std::move(setup), parent)
{}

WholeListRunner::Action QuickMenuRunner::listAction() const
{
    const MenuSetupRequests api(setup().api);
    const QString userId = setup().user.id;
    return [api, userId]() -> QCoro::Task<Json> {
        MenuSetupRequests requests = api;
        co_return co_await requests.quickMenus(userId);
    };
}

QCoro::Task<> QuickMenuRunner::saveName(std::optional<QString> id, QString name)
{
    const QString text = name.trimmed();
    if (text.isEmpty())
        co_return;
    const MenuSetupRequests api(setup().api);
    const QString userId = setup().user.id;
    // Built before the coroutine: a braced value inside one is not safe
    // with this compiler.
    Json changes = Json::object();
    if (id) {
        changes["id"] = *id;
        changes["name"] = text;
    }
    const Action action = [api, userId, id, text, changes]() -> QCoro::Task<Json> {
        MenuSetupRequests requests = api;
        if (!id)
            co_return co_await requests.createQuickMenu(text, userId);
        co_return co_await requests.updateQuickMenus(changes, userId);
    };
    co_await run(action);
}

} // namespace velk::office
