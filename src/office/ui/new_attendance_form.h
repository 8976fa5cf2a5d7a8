#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;

namespace velk::kit {
class OfficeDialogButtonRow;
class OfficePickerField;
} // namespace velk::kit

namespace velk::office {

// The body of the new attendance entry: the employee out of the roster, the
// clock-in (09:00 of the day shown to start with) and the clock-out, unset
// until picked and never unset again here. The service judges the times.
class NewAttendanceForm : public QWidget
{
    Q_OBJECT
public:
    struct Result
    {
        QString userId;
        QDateTime clockedInAt;
        std::optional<QDateTime> clockedOutAt;
    };

    // `staff`: the roster's members (`id`, `name`).
    NewAttendanceForm(Json staff, QDate day, QWidget *parent = nullptr);

    // Opens the form in an office dialog; none when it was left unsaved.
    static QCoro::Task<std::optional<Result>> open(QWidget *context, Json staff, QDate day);

    QComboBox *employeeBox() const { return m_employee; }
    OfficePickerField *clockInField() const { return m_in; }
    OfficePickerField *clockOutField() const { return m_out; }
    OfficeDialogButtonRow *buttons() const { return m_buttons; }
    const Result &held() const { return m_held; }
    // The employee and both times as the unsaved-changes guard compares them.
    QString snapshot() const;

private:
    bool canSave() const;
    void follow();
    void save();
    QCoro::Task<> pickIn();
    QCoro::Task<> pickOut();

    Json m_staff;
    Result m_held;
    QComboBox *m_employee = nullptr;
    OfficePickerField *m_in = nullptr;
    OfficePickerField *m_out = nullptr;
    OfficeDialogButtonRow *m_buttons = nullptr;
};

} // namespace velk::office
