/*
 * Holds a return while the cashier edits it, then sends it and prints its slip. Line edits find
 * their line by key, and an accepted change is announced with changed(). send takes its body from
 * identifiedBody, which keeps one clientUuid while the body stays the same, and forgets both once
 * the service has accepted the return. The draft can be destroyed while the request runs, so send
 * checks for that before it touches members again.
 */
#include "till/returns/return_draft.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "core/service/api_rejected.h"
#include "core/service/shift_requests.h"
#include "core/uuid.h"
#include "printing/payment_methods.h"
#include "printing/printer_exception.h"
#include "printing/printer_settings.h"
#include "printing/receipt_printer.h"
#include "printing/return_item.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"

#include <QPointer>

#include <cmath>
#include <limits>

namespace velk::till {

namespace {

constexpr qint64 kMaxMinor = std::numeric_limits<qint64>::max();
// Beyond this the quantity in thousandths is no longer a 64-bit count.
constexpr double kThousandthsEdge = 9.2e18;

// Whether price × quantity, as a line's amount is computed (the quantity in
// thousandths, half away from zero), is still a 64-bit count of minor units.
bool amountFits(qint64 price, double qty)
{
    if (!std::isfinite(qty))
        return false;
    const double scaled = qty * 1000.0;
    // Tested before the conversion, because llround has no specified result once the value is
    // outside 64 bits.
    if (std::fabs(scaled) >= kThousandthsEdge)
        return false;
    const __int128 exact = __int128(price) * std::llround(scaled);
    const __int128 magnitude = exact < 0 ? -exact : exact;
    // The product is the amount times 1000, so adding 500 before the division rounds the magnitude
    // half up: 333 × 1500 = 499500, plus 500 is 500000, which gives 500. The product of two 64-bit
    // values fits in 128 bits.
    return (magnitude + 500) / 1000 <= kMaxMinor;
}

qint64 saturatedSum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    // Values of opposite sign cannot overflow, so the sign of b alone tells which end was passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? kMaxMinor : std::numeric_limits<qint64>::min();
    return sum;
}

} // namespace

qint64 ReturnLine::total() const
{
    return lineAmount(price, qty);
}

ReturnDraft::ReturnDraft(OfflineStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{}

qsizetype ReturnDraft::indexOf(int key) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].key == key)
            return i;
    }
    return -1;
}

// The pointer goes into m_lines, so it holds only until a line is added or removed.
ReturnLine *ReturnDraft::find(int key)
{
    const qsizetype at = indexOf(key);
    return at < 0 ? nullptr : &m_lines[at];
}

void ReturnDraft::add(const MenuProduct &product, qint64 price)
{
    // A product already listed gets one more unit and keeps its line's price, even when `price`
    // differs.
    for (const ReturnLine &line : std::as_const(m_lines)) {
        if (line.product.id == product.id) {
            setQty(line.key, line.qty + 1);
            return;
        }
    }
    ReturnLine line;
    // Lines are addressed by this key and not by position, so removing one does not redirect edits
    // meant for another.
    line.key = m_nextKey++;
    line.product = product;
    line.qty = 1;
    line.price = price;
    line.qtyText = qtyText(1);
    line.priceText = formatMoney(price);
    m_lines.append(std::move(line));
    Q_EMIT changed();
}

void ReturnDraft::setQty(int key, double qty)
{
    ReturnLine *line = find(key);
    // Written as !(qty > 0) so that NaN is turned away too. A rejected quantity leaves the line as
    // it was and emits nothing.
    if (!line || !(qty > 0) || !amountFits(line->price, qty))
        return;
    line->qty = qty;
    line->qtyText = qtyText(qty);
    Q_EMIT changed();
}

void ReturnDraft::increment(int key)
{
    if (const ReturnLine *line = find(key))
        setQty(key, line->qty + 1);
}

void ReturnDraft::decrement(int key)
{
    if (const ReturnLine *line = find(key); line && canDecrement(*line))
        setQty(key, line->qty - 1);
}

void ReturnDraft::typeQty(int key, const QString &text)
{
    ReturnLine *line = find(key);
    if (!line)
        return;
    // The typed text is kept even when it is no quantity, so a half-finished entry is not
    // rewritten; qty then stays at its last accepted value. "1,5" sets 1.5, while "", "0" and
    // "1,2,3" change the text only.
    line->qtyText = text;
    // The field lets in digits, "." and "," only; anything else read here
    // (a sign, an exponent) is not a quantity the cashier could have typed.
    bool plain = true;
    for (const QChar c : text)
        plain = plain && (c.isDigit() || c == u'.' || c == u',');
    QString dotted = text;
    dotted.replace(u',', u'.');
    bool ok = false;
    const double qty = dotted.toDouble(&ok);
    if (plain && ok && qty > 0 && amountFits(line->price, qty))
        line->qty = qty;
    Q_EMIT changed();
}

void ReturnDraft::typePrice(int key, const QString &text)
{
    ReturnLine *line = find(key);
    if (!line)
        return;
    line->priceText = text;
    // Unlike typeQty, no last good value is kept: the price follows whatever parseMoneyInput makes
    // of the text.
    line->price = parseMoneyInput(text);
    Q_EMIT changed();
}

void ReturnDraft::remove(int key)
{
    const qsizetype at = indexOf(key);
    if (at < 0)
        return;
    m_lines.removeAt(at);
    Q_EMIT changed();
}

