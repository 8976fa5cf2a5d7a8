#pragma once

#include "core/menu/menu_sales.h"
#include "core/menu/pricing_context.h"
#include "core/order_model.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"
#include "sync/single_flight.h"
#include "till/board/board_inputs.h"
#include "till/dialogs/discount_choice.h"
#include "till/forms/banquet_record.h"
#include "till/order/line_menu_entry.h"
#include "till/order/line_removal.h"
#include "till/payment/payment_progress.h"
#include "till/session/scan_buffer.h"
#include "till/session/scan_match.h"
#include "till/session/till_context.h"
#include "till/session/till_opening.h"
#include "till/shift/personal_shift_port.h"
#include "till/table_pick.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace velk::core {
struct Menu;
} // namespace velk::core

namespace velk::till {

// The till screen's state and the operations on it, without widgets: one
// active order, the orders parked on this till, the acting user, the
// selection and board inputs, the scanner's buffer and the user's personal
// shift. Every change goes through update(), which re-forms the automatic
// promotions, steps the revision, says changed() once and shows the order on
// the guests' display. It lives as long as its screen: every wait checks it
// is still there.
class TillSession : public QObject
{
    Q_OBJECT
public:
    TillSession(TillContext context, ServiceClient api, RosterUser user, TillOpening opening = {},
                QObject *parent = nullptr);

    // ---- the state ----

    const ServiceClient &api() const { return m_api; }
    const TillOrder &active() const { return m_active; }
    // For a change inside update() only.
    TillOrder &active() { return m_active; }
    const QList<TillOrder> &parked() const { return m_parked; }
    const RosterUser &user() const { return m_user; }
    const std::optional<QString> &selectedLine() const { return m_selectedLine; }
    int currentGuest() const { return m_currentGuest; }
    const std::optional<int> &currentCourse() const { return m_currentCourse; }
    const BoardInputs &board() const { return m_board; }
    const std::optional<QStringList> &lastReceipt() const { return m_lastReceipt; }
    quint64 revision() const { return m_revision; }
    // Steps with every update but those of the board alone (a group, a
    // heading, the search): what the order panel shows is as it was.
    quint64 orderRevision() const { return m_orderRevision; }
    // The open payment dialog's last report; none while none is open.
    const std::optional<PaymentProgress> &paymentProgress() const { return m_paymentProgress; }
    // Each report of the payment dialog goes on to the guests' display.
    void setPaymentProgress(std::optional<PaymentProgress> progress);
    bool busy() const { return m_busy; }
    // Set while pay, prepay or sending runs; the bar shows no change.
    void setBusy(bool busy) { m_busy = busy; }
    // The till was opened for a table: its back button goes one screen back.
    bool openedForTable() const { return m_openingTable.has_value(); }
    // None: not known (not loaded yet, or every load failed).
    const std::optional<bool> &personalShiftOpen() const { return m_personalShift; }

    // The store the till queues into and follows.
    OfflineStore &store() const { return m_context.store; }
    // The menu the till sells from now; none before the first sync.
    std::shared_ptr<const Menu> menu() const;
    // That menu at the clock's now: what a line made now is priced with.
    PricingContext pricing() const;

    // ---- the one way the state changes ----

    void update(const std::function<void()> &change = {});

    // A new order numbered by this till from the shift's next receipt
    // number or past the orders it numbered before, the counter then one up.
    TillOrder newOrder();
    // A fresh order after one left the till; call inside update().
    void resetAfterSend();
    // The sale receipt shown again by reprint; call inside update().
    void setLastReceipt(QStringList lines) { m_lastReceipt = std::move(lines); }

    // ---- opening and the store ----

    void setPersonalShiftPort(PersonalShiftPort port) { m_personalPort = std::move(port); }
    // The opening's background steps: the user's preferences and messages,
    // the table's prior rounds, the holds, a sync and the personal shift.
    // Updates after notifications of the store and of the workplace
    // preferences, once for all those of one turn of the event loop.
    void start();

    // Reads the table's open tab for the rounds sent before; drops the
    // answer when the order has left the table meanwhile, ignores failures.
    QCoro::Task<> loadPriorRounds(MenuTable table);

    // ---- personal shift ----

    QCoro::Task<> loadPersonalShift();
    // Whether selling may go on: opens the clock-in flow when the shift is
    // known closed; an unknown state never blocks.
    QCoro::Task<bool> ensurePersonalShift();

    // ---- change of user ----

    // After a sign-in at the lock: another person parks a non-empty order
    // and starts afresh with the personal shift to be learnt again; the same
    // person keeps everything.
    void changeUser(const RosterUser &user);

