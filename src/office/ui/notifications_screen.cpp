/*
 * Builds the notifications page from the feed that NotificationsFeed loads. The constructor stacks
 * three states (error, spinner, scrolled feed) and queues the first load; from then on the feed's
 * changed signal and a language change lead to refresh(), which picks the state to show. layOut()
 * turns the feed into widgets through the free functions above it, choosing phone, desktop or
 * in-between layouts by width. m_laidOut ties these together: it holds the size class of the last
 * layout, and clearing it before refresh() forces a rebuild.
 */
#include "office/ui/notifications_screen.h"

#include "i18n/current_language.h"
#include "i18n/notifications_l.h"
#include "i18n/string_table.h"
#include "kit/icons.h"
#include "kit/office/office_divided_panel.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_spinner.h"
#include "kit/office/office_table_row.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "office/notifications_feed.h"
#include "office/stock_captions.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// Both code points lie in Unicode's private use area, so they show as icons where the label's font
// defines them.
constexpr QChar kWarningSign{0xe002};
constexpr QChar kAlertsOff{0xe7f6};
constexpr QRgb kGreen = 0xFF30D158;
constexpr QRgb kYellow = 0xFFFFD60A;
constexpr QRgb kRed = 0xFFFF453A;

// A row of cells by their shares of the width.
QWidget *shareRow(const QList<std::pair<QWidget *, int>> &cells)
{
    // The row starts without a parent; adding it to a panel's layout hands it over. Until then the
    // caller holds it.
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 10, 16, 10);
    line->setSpacing(12);
    for (const auto &[cell, share] : cells) {
        cell->setParent(row);
        // Ignored drops the text's own width from the layout's sums, so the shares alone divide
        // the row. Without it a long name would widen its column in one row and the columns would
        // no longer line up from row to row.
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(cell, share);
    }
    return row;
}

