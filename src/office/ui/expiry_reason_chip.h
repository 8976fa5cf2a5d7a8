#pragma once

#include <QPointer>
#include <QString>

#include <functional>

#include "kit/office/office_chip.h"
#include "kit/screen_namespaces.h"

class QLineEdit;
class QPlainTextEdit;

namespace velk::office {

// Puts the expiry reason before a write-off's note: "Истёк срок годности",
// or "Истёк срок годности. " and the trimmed note. It follows the note and
// is disabled while the note, as typed, already begins with the reason.
class ExpiryReasonChip : public OfficeChip
{
    Q_OBJECT
public:
    explicit ExpiryReasonChip(QLineEdit *note, QWidget *parent = nullptr);
    explicit ExpiryReasonChip(QPlainTextEdit *note, QWidget *parent = nullptr);

    // The note with the reason put before it.
    static QString withReason(const QString &note);

private:
    ExpiryReasonChip(std::function<QString()> read, std::function<void(const QString &)> write,
                     QWidget *parent);
    void follow();

    std::function<QString()> m_read;
    std::function<void(const QString &)> m_write;
};

} // namespace velk::office
