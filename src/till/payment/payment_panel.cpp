/*
 * Works out one bill's payment, from the amount due to the finished result. The inputs are stored,
 * and the amounts are derived from them on each call: due plus extras is the gross, less rounding
 * the charge, less payments what remains. An input method first checks that it may act, then
 * changes its field and reports. accept() turns the entry into payments until the charge is
 * covered.
 */
#include "till/payment/payment_panel.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "printing/payment_methods.h"

#include <algorithm>
#include <limits>

namespace velk::till {

PaymentPanel::Terms PaymentPanel::Terms::of(std::shared_ptr<const Menu> menu,
                                            std::optional<SalesAggregator> aggregator, bool extras)
{
    Terms terms;
    const bool withExtras = menu && extras && !aggregator;
    if (withExtras) {
        terms.serviceChargePercent = ExactPercent::fromDouble(menu->serviceChargePercent);
        terms.tipsEnabled = menu->capabilities.tipsEnabled;
    }
    terms.roundTotals = menu && menu->capabilities.roundTotals;
    terms.aggregator = std::move(aggregator);
    terms.methodKeys = activePaymentMethodKeys(menu.get());
    terms.defaultMethod = defaultPaymentMethodKey(menu.get());
    // Moved last, because the key lookups above still read the parameter and a moved-from pointer
    // is null.
    terms.menu = std::move(menu);
    return terms;
}

// The method and the service switch read m_terms, not the moved-from parameter; this relies on
// m_terms being declared before them. A service charge starts switched on whenever the terms offer
// one.
PaymentPanel::PaymentPanel(qint64 due, Terms terms, ProgressAction onProgress)
    : m_due(due)
    , m_terms(std::move(terms))
    , m_onProgress(std::move(onProgress))
    , m_method(m_terms.aggregator ? m_terms.aggregator->key : m_terms.defaultMethod)
    , m_serviceOn(m_terms.serviceChargePercent.isPositive())
{
    report();
}

void PaymentPanel::press(QStringView key)
{
    if (m_done)
        return;
    m_entry.press(key);
    report();
}

void PaymentPanel::setEntryUnits(qint64 units)
{
    if (m_done)
        return;
    m_entry.setValue(units > 0 ? std::optional<qint64>(units) : std::nullopt);
    report();
}

// Not locked by a payment, so a split bill can change method; payments already taken keep theirs.
void PaymentPanel::setMethod(const QString &key)
{
    if (m_done || key == m_method)
        return;
    m_method = key;
    report();
}

void PaymentPanel::setServiceOn(bool on)
{
    if (m_done || isLocked() || !m_terms.serviceChargePercent.isPositive() || on == m_serviceOn)
        return;
    m_serviceOn = on;
    report();
}

void PaymentPanel::setTipPercent(int percent)
{
    if (m_done || isLocked() || !m_terms.tipsEnabled || percent == m_tipPercent ||
        std::find(std::begin(kTipPercents), std::end(kTipPercents), percent) == std::end(kTipPercents))
        return;
    m_tipPercent = percent;
    report();
}

std::optional<PaymentResult> PaymentPanel::accept()
{
    if (m_done)
        return std::nullopt;
    // Both are read before the payment is added: afterwards the entry is cleared and less remains.
    const qint64 entering = entered();
    const qint64 left = remaining();
    if (left == 0 && m_payments.isEmpty()) {
        // Everything was rounded away: one payment of nothing, so the order
        // still says how it was settled (also when a figure was typed: no
        // change is owed on nothing).
        m_done = true;
        PaymentResult r = result();
        r.payments = Json::array({Json{{"method", m_method}, {"amount", 0}}});
        return r;
    }
    if (entering < 1)
        return std::nullopt;
    // No more than what remains is recorded; only cash turns the surplus into change. With 47'000
    // left, 50'000 in cash records 47'000 and gives 3'000 change.
    const qint64 amount = std::min(entering, left);
    m_change = m_method == u"cash" && entering > left ? entering - left : 0;
    if (amount > 0)
        m_payments.append({m_method, amount});
    // With the entry cleared, the report below proposes the new remainder for the next payment.
    m_entry.press(u"C");
    m_done = charge() - paid() <= 0;
    report();
    if (!m_done)
        return std::nullopt;
    return result();
}

QStringList PaymentPanel::methodKeys() const
{
    if (!m_terms.aggregator)
        return m_terms.methodKeys;
    QStringList keys{m_terms.aggregator->key};
    for (const QString &key : m_terms.methodKeys) {
        if (key != m_terms.aggregator->key)
            keys.append(key);
    }
    return keys;
}

qint64 PaymentPanel::offeredServiceCharge() const
{
    return m_terms.serviceChargePercent.wholeUnitsOf(m_due);
}

qint64 PaymentPanel::serviceCharge() const
{
    return m_serviceOn ? offeredServiceCharge() : 0;
}

// Taken on the bare amount due, without the service charge. 10 % of 1'234'500 is 1'234.5 units,
// rounded to 1'235, so the tip is 123'500 minor units.
qint64 PaymentPanel::tip() const
{
    return ExactPercent::whole(m_tipPercent).wholeUnitsOf(m_due);
}

qint64 PaymentPanel::gross() const
{
    const __int128 sum = __int128(m_due) + serviceCharge() + tip();
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    return sum > max ? max : qint64(sum);
}

qint64 PaymentPanel::rounding() const
{
    return m_terms.roundTotals ? roundingFor(gross()) : 0;
}

qint64 PaymentPanel::charge() const
{
    return gross() - rounding();
}

qint64 PaymentPanel::paid() const
{
    qint64 sum = 0;
    for (const Payment &payment : m_payments)
        sum += payment.amount;
    return sum;
}

qint64 PaymentPanel::remaining() const
{
    return std::max(charge() - paid(), qint64(0));
}

qint64 PaymentPanel::entered() const
{
    return m_entry.isEmpty() ? remaining() : m_entry.minorUnits();
}

qint64 PaymentPanel::changePreview() const
{
    const qint64 entering = entered();
    const qint64 left = remaining();
    return m_method == u"cash" && entering > left ? entering - left : 0;
}

QList<qint64> PaymentPanel::quickCash() const
{
    return quickCashFor(remaining());
}

// Rounds the remainder up to a multiple of each note, dropping repeats and sums that equal the
// remainder itself. For 47'300 units the notes give 48'000, 50'000, 50'000, 50'000 and 100'000, so
// three tiles are left. Nothing remaining gives no tiles.
QList<qint64> PaymentPanel::quickCashFor(qint64 remaining)
{
    static constexpr qint64 notes[] = {1'000, 5'000, 10'000, 50'000, 100'000};
    const qint64 r = remaining / 100;
    QList<qint64> amounts;
    for (qint64 note : notes) {
        const qint64 m = (r + note - 1) / note * note;
        if (m > r && !amounts.contains(m))
            amounts.append(m);
        if (amounts.size() == kQuickCashCount)
            break;
    }
    return amounts;
}

// Mirrors the checks in accept(): an entry below 1 passes only when nothing remains to be paid.
bool PaymentPanel::canAccept() const
{
    return !m_done && !(entered() < 1 && remaining() != 0);
}

PaymentProgress PaymentPanel::progress() const
{
    return {charge(), entered(), m_method, paid(), remaining()};
}

PaymentResult PaymentPanel::result() const
{
    PaymentResult r{
        .change = m_change, .rounding = rounding(), .serviceCharge = serviceCharge(), .tip = tip()};
    for (const Payment &payment : m_payments)
        r.payments.push_back(Json{{"method", payment.method}, {"amount", payment.amount}});
    return r;
}

void PaymentPanel::report()
{
    if (m_onProgress)
        m_onProgress(progress());
}

} // namespace velk::till
