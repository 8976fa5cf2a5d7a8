#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace velk::kit {
class OfficeIconButton;
}

namespace velk::office {

class ShiftChip;

// One staff member's day in the schedule grid: without shifts the whole cell
// is one tap target with a small plus; with shifts, a chip for each and a
// smaller plus, "Ещё смена", under them. A line marks its start edge.
// Updated in place: chips are kept and reused across loads.
class ScheduleCell : public QWidget
{
    Q_OBJECT
public:
    // `onEdit` gets the shift tapped, or none for a new one.
    ScheduleCell(std::function<void(std::optional<Json>)> onEdit, QWidget *parent = nullptr);

    // `place` names the cell's controls for the screen log ("u-cashier-0").
    void setShifts(const QList<Json> &shifts, const QString &anotherShiftTip, const QString &place);

    QList<ShiftChip *> chips() const;
    OfficeIconButton *addButton() const { return m_add; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void(std::optional<Json>)> m_onEdit;
    QVBoxLayout *m_column = nullptr;
    QList<ShiftChip *> m_chips;
    QList<Json> m_shifts;
    OfficeIconButton *m_add = nullptr;
};

} // namespace velk::office
