#include "office/stock_history.h"

#include "core/http/http.h"
#include "core/json_list_sax.h"
#include "core/service/api_rejected.h"
#include "core/service/refusal_text.h"

#include <QDateTime>
#include <QHash>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <exception>
#include <memory>

namespace velk::office {

namespace {

using Type = StockMovement::Type;
using Kind = StockMovement::DocKind;

const QHash<std::string, Type> &types()
{
    static const QHash<std::string, Type> table{{"sale_deduction", Type::SaleDeduction},
                                                {"supply", Type::Supply},
                                                {"writeoff", Type::Writeoff},
                                                {"inventory_adjust", Type::InventoryAdjust},
                                                {"production", Type::Production},
                                                {"production_consume", Type::ProductionConsume},
                                                {"return", Type::Return},
                                                {"transfer", Type::Transfer}};
    return table;
}

const QHash<std::string, Kind> &kinds()
{
    static const QHash<std::string, Kind> table{
        {"order", Kind::Order}, {"purchase", Kind::Purchase},     {"transfer", Kind::Transfer},
        {"count", Kind::Count}, {"production", Kind::Production}, {"manual", Kind::Manual}};
    return table;
}

Decimal number(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end())
        throw JsonShapeError(std::string("\"") + key + "\": required");
    const auto value = Decimal::fromJson(*it);
    if (!value)
        throw JsonShapeError(std::string("\"") + key + "\": expected a number");
    return *value;
}

// The texts that repeat down a history (who, counterparty, dish names) are
// held once.
class SharedTexts
{
public:
    QString operator()(const Json &value)
    {
        if (!value.is_string())
            return json::toText(value);
        const std::string &utf8 = value.get_ref<const std::string &>();
        auto it = m_seen.find(utf8);
        if (it == m_seen.end())
            it = m_seen.insert(utf8, json::toQString(utf8));
        return *it;
    }
    std::optional<QString> optional(const Json &object, const char *key)
    {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null())
            return std::nullopt;
        return (*this)(*it);
    }

    // A sale's dishes: the same few lists come back row after row, so each
    // list is held once too.
    QList<StockMovement::Dish> dishes(const Json &list)
    {
        std::string key;
        for (const Json &dish : list) {
            json::reqObject(dish, "dish");
            const auto name = dish.find("name");
            const auto quantity = dish.find("quantity");
            if (name == dish.end() || quantity == dish.end())
                throw JsonShapeError("a dish needs its name and quantity");
            // Each part's type and text: "1" and 1 both read "1", but are
            // different values.
            key += name->dump();
            key += '\x1f';
            key += quantity->dump();
            key += '\x1f';
            key += json::optOr<bool>(dish, "usesItem", false) ? '1' : '0';
            key += '\x1e';
        }
        auto it = m_dishes.find(key);
        if (it == m_dishes.end()) {
            QList<StockMovement::Dish> made;
            made.reserve(qsizetype(list.size()));
            for (const Json &dish : list)
                made.append({(*this)(dish.at("name")), (*this)(dish.at("quantity")),
                             json::optOr<bool>(dish, "usesItem", false)});
            it = m_dishes.insert(key, made);
        }
        return *it;
    }

private:
    QHash<std::string, QString> m_seen;
    QHash<std::string, QList<StockMovement::Dish>> m_dishes;
};