// Leading and trailing follow the layout direction: leading is left in a left-to-right language
// and right in a right-to-left one.
QLabel *cellText(const QString &text, int weight, QRgb colour, Qt::Alignment alignment = Qt::AlignLeading)
{
    QLabel *label = wrappedLabel(text, 14, weight, colour);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// The event's name after a red warning sign.
QWidget *actionCell(const Json &event)
{
    auto *cell = new QWidget;
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // Top alignment keeps the sign beside the first line when the name wraps.
    line->addWidget(iconLabel(kWarningSign, 18, kRed, cell), 0, Qt::AlignTop);
    QLabel *name = wrappedLabel(NotificationsFeed::actionOf(event), 14, 600, palette::officeText, cell);
    name->setObjectName(QStringLiteral("notificationAction"));
    line->addWidget(name, 1);
    return cell;
}

// The caller passes the count of the whole list, so for low stock the number can be larger than
// the rows shown beneath it.
QWidget *sectionTitle(const QString &title, qsizetype count)
{
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(4, 8, 4, 8);
    line->setSpacing(8);
    line->addWidget(plainLabel(title, 15, 700, palette::officeText, box));
    QLabel *number = plainLabel(QString::number(count), 15, 400, palette::officeSecondary, box);
    number->setObjectName(QStringLiteral("notificationsCount"));
    line->addWidget(number);
    line->addStretch(1);
    return box;
}

// The name is read as Latin-1, so keep it to plain ASCII literals.
QWidget *greyPanelLine(const QString &text, const char *name)
{
    QLabel *label = wrappedLabel(text, 14, 400, palette::officeSecondary);
    label->setObjectName(QString::fromLatin1(name));
    label->setContentsMargins(16, 12, 16, 12);
    return label;
}

// Makes one row per event, in the feed's order. A phone stacks the action over a small line of
// details; wider sizes use table cells under a header. The location appears in either form when
// the feed covers several locations.
QWidget *eventsSection(const Json &feed, OfficeSize size)
{
    const NotificationsL &t = notificationsL();
    const QList<Json> events = NotificationsFeed::events(feed);
    const bool multi = NotificationsFeed::multiLocation(feed);
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("notificationsEvents"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(sectionTitle(t.events, events.size()));
    auto *panel = new OfficeDividedPanel(section);
    if (size != OfficeSize::Phone) {
        // These shares repeat those of the cells below and must change together with them. With
        // the location they add up to 12, so the time takes 2/12 of the width left after margins
        // and gaps; without it, 2/9.
        QList<OfficeCell> header{{t.when, 2}, {t.action, 4}, {t.employee, 3}};
        if (multi)
            header.append({t.location, 3});
        QWidget *head = officeTableHeader(header);
        head->setObjectName(QStringLiteral("notificationsEventsHeader"));
        panel->rows()->addWidget(head);
    }
    // Reached when there is low stock but no event, since layOut() replaces both sections when
    // both lists are empty.
    if (events.isEmpty())
        panel->rows()->addWidget(greyPanelLine(t.noEvents, "notificationsNoEvents"));
    for (const Json &event : events) {
        const QString when = NotificationsFeed::when(event);
        // An event that names no user is shown as the system's, and one that names no location as
        // the whole network's, so neither cell is left blank.
        const QString person =
            memberText(event, "userName").isEmpty() ? t.system : memberText(event, "userName");
        const QString place =
            memberText(event, "locationName").isEmpty() ? t.wholeNetwork : memberText(event, "locationName");
        QWidget *row = nullptr;
        if (size == OfficeSize::Phone) {
            // The parts are joined with a middle dot: time · person, or time · person · place for
            // several locations.
            QStringList parts{when, person};
            if (multi)
                parts.append(place);
            auto *cell = new QWidget;
            auto *stack = new QVBoxLayout(cell);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(2);
            stack->addWidget(actionCell(event));
            QLabel *sub =
                wrappedLabel(parts.join(QStringLiteral(" · ")), 12, 400, palette::officeSecondary, cell);
            sub->setObjectName(QStringLiteral("notificationSub"));
            stack->addWidget(sub);
            // A single cell with share 1 takes the full width, yet gets the same margins as the
            // table rows.
            row = shareRow({{cell, 1}});
        } else {
            QList<std::pair<QWidget *, int>> cells{{cellText(when, 400, palette::officeText), 2},
                                                   {actionCell(event), 4},
                                                   {cellText(person, 400, palette::officeText), 3}};
            if (multi)
                cells.append({cellText(place, 400, palette::officeText), 3});
            // The time must stay the first cell, as it is named by its position here.
            cells[0].first->setObjectName(QStringLiteral("notificationWhen"));
            row = shareRow(cells);
        }
        row->setObjectName(QStringLiteral("notificationEvent"));
        panel->rows()->addWidget(row);
    }
    column->addWidget(panel);
    return section;
}

// Works like eventsSection(), with two differences: the rows stop at kShownStock, followed by a
// line that counts the rest, and the amounts stand at the trailing edge.
QWidget *stockSection(const Json &feed, OfficeSize size)
{
    const NotificationsL &t = notificationsL();
    const QList<Json> items = NotificationsFeed::lowStock(feed);
    const bool multi = NotificationsFeed::multiLocation(feed);
    const Qt::Alignment end = Qt::AlignTrailing;
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("notificationsStock"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(sectionTitle(t.lowStock, items.size()));
    auto *panel = new OfficeDividedPanel(section);
    if (size != OfficeSize::Phone) {
        // The shares match the cells further down: 4, 2 and 2 for one location, with a 3 put in
        // second place for several. The location has to be added before the amounts, or the
        // headings would stand over the wrong columns.
        QList<OfficeCell> header{{t.ingredient, 4}};
        if (multi)
            header.append({t.location, 3});
        header.append({t.onHand, 2, end});
        header.append({t.minimum, 2, end});
        QWidget *head = officeTableHeader(header);
        head->setObjectName(QStringLiteral("notificationsStockHeader"));
        panel->rows()->addWidget(head);
    }
    if (items.isEmpty())
        panel->rows()->addWidget(greyPanelLine(t.allAbove, "notificationsAllAbove"));
    // Both bounds are needed: the list may be shorter than the cap, and a longer one is cut there.
    for (qsizetype i = 0; i < items.size() && i < NotificationsFeed::kShownStock; ++i) {
        const Json &item = items[i];
        // Built before the branch because both layouts use it; each path must place it in a row,
        // which then owns it. Red marks an ingredient that has run out, yellow one that is merely
        // low.
        QLabel *onHand = cellText(NotificationsFeed::amount(item, "quantity"), 600,
                                  NotificationsFeed::runOut(item) ? kRed : kYellow, end);
        onHand->setObjectName(QStringLiteral("notificationOnHand"));
        const QString minimum = NotificationsFeed::amount(item, "minQuantity");
        QWidget *row = nullptr;
        if (size == OfficeSize::Phone) {
            QStringList parts;
            if (multi)
                parts.append(memberText(item, "locationName"));
            parts.append(t.minimum + QStringLiteral(": ") + minimum);
            auto *cell = new QWidget;
            auto *stack = new QVBoxLayout(cell);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(2);
            stack->addWidget(wrappedLabel(memberText(item, "name"), 14, 600, palette::officeText, cell));
            QLabel *sub =
                wrappedLabel(parts.join(QStringLiteral(" · ")), 12, 400, palette::officeSecondary, cell);
            sub->setObjectName(QStringLiteral("notificationSub"));
            stack->addWidget(sub);
            // The name and its details get three quarters of the width and the amount on hand one
            // quarter.
            row = shareRow({{cell, 3}, {onHand, 1}});
        } else {
            QList<std::pair<QWidget *, int>> cells{
                {cellText(memberText(item, "name"), 600, palette::officeText), 4}};
            if (multi)
                cells.append({cellText(memberText(item, "locationName"), 400, palette::officeText), 3});
            cells.append({onHand, 2});
            cells.append({cellText(minimum, 400, palette::officeSecondary, end), 2});
            row = shareRow(cells);
        }
        row->setObjectName(QStringLiteral("notificationStock"));
        panel->rows()->addWidget(row);
    }
    // Exactly kShownStock items give no extra line; two items above the cap give a line with n =
    // 2.
    if (items.size() > NotificationsFeed::kShownStock) {
        const QString more = fmt(
            t.more, {{QStringLiteral("n"), QString::number(items.size() - NotificationsFeed::kShownStock)}});
        panel->rows()->addWidget(greyPanelLine(more, "notificationsMore"));
    }
    column->addWidget(panel);
    return section;
}

QWidget *telegramLine(const Json &feed)
{
    const NotificationsL &t = notificationsL();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("notificationsTelegram"));
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 4, 0, 8);
    line->setSpacing(8);
    // These starting values are the ones for NotConnected. SwitchedOff changes the text alone and
    // keeps the yellow sign, while Delivered replaces all three.
    QChar glyph = kAlertsOff;
    QRgb colour = kYellow;
    QString text = t.telegramNone;
    // There is no default label, so a compiler can warn when an enumerator is added; until it is
    // handled, such a value would read as not connected.
    switch (NotificationsFeed::telegram(feed)) {
    case NotificationsFeed::Telegram::Delivered:
        glyph = icon::checkCircle;
        colour = kGreen;
        text = t.telegramOn;
        break;
    case NotificationsFeed::Telegram::SwitchedOff:
        text = t.telegramOff;
        break;
    case NotificationsFeed::Telegram::NotConnected:
        break;
    }
    line->addWidget(iconLabel(glyph, 18, colour, box), 0, Qt::AlignTop);
    QLabel *said = wrappedLabel(text, 14, 400, palette::officeSecondary, box);
    said->setObjectName(QStringLiteral("notificationsTelegramText"));
    line->addWidget(said, 1);
    return box;
}

// Stands in for both sections, so an empty feed gives one message instead of two empty panels.
QWidget *allClear()
{
    auto *panel = new OfficeDividedPanel;
    panel->setObjectName(QStringLiteral("notificationsAllClear"));
    auto *box = new QWidget;
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(16, 16, 16, 16);
    line->setSpacing(10);
    line->addWidget(iconLabel(icon::checkCircle, 22, kGreen, box));
    line->addWidget(wrappedLabel(notificationsL().allClear, 15, 400, palette::officeText, box), 1);
    panel->rows()->addWidget(box);
    return panel;
}

} // namespace

