#pragma once

#include "core/menu/menu_floor.h"
#include "kit/screen_namespaces.h"
#include "till/forms/banquet_form.h"
#include "till/ui/forms/form_fields.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;

namespace velk::kit {
class Chip;
class PrimaryButton;
} // namespace velk::kit

namespace velk::till {

class PickField;

// The banquet form's body: who books, when, for how many, at which table, the
// prepayment and its method, a comment, and the confirm button that follows
// the form's validity.
class BanquetPanel : public QWidget, private FormFields
{
    Q_OBJECT

public:
    BanquetPanel(QString currency, int guests, QList<MenuTable> tables, qint64 total,
                 QWidget *parent = nullptr);

    const BanquetForm &form() const { return m_form; }
    FormField *nameField() const { return m_name; }
    FormField *phoneField() const { return m_phone; }
    FormField *noteField() const { return m_note; }
    PickField *dateField() const { return m_date; }
    PickField *guestsField() const { return m_guests; }
    // Null without tables.
    PickField *tableField() const { return m_table; }
    PickField *prepaidField() const { return m_prepaid; }
    QList<Chip *> methodChips() const { return m_methodChips; }
    QLabel *tooHighLine() const { return m_tooHigh; }
    PrimaryButton *confirm() const { return m_confirm; }

    // What the pickers give, as they give it.
    void setStart(const QDateTime &startsAt);
    void setGuests(int guests);
    void setTable(const MenuTable &table);
    void setPrepaidUnits(qint64 units);

    // Closes the form with the record; nothing while it is not valid.
    void save();
    // The enclosing guard's save is the confirm, and only while the form is
    // valid.
    void updateGuard();

private:
    void refreshForm() override;
    QCoro::Task<> pickStart();
    QCoro::Task<> pickGuests();
    QCoro::Task<> pickTable();
    QCoro::Task<> pickPrepaid();
    QCoro::Task<> saveFromGuard();

    QString m_currency;
    BanquetForm m_form;
    FormField *m_name = nullptr;
    FormField *m_phone = nullptr;
    FormField *m_note = nullptr;
    PickField *m_date = nullptr;
    PickField *m_guests = nullptr;
    PickField *m_table = nullptr;
    PickField *m_prepaid = nullptr;
    QWidget *m_methods = nullptr;
    QList<Chip *> m_methodChips;
    QStringList m_methodKeys;
    QLabel *m_tooHigh = nullptr;
    PrimaryButton *m_confirm = nullptr;
};

} // namespace velk::till
