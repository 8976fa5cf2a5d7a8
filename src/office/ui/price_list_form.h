#pragma once

#include "core/json.h"
#include "kit/office/office_editor_form.h"
#include "kit/office/office_option.h"
#include "kit/screen_namespaces.h"
#include "office/price_list_draft.h"

#include <QList>

#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace velk::kit {
class OfficeIconButton;
class OfficePickerField;
class OfficeSegments;
class OfficeToggleChips;
class ToggleSwitch;
} // namespace velk::kit

namespace velk::office {

// The form page of one price list: name, place, the active switch, days,
// time window and priority on the left; the products it prices on the
// right. It closes with the list's fields or its delete.
class PriceListForm : public OfficeEditorForm
{
    Q_OBJECT
public:
    // `row`: the stored list, none for a new one; `locationId`: the
    // location the list applies at when it is not for every location.
    PriceListForm(const QString &title, std::optional<Json> row, QString locationId,
                  QWidget *parent = nullptr);

    const PriceListDraft &draft() const { return m_draft; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *priorityEdit() const { return m_priority; }
    OfficeSegments *placeChoice() const { return m_place; }
    ToggleSwitch *activeSwitch() const { return m_active; }
    OfficeToggleChips *dayChips() const { return m_days; }
    OfficePickerField *startField() const { return m_start; }
    OfficePickerField *endField() const { return m_end; }
    OfficeIconButton *clearTimesButton() const { return m_clearTimes; }
    QLabel *linesHint() const { return m_hint; }
    // The price line rows in order.
    QList<QWidget *> lineRows() const;

    // What the controls do.
    void toggleDay(int day);
    void setStart(std::optional<int> minute);
    void setEnd(std::optional<int> minute);
    void addLine();
    void removeLine(qsizetype index);
    void pickProduct(qsizetype index, const QString &productId);
    // Opens the time picker for the start (or the end).
    QCoro::Task<> pickTime(bool start);

protected:
    Json fields() const override { return m_draft.fields(); }
    bool isValid() const override { return m_draft.isValid(); }
    ConfirmRequest deleteQuestion() const override;

private:
    QWidget *lineRow(qsizetype index);
    void rebuildLines();
    void showTimes();
    void changed();

    PriceListDraft m_draft;
    QList<OfficeOption> m_products;
    QLineEdit *m_name = nullptr;
    OfficeSegments *m_place = nullptr;
    ToggleSwitch *m_active = nullptr;
    OfficeToggleChips *m_days = nullptr;
    OfficePickerField *m_start = nullptr;
    OfficePickerField *m_end = nullptr;
    OfficeIconButton *m_clearTimes = nullptr;
    QLineEdit *m_priority = nullptr;
    QWidget *m_linesBox = nullptr;
    QVBoxLayout *m_linesColumn = nullptr;
    QLabel *m_hint = nullptr;
};

} // namespace velk::office
