/*
 * Shows the stock counts as rows and offers one button that starts a count or resumes the open
 * one. The answer lives in m_list, whose changes drive refresh(); that passes the state to the
 * base page, while fillRows() turns the answer into rows. The button and a tap on an open row go
 * through startOrResume(), a tap on a finished row goes straight to openCount(). Both ways show
 * the sheet through m_openSheet and reload the list when it closes. isBusy() joins loading and
 * starting, and blocks a second start meanwhile.
 */
#include "office/ui/inventory_screen.h"

#include "core/numbers/format.h"
#include "i18n/inventory_l.h"
#include "i18n/string_table.h"
#include "kit/icons.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_table_rows.h"
#include "kit/screen_log.h"
#include "kit/toast_handle.h"
#include "office/stock_captions.h"
#include "office/ui/stock_count_detail_screen.h"

#include <QDateTime>
#include <QPointer>

namespace velk::office {

namespace {

constexpr QRgb kOpenYellow = 0xFFFFD60A;
constexpr QRgb kDoneGreen = 0xFF30D158;

// Any status text other than "open" is treated as done by the badge, the log and the tap.
bool isOpenCount(const Json &count)
{
    return memberText(count, "status") == u"open";
}

// "Начал Анна от 05.03.2026 09:07", the date and time on one line; no date
// part when the start does not read as a moment.
QString startedCaption(const Json &count, const InventoryL &t)
{
    QString text = fmt(t.startedBy, {{QStringLiteral("name"), memberText(count, "startedByName")}});
    // The moment is converted to local time for display: 06:07 UTC reads as 09:07 at UTC+3.
    const QDateTime at = QDateTime::fromString(memberText(count, "startedAt"), Qt::ISODateWithMs);
    if (at.isValid()) {
        // The no-break space joins date and time; the space put before the date phrase stays
        // ordinary, so a narrow row can wrap there.
        const QString date = fmtDateTime(at.toLocalTime()).replace(u' ', QChar(0x00A0));
        text += u' ' + fmt(t.fromDate, {{QStringLiteral("date"), date}});
    }
    return text;
}

} // namespace

// The base is initialised first, so user.id is read before the user is moved into m_user. The load
// callback uses m_list, still null at that point, and may therefore run only after the constructor
// has set it.
InventoryScreen::InventoryScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : OfficeRecordsPage({.title = title,
                         .name = QStringLiteral("stockCounts"),
                         .emptyText = inventoryL().empty,
                         .addText = inventoryL().startCount,
                         .userId = user.id,
                         .load = [this] { load(); },
                         .search = false},
                        parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
{
    setObjectName(QStringLiteral("inventoryScreen"));
    // The request captures copies of the client and the user's id, so it does not reach into the
    // page.
    m_list = new EditorList({.user = m_user,
                             .permission = QString::fromLatin1(kPermission),
                             .noAccess = inventoryL().noAccess,
                             .noConnection = inventoryL().noConnection,
                             .load = [api = m_api, id = m_user.id] { return api.stockCounts().list(id); }},
                            this);
    connect(m_list, &EditorList::changed, this, [this] {
        // Each change redraws, but the log waits for a finished load without an error, so interim
        // states are not logged.
        refresh();
        if (!m_list->isBusy() && !m_list->error())
            logCounts();
    });
    addButton()->setIcon(kit::icon::checkBox);
    // "Продолжить инвентаризацию" needs more than a footer button's usual slot.
    addButton()->setSlotWidth(176);
    // The default way to a sheet, which setSheetOpener() can replace. It owns its copies of the
    // client and the user.
    m_openSheet = [api = ServiceClient(m_api), user = m_user](InventoryScreen *page, QString id) {
        return StockCountDetailScreen::open(page, api, user, std::move(id));
    };
    refresh();
}

// False until an array has been answered, so the button first offers to start. That is harmless,
// as starting and resuming send the same request.
bool InventoryScreen::hasOpen() const
{
    const std::optional<Json> &counts = m_list->answer();
    return counts && counts->is_array() &&
           std::any_of(counts->begin(), counts->end(), [](const Json &count) { return isOpenCount(count); });
}

void InventoryScreen::logCounts() const
{
    // What each row says with its status, for support logs and the end-to-end roads.
    const std::optional<Json> &counts = m_list->answer();
    // Leaves before any text is composed when info logging is off or there is no list to report.
    if (!lcScreen().isInfoEnabled() || !counts || !counts->is_array())
        return;
    const InventoryL &t = inventoryL();
    QStringList rows;
    for (const Json &count : *counts)
        rows.append((isOpenCount(count) ? t.statusOpen : t.statusDone) + QStringLiteral(" · ") +
                    startedCaption(count, t));
    qCInfo(lcScreen).noquote() << "stock counts:" << rows.join(QStringLiteral(" | "));
}

QCoro::Task<> InventoryScreen::startOrResume()
{
    if (isBusy())
        co_return;
    QPointer<InventoryScreen> self(this);
    m_starting = true;
    // Must follow the flag, because refresh() reads isBusy() to show the page as busy.
    refresh();
    std::optional<QString> failure;
    QString id;
    try {
        id = co_await m_api.startStockCount(m_user.id);
    } catch (const std::exception &error) {
        // The text comes from m_list, which dies with the page; with the page gone an empty string
        // stands in and is never shown, as the next check leaves.
        failure = self ? self->m_list->failureText(error) : QString();
    }
    if (!self)
        co_return;
    // Cleared on success and failure alike, and before the sheet opens, so the page does not count
    // as starting while the sheet is up.
    m_starting = false;
    refresh();
    if (failure) {
        showVelkToast(this, *failure, ToastKind::Error);
        co_return;
    }
    co_await openCount(std::move(id));
}

QCoro::Task<> InventoryScreen::openCount(QString id)
{
    if (!m_openSheet)
        co_return;
    QPointer<InventoryScreen> self(this);
    // Resumes when the sheet is closed, by which time the page may be gone too.
    co_await m_openSheet(this, std::move(id));
    if (self)
        self->load(); // not awaited: the list comes back while it loads
}

void InventoryScreen::refresh()
{
    const InventoryL &t = inventoryL();
    addButton()->setLabel(hasOpen() ? t.resumeCount : t.startCount);
    QPointer<InventoryScreen> self(this);
    const std::optional<Json> &counts = m_list->answer();
    // The empty state has three values: unset before any answer, true for an empty array or an
    // answer that is no array, false once there is at least one count.
    showRecords({.error = m_list->error(),
                 .retry = m_list->canRetry(),
                 .empty = counts ? std::optional<bool>(!counts->is_array() || counts->empty()) : std::nullopt,
                 .busy = isBusy(),
                 .onAdd = [self] {
                     if (self)
                         self->startOrResume();
                 }});
}

void InventoryScreen::fillRows()
{
    const std::optional<Json> &counts = m_list->answer();
    if (!counts || !counts->is_array())
        return;
    const InventoryL &t = inventoryL();
    QPointer<InventoryScreen> self(this);
    QList<OfficeTableRow> rows;
    for (const Json &count : *counts) {
        const bool open = isOpenCount(count);
        const QString progress =
            fmt(t.progress, {{QStringLiteral("counted"), memberText(count, "linesCounted")},
                             {QStringLiteral("total"), memberText(count, "linesTotal")}});
        // The id is copied because the tap comes long after this loop's reference has ended. The
        // busy test sits here since openCount() has none of its own.
        std::function<void()> onTap = [self, open, id = memberText(count, "id")] {
            if (!self || self->isBusy())
                return;
            // The open row does not pass its id: the service answers the start request with the
            // open count.
            if (open)
                self->startOrResume();
            else
                self->openCount(id);
        };
        rows.append(officeTableRow(
            {{startedCaption(count, t), 1, Qt::AlignLeading}},
            {.onTap = std::move(onTap),
             .strong = true,
             .sub = progress,
             .badge = OfficeRowBadge{open ? t.statusOpen : t.statusDone, open ? kOpenYellow : kDoneGreen}}));
    }
    // The local list hides the base's rows(), hence the explicit this.
    this->rows()->setRows(rows);
}

} // namespace velk::office
