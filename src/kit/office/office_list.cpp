/*
 * Builds the widgets of office list pages: a width-limited body with a search and filter bar, the
 * panels and table rows that go into it, and the spinner or error panel for a page without data.
 * Cells become rows, rows can be joined in a panel, and the body takes such widgets as children
 * until setChildren replaces them. Width is handed downwards: a resize caps the column, arranges
 * the top bar and shares a row among its cells by weight. Height is asked for the other way,
 * through size hints, height-for-width and layout requests. Ownership follows Qt parents
 * throughout.
 */
#include "kit/office/office_list.h"

#include "i18n/l.h"
#include "kit/fonts.h"
#include "kit/kit_button.h"
#include "kit/office/office_search.h"
#include "kit/plain_label.h"
#include "kit/press_ink.h"
#include "kit/retranslate.h"
#include "kit/theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimerEvent>

namespace {

// One line cut with an ellipsis at its cell's width.
class ElidedCell : public QLabel
{
public:
    // The text goes to m_full and not to the QLabel, so the label is blank until its first resize
    // supplies a width to cut to.
    ElidedCell(const QString &text, QWidget *parent)
        : QLabel(parent)
        , m_full(text)
    {
        // QLabel would otherwise guess the format, and cell text that looks like markup would be
        // rendered as rich text.
        setTextFormat(Qt::PlainText);
    }
    // A width of 0 keeps the text out of the layout's sums. The setText call in resizeEvent can
    // therefore not ask for another width and set off a further resize.
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Cuts from m_full each time, not from the shown text, so that a cell which grows again
        // gets its lost characters back.
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    }

private:
    QString m_full;
};

// Makes content a child of the scroll area, which owns it from then on. The content follows the
// viewport's width, so it has to wrap or shrink: with the horizontal bar off there is no way to
// reach what sticks out.
QScrollArea *verticalScroll(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // These two calls must come after setWidget, which turns the content's background filling on.
    // Done earlier, the content would still cover the page's background.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

// Cells share a row by weight, whatever their text.
void addCell(QBoxLayout *row, QWidget *cell, int weight)
{
    QSizePolicy policy = cell->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    policy.setHorizontalStretch(0);
    cell->setSizePolicy(policy);
    row->addWidget(cell, std::max(1, weight));
}

} // namespace

// ---- page width --------------------------------------------------------------

OfficeWidthBox::OfficeWidthBox(QWidget *child, int maxWidth, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_maxWidth(maxWidth)
{
    if (child) {
        child->setParent(this);
        child->installEventFilter(this);
    }
    // Records once whether the child's height depends on its width. hasHeightForWidth below asks
    // the child afresh on each call, so a child that changes later is still answered for correctly
    // there.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(child && child->hasHeightForWidth());
    setSizePolicy(policy);
}

QWidget *officePageWidth(QWidget *child, bool wide)
{
    return new OfficeWidthBox(child, wide ? kOfficeWidePageWidth : kOfficePageWidth);
}

bool OfficeWidthBox::hasHeightForWidth() const
{
    return m_child && m_child->hasHeightForWidth();
}

int OfficeWidthBox::heightForWidth(int width) const
{
    if (!m_child)
        return 0;
    // The child never gets more than m_maxWidth, so its height has to be asked for at that width.
    // For a box 1400 wide with a maximum of 960, text wraps at 960 and is taller than it would be
    // at 1400.
    const int inner = std::min(width, m_maxWidth);
    return m_child->hasHeightForWidth() ? m_child->heightForWidth(inner) : m_child->sizeHint().height();
}

QSize OfficeWidthBox::sizeHint() const
{
    if (!m_child)
        return {};
    const QSize hint = m_child->sizeHint();
    // Only the width is capped; the height is the child's own hint, even if that was meant for a
    // wider shape.
    return {std::min(hint.width(), m_maxWidth), hint.height()};
}

QSize OfficeWidthBox::minimumSizeHint() const
{
    if (!m_child)
        return {};
    const QSize hint = m_child->minimumSizeHint();
    return {std::min(hint.width(), m_maxWidth), hint.height()};
}

// Places the child by hand, as the box has no layout of its own. A box 1400 wide with a maximum of
// 960 puts the child at x = 220; one 800 wide gives it all 800 at x = 0.
void OfficeWidthBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_child)
        return;
    const int inner = std::min(width(), m_maxWidth);
    // A child that is as tall as its width makes it stays at the top; one
    // that fills (a scrolling list) takes the whole height.
    int height = this->height();
    if (m_child->hasHeightForWidth()) {
        const int wanted = m_child->heightForWidth(inner);
        // QWidget answers -1 when it has no height for a width. The child then keeps the full
        // height of the box.
        if (wanted >= 0)
            height = wanted;
    }
    m_child->setGeometry((width() - inner) / 2, 0, inner, height);
}

