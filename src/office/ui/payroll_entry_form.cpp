/*
 * Collects a new payroll entry and hands it to whoever awaits open(). The controls write into one
 * shared draft and then call follow(), which shows or hides the till switch and tells the
 * surrounding page whether saving is possible. save() pops the page with the draft's result, which
 * ends the wait in open(). The form is built before its page, so follow() has to run again once
 * the page exists.
 */
#include "office/ui/payroll_entry_form.h"

#include "core/numbers/money_input_formatter.h"
#include "i18n/payroll_l.h"
#include "kit/formatted_line_edit.h"
#include "kit/navigator.h"
#include "kit/office/office_choice_chips.h"
#include "kit/office/office_field.h"
#include "kit/office/office_form_columns.h"
#include "kit/office/office_form_page.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "kit/toggle_switch.h"
#include "office/payroll_month.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

PayrollEntryForm::PayrollEntryForm(QWidget *parent)
    : QWidget(parent)
{
    const PayrollL &t = payrollL();
    setObjectName(QStringLiteral("payrollEntryForm"));
    QList<OfficeOption> kinds;
    for (const char *kind : {"payout", "advance", "bonus", "fine"}) {
        const QString key = QString::fromLatin1(kind);
        // The key is what the draft stores; the label is what the chip shows.
        kinds.append({key, payrollKindLabel(t, key)});
    }
    // The callback runs on a tap, when m_kinds has long been assigned, so it can move the
    // selection through it.
    m_kinds = new OfficeChoiceChips(
        kinds, m_draft.kind,
        [this](const QVariant &kind) {
            m_draft.kind = kind.toString();
            m_kinds->setSelected(kind);
            follow();
        },
        this);
    m_kinds->setObjectName(QStringLiteral("payrollKinds"));
    m_kinds->setShowsChecks(false);

    m_amount = settingsLineEdit(QString(), this);
    m_amount->setObjectName(QStringLiteral("payrollAmount"));
    m_amount->setInputMethodHints(Qt::ImhDigitsOnly);
    FormattedLineEdit::attach(m_amount, std::make_shared<MoneyInputFormatter>());

    m_fromCash = new ToggleSwitch(false, this);
    m_fromCash->setObjectName(QStringLiteral("payrollFromCash"));
    m_fromCashBlock = new QWidget(this);
    auto *block = new QVBoxLayout(m_fromCashBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(2);
    block->addWidget(settingsSwitchRow(t.fromCash, m_fromCash, m_fromCashBlock));
    block->addWidget(wrappedLabel(t.fromCashHint, 13, 400, palette::officeSecondary, m_fromCashBlock));

    m_note = settingsTextEdit(QString(), 3, this);
    m_note->setObjectName(QStringLiteral("payrollNote"));
    auto *noteRow = new QWidget(this);
    auto *noteLine = new QHBoxLayout(noteRow);
    noteLine->setContentsMargins(0, 0, 0, 0);
    noteLine->setSpacing(4);
    m_note->setParent(noteRow);
    noteLine->addWidget(m_note, 1);
    noteLine->addWidget(clearFieldSuffix(
                            m_note, [this] { m_note->clear(); }, noteRow),
                        0, Qt::AlignTop);

    auto *columns = new OfficeFormColumns(
        {new OfficeField(t.kind, m_kinds, this),
         new OfficeField(t.amount, settingsFieldWithClear(m_amount, this), this), m_fromCashBlock},
        {new OfficeField(t.note, noteRow, this)}, std::nullopt, std::nullopt, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(columns);

    // The draft takes the field's text as it stands, formatting included; no number is read from
    // it here.
    connect(m_amount, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.amountText = text;
        follow();
    });
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        m_draft.note = m_note->toPlainText();
        follow();
    });
    connect(m_fromCash, &QAbstractButton::toggled, this, [this](bool on) {
        m_draft.fromCash = on;
        follow();
    });
    // Focus waits for the event loop, so the constructor has finished by then. With m_amount as
    // its context the timer does not fire once the field is gone.
    QTimer::singleShot(0, m_amount, [edit = QPointer<QLineEdit>(m_amount)] {
        if (edit)
            edit->setFocus();
    });
    // Settles the switch block for the draft's starting kind, before anything is typed.
    follow();
}

OfficeFormPage *PayrollEntryForm::page() const
{
    return OfficeFormPage::of(const_cast<PayrollEntryForm *>(this));
}

void PayrollEntryForm::follow()
{
    // Hidden, the switch keeps its place: another kind and back shows it as left.
    m_fromCashBlock->setVisible(m_draft.moneyOut());
    // Null while the constructor runs, as the form is not in a page yet. Afterwards the offer is
    // renewed on each change, so it follows the draft both ways: an amount cleared again is judged
    // anew.
    if (OfficeFormPage *form = page())
        form->offerSave(m_draft.canSave(), this, [this] { save(); });
}

void PayrollEntryForm::save()
{
    // save() is public and can be called without the page's button, so it checks the draft itself.
    if (!m_draft.canSave())
        return;
    // Without a navigator nothing is popped and the draft stays as typed.
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFromWith(this, m_draft.result());
}

QCoro::Task<std::optional<PayrollEntryResult>> PayrollEntryForm::open(QWidget *context, QString name)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    const PayrollL &t = payrollL();
    auto *form = new PayrollEntryForm;
    // The page holds the snapshot callback and may call it when the form is already destroyed; it
    // then gets an empty Snapshot.
    QPointer<PayrollEntryForm> live(form);
    auto *page =
        new OfficeFormPage({.snapshot = [live] { return live ? live->draft().snapshot() : Snapshot(); },
                            .title = name + QStringLiteral(": ") + t.newEntry,
                            .saveLabel = t.save,
                            .backLabel = t.cancel,
                            .maxWidth = 1000},
                           form);
    page->setObjectName(QStringLiteral("payrollEntryPage"));
    // The call in the constructor came too early to reach the page; without this one, saving would
    // not be offered until the first edit.
    form->follow();
    co_return co_await navigator->push<PayrollEntryResult>(page);
}

} // namespace velk::office
