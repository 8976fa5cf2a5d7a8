#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_load_page.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QString>

class QVBoxLayout;

namespace velk::kit {
class ContentScroll;
class OfficeLoadError;
} // namespace velk::kit

namespace velk::office {

class PaymentMethodList;
class PaymentMethodRow;

// The till's payment buttons in till order: each row renamed, hidden or
// shown, moved and deleted in place, one request per change, the row then
// taken from the service's answer. The till hears of it at its next
// periodic sync.
class PaymentMethodsScreen : public OfficeLoadPage
{
    Q_OBJECT
public:
    PaymentMethodsScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    PaymentMethodList *list() const { return m_list; }
    QList<PaymentMethodRow *> rowViews() const { return m_rows; }

private:
    void refresh();
    void placeRows();

    PaymentMethodList *m_list = nullptr;
    OfficeLoadError *m_error = nullptr;
    QWidget *m_content = nullptr;
    ContentScroll *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<PaymentMethodRow *> m_rows;
    QString m_loggedRows;
};

} // namespace velk::office
