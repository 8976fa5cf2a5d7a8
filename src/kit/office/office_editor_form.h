#pragma once

#include "core/json.h"
#include "kit/confirm_action.h"
#include "kit/office/office_edit_result.h"
#include "kit/office/office_form_page.h"
#include "platform/namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::kit {

struct OfficeEditorFormTexts
{
    QString title;
    QString save;
    QString remove;
    QString back;
    // The body's widest: most forms keep to 1000.
    double maxWidth = 1000;
};

// The form page of a back-office editor: an OfficeFormPage whose fields map
// is at once the save body and the unsaved-changes snapshot, so that what
// the guard compares is exactly what would be sent. The page sends nothing:
// it closes with its OfficeEditResult and the screen writes it.
//
// Save stays enabled whenever the form is valid, changed or not (a row saved
// untouched goes back as it was); the guard's question offers saving only
// while the form is valid. Delete, offered for an existing row, asks the
// danger question first. A form calls follow() after every edit.
class OfficeEditorForm : public OfficeFormPage
{
    Q_OBJECT
public:
    // Pushes the form over `context`'s page and waits for it to close.
    static QCoro::Task<std::optional<OfficeEditResult>> open(QWidget *context, OfficeEditorForm *form);

    // Save and the guard follow the form's validity.
    void follow();
    // Closes with the fields, while the form is valid.
    void save();
    // Asks the delete question; closes with the delete on yes.
    QCoro::Task<> askDelete();

protected:
    // `canDelete`: the form edits a stored row. The derived form fills body()
    // and calls follow() once its fields are in place.
    OfficeEditorForm(const OfficeEditorFormTexts &texts, bool canDelete, QWidget *parent = nullptr);

    virtual Json fields() const = 0;
    virtual bool isValid() const = 0;
    // Asked at the tap: it may name what the form holds now.
    virtual ConfirmRequest deleteQuestion() const = 0;
};

} // namespace velk::kit
