#pragma once

#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"
#include "till/forms/customer_search.h"
#include "till/ui/forms/form_fields.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class QAbstractButton;
class QLabel;

namespace velk::kit {
class PrimaryButton;
} // namespace velk::kit

namespace velk::till {

// The loyalty dialog's body: the phone and its search button, the error line,
// the add section when nobody was found, and the found guest's card. The
// state is the CustomerSearch's; this shows it and forwards the taps.
class CustomerPanel : public QWidget, private FormFields
{
    Q_OBJECT

public:
    CustomerPanel(const ServiceClient &api, QString organizationId, QWidget *parent = nullptr);

    CustomerSearch *search() const { return m_search; }
    FormField *phoneField() const { return m_phone; }
    FormField *nameField() const { return m_name; }
    QAbstractButton *searchButton() const { return m_searchButton; }
    PrimaryButton *addButton() const { return m_add; }
    QWidget *addSection() const { return m_addSection; }
    QWidget *card() const { return m_card; }
    QLabel *errorLine() const { return m_error; }

    // The enclosing guard's snapshot and save follow the add section.
    void updateGuard();

private:
    void refreshForm() override;
    void showState();
    QCoro::Task<> runSearch();
    QCoro::Task<> runAdd();

    CustomerSearch *m_search = nullptr;
    FormField *m_phone = nullptr;
    FormField *m_name = nullptr;
    QAbstractButton *m_searchButton = nullptr;
    QWidget *m_errorRow = nullptr;
    QLabel *m_error = nullptr;
    QWidget *m_addSection = nullptr;
    PrimaryButton *m_add = nullptr;
    QWidget *m_card = nullptr;
    QLabel *m_cardName = nullptr;
    QLabel *m_cardBalance = nullptr;
    QLabel *m_cardOrders = nullptr;
};

} // namespace velk::till
