/*
 * Takes payment for a table's tab: as a whole, as cash handed to the waiter, or guest by guest.
 * The first two build a PaymentResult and hand it to sendClose(), which asks the service and falls
 * back to the outbox; the split loops over the guests and sends each share itself or through
 * queueGuest(). A payment gets one client uuid, kept when an unanswered request is queued instead.
 * After a suspension, members are used only once the QPointer shows that the flows still exist.
 */
#include "floor/table_flows.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "core/numbers/money_text.h"
#include "core/service/api_rejected.h"
#include "core/service/order_requests.h"
#include "core/tap_sound.h"
#include "core/uuid.h"
#include "i18n/floor_l.h"
#include "i18n/offline_ops_l.h"
#include "i18n/string_table.h"
#include "printing/payment_methods.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace velk::floor {

namespace {

QString settleCurrency(const Menu *menu)
{
    return menu ? menu->currency : QString();
}

// What the tab leaves to pay: its total less what was paid ahead.
qint64 dueOf(const TableTab &tab)
{
    // Drops to zero or below once the prepayment covers the total: 5000 less 6000 gives -1000.
    // Callers have to deal with that; settle() skips the payment dialog and settleWaiterCash()
    // raises the amount to 0.
    return tab.total - tab.prepaid;
}

QString guestLabel(int guest)
{
    return fmt(floorL().guestNumber, {{u"n"_s, QString::number(guest)}});
}

// Kept out of the coroutines: the compiler cannot hold an initializer list
// across a suspension point.
QString paidText(const QString &table, qint64 change, const QString &currency)
{
    const FloorL &texts = floorL();
    // Change up to 99 is left out of the message; 100 is the first amount mentioned.
    if (change < 100)
        return fmt(texts.tablePaid, {{u"table"_s, table}});
    return fmt(texts.tablePaidChange,
               {{u"table"_s, table}, {u"change"_s, formatMoney(change)}, {u"currency"_s, currency}});
}

QString tableText(const QString &text, const QString &table)
{
    return fmt(text, {{u"table"_s, table}});
}

QString waiterCashTitle(qint64 due, const QString &currency)
{
    return fmt(floorL().waiterCashTitle, {{u"amount"_s, formatMoneyWithCurrency(due, currency)}});
}

QString guestChip(const TableTab::Guest &guest, const QString &currency)
{
    const FloorL &texts = floorL();
    if (guest.remaining < 100)
        return fmt(texts.guestPaid, {{u"guest"_s, guestLabel(guest.guest)}});
    return fmt(texts.guestToPay, {{u"guest"_s, guestLabel(guest.guest)},
                                  {u"amount"_s, formatMoney(guest.remaining)},
                                  {u"currency"_s, currency}});
}

QString guestPaidText(const QString &table, int guest, bool offline)
{
    if (offline)
        return fmt(offlineOpsL().guestPaidOffline, {{u"guest"_s, guestLabel(guest)}, {u"table"_s, table}});
    return fmt(floorL().guestPaidShare, {{u"table"_s, table}, {u"guest"_s, guestLabel(guest)}});
}

} // namespace

TableFlows::Rounds TableFlows::rounds(const TableTab &tab)
{
    // Each order lands in exactly one list: by its id if it has one, otherwise by its client uuid.
    // Two orders with ids and one without give two ids and one uuid, so the close accounts for all
    // three.
    Rounds out;
    for (const TableTab::Order &order : tab.orders)
        if (order.id)
            out.orderIds.append(*order.id);
    for (const TableTab::Order &order : tab.orders)
        if (!order.id)
            out.clientUuids.append(order.clientUuid);
    return out;
}

bool TableFlows::queueClose(const MenuTable &table, const TableTab &tab, const QString &clientUuid,
                            const Json &payments, qint64 total, qint64 tip, qint64 serviceCharge) const
{
    // False means that the outbox did not take the entry. Nothing is shown here; the caller
    // reports it.
    Rounds expected = rounds(tab);
    return m_store.outbox().enqueueCloseTab({.clientUuid = clientUuid,
                                             .tableId = table.id,
                                             .userId = m_user.id,
                                             .payments = payments,
                                             .total = total,
                                             .tip = tip,
                                             .serviceCharge = serviceCharge,
                                             .expectOrderIds = std::move(expected.orderIds),
                                             .expectClientUuids = std::move(expected.clientUuids)});
}

