#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

class QLabel;
class QStackedWidget;

namespace velk::kit {
class BarButton;
class OfficeAppBar;
class OfficeDividedPanel;
class OfficeListBody;
class OfficeLoadError;
class OfficeRefreshAction;
} // namespace velk::kit

namespace velk::office {

class StaffMessageList;

// The messages a manager has sent to the tills: how many have read each,
// open one, delete it (from the tills too), and write a new one. Online
// only, loaded afresh at every opening.
class StaffMessagesScreen : public OfficePage
{
    Q_OBJECT
public:
    static constexpr int kDialogWidth = 520;

    StaffMessagesScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    StaffMessageList *list() const { return m_list; }
    // What the body shows: "error", "loading", "empty" or "list".
    QString showing() const;
    OfficeLoadError *loadError() const { return m_error; }
    OfficeListBody *listBody() const { return m_listBody; }
    OfficeRefreshAction *refreshAction() const { return m_refresh; }
    BarButton *writeButton() const { return m_write; }
    QLabel *hint() const { return m_hint; }
    // The rows as shown, in the list's order.
    QList<QWidget *> rows() const;

    // The message's dialog, then its deletion when asked for.
    QCoro::Task<> open(Json message);
    QCoro::Task<> compose();

private:
    QCoro::Task<> remove(Json message);
    void refresh();
    void fillRows();

    ServiceClient m_api;
    RosterUser m_user;
    StaffMessageList *m_list = nullptr;
    QString m_query;
    OfficeAppBar *m_bar = nullptr;
    OfficeRefreshAction *m_refresh = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loading = nullptr;
    OfficeLoadError *m_error = nullptr;
    QLabel *m_empty = nullptr;
    OfficeListBody *m_listBody = nullptr;
    QLabel *m_hint = nullptr;
    OfficeDividedPanel *m_panel = nullptr;
    BarButton *m_write = nullptr;
};

} // namespace velk::office
