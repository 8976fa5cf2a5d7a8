/*
 * Collects the figures of one stock movement in a form and returns that form to whoever opened the
 * dialog. Each edit writes its text into m_form and calls follow(), which brings the Save button
 * and the guard against unsaved changes in line with whether the form can be saved. save() closes
 * the dialog with the form as its result. open() ties this together: it builds the dialog, puts
 * the guard around it, and calls follow() again once the guard can be found.
 */
#include "office/ui/stock_movement_dialog.h"

#include "core/numbers/grouped_decimal_input_formatter.h"
#include "i18n/stock_levels_l.h"
#include "kit/formatted_line_edit.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/settings_controls.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/office_dialog_button_row.h"
#include "kit/plain_label.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/unsaved_guard.h"
#include "office/ui/expiry_date_field.h"
#include "office/ui/expiry_reason_chip.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// The starting text goes in before the caller connects to textChanged, so filling the field does
// not run the edit handler.
QLineEdit *numberEdit(const QString &text, int decimals, QWidget *parent)
{
    QLineEdit *edit = settingsLineEdit(QString(), parent);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    edit->setText(text);
    FormattedLineEdit::attach(edit, std::make_shared<GroupedDecimalInputFormatter>(decimals));
    return edit;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    return wrappedLabel(text, 13, 500, palette::officeSecondary, parent);
}

} // namespace

// m_form is copied from m_setup, not from the argument, which has been moved from by then; this
// needs m_setup to stay declared before m_form. The buttons are made ahead of the content so that
// m_save is set before follow() can run, as it uses the pointer unchecked.
StockMovementDialog::StockMovementDialog(Setup setup, QWidget *parent)
    : QWidget(parent)
    , m_setup(std::move(setup))
    , m_form(m_setup.form)
{
    const StockLevelsL &t = stockLevelsL();
    setObjectName(QStringLiteral("stockMovementDialog"));
    auto *buttons = new OfficeDialogButtonRow(
        {.cancelLabel = t.cancel, .onSave = [this] { save(); }, .saveLabel = m_setup.saveLabel}, this);
    m_save = buttons->saveButton();
    m_save->setObjectName(QStringLiteral("stockMovementSave"));
    m_cancel = buttons->cancelButton();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OfficeDialogBody(buildContent(), buttons, this));
    new ScreenPlaces(this);
    // No edit has happened yet, so the starting texts need this call to settle the Save button.
    follow();
}

// Fields the movement has no use for are not built, and their pointers stay null: the price and
// the best-before day without a supply, the note and its chip when there is no note. Code using
// the accessors has to allow for that.
QWidget *StockMovementDialog::buildContent()
{
    const StockLevelsL &t = stockLevelsL();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("stockMovementContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (!m_setup.headLine.isEmpty()) {
        QLabel *head = wrappedLabel(m_setup.headLine, 13, 400, palette::officeSecondary, content);
        head->setObjectName(QStringLiteral("stockMovementHead"));
        column->addWidget(head);
        column->addSpacing(6);
    }
    column->addWidget(caption(m_setup.quantityCaption, content));
    m_quantity = numberEdit(m_form.quantityText, 3, content);
    m_quantity->setObjectName(m_setup.quantityName);
    connect(m_quantity, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_form.quantityText = text;
        follow();
    });
    column->addWidget(settingsFieldWithClear(m_quantity, content));
    if (m_form.isSupply()) {
        column->addSpacing(8);
        column->addWidget(caption(t.costPerUnit, content));
        QLabel *hint = wrappedLabel(t.priceHint, 12, 400, palette::officeSecondary, content);
        hint->setObjectName(QStringLiteral("stockMovementPriceHint"));
        column->addWidget(hint);
        m_price = numberEdit(m_form.priceText, 2, content);
        m_price->setObjectName(QStringLiteral("stockMovementPrice"));
        connect(m_price, &QLineEdit::textChanged, this, [this](const QString &text) {
            m_form.priceText = text;
            follow();
        });
        column->addWidget(settingsFieldWithClear(m_price, content));
        column->addSpacing(8);
        QPointer<StockMovementDialog> self(this);
        m_expiry = new ExpiryDateField(
            m_form.expiresAt,
            [self](std::optional<QDate> day) {
                if (self)
                    self->setExpiry(day);
            },
            true, content);
        column->addWidget(m_expiry);
    }
    // A document line gets no note even while withNote is true. The reason chip is built on the
    // note field, so reasonChip has no effect without one.
    if (m_setup.withNote && !m_setup.documentLine) {
        column->addSpacing(8);
        column->addWidget(caption(t.note, content));
        m_note = settingsLineEdit(QString(), content);
        m_note->setObjectName(QStringLiteral("stockMovementNote"));
        m_note->setText(m_form.noteText);
        connect(m_note, &QLineEdit::textChanged, this, [this](const QString &text) {
            m_form.noteText = text;
            follow();
        });
        column->addWidget(settingsFieldWithClear(m_note, content));
        if (m_setup.reasonChip) {
            m_chip = new ExpiryReasonChip(m_note, content);
            auto *chipRow = new QHBoxLayout;
            chipRow->setContentsMargins(0, 4, 0, 0);
            chipRow->addWidget(m_chip);
            chipRow->addStretch(1);
            column->addLayout(chipRow);
        }
    }
    // Once the dialog is shown, the quantity takes the cursor.
    QTimer::singleShot(0, m_quantity, [edit = QPointer<QLineEdit>(m_quantity)] {
        if (edit)
            edit->setFocus(Qt::OtherFocusReason);
    });
    return content;
}

