#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_load_page.h"
#include "kit/screen_namespaces.h"
#include "office/quick_menu_offer.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace velk::kit {
class BarButton;
class OfficeIconButton;
class OfficeLoadError;
} // namespace velk::kit

namespace velk::office {

class QuickMenuRow;
class QuickMenuRunner;

// The till's quick menus: named tabs beside the categories, each a hand-
// picked set of products, in tab order. A set is added, renamed, moved and
// deleted here, and opened to add or take out products; every change is
// sent at once, its answer is the whole list, and the till's sync follows.
// The till's snapshot shows the list before the service answers, and is the
// catalogue the products are picked from.
class MenuQuickMenusScreen : public kit::OfficeLoadPage
{
    Q_OBJECT
public:
    MenuQuickMenusScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    QuickMenuRunner *runner() const { return m_runner; }
    QList<QuickMenuRow *> rowViews() const { return m_rows; }
    QuickMenuRow *rowView(const QString &id) const;
    kit::OfficeLoadError *errorPanel() const { return m_error; }
    kit::BarButton *addButton() const { return m_add; }
    kit::OfficeIconButton *helpButton() const { return m_help; }
    QWidget *progressBar() const { return m_progress; }
    QLabel *emptyLabel() const { return m_empty; }
    const std::optional<QString> &openId() const { return m_openId; }
    const QString &searchText() const { return m_search; }

    // The name dialog for a new set (none) or the set at `index`, then the
    // one request it asks for.
    QCoro::Task<> addOrRename(std::optional<qsizetype> index);
    // Opens the quick menu, or closes it when it is the open one; the search
    // empties either way.
    void tap(const QString &id);
    QCoro::Task<> remove(QString id);
    void showHelp();

private:
    MenuQuickMenusScreen(ServiceClient api, RosterUser user, kit::OfficeIconButton *help, kit::BarButton *add,
                         QWidget *parent);
    void refresh();
    void placeRows(const QList<Json> &rows);
    void fillPicker();
    void search(const QString &text);
    // The snapshot's catalogue, read again when the till's menu changed.
    const QuickMenuOffer &offer();

    QuickMenuRunner *m_runner = nullptr;
    kit::OfficeIconButton *m_help = nullptr;
    kit::BarButton *m_add = nullptr;
    QWidget *m_progress = nullptr;
    kit::OfficeLoadError *m_error = nullptr;
    QWidget *m_list = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_panel = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<QuickMenuRow *> m_rows;
    std::optional<QString> m_openId;
    QString m_search;
    QuickMenuOffer m_offer;
    QString m_loggedRows;
};

} // namespace velk::office