bool OfficeWidthBox::event(QEvent *event)
{
    // Without a layout here, a child whose hint changes only posts this event to the box. Passing
    // it on with updateGeometry makes the layout around the box measure again; otherwise it would
    // keep the old size.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

// ---- list body ---------------------------------------------------------------

OfficeListBody::OfficeListBody(const QList<QWidget *> &children, OfficeListOptions options, QWidget *parent)
    : QWidget(parent)
    , m_filter(options.filter)
{
    // Has no parent yet; the OfficeWidthBox created further down adopts it.
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (options.onSearch)
        m_search = new OfficeSearchField(options.onSearch, options.searchHint, false);
    // Without a search field or filter m_topBar stays null, which placeTopBar and the row margins
    // below rely on.
    if (m_search || m_filter) {
        m_topBar = new QWidget(inner);
        m_topBar->setObjectName(QStringLiteral("listTopBar"));
        auto *bar = new QBoxLayout(QBoxLayout::LeftToRight, m_topBar);
        bar->setContentsMargins(16, 16, 16, 4);
        if (m_search)
            m_search->setParent(m_topBar);
        if (m_filter)
            m_filter->setParent(m_topBar);
        column->addWidget(m_topBar);
    }

    m_noMatches = plainLabel(l().nothingFound, 15, 400, palette::officeSecondary, inner);
    m_noMatches->setObjectName(QStringLiteral("listNoMatches"));
    m_noMatches->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_noMatches->setContentsMargins(16, 40, 16, 0);
    bindTexts(m_noMatches, [this] { m_noMatches->setText(l().nothingFound); });
    // The label and the scroll area both have stretch 1, but setChildren shows just one of them,
    // so that one takes all the height below the top bar.
    column->addWidget(m_noMatches, 1);

    m_rows = new QWidget;
    auto *rows = new QVBoxLayout(m_rows);
    if (m_topBar)
        rows->setContentsMargins(16, 12, 16, 16);
    else
        rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(0);
    m_scroll = verticalScroll(m_rows, inner);
    m_scroll->setObjectName(QStringLiteral("listScroll"));
    column->addWidget(m_scroll, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *box = new OfficeWidthBox(inner, options.wide ? kOfficeWidePageWidth : kOfficePageWidth, this);
    // Expanding lets the box fill the page's height, so that the list scrolls inside it.
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    outer->addWidget(box);
    // Needs m_rows, m_noMatches and m_scroll, so it can run only once the tree is built.
    // placeTopBar then fills the still empty bar.
    setChildren(children, options.noMatches);
    placeTopBar();
}

QWidget *officeListBody(const QList<QWidget *> &children, OfficeListOptions options, QWidget *parent)
{
    return new OfficeListBody(children, std::move(options), parent);
}

// Takes ownership of the children, which must not be null. They have to be new widgets: one that
// is already in the list is marked for deletion here even if it is passed in again.
void OfficeListBody::setChildren(const QList<QWidget *> &children, bool noMatches)
{
    auto *rows = static_cast<QVBoxLayout *>(m_rows->layout());
    while (QLayoutItem *item = rows->takeAt(0)) {
        // Deletion waits for the event loop, so a row whose own handler led to this call is not
        // destroyed while that handler runs. The stretch at the end has no widget, and only its
        // layout item is deleted.
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (QWidget *child : children) {
        child->setParent(m_rows);
        rows->addWidget(child);
    }
    // Takes up the spare height, so a short list stays at the top and its rows are not spread out.
    rows->addStretch(1);
    m_noMatches->setVisible(noMatches);
    m_scroll->setVisible(!noMatches);
}

// Decides by the width of the window, not of this widget: at 599 px search and filter are stacked,
// at 600 they share a row. A control that stands alone always counts as one row.
void OfficeListBody::placeTopBar()
{
    if (!m_topBar)
        return;
    auto *bar = static_cast<QBoxLayout *>(m_topBar->layout());
    const int windowWidth = window() ? window()->width() : width();
    const bool oneRow = !(m_search && m_filter) || windowWidth >= kOneRowWidth;
    // Most resizes don't cross the limit and end here. The count test lets the first call through,
    // when the bar is empty and m_oneRow still has its initial value.
    if (bar->count() > 0 && oneRow == m_oneRow)
        return;
    m_oneRow = oneRow;
    // Deletes the layout items only. The search field and the filter live on as children of
    // m_topBar, with their state.
    while (QLayoutItem *item = bar->takeAt(0))
        delete item;
    if (m_search && m_filter) {
        bar->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        bar->setSpacing(oneRow ? 12 : 8);
        bar->addWidget(m_search, 1);
        if (oneRow) {
            m_filter->setFixedWidth(kFilterWidth);
        } else {
            // setFixedWidth set both the minimum and the maximum, so both must be released or the
            // stacked filter would stay 240 px wide.
            m_filter->setMinimumWidth(0);
            m_filter->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        bar->addWidget(m_filter, oneRow ? 0 : 1);
    } else {
        bar->addWidget(m_search ? static_cast<QWidget *>(m_search) : m_filter, 1);
    }
}

void OfficeListBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTopBar();
}

// ---- panel -------------------------------------------------------------------

OfficeListPanel::OfficeListPanel(const QList<QWidget *> &rows, QWidget *header, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QList<QWidget *> entries;
    if (header)
        entries.append(header);
    entries.append(rows);
    // A divider goes before each entry but the first, and the header counts as an entry. A header
    // with three rows gets three dividers; a single entry or an empty panel gets none.
    for (int i = 0; i < entries.size(); ++i) {
        if (i > 0) {
            auto *divider = new QWidget(this);
            divider->setObjectName(QStringLiteral("panelDivider"));
            divider->setFixedHeight(1);
            // A plain QWidget paints its Window colour only with this on; without it the divider
            // would be invisible.
            divider->setAutoFillBackground(true);
            QPalette p = divider->palette();
            p.setColor(QPalette::Window, rgba(palette::officeOutline));
            divider->setPalette(p);
            column->addWidget(divider);
            ++m_dividers;
        }
        entries[i]->setParent(this);
        column->addWidget(entries[i]);
    }
}

QWidget *officeListPanel(const QList<QWidget *> &rows, QWidget *header, QWidget *parent)
{
    return new OfficeListPanel(rows, header, parent);
}

void OfficeListPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The radius must match the one used for clipping in resizeEvent, or rows and background would
    // end in different corners.
    paintRoundedFill(painter, this, palette::officeSurface, 10);
}

void OfficeListPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rows (their highlight and press tint) stay inside the rounded corners.
    clipToRoundedBox(this, 10);
}

// ---- table rows --------------------------------------------------------------

QWidget *officeTableHeader(const QList<OfficeCell> &cells, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("tableHeader"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(0);
    for (const OfficeCell &cell : cells) {
        auto *label = new ElidedCell(cell.text, row);
        kit::setFont(label, 12, 600);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, rgba(palette::officeSecondary));
        label->setPalette(p);
        label->setAlignment(cell.alignment | Qt::AlignVCenter);
        addCell(layout, label, cell.weight);
    }
    return row;
}

namespace {

class TableRow : public QWidget
{
public:
    explicit TableRow(bool highlighted)
        : m_highlighted(highlighted)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        // A row that isn't highlighted paints nothing, so the surface behind it shows through.
        if (m_highlighted)
            QPainter(this).fillRect(rect(), atPercent(palette::accent, 12));
    }

private:
    bool m_highlighted;
};

} // namespace

