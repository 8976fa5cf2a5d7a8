#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_load_page.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;

namespace velk::kit {
class BarButton;
class KitButton;
class OfficeListBody;
class OfficeIconButton;
class OfficeLoadError;
} // namespace velk::kit

namespace velk::office {

class CategoryEditor;
class CategoryTreeView;

// The menu's categories: the till's groups in till order with their
// subgroups under them, dragged into a new order, moved with arrows, and
// created, edited and deleted through the category form. The tree shows at
// once from the till's snapshot and is replaced by the service's answer;
// every change goes to the service at once and refreshes the till.
class MenuCategoriesScreen : public kit::OfficeLoadPage
{
    Q_OBJECT
public:
    MenuCategoriesScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    CategoryEditor *editor() const { return m_editor; }
    CategoryTreeView *tree() const { return m_tree; }
    kit::OfficeListBody *list() const { return m_list; }
    kit::OfficeLoadError *errorPanel() const { return m_error; }
    kit::BarButton *addButton() const { return m_add; }
    kit::KitButton *assortmentButton() const { return m_assortment; }
    QWidget *progressBar() const { return m_progress; }
    QLabel *emptyLabel() const { return m_empty; }

    // The form for `row`, or for a new category (under `parentId` when
    // given), then the request its answer asks for.
    QCoro::Task<> edit(std::optional<Json> row, std::optional<QString> parentId);
    // The help dialog; its text as shown.
    void showHelp();
    QString helpText() const;

private:
    MenuCategoriesScreen(ServiceClient api, RosterUser user, kit::OfficeIconButton *help, kit::BarButton *add,
                         QWidget *parent);
    void refresh();
    void search(const QString &query);
    void editAt(int group, int child);

    ServiceClient m_api;
    RosterUser m_user;
    CategoryEditor *m_editor = nullptr;
    CategoryTreeView *m_tree = nullptr;
    kit::OfficeListBody *m_list = nullptr;
    kit::OfficeLoadError *m_error = nullptr;
    kit::BarButton *m_add = nullptr;
    kit::KitButton *m_assortment = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_progress = nullptr;
    QString m_query;
    QString m_loggedRows;
};

} // namespace velk::office
