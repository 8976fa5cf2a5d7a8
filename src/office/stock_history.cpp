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
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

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

// Texts looked up by their bytes without making a string of them.
struct TextHash
{
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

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
// held once, and so is each set of them that rows have alike.
class SharedTexts
{
public:
    QString operator()(const Json &value)
    {
        if (!value.is_string())
            return json::toText(value);
        return (*this)(std::string_view(value.get_ref<const std::string &>()));
    }
    QString operator()(std::string_view utf8)
    {
        auto it = m_seen.find(utf8);
        if (it == m_seen.end())
            it = m_seen.emplace(std::string(utf8), json::toQString(std::string(utf8))).first;
        return it->second;
    }

    // A document's number or id: the stem before a running number shared,
    // the number held as one; any other text whole.
    NumberedText numbered(const Json &value)
    {
        if (value.is_string()) {
            const std::string &utf8 = value.get_ref<const std::string &>();
            if (const auto split = NumberedText::split(utf8))
                return NumberedText((*this)(split->first), split->second);
            return NumberedText(json::toQString(utf8));
        }
        return NumberedText(json::toText(value));
    }

    // What the row has that many rows have alike: its counterparty, who,
    // the note and the dishes of a sale, all held once for rows that have
    // the same.
    std::shared_ptr<const StockMovement::Shared> shared(const Json &row)
    {
        std::string key;
        const Json *parts[] = {present(row, "counterparty"), present(row, "by"), present(row, "note")};
        // A note is text or nothing: anything else fails the row here.
        if (parts[2] && !parts[2]->is_string())
            static_cast<void>(json::opt<QString>(row, "note"));
        for (const Json *part : parts) {
            if (!part) {
                key += '-';
            } else if (part->is_string()) {
                // Its length first: any byte may stand in the text.
                const std::string &text = part->get_ref<const std::string &>();
                key += 's';
                key += std::to_string(text.size());
                key += ':';
                key += text;
            } else {
                key += 'j';
                key += part->dump();
            }
        }
        const Json *dishes = present(row, "dishes");
        if (dishes)
            dishesKey(json::reqArray(*dishes, "dishes"), key);
        auto it = m_shared.find(key);
        if (it == m_shared.end()) {
            auto made = std::make_shared<StockMovement::Shared>();
            if (parts[0])
                made->counterparty = (*this)(*parts[0]);
            if (parts[1])
                made->by = (*this)(*parts[1]);
            if (parts[2])
                made->note = json::toQString(parts[2]->get_ref<const std::string &>());
            if (dishes) {
                made->dishes.reserve(qsizetype(dishes->size()));
                for (const Json &dish : *dishes)
                    made->dishes.append({(*this)(dish.at("name")), (*this)(dish.at("quantity")),
                                         json::optOr<bool>(dish, "usesItem", false)});
            }
            it = m_shared.emplace(std::move(key), std::move(made)).first;
        }
        return it->second;
    }

private:
    static const Json *present(const Json &object, const char *key)
    {
        const auto it = object.find(key);
        return it == object.end() || it->is_null() ? nullptr : &*it;
    }

    // A sale's dishes as a key: each part's type and text ("1" and 1 both
    // read "1", but are different values).
    static void dishesKey(const Json &list, std::string &key)
    {
        key += '[';
        for (const Json &dish : list) {
            json::reqObject(dish, "dish");
            const auto name = dish.find("name");
            const auto quantity = dish.find("quantity");
            if (name == dish.end() || quantity == dish.end())
                throw JsonShapeError("a dish needs its name and quantity");
            key += name->dump();
            key += '\x1f';
            key += quantity->dump();
            key += '\x1f';
            key += json::optOr<bool>(dish, "usesItem", false) ? '1' : '0';
            key += '\x1e';
        }
    }

    std::unordered_map<std::string, QString, TextHash, std::equal_to<>> m_seen;
    std::unordered_map<std::string, std::shared_ptr<const StockMovement::Shared>> m_shared;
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
    const auto numberIt = doc.find("number");
    if (numberIt != doc.end() && !numberIt->is_null()) {
        m.hasNumber = true;
        m.number = texts.numbered(*numberIt);
    }
    const auto idIt = doc.find("id");
    if (idIt != doc.end() && idIt->is_string())
        m.docId = texts.numbered(*idIt);
    else
        m.docId = NumberedText(json::optOr<QString>(doc, "id", QString()));
    m.shared = texts.shared(row);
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
    // No row is shorter than its required keys, so the text holds at most
    // so many rows: room for them all is made at once. For a large answer
    // that room is mapped apart from the heap: the pages no row reaches are
    // never touched and cost nothing, the rows are never moved into a larger
    // room that leaves the last one behind in the heap, and the memory goes
    // back to the system the moment the history is freed.
    static constexpr qsizetype kShortestRow =
        sizeof(R"({"at":"","quantity":0,"balance":0,"costPerUnit":0,"value":0,"doc":{}},)") - 1;
    history.rows.reserve(text.size() / kShortestRow + 1);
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
