/*
 * Builds the order panel's widgets once and afterwards only refreshes them. The constructor lays
 * out the column and wires each control to a function in m_do. setData() stores the new view in
 * m_view, compares it with the previous one and runs the show functions for the parts that differ.
 * Click handlers keep an index, an id or a widget pointer and look up the rest when the click
 * comes, so a widget can be reused for other data without being connected again. The panel changes
 * no order data itself: a click calls out, and the result is seen when setData() is next called.
 */
#include "till/ui/order/order_panel.h"

#include "i18n/l.h"
#include "kit/flow_layout.h"
#include "kit/fonts.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "till/ui/order/guest_header.h"
#include "till/ui/order/line_row.h"
#include "till/ui/order/order_panel_glyphs.h"
#include "till/ui/order/panel_button.h"
#include "till/ui/order/promo_strip.h"
#include "till/ui/order/total_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velk::till {

namespace {

using View = OrderPanelView;

// The summary's rounded box.
class SummaryBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The fill is inset by half a pixel on each side, so a box 200 wide is filled from 0.5 to
        // 199.5 with smoothed edges.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(shape, kit::rgba(kit::palette::tillSurface));
    }
};

// A one-pixel divider that takes its width from the layout; the panel puts it between the lines
// and the totals.
class Rule : public QWidget
{
public:
    explicit Rule(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The temporary painter ends with this statement, so nothing is left active on the widget
        // when the paint event returns.
        QPainter(this).fillRect(rect(), kit::rgba(kit::palette::tillOutline));
    }
};

// Turns the view's icon kind into a glyph. None gives a null QChar, which PanelButton measures and
// paints as no icon at all.
QChar metaIcon(View::MetaIcon icon)
{
    switch (icon) {
    case View::MetaIcon::Clock:
        return glyphs::schedule;
    case View::MetaIcon::Badge:
        return glyphs::badge;
    case View::MetaIcon::Table:
        return glyphs::table;
    case View::MetaIcon::People:
        return glyphs::people;
    case View::MetaIcon::Gift:
        return glyphs::gift;
    case View::MetaIcon::Delivery:
        return glyphs::delivery;
    case View::MetaIcon::None:
        break;
    }
    return {};
}

// There is no default case, so the compiler can warn when a Tool value is added without a glyph;
// the return after the switch covers values outside the enum.
QChar toolIcon(View::Tool tool)
{
    switch (tool) {
    case View::Tool::Guest:
        return glyphs::personAdd;
    case View::Tool::Course:
        return glyphs::course;
    case View::Tool::Table:
        return glyphs::table;
    case View::Tool::Loyalty:
        return glyphs::loyalty;
    case View::Tool::Mix:
        return glyphs::mix;
    case View::Tool::Hold:
        return glyphs::hold;
    }
    return {};
}

// Runs an action that takes no arguments, or does nothing when it is empty: invoking an empty
// std::function would throw std::bad_function_call. Actions with arguments make the same check in
// their own handlers.
void call(const std::function<void()> &action)
{
    if (action)
        action();
}

} // namespace

