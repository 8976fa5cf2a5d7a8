/*
 * A tap reads the note through one callback, puts the reason before it and writes the result back
 * through another, so one chip serves both a single-line and a multi-line editor. The editor's
 * textChanged signal, raised by typing and by the chip's own write alike, runs follow(), which
 * reads the text again and turns the chip on or off.
 */
#include "office/ui/expiry_reason_chip.h"

#include "i18n/stock_expiry_l.h"
#include "kit/icons.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace velk::office {

ExpiryReasonChip::ExpiryReasonChip(std::function<QString()> read, std::function<void(const QString &)> write,
                                   QWidget *parent)
    : OfficeChip(stockExpiryL().expiredReason, false, parent)
    , m_read(std::move(read))
    , m_write(std::move(write))
{
    setObjectName(QStringLiteral("expiry-reason-chip"));
    setLeadingGlyph(kit::icon::eventBusy);
    connect(this, &QAbstractButton::clicked, this, [this] { m_write(withReason(m_read())); });
}

// The callbacks hold the editor by QPointer: once it is destroyed, reading gives an empty string
// and writing does nothing.
ExpiryReasonChip::ExpiryReasonChip(QLineEdit *note, QWidget *parent)
    : ExpiryReasonChip([note = QPointer<QLineEdit>(note)] { return note ? note->text() : QString(); },
                       [note = QPointer<QLineEdit>(note)](const QString &text) {
                           if (note)
                               note->setText(text);
                       },
                       parent)
{
    connect(note, &QLineEdit::textChanged, this, &ExpiryReasonChip::follow);
    follow();
}

ExpiryReasonChip::ExpiryReasonChip(QPlainTextEdit *note, QWidget *parent)
    : ExpiryReasonChip(
          [note = QPointer<QPlainTextEdit>(note)] { return note ? note->toPlainText() : QString(); },
          [note = QPointer<QPlainTextEdit>(note)](const QString &text) {
              if (note)
                  note->setPlainText(text);
          },
          parent)
{
    connect(note, &QPlainTextEdit::textChanged, this, &ExpiryReasonChip::follow);
    follow();
}

QString ExpiryReasonChip::withReason(const QString &note)
{
    // The note " torn box " becomes the reason, ". " and "torn box"; a note of spaces alone
    // becomes just the reason.
    const QString reason = stockExpiryL().expiredReason;
    const QString trimmed = note.trimmed();
    return trimmed.isEmpty() ? reason : reason + QStringLiteral(". ") + trimmed;
}

void ExpiryReasonChip::follow()
{
    // As typed: a note that begins with a space does not hold the reason yet.
    setEnabled(!m_read().startsWith(stockExpiryL().expiredReason));
}

} // namespace velk::office
