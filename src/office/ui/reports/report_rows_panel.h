#pragma once

#include "kit/screen_namespaces.h"
#include "office/reports/report_item.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QVariantAnimation;

namespace velk::office {

class ReportRowPainter;

// One rounded panel of report rows with a 1-px divider between neighbours.
// The rows are painted, not made of widgets: the panel measures each row
// once a width and draws only those on screen, so a tab of tens of thousands
// of rows scrolls as a short one does. A tappable row shows the press ink,
// which fades over 200 ms after the tap, and runs its action. An expandable
// row opens onto its children under it and closes again on a tap; all are
// closed at first.
class ReportRowsPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kInkMs = 200;

    explicit ReportRowsPanel(QList<ReportItem> rows, QWidget *parent = nullptr);
    ~ReportRowsPanel() override;

    // The rows as shown, the children of open rows among them.
    const QList<ReportItem> &rows() const { return m_rows; }
    // Whether the shown row at `index` is an expandable one that is open.
    bool isOpen(int index) const;
    QRect rowRect(int index) const;
    // The row at `y`; -1 over a divider or nothing.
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
    ReportRowPainter &painter() const;
    // Where every row starts at `width`, and where the last one ends.
    const std::vector<int> &topsAt(int width) const;
    void setInk(int row, qreal strength);
    void fadeInk();
    // The shown rows from the items and which of them are open.
    void unfold();
    void toggle(int row);
    // Logs where the tappable rows in sight stand, when that changed.
    void logPlaces();

    QList<ReportItem> m_items;
    std::vector<bool> m_open;
    QList<ReportItem> m_rows;
    // By shown row: the item it is (a child: -1).
    std::vector<int> m_itemOf;
    mutable std::unique_ptr<ReportRowPainter> m_painter;
    // Where every row starts, and where the last one ends, by width.
    mutable std::map<int, std::vector<int>> m_measured;
    int m_inked = -1;
    qreal m_ink = 0;
    bool m_pressed = false;
    QVariantAnimation *m_fade = nullptr;
    QString m_logged;
};

} // namespace velk::office
