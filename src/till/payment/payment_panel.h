#pragma once

#include "core/menu/menu_sales.h"
#include "core/numbers/number_entry.h"
#include "platform/namespaces.h"
#include "till/payment/exact_percent.h"
#include "till/payment/payment_progress.h"
#include "till/payment/payment_result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

namespace velk::core {
struct Menu;
}

namespace velk::till {

// What the payment dialog holds while it is open: the amount due with its
// service charge, tip and totals rounding, the payments taken so far (a bill
// may be split over several methods), the keypad entry and the method of the
// next payment. Money is in minor units; the keypad types whole units.
//
// Every change is reported through the progress action (the customer
// display follows it). Once the last payment is taken the panel is done:
// later taps change nothing, so a bill is paid once however fast the
// cashier taps.
class PaymentPanel
{
public:
    // What the dialog is opened with, fixed while it is open.
    struct Terms
    {
        // The menu they were read from (none: no menu loaded); method names
        // are read from it too.
        std::shared_ptr<const Menu> menu;
        ExactPercent serviceChargePercent;
        bool tipsEnabled = false;
        bool roundTotals = false;
        std::optional<SalesAggregator> aggregator;
        // The methods the location takes, and the one a payment takes by itself.
        QStringList methodKeys;
        QString defaultMethod;

        // From a menu (null: none loaded). Service charge and tips only with
        // extras and without an aggregator: a delivery platform's order and a
        // guest's share of a table pay the bare amount.
        static Terms of(std::shared_ptr<const Menu> menu, std::optional<SalesAggregator> aggregator,
                        bool extras);
    };

    struct Payment
    {
        QString method;
        qint64 amount = 0;
    };

    using ProgressAction = std::function<void(const PaymentProgress &)>;

    static constexpr int kTipPercents[] = {0, 5, 10, 15};
    static constexpr int kQuickCashCount = 4;

    // Reports the starting progress at once.
    PaymentPanel(qint64 due, Terms terms, ProgressAction onProgress = {});

    // ---- inputs: each reports progress when it was taken ----
    // A keypad key: a digit, "C" or "⌫". Every key is reported.
    void press(QStringView key);
    // Sets the entry to whole units (a quick-cash tile); 0 empties it.
    void setEntryUnits(qint64 units);
    void setMethod(const QString &key);
    // Both are locked once a payment was taken.
    void setServiceOn(bool on);
    void setTipPercent(int percent);
    // Takes the entered amount as a payment. Gives the result once the whole
    // charge is paid (or there is nothing to pay); nothing otherwise, and
    // nothing ever again after that.
    std::optional<PaymentResult> accept();

    // ---- state ----
    qint64 due() const { return m_due; }
    const Terms &terms() const { return m_terms; }
    const QString &method() const { return m_method; }
    const NumberEntry &entry() const { return m_entry; }
    const QList<Payment> &payments() const { return m_payments; }
    bool serviceOn() const { return m_serviceOn; }
    int tipPercent() const { return m_tipPercent; }
    // The extras stay as they were once money was taken.
    bool isLocked() const { return !m_payments.isEmpty(); }
    bool isDone() const { return m_done; }

    // The method chips: the aggregator's key first when there is one, then
    // the location's keys without it.
    QStringList methodKeys() const;

    // ---- derived amounts ----
    // The service charge at the percent, whether switched on or not.
    qint64 offeredServiceCharge() const;
    qint64 serviceCharge() const;
    qint64 tip() const;
    qint64 gross() const;
    qint64 rounding() const;
    qint64 charge() const;
    qint64 paid() const;
    qint64 remaining() const;
    // The empty entry proposes what remains.
    qint64 entered() const;
    qint64 changePreview() const;
    // Whole units the guest may hand over, rounded up to notes, at most four.
    QList<qint64> quickCash() const;
    static QList<qint64> quickCashFor(qint64 remaining);

    // The accept button: partial while the entry is below what remains; off
    // while nothing is entered and something remains.
    bool isPartial() const { return entered() < remaining(); }
    bool canAccept() const;

    PaymentProgress progress() const;
    PaymentResult result() const;

private:
    void report();

    qint64 m_due = 0;
    Terms m_terms;
    ProgressAction m_onProgress;
    QString m_method;
    NumberEntry m_entry;
    QList<Payment> m_payments;
    qint64 m_change = 0;
    bool m_serviceOn = false;
    int m_tipPercent = 0;
    bool m_done = false;
};

} // namespace velk::till