// Returns the row itself, or a PressInk around it when there is a tap action, so callers should
// not count on the widget's type. The sub text and the strong weight apply to the first cell only.
QWidget *officeTableRow(const QList<OfficeCell> &cells, OfficeTableRowOptions options, QWidget *parent)
{
    auto *content = new TableRow(options.highlighted);
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(0);
    for (int i = 0; i < cells.size(); ++i) {
        const OfficeCell &cell = cells[i];
        // Indexes missing from the map fall back to the normal text colour.
        const QRgb colour = options.colors.value(i, palette::officeText);
        const int weight = (i == 0 && options.strong) ? 600 : 400;
        auto *label = plainLabel(cell.text, 13, weight, colour);
        label->setObjectName(QStringLiteral("cell%1").arg(i));
        // Figures line up in columns: the interface font's digits are
        // tabular by default.
        label->setWordWrap(true);
        label->setAlignment(cell.alignment | Qt::AlignTop);
        // The first cell becomes a column of text and sub text. The column takes the cell's place
        // and weight in the row, and its text is set to the leading edge whatever alignment the
        // cell asked for.
        if (i == 0 && options.sub) {
            auto *stack = new QWidget;
            auto *column = new QVBoxLayout(stack);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(2);
            label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
            column->addWidget(label);
            auto *sub = plainLabel(*options.sub, 12, 400, palette::officeSecondary);
            sub->setObjectName(QStringLiteral("cellSub"));
            sub->setWordWrap(true);
            column->addWidget(sub);
            addCell(layout, stack, cell.weight);
            // Must follow addCell, as the layout can align only a widget it already holds. With
            // just a vertical flag the cell keeps its full share of the width, while cells of
            // different heights start at the same top line.
            layout->setAlignment(stack, Qt::AlignTop);
        } else {
            addCell(layout, label, cell.weight);
            layout->setAlignment(label, Qt::AlignTop);
        }
    }
    // Has to be tested before onTap is moved into the PressInk below.
    if (!options.onTap) {
        content->setParent(parent);
        return content;
    }
    auto *ink = new PressInk(content, parent);
    ink->setObjectName(QStringLiteral("tableRowTap"));
    ink->setOnTap(std::move(options.onTap));
    return ink;
}

