#pragma once

#include <QList>
#include <QMap>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class OfficeSearchField;
class QLabel;
class QScrollArea;

// Its child centred horizontally at most a maximum width (the office page
// width: 960, 1200 when wide), stretched to that width when there is room.
class OfficeWidthBox : public QWidget
{
    Q_OBJECT
public:
    OfficeWidthBox(QWidget *child, int maxWidth, QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }
    int maxWidth() const { return m_maxWidth; }

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    QWidget *m_child;
    int m_maxWidth;
};

inline constexpr int kOfficePageWidth = 960;
inline constexpr int kOfficeWidePageWidth = 1200;
QWidget *officePageWidth(QWidget *child, bool wide = false);

// A cell of an office table: text, share of the row's width, alignment.
struct OfficeCell
{
    QString text;
    int weight = 1;
    Qt::Alignment alignment = Qt::AlignLeading;
};

// The body of an office list page: an optional search field and filter
// above a scrolling list of rows (or the no-matches text), centred at the
// office page width.
struct OfficeListOptions
{
    QWidget *filter = nullptr;
    bool noMatches = false;
    std::function<void(const QString &)> onSearch; // none: no search field
    std::optional<QString> searchHint;
    bool wide = false;
};

class OfficeListBody : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kOneRowWidth = 600;
    static constexpr int kFilterWidth = 240;

    OfficeListBody(const QList<QWidget *> &children, OfficeListOptions options, QWidget *parent = nullptr);

    // The rows change as the page filters; the search field keeps its text
    // and focus.
    void setChildren(const QList<QWidget *> &children, bool noMatches);

    OfficeSearchField *searchField() const { return m_search; }
    QWidget *topBar() const { return m_topBar; }
    QWidget *filter() const { return m_filter; }
    QScrollArea *list() const { return m_scroll; }
    QLabel *noMatchesLabel() const { return m_noMatches; }
    // Search and filter side by side (from 600 px of window width).
    bool topBarInOneRow() const { return m_oneRow; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeTopBar();

    OfficeSearchField *m_search = nullptr;
    QWidget *m_filter = nullptr;
    QWidget *m_topBar = nullptr;
    QWidget *m_rows = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_noMatches = nullptr;
    bool m_oneRow = true;
};

QWidget *officeListBody(const QList<QWidget *> &children, OfficeListOptions options = {},
                        QWidget *parent = nullptr);

// A rounded panel of rows (and an optional header first) with a 1 px divider
// between neighbours.
class OfficeListPanel : public QWidget
{
    Q_OBJECT
public:
    OfficeListPanel(const QList<QWidget *> &rows, QWidget *header = nullptr, QWidget *parent = nullptr);
    int dividerCount() const { return m_dividers; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_dividers = 0;
};
QWidget *officeListPanel(const QList<QWidget *> &rows, QWidget *header = nullptr, QWidget *parent = nullptr);

QWidget *officeTableHeader(const QList<OfficeCell> &cells, QWidget *parent = nullptr);

struct OfficeTableRowOptions
{
    QMap<int, QRgb> colors; // text colour by cell index
    bool highlighted = false;
    std::function<void()> onTap;
    bool strong = false;
    std::optional<QString> sub;
};
QWidget *officeTableRow(const QList<OfficeCell> &cells, OfficeTableRowOptions options = {},
                        QWidget *parent = nullptr);

// The full-page load-failure panel: icon, the page's message, and a retry
// button only when there is a retry action.
class OfficeLoadError : public QWidget
{
    Q_OBJECT
public:
    OfficeLoadError(const QString &message, std::function<void()> retry = {}, QWidget *parent = nullptr);
    QWidget *retryButton() const { return m_retry; }
    QString message() const;

private:
    QWidget *m_retry = nullptr;
    QLabel *m_message = nullptr;
};

// A blue circular spinner, centred in its space.
class OfficeSpinner : public QWidget
{
    Q_OBJECT
public:
    OfficeSpinner(QRgb colour, int diameter, qreal stroke, QWidget *parent = nullptr);
    QRgb colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QRgb m_colour;
    int m_diameter;
    qreal m_stroke;
    int m_angle = 0;
    int m_timer = 0;
};
QWidget *officeLoading(QWidget *parent = nullptr);

// What a page shows while it has no data: the spinner while the load runs
// (no error yet), the failure panel after it failed.
QWidget *officeStateBody(const std::optional<QString> &error, std::function<void()> onRetry = {},
                         QWidget *parent = nullptr);
