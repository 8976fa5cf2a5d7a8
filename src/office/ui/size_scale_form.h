#pragma once

#include "core/json.h"
#include "kit/office/office_editor_form.h"
#include "kit/screen_namespaces.h"
#include "office/size_scale_draft.h"

#include <QList>

#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace velk::office {

// The form page of one size scale: its name over the explanation on the
// left, its sizes on the right, each with a cross that takes it away and
// "Размер" to append one. It closes with the scale's fields or its delete.
class SizeScaleForm : public OfficeEditorForm
{
    Q_OBJECT
public:
    // `row`: the stored scale, none for a new one.
    explicit SizeScaleForm(std::optional<Json> row, QWidget *parent = nullptr);

    const SizeScaleDraft &draft() const { return m_draft; }
    QLineEdit *nameEdit() const { return m_name; }
    // The size fields in order.
    QList<QLineEdit *> sizeEdits() const;

    void addSize();
    void removeSize(qsizetype index);

protected:
    Json fields() const override { return m_draft.fields(); }
    bool isValid() const override { return m_draft.isValid(); }
    ConfirmRequest deleteQuestion() const override;

private:
    QWidget *sizeRow(qsizetype index);
    void rebuildSizes();

    SizeScaleDraft m_draft;
    QLineEdit *m_name = nullptr;
    QWidget *m_sizesBox = nullptr;
    QVBoxLayout *m_sizesColumn = nullptr;
};

} // namespace velk::office
