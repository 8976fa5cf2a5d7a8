#pragma once

#include "core/table_floor_summary.h"
#include "floor/tile_face.h"
#include "kit/screen_namespaces.h"

#include <QAbstractButton>

#include <optional>

namespace velk::floor {

class ReservationBadge;

// A table of a hall nobody has drawn: its name, the seats or the guests and
// minutes, the waiter and the amount of a busy table, and the status line;
// a free table with a booking shows the booking's badge in its corner.
class TableTile : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TableTile(QWidget *parent = nullptr);

    void setData(const TileFace &face, const std::optional<TableReservation> &reservation);
    const TileFace &face() const { return m_face; }
    ReservationBadge *badge() const { return m_badge; }

    // Where the name's line starts: below the booking's badge when it shows.
    int contentTop() const;
    // 122 pixels at the text scale.
    static int tileHeight();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TileFace m_face;
    ReservationBadge *m_badge = nullptr;
    std::optional<QString> m_badgeOf; // the booking the badge shows
};

} // namespace velk::floor