// The base class is built first and reads user.id there, before the body moves user into the feed.
// The refresh callback captures this while m_feed is still null, so it must not run until the
// constructor has created the feed.
NotificationsScreen::NotificationsScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficeReportScaffold({.title = notificationsL().title,
                            .onRefresh = [this] { load(); },
                            .refreshTooltip = notificationsL().refresh,
                            .userId = user.id},
                           new QWidget, parent)
{
    const NotificationsL &t = notificationsL();
    setObjectName(QStringLiteral("notificationsScreen"));
    m_feed = new NotificationsFeed(std::move(api), std::move(user),
                                   {.noRole = t.noRole, .noConnection = t.noConnection}, this);
    auto *body = OfficeReportScaffold::body();
    body->setObjectName(QStringLiteral("notificationsBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(body);
    m_error = new OfficeLoadError(QString(), {}, m_stack);
    m_spinner = officeLoading(m_stack);
    m_content = new QWidget;
    m_view = verticalScroll(m_content, m_stack);
    for (QWidget *state : {static_cast<QWidget *>(m_error), m_spinner, static_cast<QWidget *>(m_view)})
        m_stack->addWidget(state);
    column->addWidget(m_stack);

    // Clearing m_laidOut is what makes refresh() build new widgets; with it still set, new data
    // would leave the old rows on the page.
    connect(m_feed, &NotificationsFeed::changed, this, [this] {
        m_laidOut.reset();
        refresh();
    });
    // The page's own texts follow the language; the feed stays as loaded.
    bindTexts(this, [this] {
        m_laidOut.reset();
        refresh();
    });
    // Shows the right state at once, before the queued load has run.
    refresh();
    QPointer<NotificationsScreen> self(this);
    // Queued, so the load starts from the event loop after construction has finished. The guarded
    // pointer covers a page deleted in the meantime.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->load();
        },
        Qt::QueuedConnection);
}

