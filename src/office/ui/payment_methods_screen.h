#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_load_page.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QString>

class QVBoxLayout;

class QLineEdit;

namespace velk::kit {
class BarButton;
class ContentScroll;
class KitButton;
class OfficeLoadError;
} // namespace velk::kit

namespace velk::office {

class PaymentMethodList;
class PaymentMethodRow;

// The till's payment buttons in till order: each row renamed, hidden or
// shown, moved and deleted in place, and new ones added on a line under
// them; one request per change, the row then taken from the service's
// answer. Leaving with a name typed and not sent asks first, and can send
// it. The till hears of it at its next periodic sync.
class PaymentMethodsScreen : public OfficeLoadPage
{
    Q_OBJECT
public:
    PaymentMethodsScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    PaymentMethodList *list() const { return m_list; }
    QList<PaymentMethodRow *> rowViews() const { return m_rows; }
    kit::BarButton *addButton() const { return m_add; }
    QWidget *addLine() const { return m_addLine; }
    QLineEdit *newNameField() const { return m_newName; }
    kit::KitButton *saveNewButton() const { return m_saveNew; }

private:
    PaymentMethodsScreen(ServiceClient api, RosterUser user, kit::BarButton *add, QWidget *parent);
    QWidget *buildAddLine();
    void refresh();
    void placeRows();

    PaymentMethodList *m_list = nullptr;
    OfficeLoadError *m_error = nullptr;
    QWidget *m_content = nullptr;
    ContentScroll *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<PaymentMethodRow *> m_rows;
    QString m_loggedRows;
    kit::BarButton *m_add = nullptr;
    QWidget *m_addLine = nullptr;
    QLineEdit *m_newName = nullptr;
    kit::KitButton *m_saveNew = nullptr;
};

} // namespace velk::office
