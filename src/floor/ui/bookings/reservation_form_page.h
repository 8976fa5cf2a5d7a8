#pragma once

#include "core/menu/menu_floor.h"
#include "core/menu/menu_sales.h"
#include "core/snapshot.h"
#include "floor/bookings/reservation_fields.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace velk::kit {
class OfficeField;
class OfficeFormPage;
class OfficePickerField;
class OfficeSearchPicker;
} // namespace velk::kit

namespace velk::floor {

// The new-booking page's fields: the guest, phone, start and party size on
// the left; the table, note and deposit (with how it was paid) on the right.
// It sends nothing: it closes with the fields, or with nothing when left.
class ReservationFormPage : public QWidget
{
    Q_OBJECT
public:
    // What the location's menu offers; all empty without a menu.
    struct Choices
    {
        QList<MenuTable> tables;
        QString currency;
        QList<PaymentMethodOption> methods;
    };

    explicit ReservationFormPage(Choices choices, QWidget *parent = nullptr);

    // Pushes the page as an office form page over `context` and waits for it.
    static QCoro::Task<std::optional<ReservationFields>> open(QWidget *context, Choices choices);

    const ReservationFields &draft() const { return m_draft; }
    Snapshot snapshot() const;
    bool canSave() const;

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *phoneEdit() const { return m_phone; }
    QLineEdit *noteEdit() const { return m_note; }
    kit::OfficePickerField *whenField() const { return m_when; }
    kit::OfficePickerField *guestsField() const { return m_guests; }
    kit::OfficePickerField *depositField() const { return m_deposit; }
    kit::OfficeSearchPicker *tablePicker() const { return m_table; }
    kit::OfficeSearchPicker *methodPicker() const { return m_method; }
    // The method picker's field; shown only with a deposit.
    QWidget *methodBlock() const { return m_methodBlock; }

    QCoro::Task<> pickWhen();
    QCoro::Task<> pickGuests();
    QCoro::Task<> pickDeposit();

private:
    void follow();
    void save();
    QString depositText() const;
    kit::OfficeFormPage *page() const;

    Choices m_choices;
    ReservationFields m_draft;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_note = nullptr;
    kit::OfficePickerField *m_when = nullptr;
    kit::OfficePickerField *m_guests = nullptr;
    kit::OfficePickerField *m_deposit = nullptr;
    kit::OfficeSearchPicker *m_table = nullptr;
    kit::OfficeSearchPicker *m_method = nullptr;
    QWidget *m_methodBlock = nullptr;
};

} // namespace velk::floor
