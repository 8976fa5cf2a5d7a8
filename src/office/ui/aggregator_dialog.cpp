/*
 * Edits one aggregator's label, commission and till switch in a modal and hands back the result.
 * open builds the widget inside an UnsavedGuard; the inputs write straight into m_draft, and
 * follow then brings the save button and the guard's save action in line with the draft. An answer
 * leaves through the Navigator, from save or, after a confirmation, from askDelete. Nothing is
 * sent to the service here: the caller acts on the Answer.
 */
#include "office/ui/aggregator_dialog.h"

#include "i18n/aggregators_l.h"
#include "i18n/string_table.h"
#include "kit/confirm_action.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/office_field.h"
#include "kit/office/settings_controls.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/office_dialog_button_row.h"
#include "kit/plain_label.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toggle_switch.h"
#include "kit/unsaved_guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

// The fields are filled from the draft before their signals are connected, so filling them does
// not count as an edit. The constructor does not call follow, because the guard is put round the
// dialog later; open calls it then.
AggregatorDialog::AggregatorDialog(AggregatorDraft draft, QWidget *parent)
    : QWidget(parent)
    , m_draft(std::move(draft))
{
    setObjectName(QStringLiteral("aggregatorDialog"));
    new ScreenPlaces(this, QStringLiteral("aggregator dialog"),
                     [](const QString &name) { return name == u"dialogSave"; });
    const AggregatorsL &t = aggregatorsL();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_label = settingsLineEdit(QString(), content);
    m_label->setObjectName(QStringLiteral("aggregatorLabel"));
    m_label->setMaxLength(AggregatorDraft::kMaxLabel);
    m_label->setText(m_draft.labelText);
    column->addWidget(new OfficeField(t.name, m_label, content));

    auto *commissionRow = new QWidget(content);
    auto *commissionLine = new QHBoxLayout(commissionRow);
    commissionLine->setContentsMargins(0, 0, 0, 0);
    commissionLine->setSpacing(8);
    m_commission = settingsLineEdit(QStringLiteral("0"), commissionRow);
    m_commission->setObjectName(QStringLiteral("aggregatorCommission"));
    m_commission->setFixedWidth(160);
    m_commission->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Lets through digits and both decimal separators in any order, so an empty field or 1,5.2 can
    // be typed. Whether the text can be saved is for the draft's canSave to say.
    m_commission->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), m_commission));
    m_commission->setText(m_draft.commissionText);
    commissionLine->addWidget(m_commission);
    commissionLine->addWidget(
        plainLabel(QStringLiteral("%"), 15, 400, palette::officeSecondary, commissionRow));
    commissionLine->addStretch(1);
    column->addWidget(new OfficeField(t.commission, commissionRow, content));

    m_active = new ToggleSwitch(m_draft.active);
    m_active->setObjectName(QStringLiteral("aggregatorActive"));
    column->addWidget(settingsSwitchRow(t.showOnTill, m_active, content));

    OfficeDialogActions actions{.cancelLabel = t.cancel, .onSave = [this] { save(); }, .saveLabel = t.save};
    // A blank draft or one from a preset has no stored row, so it gets no delete button.
    if (m_draft.row()) {
        actions.deleteLabel = t.remove;
        actions.onDelete = [this] { askDelete(); };
    }
    m_buttons = new OfficeDialogButtonRow(actions, this);
    m_buttons->setObjectName(QStringLiteral("aggregatorButtons"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OfficeDialogBody(content, m_buttons, this));

    connect(m_label, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.labelText = text;
        follow();
    });
    connect(m_commission, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.commissionText = text;
        follow();
    });
    connect(m_active, &QAbstractButton::toggled, this, [this](bool on) {
        m_draft.active = on;
        follow();
    });

    // A new row starts at its label; a quick add at the commission, the
    // label being the preset's.
    QLineEdit *first = m_draft.row() ? nullptr : m_draft.presetKey() ? m_commission : m_label;
    // For a stored row first is null, and no field takes the focus.
    if (first) {
        // Put off to the event loop: open creates the dialog without a parent, so it is in no
        // window yet while the constructor runs.
        QTimer::singleShot(0, first, [edit = QPointer<QLineEdit>(first)] {
            if (edit)
                edit->setFocus();
        });
    }
}

// Runs after an edit of any of the three inputs and once from open. Without an enclosing guard it
// just sets the button.
void AggregatorDialog::follow()
{
    if (KitButton *button = m_buttons->saveButton())
        button->setEnabled(m_draft.canSave());
    // The guard gets a save action while the draft can be saved and an empty one otherwise, the
    // same test as for the button. The action holds a weak pointer because the guard may keep it
    // longer than the dialog lives.
    if (UnsavedGuard *guard = UnsavedGuard::enclosing(this)) {
        QPointer<AggregatorDialog> self(this);
        guard->setSaveAction(m_draft.canSave() ? UnsavedGuard::SaveAction([self]() -> QCoro::Task<> {
            if (self)
                self->save();
            co_return;
        })
                                               : UnsavedGuard::SaveAction());
    }
}

void AggregatorDialog::save()
{
    // Tested again because the guard's action also ends here, not just the button that follow
    // disables.
    if (!m_draft.canSave())
        return;
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFromWith(this, Answer{.draft = m_draft, .remove = false});
}

QCoro::Task<> AggregatorDialog::askDelete()
{
    // The dialog can go away while the question is open, so after the await its members are
    // reached through self.
    QPointer<AggregatorDialog> self(this);
    const AggregatorsL &t = aggregatorsL();
    ConfirmRequest question;
    // The stored label: the question is about the row, not the edit.
    question.title =
        fmt(t.deleteQuestion,
            {{QStringLiteral("name"), m_draft.row() ? AggregatorDraft::label(*m_draft.row()) : QString()}});
    question.confirmLabel = t.remove;
    question.cancelLabel = t.cancel;
    question.danger = true;
    question.light = true;
    const bool confirmed = co_await confirmAction(this, std::move(question));
    if (!self || !confirmed)
        co_return;
    if (Navigator *navigator = Navigator::of(self))
        navigator->popFromWith(self.data(), Answer{.draft = self->m_draft, .remove = true});
}

QCoro::Task<std::optional<AggregatorDialog::Answer>> AggregatorDialog::open(QWidget *context,
                                                                            AggregatorDraft draft)
{
    const AggregatorsL &t = aggregatorsL();
    // A draft from a preset has no row either, so it opens under the title for a new aggregator.
    const QString title = draft.row() ? t.aggregator : t.newAggregator;
    const ModalBuilder builder = [draft](QWidget *modal) -> QWidget * {
        auto *dialog = new AggregatorDialog(draft);
        // The guard reads the draft through this weak pointer whenever it asks for a snapshot;
        // with the dialog gone it gets an empty one.
        QPointer<AggregatorDialog> live(dialog);
        auto *guard = new UnsavedGuard(
            [live] { return live ? Snapshot::fromJson(live->draft().snapshot()) : Snapshot(); }, {}, dialog,
            modal);
        // Has to come after the guard is made: follow looks for the enclosing guard, and before
        // this point there was none to take the save action.
        dialog->follow();
        return guard;
    };
    OfficeDialogOptions options;
    options.maxWidth = 480;
    co_return co_await showOfficeDialog<Answer>(context, builder, title, options);
}

} // namespace velk::office
