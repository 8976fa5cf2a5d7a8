#pragma once

#include "core/json.h"
#include "kit/office/office_editor_form.h"
#include "kit/screen_namespaces.h"
#include "office/ingredient_draft.h"

#include <QList>

#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace velk::office {

// The form page of one ingredient or semi-finished product: name, unit,
// minimum stock and cost per unit; a semi-finished product also has its
// recipe per one unit of output, built from the given components.
class IngredientForm : public OfficeEditorForm
{
    Q_OBJECT
public:
    IngredientForm(const QString &title, std::optional<Json> item, bool prepared, QList<Json> components,
                   QWidget *parent = nullptr);

    const IngredientDraft &draft() const { return m_draft; }
    const QList<Json> &components() const { return m_components; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *unitEdit() const { return m_unit; }
    QLineEdit *minQuantityEdit() const { return m_minQuantity; }
    QLineEdit *costEdit() const { return m_cost; }
    // The red line under the recipe; none for a raw ingredient.
    QLabel *recipeWarning() const { return m_warning; }
    QList<QWidget *> recipeRows() const;

    void addRow();
    void removeRow(qsizetype index);
    void pickComponent(qsizetype index, const QString &componentId);

protected:
    Json fields() const override { return m_draft.fields(); }
    bool isValid() const override { return m_draft.isValid(); }
    ConfirmRequest deleteQuestion() const override;

private:
    QWidget *recipeRow(qsizetype index);
    void rebuildRows();
    // Follows the form and the red line.
    void changed();

    IngredientDraft m_draft;
    QList<Json> m_components;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_unit = nullptr;
    QLineEdit *m_minQuantity = nullptr;
    QLineEdit *m_cost = nullptr;
    QLabel *m_warning = nullptr;
    QWidget *m_rowsBox = nullptr;
    QVBoxLayout *m_rowsColumn = nullptr;
};

} // namespace velk::office
