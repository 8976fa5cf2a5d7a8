/*
 * Closes an editor page with the fields to save or with a confirmed delete, and leaves the writing
 * to whoever awaits open(). Save is armed or disarmed by follow(), so a derived form whose edit
 * skips that call keeps a stale button.
 */
#include "kit/office/office_editor_form.h"

#include "kit/navigator.h"
#include "kit/screen_log.h"

#include <QPointer>

namespace velk::kit {

OfficeEditorForm::OfficeEditorForm(const OfficeEditorFormTexts &texts, bool canDelete, QWidget *parent)
    : OfficeFormPage(
          {.snapshot = [this] { return Snapshot::fromJson(fields()); },
           .title = texts.title,
           .saveLabel = texts.save,
           .deleteLabel = canDelete ? std::optional<QString>(texts.remove) : std::nullopt,
           .onDelete = canDelete ? std::function<void()>([this] { askDelete(); }) : std::function<void()>(),
           .backLabel = texts.back,
           .maxWidth = texts.maxWidth},
          new QWidget, parent)
{}

QCoro::Task<std::optional<OfficeEditResult>> OfficeEditorForm::open(QWidget *context, OfficeEditorForm *form)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator) {
        // Nothing has taken the form over at this point, so it is deleted here; the caller gets
        // the same empty result as when the user leaves.
        delete form;
        co_return std::nullopt;
    }
    co_return co_await navigator->push<OfficeEditResult>(form);
}

void OfficeEditorForm::follow()
{
    // What a save would send, for support logs and the end-to-end roads.
    qCInfo(lcScreen).noquote() << "form fields:" << QString::fromStdString(fields().dump());
    if (!isValid()) {
        setSaveAction({});
        return;
    }
    // The stored action can outlive the form, so it holds a guarded pointer rather than a bare
    // this.
    QPointer self(this);
    setSaveAction([self]() -> QCoro::Task<> {
        if (self)
            self->save();
        co_return;
    });
}

void OfficeEditorForm::save()
{
    if (!isValid())
        return;
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFromWith(this, OfficeEditResult{.fields = fields(), .remove = false});
}

QCoro::Task<> OfficeEditorForm::askDelete()
{
    QPointer self(this);
    ConfirmRequest question = deleteQuestion();
    question.danger = true;
    question.light = true;
    const bool confirmed = co_await confirmAction(this, std::move(question));
    // The page may be destroyed while the question is open, so self is tested before anything else
    // is used.
    if (!self || !confirmed)
        co_return;
    if (Navigator *navigator = Navigator::of(self))
        navigator->popFromWith(self.data(), OfficeEditResult{.remove = true});
}

} // namespace velk::kit