// Creates the fixed widgets in the order they appear from top to bottom. Captions stay blank and
// the line actions disabled until the first setData(); chips, metas, rows and total lines are
// created later, as the view calls for them.
OrderPanel::OrderPanel(OrderPanelActions actions, QWidget *parent)
    : QWidget(parent)
    , m_do(std::move(actions))
{
    // The roads tap a sales channel and the discount by name.
    new ScreenPlaces(this, QStringLiteral("order panel"), [](const QString &name) {
        // These names are given elsewhere: a chip takes the view's objectName in showChannels(),
        // and the discount row is named in showTotals(). A rename there has to be repeated here.
        return name.startsWith(u"channel-") || name == u"totalDiscount";
    });
    setObjectName(u"orderPanel"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    m_toolRow = new QHBoxLayout;
    m_toolRow->setSpacing(6);
    column->addLayout(m_toolRow);
    buildTools();

    // The chips wrap onto a second row rather than hide a channel off the
    // edge of a narrow panel or behind a long caption.
    m_channelRow = new QWidget(this);
    m_channelFlow = new FlowLayout(m_channelRow, 6);
    m_channelFlow->setContentsMargins(0, 0, 0, 0);
    m_channelCaption = plainLabel(QString(), 13, 600, kit::palette::tillSecondary, m_channelRow);
    // A throwaway chip supplies the height, so the caption is centred on the same line as the
    // first row of chips. The sample text does not matter for this, as a chip's height comes from
    // the font metrics.
    m_channelCaption->setFixedHeight(
        PanelButton({.shape = PanelButton::Shape::Chip, .label = u"Ag"_s}).sizeHint().height());
    m_channelCaption->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    m_channelFlow->addWidget(m_channelCaption);
    m_channelRow->hide();
    column->addWidget(m_channelRow);

    buildSummary(column);

    m_promos = new PromoStrip(kit::rgba(kit::palette::tillPage), this);
    // The check is written out because call() accepts only actions without arguments.
    m_promos->setOnApply([this](const MenuPromotion &promotion) {
        if (m_do.applyPromotion)
            m_do.applyPromotion(promotion);
    });
    column->addWidget(m_promos);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"orderLines"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listContent = new QWidget;
    m_listContent->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_listColumn = new QVBoxLayout(m_listContent);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(4);
    // The stretch keeps a short list at the top. It must stay the last item of the column:
    // showEntries() empties the column down to this one item and inserts the widgets before it.
    m_listColumn->addStretch();
    // Called after the content has its layout, as QScrollArea requires for the content to be sized
    // properly. From here on the scroll area owns the content widget.
    m_scroll->setWidget(m_listContent);
    column->addWidget(m_scroll, 1);

    m_empty = kit::wrappedLabel(QString(), 15, 500, kit::palette::tillSecondary, this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();
    // The empty text has the same stretch as the scroll area, and showEntries() shows one or the
    // other, so whichever is visible fills the middle of the panel.
    column->addWidget(m_empty, 1);

    column->addWidget(new Rule(this));
    buildTotals(column);
    buildActions(column);
}

// Creates a button for every tool up front; showTools() then decides which are visible and what
// they say.
void OrderPanel::buildTools()
{
    // showTools() and tool() index m_tools with the enum's integer value, so this list has to run
    // in the order of those values, starting at 0. A tool placed out of order would get another
    // one's label and state.
    for (const View::Tool tool : {View::Tool::Guest, View::Tool::Course, View::Tool::Table,
                                  View::Tool::Loyalty, View::Tool::Mix, View::Tool::Hold}) {
        auto *button = new PanelButton({.shape = PanelButton::Shape::Tool, .icon = toolIcon(tool)}, this);
        button->setObjectName(u"tool-"_s + QString::number(int(tool)));
        // Each tool takes room after its label: "MIX" gives to "Лояльность".
        m_toolRow->addWidget(button);
        m_tools.append(button);
        // The tool is captured by value and the action is read from m_do at the click, so an
        // action left empty makes the tap do nothing.
        connect(button, &QAbstractButton::clicked, this, [this, tool] {
            switch (tool) {
            case View::Tool::Guest:
                return call(m_do.addGuest);
            case View::Tool::Course:
                return call(m_do.pickCourse);
            case View::Tool::Table:
                return call(m_do.pickTable);
            case View::Tool::Loyalty:
                return call(m_do.loyalty);
            case View::Tool::Mix:
                return call(m_do.mix);
            case View::Tool::Hold:
                return call(m_do.hold);
            }
        });
    }
}

// Builds the box with the order name and the metas in a wrapping flow, and the clear button beside
// it.
void OrderPanel::buildSummary(QVBoxLayout *column)
{
    m_summary = new SummaryBox(this);
    auto *row = new QHBoxLayout(m_summary);
    row->setContentsMargins(12, 8, 6, 8);
    row->setSpacing(6);
    auto *flowHost = new QWidget(m_summary);
    m_metaFlow = new FlowLayout(flowHost, 10);
    m_metaFlow->setContentsMargins(0, 0, 0, 0);
    // The name's parent is the flow's host, and showSummary() uses that parent for the metas it
    // creates, so the name has to stay a direct child of it.
    m_orderName = plainLabel(QString(), 15, 700, kit::palette::tillText, flowHost);
    m_metaFlow->addWidget(m_orderName);
    row->addWidget(flowHost, 1);
    m_clear = new PanelButton({.shape = PanelButton::Shape::Icon, .icon = glyphs::clearAll}, m_summary);
    m_clear->setObjectName(u"clearOrder"_s);
    connect(m_clear, &QAbstractButton::clicked, this, [this] { call(m_do.clearOrder); });
    // Aligned to the top, the button stays level with the first row when the metas wrap and the
    // box grows.
    row->addWidget(m_clear, 0, Qt::AlignTop);
    column->addWidget(m_summary);
    kit::bindTexts(m_clear, [clear = m_clear] { clear->setToolTip(l().clearOrder); });
}

// Places the grand total alone in its column. showTotals() inserts the other rows in front of it,
// which keeps it at the bottom.
void OrderPanel::buildTotals(QVBoxLayout *column)
{
    m_totalColumn = new QVBoxLayout;
    m_totalColumn->setSpacing(2);
    column->addLayout(m_totalColumn);
    m_total = new TotalRow({.large = true}, this);
    m_total->setObjectName(u"grandTotal"_s);
    // No action is connected to the grand total, so it lets the mouse through rather than react as
    // a button.
    m_total->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_totalColumn->addWidget(m_total);
}

void OrderPanel::buildActions(QVBoxLayout *column)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    // Each look is paired with a pointer to a member of OrderPanelActions, so one loop can create
    // and connect all the buttons.
    const QList<std::pair<PanelButton::Look, std::function<void()> OrderPanelActions::*>> buttons = {
        {{.shape = PanelButton::Shape::Action, .icon = glyphs::plus}, &OrderPanelActions::inc},
        {{.shape = PanelButton::Shape::Action, .icon = glyphs::minus}, &OrderPanelActions::dec},
        {{.shape = PanelButton::Shape::Action, .label = u"123"_s}, &OrderPanelActions::setQty},
        {{.shape = PanelButton::Shape::Action, .icon = glyphs::split}, &OrderPanelActions::split},
        {{.shape = PanelButton::Shape::Action, .icon = glyphs::more}, &OrderPanelActions::lineMenu},
        {{.shape = PanelButton::Shape::Action, .icon = glyphs::remove, .destructive = true},
         &OrderPanelActions::deleteLine},
    };
    // Matched with the buttons by position: an entry added to one list needs its counterpart at
    // the same place in the other.
    const QStringList names = {u"inc"_s, u"dec"_s, u"qty"_s, u"split"_s, u"more"_s, u"delete"_s};
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        auto *button = new PanelButton(buttons[i].first, this);
        button->setObjectName(u"line-"_s + names[i]);
        button->setEnabled(false);
        // Copied out because the list is local to this function, while the handler lives as long
        // as the button.
        const auto member = buttons[i].second;
        connect(button, &QAbstractButton::clicked, this, [this, member] { call(m_do.*member); });
        row->addWidget(button, 1);
        m_actions.append(button);
    }
    column->addLayout(row);
}