void NotificationsScreen::load()
{
    m_feed->load(i18n::currentLanguage());
}

// Reads the state from the stack itself, so it can't drift from what is displayed; whatever is
// neither error nor feed counts as loading.
QString NotificationsScreen::showing() const
{
    if (m_stack->currentWidget() == m_error)
        return QStringLiteral("error");
    return m_stack->currentWidget() == m_view ? QStringLiteral("feed") : QStringLiteral("loading");
}

void NotificationsScreen::resizeEvent(QResizeEvent *event)
{
    OfficeReportScaffold::resizeEvent(event);
    // Rebuilds when the width crosses into another size class, not at each pixel. The feed must
    // exist because layOut() dereferences it, and an empty m_laidOut means that refresh() will do
    // the layout anyway.
    if (m_feed->feed() && m_laidOut && *m_laidOut != officeSizeOf(width()))
        layOut();
}

// The order of the checks sets the priority: an error hides even a feed that is still held, then a
// missing feed shows the spinner, and last comes the feed itself.
void NotificationsScreen::refresh()
{
    setRefreshing(m_feed->isLoading());
    if (const std::optional<QString> &error = m_feed->error()) {
        // Stays empty when the feed doesn't allow another try.
        std::function<void()> retry;
        if (m_feed->mayRetry()) {
            QPointer<NotificationsScreen> self(this);
            retry = [self] {
                if (self)
                    self->load();
            };
        }
        showOfficeLoadError(m_stack, m_error, *error, std::move(retry));
        m_error->setObjectName(QStringLiteral("notificationsError"));
        return;
    }
    if (!m_feed->feed()) {
        m_stack->setCurrentWidget(m_spinner);
        return;
    }
    // A layout that is still valid is kept, which spares the rebuild.
    if (!m_laidOut)
        layOut();
    // A reload draws the shown feed at half strength until it ends.
    if (m_feed->isLoading()) {
        // The view takes ownership of the effect and deletes the one it had, so repeated refreshes
        // don't pile them up. Passing null below removes it the same way.
        auto *faded = new QGraphicsOpacityEffect(m_view);
        faded->setOpacity(0.5);
        m_view->setGraphicsEffect(faded);
    } else {
        m_view->setGraphicsEffect(nullptr);
    }
    m_stack->setCurrentWidget(m_view);
}

// Requires a loaded feed. Builds a complete new widget tree each time instead of updating the old
// one.
void NotificationsScreen::layOut()
{
    const OfficeSize size = officeSizeOf(width());
    // Recorded from the same value the sections are built with, so resizeEvent() compares against
    // what is really on the page.
    m_laidOut = size;
    const Json &feed = *m_feed->feed();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    QLabel *heading = wrappedLabel(notificationsL().heading, 17, 700, palette::officeText, content);
    heading->setObjectName(QStringLiteral("notificationsHeading"));
    column->addWidget(heading);
    column->addWidget(telegramLine(feed));
    if (NotificationsFeed::events(feed).isEmpty() && NotificationsFeed::lowStock(feed).isEmpty()) {
        column->addWidget(allClear());
    } else if (size == OfficeSize::Desktop) {
        auto *sides = new QWidget(content);
        auto *line = new QHBoxLayout(sides);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(16);
        QWidget *events = eventsSection(feed, size);
        QWidget *stock = stockSection(feed, size);
        // As in shareRow(), ignoring the contents' widths lets 3 to 2 hold exactly: 1016 pixels
        // less the gap of 16 leave 600 for the events and 400 for the stock.
        events->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        stock->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(events, 3, Qt::AlignTop);
        line->addWidget(stock, 2, Qt::AlignTop);
        column->addWidget(sides);
    } else {
        column->addWidget(eventsSection(feed, size));
        column->addSpacing(8);
        column->addWidget(stockSection(feed, size));
    }
    column->addStretch(1);
    // QScrollArea deletes its previous widget here, with all its labels and rows, so don't keep
    // pointers into old content across a layout.
    m_view->setWidget(content);
    m_content = content;
    // Looks up the label by the name telegramLine() gave it, so the log carries the very words on
    // the page. Renaming it there would leave that part of the log empty.
    const auto *said = content->findChild<QLabel *>(QStringLiteral("notificationsTelegramText"));
    qCInfo(lcScreen).noquote() << "notifications:" << NotificationsFeed::events(feed).size() << "events,"
                               << NotificationsFeed::lowStock(feed).size()
                               << "low stock; telegram:" << (said ? said->text() : QString());
}

} // namespace velk::office
