#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"
#include "office/expense_draft.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace velk::kit {
class OfficeDialogButtonRow;
class OfficePickerField;
class OfficeSegments;
} // namespace velk::kit

namespace velk::office {

// The body of the expense dialog: category (a preset chip replaces it),
// amount in whole units, date, whole organisation or this location, and a
// note; delete for an existing expense. Save needs a category that is not
// blank and an amount above 0.
class ExpenseDialog : public QWidget
{
    Q_OBJECT
public:
    struct Result
    {
        bool remove = false;
        Json fields; // the body's fields; empty for a delete
    };

    // `expense`: the register's row; none for a new one. `locationId`: the
    // page's location, what "this location" sends.
    ExpenseDialog(std::optional<Json> expense, QString locationId, QWidget *parent = nullptr);

    static QCoro::Task<std::optional<Result>> open(QWidget *context, std::optional<Json> expense,
                                                   QString locationId);

    QLineEdit *categoryEdit() const { return m_category; }
    QList<QWidget *> presetChips() const { return m_presets; }
    QLineEdit *amountEdit() const { return m_amount; }
    OfficePickerField *dateField() const { return m_date; }
    OfficeSegments *scope() const { return m_scope; }
    QPlainTextEdit *noteEdit() const { return m_note; }
    OfficeDialogButtonRow *buttons() const { return m_buttons; }
    const ExpenseDraft &draft() const { return m_draft; }
    // The body as the unsaved-changes guard compares it.
    Json snapshot() const { return m_draft.fields(m_locationId); }

private:
    void follow();
    void save();
    QCoro::Task<> pickDate();
    QCoro::Task<> askDelete();

    bool m_existing;
    QString m_locationId;
    ExpenseDraft m_draft;
    QLineEdit *m_category = nullptr;
    QList<QWidget *> m_presets;
    QLineEdit *m_amount = nullptr;
    OfficePickerField *m_date = nullptr;
    OfficeSegments *m_scope = nullptr;
    QPlainTextEdit *m_note = nullptr;
    OfficeDialogButtonRow *m_buttons = nullptr;
};

} // namespace velk::office
