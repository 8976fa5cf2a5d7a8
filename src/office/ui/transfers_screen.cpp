/*
 * Lists the transfers of one location and opens the pages that add or show one. load() puts its
 * outcome into m_list or m_errorText, and refresh() passes that state to the base page; fillRows()
 * turns the list into table rows under the current query. create() and openTransfer() await the
 * opener callbacks and reload only when these report a change. Code that goes on after an await
 * first checks that the screen still exists.
 */
#include "office/ui/transfers_screen.h"

#include "core/service/api_rejected.h"
#include "i18n/transfers_l.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_table_rows.h"
#include "kit/theme.h"
#include "office/stock_captions.h"
#include "office/transfer_chip.h"
#include "office/ui/new_transfer_screen.h"
#include "office/ui/transfer_detail_screen.h"

#include <QLabel>

namespace velk::office {

namespace {

constexpr QRgb kAwaitingYellow = 0xFFFFD60A;

} // namespace

// The base is initialised before the members, so user.id is read before user is moved into m_user.
TransfersScreen::TransfersScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : OfficeRecordsPage({.title = title,
                         .name = QStringLiteral("transfers"),
                         .emptyText = transfersL().empty,
                         .addText = transfersL().add,
                         .userId = user.id,
                         .load = [this] { load(); }},
                        parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
{
    setObjectName(QStringLiteral("transfersScreen"));
    // Both openers carry their own client and user instead of a pointer to the screen.
    m_openNew = [api = ServiceClient(m_api), user = m_user](QPointer<QWidget> context, QString hereName,
                                                            Json locations) {
        return NewTransferScreen::open(std::move(context), api, user, std::move(hereName),
                                       std::move(locations));
    };
    m_openDetail = [api = ServiceClient(m_api), user = m_user](QPointer<QWidget> context, QString id) {
        return TransferDetailScreen::open(std::move(context), api, user, std::move(id));
    };
    refresh();
}

QCoro::Task<> TransfersScreen::load()
{
    // No owner passes here: the permission must be on the user's list.
    if (!m_user.has(QString::fromLatin1(kPermission))) {
        m_errorText = transfersL().noAccess;
        refresh();
        co_return;
    }
    // Only the latest load's answer is applied.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_errorText.reset();
    refresh();
    QPointer<TransfersScreen> self(this);
    std::optional<QString> failure;
    Json answer;
    // The outcome is only noted in locals here, since the screen may be gone when the await ends.
    try {
        answer = co_await m_api.transfers(m_user.id);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = transfersL().noConnection;
    }
    // With loads 1 and 2 running, the answer of 1 finds m_generation at 2 and leaves without
    // touching m_loading, which load 2 clears when it ends.
    if (!self || generation != self->m_generation)
        co_return;
    // A failed load leaves the previous m_list in place beside the error.
    if (failure)
        m_errorText = failure;
    else
        m_list = TransferList(std::move(answer), m_api.locationId);
    m_loading = false;
    refresh();
}

QCoro::Task<> TransfersScreen::create()
{
    if (!m_openNew || m_loading || !m_list || m_errorText || m_list->locations().empty())
        co_return;
    QPointer<TransfersScreen> self(this);
    // Both are taken as values before the await, because a load that finishes meanwhile replaces
    // m_list.
    const QString hereName = m_list->hereName();
    const Json locations = m_list->locations();
    const bool sent = co_await m_openNew(this, hereName, locations);
    if (!self || !sent)
        co_return;
    co_await self->load();
}

QCoro::Task<> TransfersScreen::openTransfer(QString id)
{
    if (!m_openDetail)
        co_return;
    QPointer<TransfersScreen> self(this);
    const bool changed = co_await m_openDetail(this, std::move(id));
    if (!self || !changed)
        co_return;
    co_await self->load();
}

void TransfersScreen::refresh()
{
    const TransfersL &t = transfersL();
    const bool noOthers = m_list && m_list->locations().empty();
    emptyLabel()->setText(noOthers ? t.noOtherLocations : t.empty);
    QPointer<TransfersScreen> self(this);
    // The empty field stays unset until a list has arrived, which keeps not yet known apart from
    // known to be empty. Retry is turned off when the error is the missing permission.
    showRecords({.error = m_errorText,
                 .retry = m_errorText != t.noAccess,
                 .empty = m_list ? std::optional<bool>(m_list->isEmpty()) : std::nullopt,
                 .busy = m_loading,
                 .onAdd = [self] {
                     if (self)
                         self->create();
                 }});
    // Nowhere to send to: no way to a new transfer.
    if (noOthers)
        addButton()->setVisible(false);
}

void TransfersScreen::fillRows()
{
    if (!m_list)
        return;
    const TransfersL &t = transfersL();
    const QString &here = m_api.locationId;
    QPointer<TransfersScreen> self(this);
    QList<OfficeTableRow> rows;
    QList<int> kept;
    const QList<Json> &transfers = m_list->transfers();
    for (qsizetype i = 0; i < transfers.size(); ++i) {
        const Json &transfer = transfers[i];
        const TransferChip chip = TransferChip::of(transfer, here, t);
        OfficeTableRowOptions options;
        options.colors[0] = palette::officeSecondary;
        // The id is captured, not the index, so the tap still means this transfer after a reload
        // has changed the order.
        options.onTap = [self, id = memberText(transfer, "id")] {
            if (self)
                self->openTransfer(id);
        };
        options.sub = TransferList::caption(transfer, here, t);
        options.subCell = 1;
        options.badge = OfficeRowBadge{chip.label, chip.colour};
        if (TransferList::awaitingHere(transfer, here))
            options.mark = kAwaitingYellow;
        OfficeCell number{QStringLiteral("№") + memberText(transfer, "number"), 0, Qt::AlignLeading,
                          kNumberWidth};
        OfficeCell route{TransferList::route(transfer), 1, Qt::AlignLeading};
        route.route = OfficeRoute{memberText(transfer, "fromName"), memberText(transfer, "toName")};
        rows.append(officeTableRow({number, route}, options));
        if (TransferList::matches(transfer, query()))
            kept.append(int(i));
    }
    this->rows()->setRows(rows);
    // Rows are built for the whole list and the query only hides some, so row numbers match the
    // indexes in transfers. With 5 transfers and matches at 1 and 3, kept has 2 entries against 5
    // rows and the filter is set; when all match, none is needed.
    if (kept.size() != rows.size())
        this->rows()->setFilter([kept](int row) { return kept.contains(row); });
    listBody()->setNoMatches(kept.isEmpty());
}

} // namespace velk::office
