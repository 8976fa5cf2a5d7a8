/*
 * Turns edits of the category list into service requests and feeds their answers back as the new
 * rows. Each request, the load included, is packed as an action whose answer has one shape, the
 * scoped flag beside the full list; answerOf builds it and rowsOf takes it apart. The reorders
 * change the shown rows first and then send the new order, while apply leaves the rows alone until
 * the answer comes.
 */
#include "office/category_editor.h"

#include "core/menu/menu.h"
#include "core/service/menu_setup_requests.h"
#include "office/category_tree.h"

namespace velk::office {

namespace {

// The answer as the runner keeps it: the flag beside the rows.
Json answerOf(const CategoriesResult &result)
{
    // The member names must match those rowsOf reads.
    return Json{{"menuScoped", result.menuScoped}, {"categories", result.categories}};
}

Json orNull(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json();
}

} // namespace

CategoryEditor::CategoryEditor(Setup setup, QObject *parent)
    : WholeListRunner(std::move(setup), parent)
{}

void CategoryEditor::seed(const core::Menu &menu)
{
    setRows(CategoryTree::seed(menu));
}

WholeListRunner::Action CategoryEditor::listAction() const
{
    const MenuSetupRequests api(setup().api);
    const QString userId = setup().user.id;
    // The captures are copies, so the action depends on no local of this method. They live in the
    // closure, not in the coroutine's frame, so the closure must outlive the request.
    return [api, userId]() -> QCoro::Task<Json> {
        MenuSetupRequests requests = api;
        co_return answerOf(co_await requests.categories(userId));
    };
}

QList<Json> CategoryEditor::rowsOf(const Json &answer)
{
    // Taking the rows also updates the flag, so both always stem from the same answer; a missing
    // flag means not scoped.
    m_scoped = answer.value("menuScoped", false);
    return WholeListRunner::rowsOf(answer.value("categories", Json::array()));
}

QCoro::Task<> CategoryEditor::reload()
{
    const Action action = listAction();
    co_await run(action, true);
}

// `from` and `to` count top-level rows only, not places in the whole list. With rows A, a1, B, C,
// moving 0 to 2 orders the groups B, C, A, and splicing them back gives B, a1, C, A.
QCoro::Task<> CategoryEditor::reorderTop(qsizetype from, qsizetype to)
{
    if (isBusy() || !rows())
        co_return;
    QList<Json> tops;
    for (const Json &row : *rows()) {
        if (CategoryTree::isTopLevel(row))
            tops.append(row);
    }
    const auto order = CategoryTree::moved(tops, from, to);
    if (!order)
        co_return;
    // The test must be the one that collected `tops`, so that there are as many places to fill as
    // rows to put there.
    setRows(CategoryTree::splice(*rows(), &CategoryTree::isTopLevel, *order));
    const QStringList ids = CategoryTree::ids(*order);
    // Left empty, it goes out as a null `parentId`, which marks the order as that of the top
    // level.
    const std::optional<QString> topLevel;
    co_await sendOrder(ids, topLevel);
}

QCoro::Task<> CategoryEditor::moveSub(QString parentId, qsizetype index, int step)
{
    if (isBusy() || !rows())
        co_return;
    const auto isChild = [parentId](const Json &row) {
        return CategoryTree::text(row, "parentId") == parentId;
    };
    QList<Json> children;
    for (const Json &row : *rows()) {
        if (isChild(row))
            children.append(row);
    }
    // The first subgroup moved up aims at -1 and the last moved down at the list's size; moved()
    // refuses both, and nothing is sent.
    const auto order = CategoryTree::moved(children, index, index + step);
    if (!order)
        co_return;
    setRows(CategoryTree::splice(*rows(), isChild, *order));
    const QStringList ids = CategoryTree::ids(*order);
    const std::optional<QString> parent = parentId;
    co_await sendOrder(ids, parent);
}

// Sends the ids of all the siblings in their new order, not just the move. The parameters are
// taken by value because the coroutine may still need them after its caller has gone on.
QCoro::Task<> CategoryEditor::sendOrder(QStringList order, std::optional<QString> parentId)
{
    const MenuSetupRequests api(setup().api);
    const QString userId = setup().user.id;
    Json changes = Json::object();
    changes["order"] = Json::array();
    for (const QString &id : order)
        changes["order"].push_back(id.toStdString());
    changes["parentId"] = orNull(parentId);
    const Action action = [api, userId, changes]() -> QCoro::Task<Json> {
        MenuSetupRequests requests = api;
        co_return answerOf(co_await requests.updateCategories(changes, userId));
    };
    co_await run(action);
}

Json CategoryEditor::updateBody(const Json &row, const CategoryEditResult &result)
{
    Json body = Json::object();
    body["id"] = CategoryTree::text(row, "id").toStdString();
    body["name"] = result.name.toStdString();
    body["color"] = orNull(result.color);
    // Presence counts, not the value: a row holding a null time is known. If the member is absent
    // and the field untouched, it is left out of the body; a field edited to empty sends null.
    const bool known = row.is_object() && row.contains("cookTimeMinutes");
    if (known || result.cookTimeEdited)
        body["cookTimeMinutes"] = result.cookTimeMinutes ? Json(*result.cookTimeMinutes) : Json();
    body["parentId"] = orNull(result.parentId);
    return body;
}

// The row and the delete flag choose the request: a row with the flag is deleted, a row without it
// updated, and no row without the flag makes a new category.
QCoro::Task<> CategoryEditor::apply(std::optional<Json> row, CategoryEditResult result)
{
    const MenuSetupRequests api(setup().api);
    const QString userId = setup().user.id;
    Action action;
    if (row && result.remove) {
        const QString id = CategoryTree::text(*row, "id");
        action = [api, userId, id]() -> QCoro::Task<Json> {
            MenuSetupRequests requests = api;
            co_return answerOf(co_await requests.deleteCategory(id, userId));
        };
    } else if (row) {
        const Json changes = updateBody(*row, result);
        action = [api, userId, changes]() -> QCoro::Task<Json> {
            MenuSetupRequests requests = api;
            co_return answerOf(co_await requests.updateCategories(changes, userId));
        };
    } else if (!result.remove) {
        action = [api, userId, result]() -> QCoro::Task<Json> {
            MenuSetupRequests requests = api;
            co_return answerOf(
                co_await requests.createCategory(result.color, result.name, result.parentId, userId));
        };
    } else {
        // Deleting a category that was never created: no action was set, so there is nothing to
        // run.
        co_return;
    }
    co_await run(action);
}

} // namespace velk::office
