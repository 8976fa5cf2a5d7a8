#pragma once

#include "core/json.h"
#include "office/category_edit_result.h"
#include "office/whole_list_runner.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::core {
struct Menu;
}

namespace velk::office {

// The categories screen's state and requests, without widgets: the rows
// (first the till's snapshot, then the service's list), the location's
// scoped flag, and one runner for every request, the load included. A
// reorder shows at once and stays shown when its request fails, until the
// next answer brings the service's order.
class CategoryEditor : public WholeListRunner
{
    Q_OBJECT
public:
    explicit CategoryEditor(Setup setup, QObject *parent = nullptr);

    // Rows from the till's snapshot, shown until the first answer.
    void seed(const core::Menu &menu);
    // The location sells its own assortment (the service's `menuScoped`).
    bool isScoped() const { return m_scoped; }

    // A dragged group dropped: its old and final places among the top-level
    // groups. Nothing while a request runs.
    QCoro::Task<> reorderTop(qsizetype from, qsizetype to);
    // A subgroup moved one place up (-1) or down (+1) among its siblings.
    // Nothing while a request runs or when it would leave the list.
    QCoro::Task<> moveSub(QString parentId, qsizetype index, int step);
    // The form's answer for `row` (none: a new category).
    QCoro::Task<> apply(std::optional<Json> row, CategoryEditResult result);
    // The list again, with the till's sync: after a photo changed on a form
    // that was left without saving.
    QCoro::Task<> reload();

    // The PATCH body of an edit (without `userId`).
    static Json updateBody(const Json &row, const CategoryEditResult &result);

protected:
    Action listAction() const override;
    QList<Json> rowsOf(const Json &answer) override;

private:
    QCoro::Task<> sendOrder(QStringList order, std::optional<QString> parentId);

    bool m_scoped = false;
};

} // namespace velk::office
