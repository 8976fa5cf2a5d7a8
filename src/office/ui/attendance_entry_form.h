#pragma once

#include "kit/screen_namespaces.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::kit {
class OfficeDialogButtonRow;
class OfficePickerField;
} // namespace velk::kit

namespace velk::office {

// The body that corrects an attendance entry: its clock-in, and its
// clock-out, which a cross takes away (the entry is open again once saved).
class AttendanceEntryForm : public QWidget
{
    Q_OBJECT
public:
    struct Result
    {
        QDateTime clockedInAt;
        std::optional<QDateTime> clockedOutAt;
    };

    AttendanceEntryForm(QDateTime clockedInAt, std::optional<QDateTime> clockedOutAt,
                        QWidget *parent = nullptr);

    // Opens the form titled with the employee's name; none when left unsaved.
    static QCoro::Task<std::optional<Result>> open(QWidget *context, QString name, QDateTime clockedInAt,
                                                   std::optional<QDateTime> clockedOutAt);

    OfficePickerField *clockInField() const { return m_in; }
    OfficePickerField *clockOutField() const { return m_out; }
    OfficeDialogButtonRow *buttons() const { return m_buttons; }
    const Result &held() const { return m_held; }
    QString snapshot() const;

private:
    void showOut();
    void save();
    QCoro::Task<> pickIn();
    QCoro::Task<> pickOut();

    Result m_held;
    OfficePickerField *m_in = nullptr;
    OfficePickerField *m_out = nullptr;
    OfficeDialogButtonRow *m_buttons = nullptr;
};

} // namespace velk::office