void StockMovementDialog::follow()
{
    const bool canSave = m_form.canSave(m_setup.documentLine);
    m_save->setEnabled(canSave);
    // The constructor's call comes before open() has put a guard around the dialog. The search is
    // repeated on later calls until it finds one, which is then kept.
    if (!m_guard)
        m_guard = UnsavedGuard::enclosing(this);
    // The guard is changed only when the answer flips: the first edit that makes the form valid
    // hands it a save action, further valid edits leave it alone, and an empty action takes saving
    // away again.
    if (m_guard && canSave != m_guard->canSave()) {
        QPointer<StockMovementDialog> self(this);
        m_guard->setSaveAction(canSave ? UnsavedGuard::SaveAction([self]() -> QCoro::Task<> {
            if (self)
                self->save();
            co_return;
        })
                                       : UnsavedGuard::SaveAction());
    }
}

void StockMovementDialog::setExpiry(std::optional<QDate> day)
{
    // Only a supply has the field, so for other movements the day is ignored and the form stays as
    // it was.
    if (!m_expiry)
        return;
    m_form.expiresAt = day;
    m_expiry->setValue(day);
    follow();
}

void StockMovementDialog::save()
{
    // The guard's save action and direct callers get here without the button, so its disabled
    // state is not enough and the form is checked again.
    if (!m_form.canSave(m_setup.documentLine))
        return;
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFromWith(this, m_form);
}

QCoro::Task<std::optional<StockMovementForm>> StockMovementDialog::open(QWidget *context, Setup setup)
{
    const QString title = setup.title;
    // The builder keeps its own copy of the setup, and each call makes a new dialog from it.
    const ModalBuilder builder = [setup](QWidget *modal) -> QWidget * {
        auto *dialog = new StockMovementDialog(setup);
        QPointer<StockMovementDialog> live(dialog);
        // The guard reads the form through a guarded pointer and gets an empty snapshot once the
        // dialog is gone.
        auto *guard = new UnsavedGuard([live] { return live ? live->form().snapshot() : Snapshot(); }, {},
                                       dialog, modal);
        // The dialog now sits inside the guard, so this call can find it and pass on the save
        // action if the starting form can already be saved.
        dialog->follow();
        return guard;
    };
    // Named, not a braced temporary: GCC 12 mishandles those inside co_await.
    OfficeDialogOptions options;
    options.maxWidth = kMaxWidth;
    const std::optional<StockMovementForm> form =
        co_await showOfficeDialog<StockMovementForm>(context, builder, title, options);
    co_return form;
}

} // namespace velk::office
