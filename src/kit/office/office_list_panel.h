#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QWidget>

class QTimer;

#include <array>
#include <memory>
#include <vector>

#include "platform/namespaces.h"

namespace velk::kit {

struct OfficeTableRow;
class OfficeTableRows;
class OfficeTableRowPainter;

// A rounded panel of table rows (and an optional header first) with a 1 px
// divider between neighbours. The rows are painted, not made of widgets: the
// panel measures the rows (cheaply, a text that fits its cell is not laid
// out) and draws only those on screen, so it shows tens of thousands of
// rows at once; a row with a tap action takes taps with the press tint.
// A short list is measured whole at once. Of a long one only the first
// screenful is measured before it is shown, the rest a few milliseconds at
// a time while the window is idle (a row not measured yet stands as tall as
// the first screenful's rows on average), and any row is measured before
// it is painted: a long list opens as fast as a short one and never holds
// the window for long.
class OfficeListPanel : public QWidget
{
    Q_OBJECT
public:
    // Narrower than this the rows are not measured (each counts one line).
    static constexpr int kLeastMeasuredWidth = 160;
    // Lists up to this many rows are measured whole at once.
    static constexpr int kMeasuredAtOnce = 2000;
    // How long one turn of measuring the rest of a long list may hold the
    // window.
    static constexpr int kMeasuringTurnMs = 2;

    // Shows `rows`, and owns them when they have no owner yet.
    explicit OfficeListPanel(OfficeTableRows *rows, QWidget *header = nullptr, QWidget *parent = nullptr);
    ~OfficeListPanel() override;

    OfficeTableRows *rows() const { return m_rows; }
    // How many rows a list may have and still be measured whole at once
    // (kMeasuredAtOnce unless set): a page whose rows are costly to measure
    // (texts that wrap over several lines) asks for fewer, so that a long
    // report opens, and follows a change of width, within a frame or two.
    int measuredAtOnce() const { return m_measuredAtOnce; }
    void setMeasuredAtOnce(int rows);
    QWidget *header() const { return m_header; }
    // Dividers between neighbouring entries; the header is one.
    int dividerCount() const;
    // Where the shown row at `index` lies at the panel's width.
    QRect rowRect(int index) const;
    // The shown row at `y`; -1 over the header, a divider or nothing.
    int rowAt(int y) const;
    // Where the end action of the shown row at `index` lies; empty without one.
    QRect actionRect(int index) const;
    int pressedRow() const { return m_pressed; }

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
    // Each row's height at one width, by its place among all rows; -1 for
    // a row not measured yet, which stands `guess` tall meanwhile.
    struct Measured
    {
        int width = -1;
        quint64 revision = 0;
        std::vector<int> heights;
        int guess = 0;
        size_t unmeasured = 0;
        size_t next = 0; // where measuring the rest goes on
        int height(size_t row) const { return heights[row] < 0 ? guess : heights[row]; }
    };

    OfficeTableRowPainter &painter() const;
    const Measured &heightsAt(int width) const;
    // The rows' heights at `width` when measured there already; none otherwise.
    const Measured *measuredAt(int width) const;
    Measured *measuredAt(int width);
    // Measures the row at `row` among all rows at the slot's width.
    void measure(Measured &measured, size_t row) const;
    // Measures the shown rows that `area` may hold at the panel's width
    // before they are painted; false when none changed its height.
    bool measureShown(const QRect &area);
    // One turn of measuring the rows of a long list not measured yet.
    void measureMore();
    int oneLineHeight() const;
    int headerHeight() const;
    int firstRowTop() const;
    // Where every shown row starts at the panel's width, and where the last ends.
    const std::vector<int> &tops() const;
    // Measured rows, fonts and places are out of date (new rows, another
    // text scale or font).
    void forget(bool measurements);
    // The row at `row` among all rows changed in place.
    void remeasure(int row);
    void setPressed(int row, bool onAction = false);
    void placeHeader();

    OfficeTableRows *m_rows;
    QWidget *m_header;
    mutable std::unique_ptr<OfficeTableRowPainter> m_painter;
    mutable std::array<Measured, 3> m_measured;
    mutable size_t m_nextSlot = 0;
    mutable int m_topsWidth = -1;
    mutable std::vector<int> m_tops;
    QTimer *m_measuring = nullptr;
    int m_measuredAtOnce = kMeasuredAtOnce;
    // Since the list's height last followed the rows measured.
    QElapsedTimer m_resized;
    int m_pressed = -1;
    bool m_pressedAction = false; // the press is on the row's end action
};

QWidget *officeListPanel(QList<OfficeTableRow> rows, QWidget *header = nullptr, QWidget *parent = nullptr);

} // namespace velk::kit
