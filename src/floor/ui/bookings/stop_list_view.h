#pragma once

#include "floor/bookings/stop_list_index.h"
#include "floor/bookings/stop_list_row.h"
#include "kit/screen_namespaces.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QString>

#include <functional>

namespace velk::floor {

// The stop list's rows, painted: only the rows in view are drawn, so a menu
// of thousands of products scrolls and searches at once. A product row shows
// its name (dimmed while stopped), its state line and a switch; a header
// shows a category or the stopped products' count. Tapping a switch asks for
// the other state; a switch whose change is under way takes no tap.
class StopListView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit StopListView(QWidget *parent = nullptr);

    // `inFlight` says whether a product's change is under way. The index
    // must outlive the rows set from it.
    void setRows(const StopListIndex *index, QList<StopListRow> rows,
                 std::function<bool(const QString &)> inFlight);
    // Draws the rows again (an in-flight set or the language changed).
    void repaintRows();

    const QList<StopListRow> &rows() const { return m_rows; }
    // The row's text as a person reads it: a header's, or a product's label.
    QString rowText(int row) const;
    // Where the row's switch is, in the viewport; empty for a header.
    QRect switchRect(int row) const;
    // Scrolls until the row is in view.
    void ensureVisible(int row);

Q_SIGNALS:
    // A product's switch was tapped; `stopped` is the state asked for.
    void toggled(int product, bool stopped);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int rowHeight(const StopListRow &row) const;
    int rowAt(int y) const;
    QRect rowRect(int row) const;
    void relayout();
    void logPlaces();
    void paintHeader(QPainter &painter, const QRect &rect, int row) const;
    void paintProduct(QPainter &painter, const QRect &rect, const StopListRow &row) const;
    // A rectangle given as on a left-to-right screen, mirrored when the
    // interface reads right to left.
    QRect visual(const QRect &rect) const;

    const StopListIndex *m_index = nullptr;
    QList<StopListRow> m_rows;
    // Each row's top; one more for the end.
    QList<int> m_tops;
    std::function<bool(const QString &)> m_inFlight;
    int m_headerHeight = 44;
    int m_productHeight = 72;
    QString m_logged; // the rows' places as last logged
};

} // namespace velk::floor