    // ---- adding ----

    bool isStopped(const QString &productId) const;
    // A new line for the product at the current guest and course.
    OrderLine makeLine(const MenuProduct &product, std::optional<ProductVariant> variant = std::nullopt,
                       QList<ModifierOption> modifiers = {}, std::optional<QString> note = std::nullopt,
                       QStringList excludedComponentIds = {}) const;
    // Merges into the first equal line or appends, and selects it. False,
    // with nothing added, while the personal shift is known closed.
    bool add(const OrderLine &line);
    // A weighed line's new weight; nothing else of it changes.
    void setWeight(const QString &lineId, double weight);
    // How many of each product the order holds.
    QHash<QString, int> counts() const;

    // ---- selection ----

    // A tap on a line: selects it, or clears the selection when it is the
    // selected one.
    void toggleLine(const QString &lineId);
    // The selected line when it is still on the order.
    const OrderLine *selected() const;
    const OrderLine *lineById(const QString &lineId) const;
    // The line alone, or both halves of its half-and-half pair in order.
    QList<OrderLine> group(const OrderLine &line) const;

    // ---- order settings ----

    // A sales platform's key, or none for the direct channel; a platform
    // takes the place of an own delivery.
    void setChannel(const std::optional<QString> &key);
    void setTable(const TablePick &pick);
    void setCustomer(const std::optional<LoyaltyCustomer> &customer);
    // An own delivery replaces the sales channel; none removes it.
    void setDelivery(const std::optional<DeliveryInfo> &delivery);
    bool mayDiscount() const;
    // A preset, or a manual percent 0..30 (0 removes the discount).
    void chooseDiscount(const DiscountChoice &choice);
    // The exact amount in whole currency units, at most the subtotal's.
    void setDiscountUnits(qint64 units);
    qint64 maxDiscountUnits() const;
    void setDiscountPercent(int percent);

    // ---- line editing ----

    // What a quantity step did: nothing (no selection), the selected line
    // is weighed and wants re-weighing, the quantity changed, or the group
    // was removed (undo with the removal).
    enum class Step { Nothing, Reweigh, Changed, Removed };
    Step inc();
    Step dec(std::optional<LineRemoval> *removed = nullptr);
    // Sets the group's quantity, 1..999; false for a number outside.
    bool setQty(const QString &lineId, int qty);
    // One piece off the selected line into a line right after it; the
    // refusal's text when it cannot be split.
    std::optional<QString> split();
    QList<LineMenuEntry> lineMenu(const OrderLine &line) const;
    // The line replaced at its place by a plain-priced one with the chosen
    // size and modifiers; nothing when it has gone meanwhile.
    void replaceOptions(const QString &lineId, const std::optional<ProductVariant> &variant,
                        const QList<ModifierOption> &modifiers);
    // Each applies to the whole group of the line; nothing when it has gone.
    void setNote(const QString &lineId, const QString &note);
    void setCourse(const QString &lineId, int course);
    void moveToGuest(const QString &lineId, int guest);
    void setLineDiscount(const QString &lineId, int percent);
    std::optional<LineRemoval> deleteSelected();
    std::optional<LineRemoval> clearOrder();
    // Removes the lines (gifts become declined ones) and keeps how to put
    // them back; none for no lines.
    std::optional<LineRemoval> remove(QList<OrderLine> lines);
    // Puts the lines back at their places and selects the first, unless
    // another order became the active one; false when it did nothing.
    bool undo(const LineRemoval &removal);
    // The products a half may be: no sizes, no modifiers, not weighed.
    static QList<MenuProduct> mixCandidates(const Menu &menu);
    // The pair priced from the dearer half, the odd minor unit on the
    // second, appended with the first half selected.
    void addMix(const MenuProduct &first, const MenuProduct &second);

    // ---- guests and courses ----

    int guestTabs() const { return m_active.guestTabs; }
    void addGuest();
    void selectGuest(int guest);
    // The refusal's text while the guest still has lines.
    std::optional<QString> removeGuest(int guest);
    // 1..50; false for a number outside.
    bool setGuestCount(int guests);
    // 0 clears it; 1..4.
    void setCurrentCourse(int course);

    // ---- board ----

    void chooseGroup(const QString &id);
    void chooseSubgroup(const std::optional<QString> &id);
    void chooseHeading(const QString &id);
    // The search field's text: a code of six characters or more that
    // resolves is given back (and the query emptied); otherwise it filters.
    std::optional<ScanMatch> query(const QString &text);

