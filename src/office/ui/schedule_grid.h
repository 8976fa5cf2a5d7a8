#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace velk::kit {
class ClampedText;
}

namespace velk::office {

class ScheduleCell;
class ScheduleLoad;

// The week's grid: the staff's names in a fixed column at the start side,
// then the seven days, Monday first, scrolling sideways; each row as tall as
// its busiest day needs; all in one rounded panel that scrolls down. Rows and
// cells are kept and updated in place across loads.
class ScheduleGrid : public QWidget
{
    Q_OBJECT
public:
    // `onEdit` gets the staff row, the day and the shift tapped (none: a new one).
    using OnEdit = std::function<void(const Json &member, const QString &day, std::optional<Json> shift)>;

    explicit ScheduleGrid(OnEdit onEdit, QWidget *parent = nullptr);

    void setData(const ScheduleLoad &load);

    int nameWidth() const { return m_nameWidth; }
    int dayWidth() const { return m_dayWidth; }
    int rowCount() const { return int(m_shownRows); }
    // The row's height without its separator line.
    int rowHeight(int row) const;
    ScheduleCell *cell(int row, int day) const;
    QString dayHead(int day) const;
    bool headIsToday(int day) const;
    QScrollArea *daysScroll() const { return m_daysScroll; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row
    {
        QWidget *nameLine = nullptr;
        QWidget *nameCell = nullptr;
        QWidget *daysLine = nullptr;
        ClampedText *name = nullptr;
        QWidget *days = nullptr;
        QList<ScheduleCell *> cells;
        int height = 52;
    };
    struct Head
    {
        QWidget *cell = nullptr;
        QLabel *weekday = nullptr;
        QLabel *date = nullptr;
    };

    Row &rowAt(qsizetype index);
    void placeColumns();
    void fitDaysHeight();

    OnEdit m_onEdit;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_panel = nullptr;
    QWidget *m_names = nullptr;
    QVBoxLayout *m_nameColumn = nullptr;
    QLabel *m_staffHead = nullptr;
    QScrollArea *m_daysScroll = nullptr;
    QWidget *m_dayColumns = nullptr;
    QVBoxLayout *m_dayColumn = nullptr;
    QList<Head> m_heads;
    QList<Row> m_rows;
    qsizetype m_shownRows = 0;
    QList<Json> m_staff;
    QStringList m_days;
    int m_nameWidth = 168;
    int m_dayWidth = 104;
};

} // namespace velk::office
