#pragma once

#include "kit/screen_namespaces.h"
#include "kitchen/station_row.h"

#include <QAbstractButton>

class QLabel;

namespace velk::kit {
class OfficeIconButton;
} // namespace velk::kit

namespace velk::kitchen {

// One station in the station list: the arrows that move it (shown only
// where there is something to move past), its name over its badges, its
// printer and a chevron. A tap on the row opens the station.
class StationListRow : public QAbstractButton
{
    Q_OBJECT
public:
    explicit StationListRow(QWidget *parent = nullptr);

    // `arrows`: the list has two stations or more; `first` and `last` turn
    // the arrow that would move past the end off; `busy` turns everything off.
    void setData(const StationRow &row, bool arrows, bool first, bool last, bool busy);

    OfficeIconButton *upButton() const { return m_up; }
    OfficeIconButton *downButton() const { return m_down; }
    QString name() const;
    QString badges() const;
    QString printer() const;

    QSize sizeHint() const override;

signals:
    void moveRequested(int delta);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    OfficeIconButton *m_up = nullptr;
    OfficeIconButton *m_down = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_badges = nullptr;
    QLabel *m_printer = nullptr;
    QLabel *m_chevron = nullptr;
};

} // namespace velk::kitchen
