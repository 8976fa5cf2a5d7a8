#pragma once

#include "kit/screen_namespaces.h"
#include "office/stock_movement_form.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace velk::kit {
class KitButton;
class UnsavedGuard;
} // namespace velk::kit

namespace velk::office {

class ExpiryDateField;
class ExpiryReasonChip;

// The figures of one stock movement: the quantity, for a supply its price
// and best-before day, and a note. Save follows the quantity on every edit;
// leaving with something typed asks first. The dialog only collects: it
// closes with the form and its opener sends it.
class StockMovementDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 420;

    struct Setup
    {
        QString title;
        // The starting texts and the movement's type.
        StockMovementForm form;
        QString quantityCaption;
        // A line of a stock document: never 0, never a note.
        bool documentLine = false;
        bool withNote = true;
        // The reason chip over the note (a single write-off).
        bool reasonChip = false;
        // A grey line over the quantity; none when empty.
        QString headLine;
        QString saveLabel;
        QString quantityName = QStringLiteral("stockMovementQty");
    };

    explicit StockMovementDialog(Setup setup, QWidget *parent = nullptr);

    // The form once saved; none when the dialog was left otherwise.
    static QCoro::Task<std::optional<StockMovementForm>> open(QWidget *context, Setup setup);

    const StockMovementForm &form() const { return m_form; }
    QLineEdit *quantityEdit() const { return m_quantity; }
    QLineEdit *priceEdit() const { return m_price; }
    QLineEdit *noteEdit() const { return m_note; }
    ExpiryDateField *expiryField() const { return m_expiry; }
    ExpiryReasonChip *reasonChip() const { return m_chip; }
    KitButton *saveButton() const { return m_save; }
    KitButton *cancelButton() const { return m_cancel; }

    void save();
    // A day picked in (or cleared from) the best-before field.
    void setExpiry(std::optional<QDate> day);

private:
    QWidget *buildContent();
    void follow();

    Setup m_setup;
    StockMovementForm m_form;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_price = nullptr;
    QLineEdit *m_note = nullptr;
    ExpiryDateField *m_expiry = nullptr;
    ExpiryReasonChip *m_chip = nullptr;
    KitButton *m_save = nullptr;
    KitButton *m_cancel = nullptr;
    UnsavedGuard *m_guard = nullptr;
};

} // namespace velk::office