QString ReturnDraft::qtyText(double qty)
{
    if (std::isfinite(qty) && std::trunc(qty) == qty)
        return QString::number(qty, 'f', 0);
    // Three decimals match the thousandths that amounts are computed in. 2.25 becomes "2.250" and
    // then "2.25"; 2.0001 becomes "2.000", then "2.", and the last check drops the bare point.
    QString text = QString::number(qty, 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

qint64 ReturnDraft::total() const
{
    qint64 sum = 0;
    // Summed with saturation: each line may fit 64 bits while their sum does not.
    for (const ReturnLine &line : m_lines)
        sum = saturatedSum(sum, line.total());
    return sum;
}

QString ReturnDraft::method() const
{
    // Until setMethod pins a choice, the default is looked up from the current menu on each call.
    return m_method ? *m_method : defaultPaymentMethodKey(m_store.menu().get());
}

void ReturnDraft::setMethod(const QString &key)
{
    m_method = key;
    Q_EMIT changed();
}

void ReturnDraft::setRestock(bool restock)
{
    // An unchanged value is silent, so a field writing back what it was given causes no further
    // signal.
    if (restock == m_restock)
        return;
    m_restock = restock;
    Q_EMIT changed();
}

void ReturnDraft::setReason(const QString &reason)
{
    if (reason == m_reason)
        return;
    m_reason = reason;
    Q_EMIT changed();
}

void ReturnDraft::setBusy(bool busy)
{
    m_busy = busy;
    Q_EMIT changed();
}

Json ReturnDraft::body(const QString &userId, const QString &shiftId) const
{
    Json items = Json::array();
    for (const ReturnLine &line : m_lines) {
        items.push_back({{"productId", line.product.id},
                         {"name", line.product.name.text(QStringLiteral("ru"))},
                         {"qty", jsonQty(line.qty)},
                         {"price", line.price}});
    }
    // A reason of blanks only is sent as JSON null, not as an empty string.
    const QString reason = m_reason.trimmed();
    return {{"userId", userId},
            {"shiftId", shiftId},
            {"items", std::move(items)},
            {"method", method()},
            {"reason", reason.isEmpty() ? Json() : Json(reason)},
            {"restock", m_restock}};
}

Json ReturnDraft::identifiedBody(const QString &userId, const QString &shiftId)
{
    Json sent = body(userId, shiftId);
    // Compared as text before clientUuid is added, since a body holding the id could not match the
    // next one. Only the last body is remembered: calls with bodies A, B and A again get three
    // different ids.
    const QByteArray text = json::dump(sent);
    if (!m_lastBody || *m_lastBody != text || !m_clientUuid) {
        m_lastBody = text;
        m_clientUuid = newUuid();
    }
    sent["clientUuid"] = *m_clientUuid;
    return sent;
}

// Takes the accepted values and not the typed texts, so a half-typed quantity that changed no
// value leaves the snapshot as it was.
Snapshot ReturnDraft::snapshot() const
{
    Snapshot::List lines;
    for (const ReturnLine &line : m_lines)
        lines.push_back(Snapshot::list({line.product.id, line.qty, line.price}));
    return Snapshot::map({{QStringLiteral("lines"), Snapshot(std::move(lines))},
                          {QStringLiteral("reason"), m_reason.trimmed()},
                          {QStringLiteral("method"), method()},
                          {QStringLiteral("restock"), m_restock}});
}

QCoro::Task<ReturnSent> ReturnDraft::send(ServiceClient api, RosterUser user, QString shiftId)
{
    QPointer<ReturnDraft> self(this);
    ReturnSent result;
    // Built before the await, so edits made while the request runs cannot alter what is sent.
    const Json sent = identifiedBody(user.id, shiftId);
    setBusy(true);
    try {
        co_await ShiftRequests(api).createReturn(sent);
        result.outcome = ReturnSent::Outcome::Done;
    } catch (const ApiRejected &refused) {
        result.outcome = ReturnSent::Outcome::Refused;
        result.error = refused.text();
    } catch (const std::exception &) {
        result.outcome = ReturnSent::Outcome::NoAnswer;
    }
    // With the draft gone the outcome is still returned, but no slip is printed, as its lines went
    // with the draft.
    if (!self)
        co_return result;
    if (result.outcome != ReturnSent::Outcome::Done) {
        // The clientUuid and the body stay: an unchanged retry is the same return.
        setBusy(false);
        co_return result;
    }
    // Forgetting both makes the next return a new one, even with an identical body. The busy flag
    // stays set on this path.
    m_clientUuid.reset();
    m_lastBody.reset();

    const PrinterSettings printer = PrinterSettings::load();
    if (!printer.configured())
        co_return result;
    // One menu pointer serves the language, the slip's layout and the printing, so the three
    // agree.
    const auto menu = m_store.menu();
    const QString language = menu ? menu->receiptSettings.language : QStringLiteral("ru");
    QList<ReturnItem> items;
    for (const ReturnLine &line : std::as_const(m_lines))
        items.append({line.product.name.text(language), line.price, line.qty});
    const QString reason = m_reason.trimmed();
    const QStringList slip = ReceiptPrinter::buildReturnSlip(
        m_store.shift().receiptCashierName(user), items, method(),
        reason.isEmpty() ? std::nullopt : std::optional(reason), m_restock, printer.width, menu.get());
    try {
        // Nothing after this await touches the draft, so `self` needs no second check.
        co_await ReceiptPrinter::printLines(printer, slip, menu);
        result.printed = true;
    } catch (const PrinterException &failed) {
        // The outcome stays Done: the service has the return whether or not the slip came out.
        result.printerError = failed.message();
    }
    co_return result;
}

} // namespace velk::till
