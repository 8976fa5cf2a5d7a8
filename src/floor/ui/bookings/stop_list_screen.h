#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "floor/bookings/stop_list_index.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"

#include <QString>

class QLabel;
class QStackedWidget;

namespace velk::kit {
class OfficeAppBar;
class OfficeSearchField;
class BarButton;
} // namespace velk::kit

namespace velk::floor {

class StopListChanges;
class StopListView;

// Every product of the cached menu with a switch that takes it off sale or
// puts it back: stopped products first, then the categories, or what a
// search finds. Reads only the store's menu, so it shows without the
// service; a change shows at once and is undone when the service does not
// take it. Repaints on every notice of the store.
class StopListScreen : public OfficePage
{
    Q_OBJECT
public:
    StopListScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);
    ~StopListScreen() override;

    StopListView *view() const { return m_view; }
    OfficeSearchField *search() const { return m_search; }
    StopListChanges *changes() const { return m_changes; }
    // "menu" (no menu), "none" (nothing found) or "list".
    QString showing() const;
    QLabel *messageLabel() const { return m_messageText; }

    // The switch's action: `stopped` is the state asked for.
    void toggle(int product, bool stopped);

private:
    void repaintList();
    void retranslate();

    StopListChanges *m_changes;
    StopListIndex m_index;
    QString m_query;
    OfficeAppBar *m_bar = nullptr;
    BarButton *m_back = nullptr;
    OfficeSearchField *m_search = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_message = nullptr;
    QLabel *m_messageIcon = nullptr;
    QLabel *m_messageText = nullptr;
    StopListView *m_view = nullptr;
};

} // namespace velk::floor