// ---- load error --------------------------------------------------------------

OfficeLoadError::OfficeLoadError(const QString &message, std::function<void()> retry, QWidget *parent)
    : QWidget(parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *icon = new QLabel(QString(kit::icon::errorOutline), content);
    icon->setObjectName(QStringLiteral("loadErrorIcon"));
    icon->setFont(kit::iconFont(40));
    QPalette ip = icon->palette();
    ip.setColor(QPalette::WindowText, rgba(palette::error));
    icon->setPalette(ip);
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    column->addSpacing(12);
    m_message = plainLabel(message, 16, 400, palette::officeText, content);
    m_message->setObjectName(QStringLiteral("loadErrorMessage"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_message);
    if (retry) {
        column->addSpacing(20);
        auto *button = new KitButton(l().tryAgain,
                                     {.kind = KitButton::Kind::Filled,
                                      .fill = rgba(palette::actionFill),
                                      .label = Qt::white,
                                      .radius = 12,
                                      .minHeight = 52,
                                      .sidePadding = 20,
                                      .fontPx = 16,
                                      .fontWeight = 600},
                                     content);
        button->setObjectName(QStringLiteral("loadErrorRetry"));
        button->setMinimumWidth(160);
        bindTexts(button, [button] { button->setText(l().tryAgain); });
        // The button is the context object, so the connection and the stored action go away with
        // it.
        connect(button, &QAbstractButton::clicked, button, std::move(retry));
        column->addWidget(button, 0, Qt::AlignHCenter);
        m_retry = button;
    }
    // Keeps the lines of a long message short on wide pages; the text wraps instead.
    content->setMaximumWidth(420);

    auto *holder = new QWidget;
    auto *centre = new QVBoxLayout(holder);
    centre->setContentsMargins(24, 24, 24, 24);
    // Equal stretches above and below centre the content. Once it is taller than the page they
    // shrink to nothing and the scroll area takes over.
    centre->addStretch(1);
    centre->addWidget(content, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(verticalScroll(holder, this));
}

QString OfficeLoadError::message() const
{
    return m_message->text();
}

// ---- spinner -----------------------------------------------------------------

OfficeSpinner::OfficeSpinner(QRgb colour, int diameter, qreal stroke, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
    , m_diameter(diameter)
    , m_stroke(stroke)
{
    setMinimumSize(diameter, diameter);
    setObjectName(QStringLiteral("officeSpinner"));
}

void OfficeSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the circle's line, so half the stroke lies outside it. With a diameter
    // of 36 and a stroke of 4 the circle is 32 wide and the drawn ring is 36.
    QRectF circle(0, 0, m_diameter - m_stroke, m_diameter - m_stroke);
    circle.moveCenter(QRectF(rect()).center());
    painter.setPen(QPen(rgba(m_colour), m_stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, anticlockwise. Negating the growing angle turns
    // the 270 degree arc clockwise.
    painter.drawArc(circle, -m_angle * 16, 270 * 16);
}

void OfficeSpinner::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer)
        return;
    // 12 degrees every 33 ms make a full turn in 30 steps, about one second. The remainder brings
    // 348 + 12 back to 0.
    m_angle = (m_angle + 12) % 360;
    update();
}

void OfficeSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // An m_timer of 0 means no timer is running. The test stops a repeated show event from
    // starting a second one, whose id would replace the first.
    if (!m_timer)
        m_timer = startTimer(33);
}

void OfficeSpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Ends the repaints while nothing can be seen. m_angle is kept, so the arc goes on from where
    // it stopped.
    if (m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
}

QWidget *officeLoading(QWidget *parent)
{
    return new OfficeSpinner(palette::accent, 36, 4, parent);
}

// The presence of an error decides, not its text: an empty message still gives the failure panel.
// onRetry is dropped while the spinner is shown.
QWidget *officeStateBody(const std::optional<QString> &error, std::function<void()> onRetry, QWidget *parent)
{
    if (error)
        return new OfficeLoadError(*error, std::move(onRetry), parent);
    return officeLoading(parent);
}