// Shows its own message for a refusal or a failed send, so on Sent::nothing callers just stop. The
// same value comes back without a message when the flows are gone. The amount due goes into the
// queued entry only; the direct request carries the payments.
QCoro::Task<TableFlows::Sent> TableFlows::sendClose(MenuTable table, TableTab tab, QString clientUuid,
                                                    PaymentResult paid, qint64 due, bool busy)
{
    QPointer<TableFlows> self(this);
    const bool mayQueue = canQueueClose();
    // Captures by reference into this coroutine's frame and uses members through this, so after a
    // suspension it may be called only once self has been tested.
    const auto queue = [&]() -> Sent {
        if (queueClose(table, tab, clientUuid, paid.payments, due, paid.tip, paid.serviceCharge))
            return Sent::queued;
        toast(floorL().closeOnlineOnly, true);
        return Sent::nothing;
    };
    // No request is tried for a tab that was read offline; the close goes straight to the outbox.
    if (tab.offline)
        co_return queue();
    // The close names the orders it pays for, so that a round another till
    // added since the tab was read is refused instead of closed unseen.
    Rounds expected = rounds(tab);
    OrderRequests::CloseTabExtras extras{.clientUuid = clientUuid,
                                         .tip = paid.tip,
                                         .serviceCharge = paid.serviceCharge,
                                         .expectOrderIds = std::move(expected.orderIds),
                                         .expectClientUuids = std::move(expected.clientUuids)};
    if (busy && m_seam.busy)
        m_seam.busy(true);
    // Exceptions are turned into these two values so that the code after the try block runs on
    // every outcome and the busy layer is lowered again. With both unset, no usable answer came.
    std::optional<QString> refusal;
    bool answered = false;
    try {
        co_await OrderRequests(m_api).closeTab(table.id, paid.payments, m_user.id, std::move(extras));
        answered = true;
    } catch (const ApiRejected &rejected) {
        refusal = rejected.text();
    } catch (const std::exception &) {
    }
    if (!self)
        co_return Sent::nothing;
    if (busy && m_seam.busy)
        m_seam.busy(false);
    if (answered)
        co_return Sent::paid;
    // A refused close is not queued, for instance when the orders named in it no longer match the
    // tab.
    if (refusal) {
        toast(*refusal, true);
        co_return Sent::nothing;
    }
    // The queued entry carries the same client uuid as the request just tried, which ties the two
    // together should that request have reached the service after all.
    if (mayQueue)
        co_return queue();
    toast(floorL().closeOnlineOnly, true);
    co_return Sent::nothing;
}

QCoro::Task<> TableFlows::settle(MenuTable table)
{
    QPointer<TableFlows> self(this);
    // Tested before the tab is read, so a user without the right causes no request.
    if (!m_user.has(u"order.pay"_s)) {
        toast(floorL().noPayRights, true);
        co_return;
    }
    const std::optional<TableTab> tab = co_await this->tab(table, canQueueClose());
    if (!self || !tab)
        co_return;
    const qint64 due = dueOf(*tab);
    PaymentResult paid;
    if (due > 0) {
        std::optional<PaymentResult> taken;
        // Without a payment dialog, taken stays empty and the flow ends with the tab open. The
        // last argument lets the dialog add a tip and service charge, which the split by guest
        // does not allow.
        if (m_seam.takePayment)
            taken = co_await m_seam.takePayment(settleCurrency(m_store.menu().get()), due, true);
        if (!self || !taken)
            co_return;
        paid = std::move(*taken);
    } else {
        // Paid ahead in full: nothing to take, one payment of nothing.
        paid.payments =
            Json::array({Json{{"method", defaultPaymentMethodKey(m_store.menu().get())}, {"amount", 0}}});
    }
    const QString clientUuid = newUuid();
    const Sent sent = co_await sendClose(table, *tab, clientUuid, paid, due, true);
    if (!self)
        co_return;
    // A queued close has its own message and skips the success sound and the refresh.
    if (sent == Sent::queued) {
        toast(tableText(floorL().closeQueued, table.name));
        co_return;
    }
    if (sent != Sent::paid)
        co_return;
    TapSound::instance().success();
    toast(paidText(table.name, paid.change, settleCurrency(m_store.menu().get())));
    co_await refresh();
}

// Closes the tab with a single waiter_cash payment and no payment dialog; the cashier only
// confirms the amount.
QCoro::Task<> TableFlows::settleWaiterCash(MenuTable table)
{
    QPointer<TableFlows> self(this);
    const std::optional<TableTab> tab = co_await this->tab(table, canQueueClose());
    if (!self || !tab)
        co_return;
    // Clamped before rounding, so a tab paid ahead beyond its total closes with 0. The rounded
    // amount then serves the question, the payment and the close alike, and the three cannot
    // differ.
    qint64 due = std::max<qint64>(0, dueOf(*tab));
    const std::shared_ptr<const Menu> current = m_store.menu();
    if (current && current->capabilities.roundTotals)
        due = roundDown(due);
    const FloorL &texts = floorL();
    // Stays false when the screen supplies no question, so nothing is closed without a
    // confirmation.
    bool confirmed = false;
    if (m_seam.confirm)
        confirmed = co_await m_seam.confirm(waiterCashTitle(due, settleCurrency(m_store.menu().get())),
                                            texts.waiterCashNote, texts.waiterCashConfirm, texts.cancel);
    if (!self || !confirmed)
        co_return;
    PaymentResult paid;
    paid.payments = Json::array({Json{{"method", "waiter_cash"}, {"amount", due}}});
    const Sent sent = co_await sendClose(table, *tab, newUuid(), paid, due, false);
    if (!self)
        co_return;
    if (sent == Sent::queued) {
        toast(tableText(offlineOpsL().paidToWaiterOffline, table.name));
        co_return;
    }
    if (sent != Sent::paid)
        co_return;
    toast(tableText(floorL().waiterCashDone, table.name));
    co_await refresh();
}

