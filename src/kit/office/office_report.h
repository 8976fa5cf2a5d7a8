#pragma once

#include "kit/office/office_search.h"

#include <QDate>
#include <QList>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class ClockTimer;
class QAbstractButton;
class QLabel;

// A titled card of a report page: header (title, trailing control), a
// divider, then the child (inset 14, or flush).
class OfficeCard : public QWidget
{
    Q_OBJECT
public:
    OfficeCard(const QString &title, QWidget *child, QWidget *trailing = nullptr, bool flush = false,
               QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

// The grey empty-state text of a report.
QWidget *officeEmpty(const QString &text, QWidget *parent = nullptr);

struct OfficeKpi
{
    QString label;
    QString value; // already formatted
    std::optional<double> current;
    std::optional<double> previous;
    std::optional<QString> caption; // without it no delta is shown
    bool lowerIsBetter = false;
    bool alert = false;
};

// A figure with its change against the previous period.
class OfficeKpiTile : public QWidget
{
    Q_OBJECT
public:
    explicit OfficeKpiTile(OfficeKpi kpi, QWidget *parent = nullptr);

    // "▲ +25% ", "▼ -67% ", "0% ", or "- " without a delta.
    static QString deltaText(const OfficeKpi &kpi);
    static QColor deltaColour(const OfficeKpi &kpi);
    bool showsDelta() const { return bool(m_kpi.caption); }
    // Where the delta text is drawn (empty without a caption).
    QRect deltaRect() const;
    QRect valueRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    OfficeKpi m_kpi;
};

// Tiles in rows of `columns` equal cells, 10 apart; a short last row keeps
// its cells empty so every tile has the same width. Fewer than one column
// counts as one.
class OfficeTileGrid : public QWidget
{
    Q_OBJECT
public:
    OfficeTileGrid(int columns, const QList<QWidget *> &tiles, QWidget *parent = nullptr);
    int columns() const { return m_columns; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int cellWidth(int width) const;
    int rowHeight(int row, int cell) const;

    int m_columns;
    QList<QWidget *> m_tiles;
};

// Two panes: side by side in the ratio of their weights, 12 apart, or one
// above the other.
QWidget *officeSplit(bool sideBySide, QWidget *first, QWidget *second, int firstWeight = 1,
                     int secondWeight = 1, QWidget *parent = nullptr);

struct OfficeBars
{
    QList<double> values;
    QStringList labels;
    QStringList tooltips;
    int labelStep = 1; // below 1 counts as 1
    std::optional<int> highlighted;
    std::function<void(int)> onTap;
    std::optional<QString> emptyText;
};

class OfficeBarChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBarArea = 160;
    static constexpr int kLabelGap = 6;

    explicit OfficeBarChart(OfficeBars bars, QWidget *parent = nullptr);

    static int gapFor(int count);
    // Height of bar i as a share of the bar area.
    static double barFraction(const QList<double> &values, int index);
    static double barOpacity(const OfficeBars &bars, int index);
    bool isEmptyChart() const;
    QRectF slotRect(int index) const;
    QRectF barRect(int index) const;
    // The text under slot j ("" when the label step skips it).
    QString axisLabel(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    int slotAt(const QPointF &point) const;
    int labelRowHeight() const;
    qreal slotWidth(int count) const;
    void showTooltip(int index, const QPoint &globalPos);
    void held();

    OfficeBars m_bars;
    // A finger held on a slot shows its tooltip; that press is then no tap.
    ClockTimer *m_hold = nullptr;
    int m_pressedSlot = -1;
    bool m_heldLong = false;
};

struct OfficeShareRow
{
    QString label;
    double value = 0;
};

// Rows of shares of a total: label, formatted value, percentage, and a bar.
class OfficeShareList : public QWidget
{
    Q_OBJECT
public:
    OfficeShareList(const QList<OfficeShareRow> &rows, double total, std::function<QString(double)> format,
                    QWidget *parent = nullptr);
    static double barFraction(double value, double total);
};

// A strip of choice chips; a tap on any chip (the selected one too) reports
// its value. An optional period text follows the chips.
class OfficePeriodChips : public QWidget
{
    Q_OBJECT
public:
    OfficePeriodChips(QList<OfficeOption> options, QVariant selected,
                      std::function<void(const QVariant &)> onChanged,
                      std::optional<QString> periodLabel = std::nullopt, QWidget *parent = nullptr);
    QList<QAbstractButton *> chips() const { return m_chips; }

private:
    QList<QAbstractButton *> m_chips;
};

struct OfficeReportSettings
{
    QString title;
    std::function<void()> onRefresh; // none: no refresh button
    bool refreshing = false;
    QString refreshTooltip;
    QList<QWidget *> trailing;
    // The user the page acts for: only their PIN carries the page on after
    // its lock. None: the user signed in when the page is built.
    std::optional<QString> userId;
};

// The frame of a report page: app bar (refresh, lock), the body, and the
// footer whose back closes the page directly.
class OfficeReportScaffold : public QWidget
{
    Q_OBJECT
public:
    OfficeReportScaffold(OfficeReportSettings settings, QWidget *body, QWidget *parent = nullptr);
    void setRefreshing(bool refreshing);
    QAbstractButton *refreshButton() const { return m_refresh; }
    QWidget *refreshSpinner() const { return m_spinner; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QAbstractButton *m_refresh = nullptr;
    QWidget *m_spinner = nullptr;
};

struct OfficeDateRange
{
    QDate start;
    QDate end;
    bool operator==(const OfficeDateRange &) const = default;
};

// The selectable span of the range picker on the current clock: 1 January of
// (this year - 3) to today, local dates.
std::pair<QDate, QDate> officeRangeBounds();
// Shows the date-range picker; nothing when it is closed without a choice.
QCoro::Task<std::optional<OfficeDateRange>> pickOfficeRange(QWidget *view,
                                                            std::optional<OfficeDateRange> initial);
