#pragma once

#include "core/json.h"
#include "core/snapshot.h"
#include "kit/screen_namespaces.h"

#include <QString>
#include <QTime>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;

namespace velk::kit {
class OfficeDialogButtonRow;
class OfficePickerField;
} // namespace velk::kit

namespace velk::office {

// The body of the shift dialog: start and end on the 24-hour clock, a hint
// while the end is not after the start (the shift then ends the next day),
// and a note; delete for an existing shift, after a question. It edits times
// of the day, never the date.
class ShiftDialog : public QWidget
{
    Q_OBJECT
public:
    struct Result
    {
        QTime start;
        QTime end;
        QString note; // as typed
        bool remove = false;
    };

    // `shift`: the schedule's row; none for a new shift.
    explicit ShiftDialog(std::optional<Json> shift, QWidget *parent = nullptr);

    // Titled "<name> · <weekday> DD.MM".
    static QCoro::Task<std::optional<Result>> open(QWidget *context, QString title,
                                                   std::optional<Json> shift);

    OfficePickerField *startField() const { return m_startField; }
    OfficePickerField *endField() const { return m_endField; }
    QLabel *overnightHint() const { return m_hint; }
    QLineEdit *noteEdit() const { return m_note; }
    OfficeDialogButtonRow *buttons() const { return m_buttons; }
    QTime start() const { return m_start; }
    QTime end() const { return m_end; }
    // What the unsaved-changes guard compares: the two times and the trimmed note.
    Snapshot snapshot() const;
    // The time picker's answer for the start or the end field.
    void setTimes(QTime start, QTime end);

private:
    void follow();
    void save();
    QCoro::Task<> pick(bool end);
    QCoro::Task<> askDelete();

    QTime m_start;
    QTime m_end;
    OfficePickerField *m_startField = nullptr;
    OfficePickerField *m_endField = nullptr;
    QLabel *m_hint = nullptr;
    QLineEdit *m_note = nullptr;
    OfficeDialogButtonRow *m_buttons = nullptr;
};

} // namespace velk::office
