#pragma once

#include "core/json.h"
#include "core/service/staff_requests.h"
#include "kit/screen_namespaces.h"
#include "office/staff_card.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;

namespace velk::kit {
class OfficeFormPage;
class OfficeToggleChips;
} // namespace velk::kit

namespace velk::office {

// The body of the staff card: the name, phone, PIN and position on the
// left; the locations, commission, hourly rate and, for an owner or admin
// position, the password on the right; a red error line on top. It saves
// itself and closes with true; a failure keeps everything typed.
class StaffDialog : public QWidget
{
    Q_OBJECT
public:
    StaffDialog(std::optional<Json> staff, Json positions, Json locations, ServiceClient api, QString userId,
                QWidget *parent = nullptr);

    // Pushes the card as an office form page; true after a save.
    static QCoro::Task<bool> open(QWidget *context, QString title, std::optional<Json> staff, Json positions,
                                  Json locations, ServiceClient api, QString userId);

    const StaffCard &card() const { return m_card; }
    bool isSaving() const { return m_saving; }
    QLabel *errorLabel() const { return m_error; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *phoneEdit() const { return m_phone; }
    QLineEdit *pinEdit() const { return m_pin; }
    QAbstractButton *pinEye() const { return m_pinEye; }
    QComboBox *positionBox() const { return m_position; }
    OfficeToggleChips *locationChips() const { return m_locations; }
    QLineEdit *commissionEdit() const { return m_commission; }
    QLineEdit *hourlyRateEdit() const { return m_hourly; }
    QWidget *passwordBlock() const { return m_passwordBlock; }
    QLineEdit *passwordEdit() const { return m_password; }

    QCoro::Task<> save();

private:
    void follow();
    void showError(const std::optional<QString> &error);
    OfficeFormPage *page() const;

    StaffCard m_card;
    StaffRequests m_api;
    QString m_userId;
    bool m_saving = false;
    QLabel *m_error = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_pin = nullptr;
    QAbstractButton *m_pinEye = nullptr;
    QComboBox *m_position = nullptr;
    OfficeToggleChips *m_locations = nullptr;
    QLineEdit *m_commission = nullptr;
    QLineEdit *m_hourly = nullptr;
    QWidget *m_passwordBlock = nullptr;
    QLineEdit *m_password = nullptr;
};

} // namespace velk::office
