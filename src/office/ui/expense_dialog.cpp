/*
 * Edits one expense in a modal dialog and closes with a Result holding either the fields to save
 * or a delete. The inputs write into m_draft and call follow(), which sets the save button and the
 * save action of the enclosing UnsavedGuard from the same canSave() answer. open() is the entry
 * point: it builds the dialog, wraps it in the guard and waits for the Result. The guard does not
 * exist while the constructor runs, so open() calls follow() once more afterwards.
 */
#include "office/ui/expense_dialog.h"

#include "core/numbers/money_input_formatter.h"
#include "i18n/expenses_l.h"
#include "kit/ask_delete_then_close.h"
#include "kit/confirm_action.h"
#include "kit/flow_layout.h"
#include "kit/formatted_line_edit.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_field.h"
#include "kit/office/office_picker_field.h"
#include "kit/office/office_segments.h"
#include "kit/office/pick_office_date.h"
#include "kit/office/settings_controls.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/office_dialog_button_row.h"
#include "kit/screen_places.h"
#include "kit/unsaved_guard.h"
#include "platform/clock.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// An invalid date gives an empty text; 5 March 2024 gives "05.03.2024".
QString dateText(const QDateTime &at)
{
    return at.isValid() ? at.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace

ExpenseDialog::ExpenseDialog(std::optional<Json> expense, QString locationId, QWidget *parent)
    : QWidget(parent)
    , m_existing(expense.has_value())
    , m_locationId(std::move(locationId))
{
    setObjectName(QStringLiteral("expenseDialog"));
    const ExpensesL &t = expensesL();
    const QDateTime now = platform::Clock::instance().now();
    m_draft = expense ? ExpenseDraft::of(*expense, now) : ExpenseDraft::fresh(now);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_category = settingsLineEdit(QString(), content);
    m_category->setObjectName(QStringLiteral("expenseCategory"));
    m_category->setText(m_draft.category);
    auto *categoryBlock = new QWidget(content);
    auto *categoryColumn = new QVBoxLayout(categoryBlock);
    categoryColumn->setContentsMargins(0, 0, 0, 0);
    categoryColumn->setSpacing(8);
    categoryColumn->addWidget(settingsFieldWithClear(m_category, categoryBlock));
    auto *chips = new QWidget(categoryBlock);
    auto *flow = new FlowLayout(chips, 8);
    for (const QString &preset : {t.presetRent, t.presetSalary, t.presetUtilities, t.presetAdvertising,
                                  t.presetRepairs, t.presetOther}) {
        auto *chip = new OfficeChip(preset, false, chips);
        chip->setObjectName(QStringLiteral("expensePreset"));
        // A preset only fills in the category field. The text then reaches the draft through
        // textChanged, just as typing does, and can still be edited.
        connect(chip, &QAbstractButton::clicked, this, [this, preset] { m_category->setText(preset); });
        flow->addWidget(chip);
        m_presets.append(chip);
    }
    categoryColumn->addWidget(chips);
    column->addWidget(new OfficeField(t.categoryLabel, categoryBlock, content));

    m_amount = settingsLineEdit(QString(), content);
    m_amount->setObjectName(QStringLiteral("expenseAmount"));
    // The hint merely suggests a digit keyboard to the input method; the typed text itself goes
    // through the formatter attached below.
    m_amount->setInputMethodHints(Qt::ImhDigitsOnly);
    FormattedLineEdit::attach(m_amount, std::make_shared<MoneyInputFormatter>());
    m_amount->setText(m_draft.amountText);
    column->addWidget(new OfficeField(t.amountLabel, settingsFieldWithClear(m_amount, content), content));

    m_date = new OfficePickerField(
        dateText(m_draft.incurredAt), icon::calendarToday, [this] { pickDate(); }, content);
    m_date->setObjectName(QStringLiteral("expenseDate"));
    column->addWidget(new OfficeField(t.dateLabel, m_date, content));

    // The segment values are booleans: true stands for the whole organisation, false for this
    // location. The callback moves the selection itself, and it can use m_scope because a choice
    // comes only after the assignment is done.
    m_scope = new OfficeSegments(
        {{true, t.wholeOrganisation}, {false, t.thisLocation}}, m_draft.wholeOrganisation,
        [this](const QVariant &whole) {
            m_draft.wholeOrganisation = whole.toBool();
            m_scope->setSelected(whole);
            follow();
        },
        content);
    m_scope->setObjectName(QStringLiteral("expenseScope"));
    column->addWidget(new OfficeField(t.scopeLabel, m_scope, content));

    m_note = settingsTextEdit(QString(), 2, content);
    m_note->setObjectName(QStringLiteral("expenseNote"));
    m_note->setPlainText(m_draft.note);
    column->addWidget(new OfficeField(t.noteLabel, m_note, content));

    OfficeDialogActions actions{.cancelLabel = t.cancel, .onSave = [this] { save(); }, .saveLabel = t.save};
    // A new expense has nothing stored to delete, so both delete entries stay unset for it.
    if (m_existing) {
        actions.deleteLabel = t.deleteAction;
        actions.onDelete = [this] { askDelete(); };
    }
    m_buttons = new OfficeDialogButtonRow(actions, this);
    m_buttons->setObjectName(QStringLiteral("expenseButtons"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OfficeDialogBody(content, m_buttons, this));
    // Where its fields and buttons stand, for support logs and the end-to-end roads.
    new ScreenPlaces(this, QStringLiteral("expense dialog"), [](const QString &name) {
        return name.startsWith(u"expense") || name.startsWith(u"dialog");
    });

    // Connected after the fields are filled, so loading the draft does not write back into it.
    // follow() also needs m_buttons, which exists by now.
    connect(m_category, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.category = text;
        follow();
    });
    connect(m_amount, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.amountText = text;
        follow();
    });
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        // QPlainTextEdit's textChanged carries no text, so the note is read from the widget.
        m_draft.note = m_note->toPlainText();
        follow();
    });
    // Only a new expense starts with the caret in the category. The focus is set from the event
    // loop, after construction has finished.
    if (!m_existing) {
        QTimer::singleShot(0, m_category, [edit = QPointer<QLineEdit>(m_category)] {
            if (edit)
                edit->setFocus();
        });
    }
    // Sets the save button's first state; no input has changed yet, so nothing else would have
    // done it.
    follow();
}