// Goes round until the table is closed, the cashier dismisses the list of guests, or a payment is
// refused or cannot be stored. Leaving the payment dialog leads back to the list.
QCoro::Task<> TableFlows::splitByGuest(MenuTable table)
{
    QPointer<TableFlows> self(this);
    const FloorL &texts = floorL();
    if (!m_user.has(u"order.pay"_s)) {
        toast(texts.noPayRights, true);
        co_return;
    }
    for (;;) {
        const std::shared_ptr<const Menu> current = m_store.menu();
        const bool offlineOps = current && current->capabilities.offlineOps;
        // Read afresh each round: the balances left by the last payment.
        const std::optional<TableTab> tab = co_await this->tab(table, offlineOps);
        if (!self || !tab)
            co_return;
        if (tab->guests.isEmpty()) {
            toast(texts.noOpenBill);
            co_return;
        }
        QStringList chips;
        for (const TableTab::Guest &guest : tab->guests)
            chips.append(guestChip(guest, settleCurrency(m_store.menu().get())));
        const std::optional<int> chosen =
            co_await m_seam.pickOption(tableText(texts.splitTitle, table.name), chips);
        // The chips were added in the order of tab->guests, so the chosen index applies to both.
        // The range test comes before the access below.
        if (!self || !chosen || *chosen < 0 || *chosen >= tab->guests.size())
            co_return;
        const TableTab::Guest guest = tab->guests[*chosen];
        if (guest.remaining <= 0) {
            toast(texts.guestAlreadyPaid);
            continue;
        }
        std::optional<PaymentResult> taken;
        if (m_seam.takePayment)
            taken = co_await m_seam.takePayment(settleCurrency(m_store.menu().get()), guest.remaining, false);
        if (!self)
            co_return;
        if (!taken)
            continue;
        // Made inside the loop so that each payment has its own uuid, while the direct request and
        // a queued entry for the same payment share it.
        const QString clientUuid = newUuid();
        if (tab->offline) {
            // True from queueGuest() ends the split. That includes the flows having gone away, so
            // the next round can use members without another test.
            if (co_await queueGuest(table, *tab, clientUuid, taken->payments, guest.guest, guest.remaining))
                co_return;
            continue;
        }
        std::optional<QString> refusal;
        std::optional<Json> answer;
        try {
            answer = co_await OrderRequests(m_api).payTableGuest(table.id, guest.guest, clientUuid,
                                                                 taken->payments, m_user.id);
        } catch (const ApiRejected &rejected) {
            refusal = rejected.text();
        } catch (const std::exception &) {
        }
        if (!self)
            co_return;
        if (answer) {
            // The value is looked up only in an object. Any other answer, or one without
            // tableClosed, counts as still open, and the next round reads the tab again.
            const bool closed = answer->is_object() && answer->value("tableClosed", false) == true;
            toast(closed ? tableText(texts.allGuestsPaid, table.name)
                         : guestPaidText(table.name, guest.guest, false));
            co_await refresh();
            if (!self || closed)
                co_return;
            continue;
        }
        // As with a full close, only an unanswered request goes to the outbox; a refusal is shown
        // and ends the split.
        if (!refusal && offlineOps) {
            if (co_await queueGuest(table, *tab, clientUuid, taken->payments, guest.guest, guest.remaining))
                co_return;
            continue;
        }
        toast(refusal.value_or(texts.closeOnlineOnly), true);
        co_return;
    }
}

// Returns true when the split should end: the entry was not stored, the flows are gone, or nothing
// is left to pay. False sends the caller back to the list of guests.
QCoro::Task<bool> TableFlows::queueGuest(MenuTable table, TableTab tab, QString clientUuid, Json payments,
                                         int guest, qint64 remaining)
{
    QPointer<TableFlows> self(this);
    Rounds expected = rounds(tab);
    OfflineStore &store = m_store;
    const bool stored = store.outbox().enqueuePayGuest({.amount = remaining,
                                                        .clientUuid = clientUuid,
                                                        .expectClientUuids = std::move(expected.clientUuids),
                                                        .expectOrderIds = std::move(expected.orderIds),
                                                        .guest = guest,
                                                        .payments = std::move(payments),
                                                        .tableId = table.id,
                                                        .userId = m_user.id});
    if (!stored) {
        toast(floorL().closeOnlineOnly, true);
        co_return true;
    }
    // Asked after the entry is stored, so that this payment can count. No tab left is taken to
    // mean that all guests have paid.
    const std::optional<Json> left = co_await store.feed().offlineTabAsync(table.id);
    if (!self)
        co_return true;
    if (!left) {
        toast(tableText(offlineOpsL().allGuestsPaidOffline, table.name));
        co_return true;
    }
    toast(guestPaidText(table.name, guest, true));
    co_return false;
}

} // namespace velk::floor