StockMovement movementOf(const Json &row, SharedTexts &texts)
{
    json::reqObject(row, "movement");
    StockMovement m;
    const QString at = json::req<QString>(row, "at");
    const QDateTime moment = QDateTime::fromString(at, Qt::ISODateWithMs);
    if (!moment.isValid())
        throw JsonShapeError("\"at\": not a moment");
    m.atMs = moment.toMSecsSinceEpoch();
    const auto typeIt = row.find("type");
    if (typeIt != row.end() && typeIt->is_string())
        m.type = types().value(typeIt->get_ref<const std::string &>(), Type::Other);
    m.quantity = number(row, "quantity");
    m.balance = number(row, "balance");
    m.costPerUnit = number(row, "costPerUnit");
    m.value = number(row, "value");
    const auto docIt = row.find("doc");
    if (docIt == row.end())
        throw JsonShapeError("\"doc\": required");
    const Json &doc = json::reqObject(*docIt, "doc");
    const auto kindIt = doc.find("kind");
    if (kindIt != doc.end() && kindIt->is_string())
        m.kind = kinds().value(kindIt->get_ref<const std::string &>(), Kind::Other);
    if (const auto number = texts.optional(doc, "number")) {
        m.hasNumber = true;
        m.number = *number;
    }
    m.docId = json::optOr<QString>(doc, "id", QString());
    m.counterparty = texts.optional(row, "counterparty");
    m.by = texts.optional(row, "by");
    m.note = json::opt<QString>(row, "note");
    const auto dishes = row.find("dishes");
    if (dishes != row.end() && !dishes->is_null())
        m.dishes = texts.dishes(json::reqArray(*dishes, "dishes"));
    return m;
}

struct Read
{
    std::shared_ptr<StockHistory> history;
    std::exception_ptr failure;
};

// The answer's figures beside its rows.
void readEnds(const Json &answer, StockHistory &history)
{
    json::reqObject(answer, "answer");
    history.opening = number(answer, "opening");
    history.closing = number(answer, "closing");
    const auto item = answer.find("item");
    if (item != answer.end() && item->is_object())
        history.unit = json::optOr<QString>(*item, "unit", QString());
}

} // namespace

StockHistory StockHistory::fromJson(const Json &answer)
{
    StockHistory history;
    readEnds(answer, history);
    const auto rows = answer.find("rows");
    if (rows != answer.end() && !rows->is_null()) {
        const Json &list = json::reqArray(*rows, "rows");
        SharedTexts texts;
        history.rows.reserve(qsizetype(list.size()));
        for (const Json &row : list)
            history.rows.append(movementOf(row, texts));
    }
    return history;
}

StockHistory StockHistory::read(QByteArrayView text)
{
    StockHistory history;
    SharedTexts texts;
    JsonListSax sax(
        "rows", [&](Json &row, qsizetype) { history.rows.append(movementOf(row, texts)); },
        [&] { history.rows.clear(); });
    sax.read(text);
    readEnds(sax.root, history);
    // The list was taken row by row; anything else under its key is refused.
    const auto rows = sax.root.find("rows");
    if (rows != sax.root.end() && !rows->is_null())
        json::reqArray(*rows, "rows");
    return history;
}

QCoro::Task<StockHistory> StockHistory::load(StockRequests api, StockRange range, QString productId,
                                             QString userId)
{
    const QString path = api.stockMovementsPath(range.from, productId, range.to, userId);
    const std::optional<Json> noBody;
    HttpAnswer answer = co_await ServiceClient::request("GET", path, noBody, 6000, kMaxAnswerBytes);
    if (answer.status != 200) {
        // A refusal's body is a few words; bytes that are not JSON carry no text.
        const Json body = json::tryParse(answer.body).value_or(Json());
        if (answer.status < 500) {
            const RefusalText refusal = RefusalText::fromBody(body);
            throw ApiRejected(answer.status, refusal.error, refusal.code);
        }
        throw StatusFailure(path, answer.status);
    }
    // The bytes, their tree and the rows made of it all stay off the
    // window's thread; only the compact rows come back.
    QFuture<Read> reading = QtConcurrent::run([body = std::move(answer.body)]() mutable {
        Read read;
        try {
            read.history = std::make_shared<StockHistory>(StockHistory::read(body));
            body = QByteArray();
        } catch (...) {
            read.failure = std::current_exception();
        }
        return read;
    });
    const Read read = co_await reading;
    if (read.failure)
        std::rethrow_exception(read.failure);
    co_return std::move(*read.history);
}

} // namespace velk::office
