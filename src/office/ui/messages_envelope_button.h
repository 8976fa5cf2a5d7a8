#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_icon_button.h"
#include "kit/screen_namespaces.h"

namespace velk::office {

// The bar's envelope: the mail icon with a red badge of the unread till
// messages (not capped), repainted whenever the messages change. A tap opens
// the messages in the same look. With `hideWhenNone` (a narrow window) it
// takes no room while nothing is unread.
class MessagesEnvelopeButton : public OfficeIconButton
{
    Q_OBJECT
public:
    MessagesEnvelopeButton(ServiceClient api, RosterUser user, bool officeLook, bool hideWhenNone,
                           QWidget *parent = nullptr);

    // Whose messages a tap opens.
    const RosterUser &user() const { return m_user; }
    // What the badge shows; 0: no badge.
    int unread() const { return m_unread; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void open();

    ServiceClient m_api;
    RosterUser m_user;
    bool m_officeLook;
    bool m_hideWhenNone;
    int m_unread = 0;
    int m_logged = -1; // the count the screen log saw last
};

} // namespace velk::office