// Must run after every change to the draft. The button and the guard then agree: a draft that
// cannot be saved disables the one and leaves the other with an empty action.
void ExpenseDialog::follow()
{
    const bool can = m_draft.canSave();
    if (KitButton *button = m_buttons->saveButton())
        button->setEnabled(can);
    if (UnsavedGuard *guard = UnsavedGuard::enclosing(this)) {
        // The guard keeps this action beyond the present call, so it holds a guarded pointer and
        // does nothing if the dialog is gone.
        QPointer<ExpenseDialog> self(this);
        guard->setSaveAction(can ? UnsavedGuard::SaveAction([self]() -> QCoro::Task<> {
            if (self)
                self->save();
            co_return;
        })
                                 : UnsavedGuard::SaveAction());
    }
}

void ExpenseDialog::save()
{
    // Saving can start from the button or from the guard's action, so the draft is checked here as
    // well, whichever way the call came.
    if (!m_draft.canSave())
        return;
    // Closing carries the fields out as the Result; nothing is written to storage here. The
    // location id joins the draft's fields at this point.
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFromWith(this, Result{.remove = false, .fields = m_draft.fields(m_locationId)});
}

// Cancelling leaves the draft untouched. A picked day replaces the whole moment with its midnight:
// an expense at 14:35 on 5 March, moved to 6 March, becomes 00:00 on 6 March, and picking 5 March
// again also drops the 14:35.
QCoro::Task<> ExpenseDialog::pickDate()
{
    QPointer<ExpenseDialog> self(this);
    const QDate initial = m_draft.incurredAt.date();
    const QString title = expensesL().dateLabel;
    const std::optional<QDate> picked =
        co_await pickOfficeDate(this, title, initial, QDate(2020, 1, 1), QDate(2100, 1, 1));
    // The dialog may have been closed while the picker was open, so `self` is tested before any
    // member is touched.
    if (!self || !picked)
        co_return;
    m_draft.incurredAt = QDateTime(*picked, QTime(0, 0));
    m_date->setText(dateText(m_draft.incurredAt));
    follow();
}

QCoro::Task<> ExpenseDialog::askDelete()
{
    const ExpensesL &t = expensesL();
    ConfirmRequest question;
    question.title = t.deleteTitle;
    question.message = t.deleteMessage;
    question.confirmLabel = t.deleteAction;
    question.cancelLabel = t.cancel;
    // A delete takes nothing from the draft, so the fields are an empty object and unsaved edits
    // are not carried along.
    const Result answer{.remove = true, .fields = Json::object()};
    co_await askDeleteThenClose(this, std::move(question), answer);
}

QCoro::Task<std::optional<ExpenseDialog::Result>>
ExpenseDialog::open(QWidget *context, std::optional<Json> expense, QString locationId)
{
    const ExpensesL &t = expensesL();
    const QString title = expense ? t.expenseTitle : t.newExpenseTitle;
    // The builder captures copies of the expense and the location id, so it does not rely on this
    // function's parameters.
    const ModalBuilder builder = [expense, locationId](QWidget *modal) -> QWidget * {
        auto *dialog = new ExpenseDialog(expense, locationId);
        // The guard calls the snapshot function later on, when the dialog may already be gone; an
        // empty Snapshot is returned then.
        QPointer<ExpenseDialog> live(dialog);
        auto *guard = new UnsavedGuard(
            [live] { return live ? Snapshot::fromJson(live->snapshot()) : Snapshot(); }, {}, dialog, modal);
        // The dialog now sits inside the guard, so this call finds it and hands over the save
        // action. Without it the guard would have none from follow() until the first edit.
        dialog->follow();
        return guard;
    };
    OfficeDialogOptions options;
    options.maxWidth = 480;
    co_return co_await showOfficeDialog<Result>(context, builder, title, options);
}

} // namespace velk::office
