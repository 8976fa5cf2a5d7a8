#pragma once

#include "core/json.h"
#include "kit/office/office_editor_form.h"
#include "kit/screen_namespaces.h"
#include "office/modifier_group_draft.h"

#include <QList>

#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace velk::kit {
class OfficeSearchPicker;
}

namespace velk::office {

// The form page of one modifier group: name and the pick limits on the
// left, the options on the right. Under an option, when there are
// components, the stock item it writes off and how much; with a component
// and size scales, a multiplier of that write-off per size of the dish.
class ModifierGroupForm : public OfficeEditorForm
{
    Q_OBJECT
public:
    // `group`: the stored group, none for a new one; `sizeScales` and
    // `components` as the screen last loaded them.
    ModifierGroupForm(const QString &title, std::optional<Json> group, QList<Json> sizeScales,
                      QList<Json> components, QWidget *parent = nullptr);

    const ModifierGroupDraft &draft() const { return m_draft; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *minEdit() const { return m_min; }
    QLineEdit *maxEdit() const { return m_max; }
    // The option rows in order.
    QList<QWidget *> optionRows() const;

    // What the option row's controls do, for the row at `index`.
    void addOption();
    void removeOption(qsizetype index);
    void pickComponent(qsizetype index, const QString &componentId);
    void clearComponent(qsizetype index);

protected:
    Json fields() const override { return m_draft.fields(); }
    bool isValid() const override { return m_draft.isValid(); }
    ConfirmRequest deleteQuestion() const override;

private:
    QWidget *optionRow(qsizetype index);
    QWidget *componentLine(qsizetype index, QWidget *parent);
    QWidget *sizeMultipliers(qsizetype index, QWidget *parent);
    // The rows again from the draft: an option's place or component changed.
    void rebuildOptions();

    ModifierGroupDraft m_draft;
    QList<Json> m_sizeScales;
    QList<Json> m_components;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_min = nullptr;
    QLineEdit *m_max = nullptr;
    QWidget *m_optionsBox = nullptr;
    QVBoxLayout *m_optionsColumn = nullptr;
};

} // namespace velk::office