// Takes a complete new state and updates the parts that differ from the last one. The show
// functions read m_view, so it is replaced before any of them runs, and the old value is kept for
// the comparisons.
void OrderPanel::setData(const OrderPanelView &view, const TillOrder &order,
                         const QList<MenuPromotion> &promotions, const Menu &menu, const QString &language)
{
    const OrderPanelView previous = std::exchange(m_view, view);
    // The first call refreshes everything whatever the comparisons say. An empty first view equals
    // the default m_view, and without this flag the tool buttons, which are built visible, would
    // stay on screen.
    const bool first = !std::exchange(m_shown, true);
    if (first || previous.tools != view.tools)
        showTools();
    if (first || previous.channels != view.channels || previous.channelCaption != view.channelCaption)
        showChannels();
    if (first || previous.metas != view.metas || previous.orderName != view.orderName ||
        previous.clearable != view.clearable)
        showSummary();
    // Passed on at every call, since the order, promotions, menu and language are not part of the
    // view and are not compared here.
    m_promos->setData(order, promotions, menu, language);
    if (first || previous.entries != view.entries || previous.emptyText != view.emptyText)
        showEntries();
    if (first || previous.totals != view.totals || previous.total != view.total ||
        previous.totalLabel != view.totalLabel)
        showTotals();
    for (PanelButton *button : std::as_const(m_actions))
        button->setEnabled(view.lineActions);
}

