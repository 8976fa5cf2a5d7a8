#pragma once

#include "kit/screen_namespaces.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace velk::kit {
class OfficeDialogButtonRow;
} // namespace velk::kit

namespace velk::office {

// What the guest form closes with when saved: the trimmed phone and name.
struct CustomerDialogResult
{
    QString phone;
    QString name;
};

// The guest form: the phone and the name. An existing guest's phone is
// shown but cannot be changed (it is who the guest is); save needs a phone.
class CustomerDialog : public QWidget
{
    Q_OBJECT
public:
    CustomerDialog(const QString &phone, const QString &name, QWidget *parent = nullptr);

    // Opens the form, for a new guest when `phone` is empty; none when it was
    // left without saving.
    static QCoro::Task<std::optional<CustomerDialogResult>> open(QWidget *context, QString phone,
                                                                 QString name);

    QLineEdit *phoneEdit() const { return m_phone; }
    QLineEdit *nameEdit() const { return m_name; }
    kit::OfficeDialogButtonRow *buttons() const { return m_buttons; }
    // The trimmed pair, as the unsaved-changes guard compares it.
    QString snapshot() const;

private:
    bool canSave() const;
    void follow();
    void save();

    QLineEdit *m_phone = nullptr;
    QLineEdit *m_name = nullptr;
    kit::OfficeDialogButtonRow *m_buttons = nullptr;
};

} // namespace velk::office
