/*
 * Turns the service's stock list into StockLevel rows and computes the figures and captions shown
 * for them. A load requests the list, hands the answer's bytes to a worker thread, and there
 * readList passes each parsed item to fromJson. The finished rows, or the exception that stopped
 * them, travel back to the awaiting coroutine. Amounts stay decimals through value() and total(),
 * and rounding comes only at the end.
 */
#include "office/stock_level.h"

#include "core/http/http.h"
#include "core/json_list_sax.h"
#include "core/numbers/format.h"
#include "core/office_widget_rules.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <exception>
#include <memory>

namespace velk::office {

namespace {

// A missing key, a null and a value of another type all give a null QString, so a number sent as a
// name is dropped and not converted.
QString levelText(const Json &item, const char *key)
{
    const auto it = item.find(key);
    return it != item.end() && it->is_string() ? json::toQString(it->get_ref<const std::string &>())
                                               : QString();
}

} // namespace

StockLevel StockLevel::fromJson(const Json &item)
{
    StockLevel level;
    // readList appends this result too, so an entry that is not an object still takes a row, with
    // empty texts and zero figures.
    if (!item.is_object())
        return level;
    level.id = levelText(item, "id");
    level.name = levelText(item, "name");
    level.unit = levelText(item, "unit");
    level.balance = Decimal::fromJson(item, "balance", Decimal());
    level.minQuantity = Decimal::fromJson(item, "minQuantity", Decimal());
    // A cost sent with a fraction keeps its whole minor units.
    level.costPerUnit = Decimal::fromJson(item, "costPerUnit", Decimal()).roundedWhole();
    level.type = levelText(item, "type");
    // Unlike the texts above, an expiry of any type but null is kept, turned into text.
    const auto expiry = item.find("expiry");
    if (expiry != item.end() && !expiry->is_null())
        level.expiry = json::toText(*expiry);
    return level;
}

QList<StockLevel> StockLevel::readList(QByteArrayView text)
{
    QList<StockLevel> levels;
    JsonListSax sax(
        "items", [&](Json &item, qsizetype) { levels.append(fromJson(item)); }, [&] { levels.clear(); },
        JsonListSax::BareList::Taken);
    sax.read(text);
    // A bare list has had its items appended by the callback during the read, so nothing is left
    // to check.
    if (sax.root.is_array())
        return levels;
    if (!sax.root.is_object())
        throw JsonShapeError("expected a list");
    // The list was taken item by item; anything else under its key is refused.
    const auto items = sax.root.find("items");
    if (items != sax.root.end() && !items->is_null() && !items->is_array())
        throw JsonShapeError("\"items\": expected a list");
    return levels;
}

QCoro::Task<QList<StockLevel>> StockLevel::load(StockRequests api, QString userId)
{
    const QString path = api.stock().listPath(userId);
    HttpAnswer answer = co_await ServiceClient::request("GET", path);
    if (answer.status != 200)
        throw StatusFailure(path, answer.status);
    struct Read
    {
        // Held by pointer so that copying a Read out of the future copies no list, and so that the
        // list can still be moved out of the const Read below.
        std::shared_ptr<QList<StockLevel>> levels;
        std::exception_ptr failure;
    };
    // The bytes and the items made of them stay off the window's thread,
    // and the bytes are freed there.
    QFuture<Read> reading = QtConcurrent::run([body = std::move(answer.body)]() mutable {
        Read read;
        try {
            read.levels = std::make_shared<QList<StockLevel>>(readList(body));
        } catch (...) {
            // Carried by hand because QtConcurrent would wrap an exception not derived from
            // QException, and callers would lose its type.
            read.failure = std::current_exception();
        }
        body = QByteArray();
        return read;
    });
    const Read read = co_await reading;
    if (read.failure)
        std::rethrow_exception(read.failure);
    co_return std::move(*read.levels);
}

Decimal StockLevel::value() const
{
    return balance * Decimal(costPerUnit);
}

QString StockLevel::balanceText() const
{
    return (formatQty(balance) + u' ' + unit).trimmed();
}

QString StockLevel::costText() const
{
    return formatMoneyExact(costPerUnit) + u'/' + unit;
}

QString StockLevel::valueText() const
{
    return formatMoney(value());
}

bool StockLevel::matches(const QString &query) const
{
    return officeSearchMatch(query, {name});
}

// Each index in `shown` must be a valid row of `levels`. Two rows worth 0.4 each sum to 0.8 and
// give 1, where rounding each first would give 0.
qint64 StockLevel::total(const QList<StockLevel> &levels, const QList<int> &shown)
{
    Decimal sum;
    for (const int row : shown)
        sum += levels[row].value();
    return sum.roundedWhole();
}

} // namespace velk::office