void OrderPanel::showTools()
{
    // Hiding all of them first leaves only the tools named in the view visible. Their place in the
    // row stays as built, whatever order the view lists them in.
    for (PanelButton *button : std::as_const(m_tools))
        button->hide();
    for (const View::ToolButton &tool : std::as_const(m_view.tools)) {
        PanelButton *button = m_tools[int(tool.tool)];
        // Starts from the current look, so the shape and icon set in buildTools() are kept and
        // only the label and highlight change.
        PanelButton::Look look = button->look();
        look.label = tool.label;
        look.highlighted = tool.highlighted;
        button->setLook(look);
        button->setEnabled(tool.enabled);
        button->show();
    }
}

// Matches the number of chips to the view's channels, then gives each chip the look of the channel
// at its position.
void OrderPanel::showChannels()
{
    m_channelRow->setVisible(!m_view.channels.isEmpty());
    m_channelCaption->setText(m_view.channelCaption);
    while (m_chips.size() < m_view.channels.size()) {
        // The chip remembers its position and not its channel, because the same chip may show
        // another channel after the next update. The handler finds the key in the m_view current
        // at the click.
        const int index = int(m_chips.size());
        auto *chip = new PanelButton({.shape = PanelButton::Shape::Chip}, m_channelRow);
        m_channelFlow->addWidget(chip);
        connect(chip, &QAbstractButton::clicked, this, [this, index] {
            if (index < m_view.channels.size() && m_do.setChannel)
                m_do.setChannel(m_view.channels[index].key);
        });
        m_chips.append(chip);
    }
    // Chips are dropped from the end, so the positions captured by the remaining ones still hold.
    // With four chips and two channels, chips 3 and 2 go while 1 and 0 stay.
    while (m_chips.size() > m_view.channels.size()) {
        PanelButton *gone = m_chips.takeLast();
        m_channelFlow->removeWidget(gone);
        gone->hide();
        // Deletion waits for the event loop, so a chip can be dropped even while its own click is
        // still being handled.
        gone->deleteLater();
    }
    for (qsizetype i = 0; i < m_view.channels.size(); ++i) {
        const View::ChannelChip &channel = m_view.channels[i];
        m_chips[i]->setObjectName(channel.objectName);
        // A channel without a key is shown with its label alone.
        m_chips[i]->setLook({.shape = PanelButton::Shape::Chip,
                             .icon = channel.key ? glyphs::delivery : QChar(),
                             .label = channel.label,
                             .highlighted = channel.selected});
    }
}

