#pragma once

#include "core/menu/pricing_context.h"
#include "core/workplace_prefs.h"
#include "kit/screen_namespaces.h"
#include "till/board/board_view.h"
#include "till/ui/board/board_callbacks.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QTimer>

#include <functional>

namespace velk::till {

// The product tiles of the board. Only the tiles in view are laid out and
// painted, so a list of any length costs what one screen of tiles costs.
// Set again in place: the scroll position stays.
class ProductGrid : public QAbstractScrollArea
{
    Q_OBJECT
public:
    struct Settings
    {
        TileSize tileSize = TileSize::Medium;
        bool showPrices = true;
        bool narrow = false; // the board is under 620 wide
    };

    ProductGrid(const BoardCallbacks *callbacks, QWidget *parent = nullptr);

    // `counts`: product id -> how many the order holds.
    void setData(const BoardView &view, const QHash<QString, int> &counts, const Settings &settings);
    // Only the order changed: the tiles stay as they are, their counts and
    // prices are drawn anew.
    void setCounts(const QHash<QString, int> &counts);

    // The grid's shape for the current width.
    int columns() const { return m_columns; }
    QSize tileSize() const { return QSize(int(m_tileWidth), m_tileHeight); }
    // The tiles in view now (first, past-the-last), as positions in the list.
    std::pair<int, int> visibleRange() const;
    // A tile's box, in the viewport's coordinates.
    QRect tileRect(int position) const;
    // The clear button's target on a tile (44 by 44 at its top end corner).
    QRect clearRect(int position) const;
    // The count badge's scale now (the popping number), 1 when still.
    double badgeScale(const QString &productId) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void relayout();
    void takeCounts(const QHash<QString, int> &counts);
    // Repaints the tiles in view whose product `changed` picks; a pressed
    // tile's own box.
    void updateTiles(const std::function<bool(const MenuProduct &)> &changed);
    void updateTile(int position);
    void logProducts();
    int positionAt(const QPoint &point) const;
    void paintTile(QPainter &painter, int position, const QRect &box);

    const BoardCallbacks *m_callbacks;
    BoardView m_view;
    QHash<QString, int> m_counts;
    Settings m_settings;
    PricingContext m_pricing;
    int m_columns = 1;
    qreal m_tileWidth = 0;
    int m_tileHeight = 0;
    int m_pressed = -1;
    // When each product's count last changed (monotonic ms): its badge pops.
    QHash<QString, qint64> m_popStarted;
    QTimer m_popTimer;
    QString m_loggedProducts;
};

} // namespace velk::till
