#pragma once

#include "core/service/service_client.h"
#include "kit/office/office_cards_page.h"
#include "kit/screen_namespaces.h"

#include <QList>

#include <qcoro/qcorotask.h>

class QLabel;
class QVBoxLayout;

namespace velk::kit {
class BarButton;
class OfficeLoadError;
} // namespace velk::kit

namespace velk::floor {

class BookingCard;
class Waitlist;

// The walk-in queue: parties waiting for a table, how long each has waited,
// and seating, gone or cancelled per party; new parties from a small dialog.
// The last list shows without the service; changes need it. Acts for no
// user: it is handed only the location's client.
class WaitlistScreen : public OfficeCardsPage
{
    Q_OBJECT
public:
    explicit WaitlistScreen(ServiceClient api, QWidget *parent = nullptr);
    ~WaitlistScreen() override;

    Waitlist *waitlist() const { return m_waitlist; }
    QList<BookingCard *> cards() const { return m_cards; }
    BarButton *addButton() const { return m_add; }

    // The add dialog, then the party sent.
    QCoro::Task<> add();

private:
    WaitlistScreen(ServiceClient api, BarButton *add, QWidget *parent);
    void refresh();
    void retranslate();

    Waitlist *m_waitlist;
    BarButton *m_add;
    QList<BookingCard *> m_cards;
};

} // namespace velk::floor
