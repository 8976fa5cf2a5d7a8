#pragma once

#include "core/order_model.h"
#include "kit/screen_namespaces.h"
#include "till/forms/delivery_form.h"
#include "till/ui/forms/form_fields.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

namespace velk::kit {
class Chip;
class PrimaryButton;
} // namespace velk::kit

namespace velk::till {

// The delivery form's body: phone, address, name, when to deliver, and the
// confirm button that follows the form's validity.
class DeliveryPanel : public QWidget, private FormFields
{
    Q_OBJECT

public:
    explicit DeliveryPanel(const std::optional<DeliveryInfo> &delivery, QWidget *parent = nullptr);

    const DeliveryForm &form() const { return m_form; }
    FormField *phoneField() const { return m_phone; }
    FormField *addressField() const { return m_address; }
    FormField *nameField() const { return m_name; }
    Chip *asapChip() const { return m_asap; }
    Chip *timeChip() const { return m_time; }
    PrimaryButton *confirm() const { return m_confirm; }

    // Closes the form with the delivery; nothing while it is not valid.
    void save();
    // The enclosing guard's save is the confirm, and only while the form is
    // valid.
    void updateGuard();

private:
    void refreshForm() override;
    QCoro::Task<> pickTime();
    QCoro::Task<> saveFromGuard();

    DeliveryForm m_form;
    FormField *m_phone = nullptr;
    FormField *m_address = nullptr;
    FormField *m_name = nullptr;
    Chip *m_asap = nullptr;
    Chip *m_time = nullptr;
    PrimaryButton *m_confirm = nullptr;
};

} // namespace velk::till