// Refreshes the order name, the metas and the clear button. Unlike the channel chips, surplus
// metas are hidden and kept for later, so m_metas may be longer than the view's list.
void OrderPanel::showSummary()
{
    m_orderName->setText(m_view.orderName);
    while (m_metas.size() < m_view.metas.size()) {
        const int index = int(m_metas.size());
        auto *meta = new PanelButton({.shape = PanelButton::Shape::Meta}, m_orderName->parentWidget());
        connect(meta, &QAbstractButton::clicked, this, [this, index] {
            // A meta can outlive the item it showed, so the position is checked against the
            // current view before use.
            if (index >= m_view.metas.size())
                return;
            switch (m_view.metas[index].action) {
            case View::MetaAction::GuestCount:
                return call(m_do.guestCount);
            case View::MetaAction::Loyalty:
                return call(m_do.loyalty);
            case View::MetaAction::None:
                return;
            }
        });
        m_metaFlow->addWidget(meta);
        m_metas.append(meta);
    }
    for (qsizetype i = 0; i < m_metas.size(); ++i) {
        PanelButton *meta = m_metas[i];
        if (i >= m_view.metas.size()) {
            meta->hide();
            continue;
        }
        const View::Meta &item = m_view.metas[i];
        meta->setLook({.shape = PanelButton::Shape::Meta,
                       .icon = metaIcon(item.icon),
                       .label = item.text,
                       .strong = item.priority,
                       .figures = item.icon == View::MetaIcon::Clock || item.icon == View::MetaIcon::People ||
                                  item.icon == View::MetaIcon::Gift});
        const bool tappable = item.action != View::MetaAction::None;
        // A meta without an action lets the mouse through and shows no press tint. Both this and
        // the cursor are set each time, as the meta may have shown a tappable item before.
        meta->setAttribute(Qt::WA_TransparentForMouseEvents, !tappable);
        meta->setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        meta->show();
    }
    m_clear->setVisible(m_view.clearable);
    // Metas may have been shown, hidden or relabelled, so the flow drops its cached measurements.
    m_metaFlow->invalidate();
}

// Turns the entries into a sequence of widgets, reusing headers by position and rows by line id,
// then drops those no longer needed. Going from header, a, header, b to header, a, b drops the
// second header, keeps both row widgets and lays the column again because the sequence differs.
void OrderPanel::showEntries()
{
    // The text alone decides which side is shown: a view with an emptyText hides the list even if
    // it has entries.
    const bool empty = !m_view.emptyText.isEmpty();
    m_empty->setText(m_view.emptyText);
    m_empty->setVisible(empty);
    m_scroll->setVisible(!empty);

    QList<QWidget *> sequence;
    sequence.reserve(m_view.entries.size());
    QSet<QString> present;
    int headers = 0;
    for (const View::Entry &entry : std::as_const(m_view.entries)) {
        if (entry.header) {
            GuestHeader *header = nullptr;
            if (headers < m_headers.size()) {
                header = m_headers[headers];
                if (header->header() != *entry.header)
                    header->setHeader(*entry.header);
            } else {
                header = new GuestHeader(*entry.header, m_listContent);
                // The header is asked for its guest at the click, since the same widget may stand
                // for another guest after an update.
                connect(header, &QAbstractButton::clicked, this, [this, header] {
                    if (m_do.selectGuest)
                        m_do.selectGuest(header->header().guest);
                });
                connect(header, &GuestHeader::closeClicked, this, [this, header] {
                    if (m_do.removeGuest)
                        m_do.removeGuest(header->header().guest);
                });
                m_headers.append(header);
            }
            ++headers;
            sequence.append(header);
            continue;
        }
        // An entry without a header has to carry a line, as it is read here directly.
        const View::LineRow &line = *entry.line;
        present.insert(line.id);
        LineRow *row = m_rows.value(line.id);
        if (row) {
            row->setRow(line);
        } else {
            row = new LineRow(line, m_listContent);
            // A row keeps its line id for life, so the id can be captured by value. A reference
            // into m_view would not last beyond the next setData().
            const QString id = line.id;
            connect(row, &QAbstractButton::clicked, this, [this, id] {
                if (m_do.tapLine)
                    m_do.tapLine(id);
            });
            m_rows.insert(id, row);
        }
        sequence.append(row);
    }
    // Only the first `headers` widgets were used above, so the surplus is at the end of the list.
    while (m_headers.size() > headers) {
        GuestHeader *gone = m_headers.takeLast();
        gone->hide();
        gone->deleteLater();
    }
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        // Hidden at once: the row must not show until it is deleted.
        it.value()->hide();
        it.value()->deleteLater();
        // erase() returns the next valid iterator; advancing the erased one would be undefined.
        it = m_rows.erase(it);
    }
    // The comparison is between widget pointers. If only a quantity or a price changed, the row
    // has been updated in place and the same widgets stand in the same order, so the layout is
    // left alone.
    if (sequence == m_sequence)
        return;
    // Only the order changed: the widgets stay, the column is laid again.
    while (m_listColumn->count() > 1)
        delete m_listColumn->takeAt(0);
    for (qsizetype i = 0; i < sequence.size(); ++i)
        m_listColumn->insertWidget(int(i), sequence[i]);
    // A child created under a parent that is already visible starts hidden, so new rows and
    // headers need an explicit show.
    for (QWidget *widget : std::as_const(sequence))
        widget->show();
    m_sequence = std::move(sequence);
}