    // ---- scanner ----

    // Key-downs of a keyboard-wedge scanner, on the clock's monotonic time.
    void scanKey(const QString &text);
    // Enter: the code when the burst was long enough.
    std::optional<QString> scanEnter();
    const ScanBuffer &scanBuffer() const { return m_scan; }

    // The order to the guests' display (update() does this after each change).
    void publishDisplay();

    // ---- holds and banquets (till_session_holds.cpp) ----

    // Sets a non-empty active order aside and saves it as a hold in the
    // background; the hold's id reaches the order when the service answers.
    void park();
    // As park, and done once the service has answered the hold's save (or
    // failed to): the order is then kept by a hold unless it is among
    // unheldParkedCount().
    QCoro::Task<> parkAndSave();
    // The location's holds into the parked list: the cached list at once,
    // then the service's. One load at a time; a call meanwhile shares the
    // running one. Never fails.
    QCoro::Task<> loadHolds();
    // Hold objects into parked orders, skipping those this till knows (by
    // hold id, or by the order's client reference); the orders added.
    QList<TillOrder> applyHolds(const QList<Json> &holds);
    // The parked order becomes the active one (an active order with lines
    // is parked in its place, on this till only) and its hold is released.
    void openParked(const QString &clientUuid);
    // Parked orders that no hold on the service keeps: leaving the till
    // would lose them.
    int unheldParkedCount() const;
    // A hold save waits for the service's answer.
    bool holdSaveRunning() const { return !m_savingHolds.isEmpty(); }

    // The guest count the banquet form proposes.
    int proposedBanquetGuests() const;
    // Books the active order as a banquet; when the service stored it and
    // that order is still the active one, the till starts a new order. The
    // error toast's text on failure; none when saved (or the till is gone).
    QCoro::Task<std::optional<QString>> saveBanquet(BanquetRecord banquet);
    // A banquet from the orders board becomes the active order (an active
    // order with lines is parked on this till only). How many preorder
    // lines named products the menu no longer has; none, with nothing
    // changed, for a booking that cannot be read or without a menu.
    std::optional<int> openBanquet(const Json &reservation);

Q_SIGNALS:
    void changed();
    // A hold went wrong in the background; the screen shows it as an error.
    void holdTrouble(const QString &text);

private:
    TillContext m_context;
    ServiceClient m_api;
    int m_orderCounter = 1;
    TillOrder m_active;
    QList<TillOrder> m_parked;
    RosterUser m_user;
    std::optional<QString> m_selectedLine;
    int m_currentGuest = 1;
    std::optional<int> m_currentCourse;
    BoardInputs m_board{.heading = BoardInputs::kPopular};
    std::optional<QStringList> m_lastReceipt;
    quint64 m_revision = 0;
    quint64 m_orderRevision = 0;
    std::optional<PaymentProgress> m_paymentProgress;
    bool m_busy = false;
    // The revision an update queued by updateSoon() waits to follow.
    std::optional<quint64> m_updateQueuedAt;
    ScanBuffer m_scan;
    // ---- holds ----
    QCoro::Task<> persistHold(QString clientUuid);
    QCoro::Task<bool> fetchHolds();
    // The service gave the order's hold this id: kept by the parked order,
    // released at once when the order is no longer parked.
    void takeHoldId(const QString &clientUuid, const QString &holdId);
    QCoro::Task<> releaseHold(QString holdId);
    // Saves and releases that got no answer, tried again against the list.
    void settleHolds(const QList<Json> &listed);
    void watchOnline();
    // A change of the board's inputs alone: as update(), without the
    // promotion engine, which reads only the order.
    void updateBoard(const std::function<void()> &change);
    // One update() at the next turn of the event loop, unless one runs
    // before it: notifications that come together cost one.
    void updateSoon();
    qsizetype parkedIndex(const QString &clientUuid) const;

    SingleFlight<bool> m_holdsLoad;
    // Client references of parked orders that the running load took from
    // the cached list: dropped once the service no longer lists them.
    QSet<QString> m_heldOrders;
    QSet<QString> m_savingHolds;   // orders whose hold save is unanswered
    QSet<QString> m_unsavedHolds;  // orders whose save got no answer
    QSet<QString> m_releasedHolds; // hold ids this till took up
    QSet<QString> m_unreleased;    // of those, the ones the service has not heard of
    bool m_wasOnline = false;
    std::optional<bool> m_personalShift;
    PersonalShiftPort m_personalPort;
    std::optional<MenuTable> m_openingTable;
};

} // namespace velk::till
