#pragma once

#include "kit/screen_namespaces.h"
#include "office/reports/report_item.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QTimer;
class QVariantAnimation;

namespace velk::office {

class ReportRowPainter;

// A column of report items: headings and notes drawn as text, and each run
// of rows in a rounded panel with a 1-px divider between neighbours and 6 px
// of air above and below. Nothing in it is a widget: the column measures
// each item once a width and draws only those on screen, so a tab of tens
// of thousands of rows under hundreds of headings scrolls as a short one
// does. A tappable row shows the press ink, which fades over 200 ms after
// the tap, and runs its action. An expandable row opens onto its children
// under it and closes again on a tap; all are closed at first.
//
// Rows made as needed (ReportItem::Rows) are made when they are painted,
// tapped or measured, and only the few in sight are kept. When there are
// many, only the first screenful of them is measured before the column is
// shown, the rest a few milliseconds at a time while the window is idle (a
// row not measured yet stands as tall as those measured on average), and
// any row is measured before it is painted.
class ReportRowsPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kInkMs = 200;

    static constexpr int kPanelGap = 6;
    // Up to this many rows made as needed are measured whole at once.
    static constexpr int kMeasuredAtOnce = 1000;
    // How long one turn of measuring the rest may hold the window.
    static constexpr int kMeasuringTurnMs = 2;

    // `items`: headings, notes and rows.
    explicit ReportRowsPanel(QList<ReportItem> items, QWidget *parent = nullptr);
    ~ReportRowsPanel() override;

    // The rows as shown, the children of open rows among them (headings and
    // notes are not rows).
    int rowCount() const { return int(m_rows.size()); }
    // A row made as needed stays valid until the next call asks for
    // another one.
    const ReportItem &row(int index) const;
    // Whether the shown row at `index` is an expandable one that is open.
    bool isOpen(int index) const;
    QRect rowRect(int index) const;
    // The row at `y`; -1 over a divider, a heading, a note or nothing.
    int rowAt(int y) const;
    int inkedRow() const { return m_inked; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    // What the column shows, in order: a heading or a note, or a row.
    struct Piece
    {
        int item = -1; // the heading's or note's item; -1 for a row
        int row = -1;  // the row among the shown rows; -1 for a heading or note
    };
    // A shown row: an item, a child of it, or a row it makes as needed.
    struct Shown
    {
        int item = -1;
        int index = -1; // the child or the made row; -1 for the item itself
    };
    // Each piece's height at one width (-1: a made row not measured yet,
    // which stands `guess` tall meanwhile), where every piece starts and
    // ends, and where the column ends.
    struct Layout
    {
        std::vector<int> heights;
        int guess = 0;
        size_t unmeasured = 0;
        size_t next = 0; // where measuring the rest goes on
        bool placed = false;
        std::vector<int> tops;
        std::vector<int> ends;
        int height = 0;
    };

    ReportRowPainter &painter() const;
    const Layout &layoutAt(int width) const;
    // A piece's height at `width`.
    int measure(size_t piece, int width) const;
    // Sets where the pieces stand from their heights.
    void place(Layout &layout) const;
    // Measures the made rows `area` may hold before they are painted; false
    // when none changed its height.
    bool measureShown(const QRect &area);
    // One turn of measuring the made rows not measured yet.
    void measureMore();
    // The height at a width the column is not shown at: a line a piece.
    int guessedHeight() const;
    // The rows' run (its first and last piece) that `piece` belongs to.
    std::pair<int, int> runOf(int piece) const;
    QRect pieceRect(int piece) const;
    // The first piece that reaches below `y`.
    int pieceAt(int y, const Layout &layout) const;
    void setInk(int row, qreal strength);
    void fadeInk();
    // The shown rows and pieces from the items and which of them are open.
    void unfold();
    void toggle(int row);
    // Logs where the tappable rows in sight stand, when that changed.
    void logPlaces();

    // Never changed: the shown rows point into it.
    const QList<ReportItem> m_items;
    std::vector<bool> m_open;
    std::vector<Shown> m_rows;
    // By shown row: its piece.
    std::vector<int> m_pieceOf;
    // Made rows by shown row, for the rows in sight; past kKeptRows they
    // are made again. Its nodes stay where they are until it is cleared.
    static constexpr size_t kKeptRows = 512;
    mutable std::unordered_map<int, ReportItem> m_made;
    bool m_hasMade = false;
    QTimer *m_measuring = nullptr;
    // Since the column's height last followed the rows measured.
    QElapsedTimer m_resized;
    std::vector<Piece> m_pieces;
    // By piece of a row: the first and last piece of its run of rows.
    std::vector<std::pair<int, int>> m_runs;
    mutable std::unique_ptr<ReportRowPainter> m_painter;
    // The layouts at the widths asked last.
    mutable std::map<int, Layout> m_measured;
    int m_inked = -1;
    qreal m_ink = 0;
    bool m_pressed = false;
    QVariantAnimation *m_fade = nullptr;
    QString m_logged;
};

} // namespace velk::office