// Refreshes the rows above the grand total, creating missing ones and hiding spare ones for reuse,
// then the grand total itself.
void OrderPanel::showTotals()
{
    while (m_totalRows.size() < m_view.totals.size()) {
        const int index = int(m_totalRows.size());
        auto *row = new TotalRow({}, this);
        connect(row, &QAbstractButton::clicked, this, [this, index] {
            // A row can change its kind between updates, so the kind is checked at the click and
            // only a discount row calls the action.
            if (index < m_view.totals.size() && m_view.totals[index].kind == View::TotalKind::Discount)
                call(m_do.discount);
        });
        // Existing rows fill positions 0 to index - 1 and the grand total comes next, so inserting
        // at index puts the new row right above it.
        m_totalColumn->insertWidget(index, row);
        m_totalRows.append(row);
    }
    for (qsizetype i = 0; i < m_totalRows.size(); ++i) {
        TotalRow *row = m_totalRows[i];
        if (i >= m_view.totals.size()) {
            row->hide();
            continue;
        }
        const View::TotalRow &total = m_view.totals[i];
        QChar icon;
        QRgb colour = 0;
        switch (total.kind) {
        case View::TotalKind::Promotion:
            icon = glyphs::tag;
            colour = kit::palette::accent;
            break;
        case View::TotalKind::Subtotal:
            colour = kit::palette::tillSecondary;
            break;
        case View::TotalKind::Discount:
            icon = glyphs::percent;
            break;
        case View::TotalKind::Deposit:
            colour = kit::palette::success;
            break;
        }
        if (total.kind == View::TotalKind::Subtotal && i > 0 &&
            m_view.totals[i - 1].kind == View::TotalKind::Subtotal)
            colour = kit::palette::tillSecondary;
        if (total.kind == View::TotalKind::Subtotal &&
            std::any_of(m_view.totals.cbegin(), m_view.totals.cend(),
                        [](const View::TotalRow &r) { return r.kind == View::TotalKind::Promotion; }))
            colour = kit::palette::accent;
        row->setLook({.icon = icon, .label = total.label, .amount = total.amount, .colour = colour});
        const bool tappable = total.kind == View::TotalKind::Discount;
        // The name is cleared on other kinds, so a row that showed the discount earlier is not
        // still found under it.
        row->setObjectName(tappable ? QStringLiteral("totalDiscount") : QString());
        row->setAttribute(Qt::WA_TransparentForMouseEvents, !tappable);
        row->setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        row->show();
    }
    m_total->setLook({.label = m_view.totalLabel, .amount = m_view.total, .large = true});
}

// Lists the buttons in the view's order, which can differ from their order in the row.
QList<PanelButton *> OrderPanel::visibleTools() const
{
    QList<PanelButton *> out;
    for (const View::ToolButton &tool : m_view.tools)
        out.append(m_tools[int(tool.tool)]);
    return out;
}

QList<PanelButton *> OrderPanel::channelChips() const
{
    return m_chips.mid(0, m_view.channels.size());
}

// Cuts off the hidden spare metas kept at the end of m_metas.
QList<PanelButton *> OrderPanel::metas() const
{
    return m_metas.mid(0, m_view.metas.size());
}

// Leaves out the hidden spare rows and puts the grand total last, as on screen.
QList<TotalRow *> OrderPanel::totals() const
{
    QList<TotalRow *> out = m_totalRows.mid(0, m_view.totals.size());
    out.append(m_total);
    return out;
}

} // namespace velk::till
