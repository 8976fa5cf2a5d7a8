#pragma once

#include "kit/screen_namespaces.h"
#include "office/payroll_entry_draft.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace velk::kit {
class OfficeChoiceChips;
class OfficeFormPage;
class ToggleSwitch;
} // namespace velk::kit

namespace velk::office {

// The body of a new payroll entry: the kind, the amount in whole units and,
// for money paid out, the switch that takes it from the till's open shift;
// beside them a comment. It answers what was typed; the detail page sends it.
class PayrollEntryForm : public QWidget
{
    Q_OBJECT
public:
    explicit PayrollEntryForm(QWidget *parent = nullptr);

    // Pushes the form titled for the employee; its entry, or nothing when
    // left without saving.
    static QCoro::Task<std::optional<PayrollEntryResult>> open(QWidget *context, QString name);

    const PayrollEntryDraft &draft() const { return m_draft; }
    OfficeChoiceChips *kindChips() const { return m_kinds; }
    QLineEdit *amountEdit() const { return m_amount; }
    QWidget *fromCashBlock() const { return m_fromCashBlock; }
    ToggleSwitch *fromCashSwitch() const { return m_fromCash; }
    QPlainTextEdit *noteEdit() const { return m_note; }

    void save();

private:
    void follow();
    OfficeFormPage *page() const;

    PayrollEntryDraft m_draft;
    OfficeChoiceChips *m_kinds = nullptr;
    QLineEdit *m_amount = nullptr;
    QWidget *m_fromCashBlock = nullptr;
    ToggleSwitch *m_fromCash = nullptr;
    QPlainTextEdit *m_note = nullptr;
};

} // namespace velk::office
