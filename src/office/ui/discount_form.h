#pragma once

#include "core/json.h"
#include "kit/office/office_editor_form.h"
#include "kit/screen_namespaces.h"
#include "office/discount_preset_draft.h"

#include <optional>

class QLineEdit;

namespace velk::kit {
class OfficeField;
class OfficeSegments;
class ToggleSwitch;
} // namespace velk::kit

namespace velk::office {

// The form page of one discount preset: name, kind, value and the active
// switch in one card. It closes with the preset's fields or its delete.
class DiscountForm : public OfficeEditorForm
{
    Q_OBJECT
public:
    // `row`: the stored preset; none for a new one.
    DiscountForm(const QString &title, std::optional<Json> row, QWidget *parent = nullptr);

    const DiscountPresetDraft &draft() const { return m_draft; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *valueEdit() const { return m_value; }
    OfficeField *valueField() const { return m_valueField; }
    OfficeSegments *kindChoice() const { return m_kind; }
    ToggleSwitch *activeSwitch() const { return m_active; }

    void setKind(DiscountPresetDraft::Kind kind);

protected:
    Json fields() const override { return m_draft.fields(); }
    bool isValid() const override { return m_draft.isValid(); }
    ConfirmRequest deleteQuestion() const override;

private:
    DiscountPresetDraft m_draft;
    QLineEdit *m_name = nullptr;
    OfficeSegments *m_kind = nullptr;
    OfficeField *m_valueField = nullptr;
    QLineEdit *m_value = nullptr;
    ToggleSwitch *m_active = nullptr;
};

} // namespace velk::office
