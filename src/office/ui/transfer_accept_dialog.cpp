/*
 * Lets the user enter the received quantity for each line of a transfer and passes the lines to
 * the Send callback given by the caller. The constructor makes one field per line, and
 * acceptance() merges the typed texts back into a copy of the original. check(), submit() and
 * snapshot() all read that copy, so validation, request and unsaved-changes test see the same
 * values. Busy state and closing come from SubmitDialog.
 */
#include "office/ui/transfer_accept_dialog.h"

#include "i18n/transfers_l.h"
#include "kit/clamped_text.h"
#include "kit/formatted_line_edit.h"
#include "kit/office/settings_controls.h"
#include "kit/office_dialog.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "office/grouped_number_formatter.h"
#include "office/ui/captioned.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velk::office {

TransferAcceptDialog::TransferAcceptDialog(TransferAcceptance acceptance, Send send, QWidget *parent)
    : SubmitDialog(transfersL().cancel, transfersL().accept, parent)
    , m_acceptance(std::move(acceptance))
    , m_send(std::move(send))
{
    setObjectName(QStringLiteral("transferAcceptDialog"));
    const TransfersL &t = transfersL();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(wrappedLabel(t.acceptGuidance, 14, 400, palette::officeSecondary, content));
    for (qsizetype i = 0; i < m_acceptance.lines.size(); ++i) {
        const TransferAcceptance::Line &line = m_acceptance.lines[i];
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *left = new QVBoxLayout;
        left->setSpacing(2);
        auto *name = new ClampedText(15, 600, palette::officeText, 2, content);
        name->setText(line.name);
        left->addWidget(name);
        left->addWidget(plainLabel(t.sent + QStringLiteral(": ") + line.sentCaption + u' ' + line.unit, 13,
                                   400, palette::officeSecondary, content));
        row->addLayout(left, 1);
        QLineEdit *field = settingsLineEdit(QString(), content);
        field->setObjectName(QStringLiteral("receivedQuantity %1").arg(i));
        field->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        field->setText(line.receivedText);
        FormattedLineEdit::attach(field, std::make_shared<GroupedNumberFormatter>());
        // Fields are appended in line order, so m_fields[i] belongs to lines[i]; acceptance()
        // depends on this, and a skipped line would shift the rest.
        m_fields.append(field);
        QWidget *right = captioned(t.statusReceived + QStringLiteral(", ") + line.unit, field, content);
        right->setFixedWidth(kFieldWidth);
        row->addWidget(right, 0, Qt::AlignBottom);
        column->addLayout(row);
    }
    m_error = wrappedLabel(t.acceptError, 13, 400, palette::error, content);
    m_error->setObjectName(QStringLiteral("acceptError"));
    m_error->hide();
    column->addWidget(m_error);
    // Comes last, when the rows and the hidden error label are in place; it puts the content above
    // the base's buttons.
    setContent(content);
}

// m_acceptance itself is not changed by typing. Each call reads the fields afresh and replaces
// only receivedText, so names, units and sent amounts stay as given.
TransferAcceptance TransferAcceptDialog::acceptance() const
{
    TransferAcceptance typed = m_acceptance;
    for (qsizetype i = 0; i < typed.lines.size(); ++i)
        typed.lines[i].receivedText = m_fields[i]->text();
    return typed;
}

// One invalid acceptance shows a single message under all the lines, and returning false makes
// save() stop before submit().
bool TransferAcceptDialog::check()
{
    if (acceptance().isValid())
        return true;
    m_error->show();
    return false;
}

QCoro::Task<bool> TransferAcceptDialog::submit()
{
    // Copies: the dialog may be gone before the request ends.
    const Send send = m_send;
    // Built before the wait, so the request carries the quantities as they stood when Save was
    // pressed.
    const Json lines = acceptance().linesJson();
    co_return co_await send(lines);
}

QString TransferAcceptDialog::snapshot() const
{
    return acceptance().snapshot();
}

QCoro::Task<bool> TransferAcceptDialog::open(QWidget *context, TransferAcceptance acceptance, Send send)
{
    // The builder holds its own copies of the acceptance and the callback, independent of the
    // arguments.
    const ModalBuilder builder = [acceptance, send](QWidget *modal) -> QWidget * {
        return SubmitDialog::guarded(new TransferAcceptDialog(acceptance, send), modal);
    };
    OfficeDialogOptions options;
    options.maxWidth = 560;
    options.maxHeightFactor = 0.85;
    const std::optional<bool> taken =
        co_await showOfficeDialog<bool>(context, builder, transfersL().acceptTitle, options);
    // A dialog left without a result counts as not accepted, so the caller gets true only after
    // Send returned true.
    co_return taken.value_or(false);
}

} // namespace velk::office
