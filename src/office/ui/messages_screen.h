#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"

#include <QList>

#include <qcoro/qcorotask.h>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace velk::kit {
class BarButton;
} // namespace velk::kit

namespace velk::office {

class MessageRow;

// The till messages of the signed-in user, straight from the offline
// store's copy (so also without a connection), repainted whenever they
// change; a tap marks the message read and shows it. `officeLook` picks the
// office home's colours over the till's.
class MessagesScreen : public OfficePage
{
    Q_OBJECT
public:
    MessagesScreen(ServiceClient api, RosterUser user, bool officeLook, QWidget *parent = nullptr);

    // The rows as shown, in the store's order.
    QList<MessageRow *> rows() const;
    QLabel *emptyText() const { return m_empty; }
    // "Написать": the office look, for a user who may write to the tills.
    BarButton *writeButton() const { return m_write; }
    QCoro::Task<> compose();

private:
    // Reads the store afresh; the rows change in place.
    void onStore();
    // Marked read through the store first (at once, even offline), then
    // the message's modal while the page is still there.
    QCoro::Task<> openMessage(Json message);

    ServiceClient m_api;
    RosterUser m_user;
    bool m_officeLook;
    QLabel *m_empty = nullptr;
    BarButton *m_write = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QList<MessageRow *> m_rowWidgets;
    QList<QWidget *> m_dividers;
};

} // namespace velk::office
