#pragma once

#include "kit/screen_namespaces.h"
#include "office/reports/report_item.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <utility>
#include <vector>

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
class ReportRowsPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kInkMs = 200;

    static constexpr int kPanelGap = 6;

    // `items`: headings, notes and rows.
    explicit ReportRowsPanel(QList<ReportItem> items, QWidget *parent = nullptr);
    ~ReportRowsPanel() override;

    // The rows as shown, the children of open rows among them (headings and
    // notes are not rows).
    int rowCount() const { return int(m_rows.size()); }
    const ReportItem &row(int index) const { return *m_rows[size_t(index)]; }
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
    // Where every piece starts at one width, and where the column ends.
    struct Layout
    {
        std::vector<int> tops;
        std::vector<int> ends;
        int height = 0;
    };

    ReportRowPainter &painter() const;
    const Layout &layoutAt(int width) const;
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
    std::vector<const ReportItem *> m_rows;
    // By shown row: the item it is (a child: -1), and its piece.
    std::vector<int> m_itemOf;
    std::vector<int> m_pieceOf;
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
