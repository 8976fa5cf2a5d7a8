#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace velk::kit {
class OfficeDialogButtonRow;
} // namespace velk::kit

namespace velk::office {

// What the supplier dialog closes with when the user saved or confirmed the delete.
struct SupplierDialogResult
{
    bool remove = false;
    QString name;
    QString phone;
    QString note;
};

// The body of the supplier dialog: name, phone and note, with delete for an
// existing supplier. Save needs a name that is not blank.
class SupplierDialog : public QWidget
{
    Q_OBJECT
public:
    // `supplier`: the record being edited; none for a new one.
    explicit SupplierDialog(std::optional<Json> supplier, QWidget *parent = nullptr);

    // Opens the dialog; none when it was left without saving or deleting.
    static QCoro::Task<std::optional<SupplierDialogResult>> open(QWidget *context,
                                                                 std::optional<Json> supplier);

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *phoneEdit() const { return m_phone; }
    QPlainTextEdit *noteEdit() const { return m_note; }
    kit::OfficeDialogButtonRow *buttons() const { return m_buttons; }
    // The three trimmed texts, as the unsaved-changes guard compares them.
    QString snapshot() const;

private:
    bool canSave() const;
    void follow();
    void save();
    QCoro::Task<> askDelete();

    std::optional<Json> m_supplier;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_phone = nullptr;
    QPlainTextEdit *m_note = nullptr;
    kit::OfficeDialogButtonRow *m_buttons = nullptr;
};

} // namespace velk::office
