/*
 * Turns one store's tables, orders, queued ids and shift into a single JSON object, and takes such
 * an object or another till's entries back into the store. The keys stateText writes are the ones
 * applyState reads, so both must change together. Entries go another way: acceptPending filters
 * them through entryAllowed and the ids already known, appends the rest to the outbox and starts a
 * replay.
 */
#include "sync/lan_exchange.h"

#include "core/table_floor_summary.h"
#include "sync/cash_shift.h"
#include "sync/json_lists.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"
#include "sync/outbox_entries.h"

#include <QRegularExpression>
#include <QSet>

namespace velk::sync {

LanExchange::LanExchange(OfflineStore &store)
    : m_store(store)
{}

Json LanExchange::state() const
{
    // Parsing the text keeps the two forms from drifting apart, at the cost of a full dump and
    // parse.
    return json::parse(stateText());
}

QByteArray LanExchange::stateText() const
{
    // Reservations come from the raw tables answer, not the view that supplies the tables; without
    // an array there, an empty one is sent.
    Json reservations = Json::array();
    if (const auto &raw = m_store.feed().rawTables(); raw && raw->is_object())
        if (const auto it = raw->find("reservations"); it != raw->end() && it->is_array())
            reservations = *it;
    const auto list = [](QByteArray &out, const QList<Json> &rows) {
        out += '[';
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (i > 0)
                out += ',';
            out += json::dump(rows[i]);
        }
        out += ']';
    };
    QByteArray out;
    out += R"({"tables":{"tables":)";
    list(out, m_store.feed().tables().tables);
    out += R"(,"reservations":)";
    out += json::dump(reservations);
    out += R"(},"orders":)";
    list(out, m_store.feed().activeOrders());
    out += R"(,"pendingClientUuids":)";
    out += json::dump(jsonlist::toArray(m_store.outbox().queuedIds()));
    out += R"(,"shift":)";
    // No open shift is written as null, not left out: applyState clears the shift on null but
    // keeps the held one when the key is absent.
    out += m_store.shift().current() ? json::dump(*m_store.shift().current()) : QByteArrayLiteral("null");
    out += '}';
    return out;
}

bool LanExchange::entryAllowed(const Json &entry)
{
    if (!entry.is_object())
        return false;
    const auto path = entry.find("_path");
    // Without a path the entry passes here, and its _method is not looked at.
    if (path == entry.end() || path->is_null())
        return true;
    if (!path->is_string())
        return false;
    // An id is what the till's own ids are made of; nothing that could
    // climb out of the path ("..") or start a query, fragment, escape or
    // user part.
    // Anchored at the very end: "$" would let a final line feed through.
    static const QRegularExpression allowed(QRegularExpression::anchoredPattern(QStringLiteral(
        "/api/(orders/[A-Za-z0-9_:-]+/(items/[A-Za-z0-9_:-]+/move|merge|fire-course|status|refund)|"
        "tables/[A-Za-z0-9_:-]+/close-tab|shifts)")));
    // "/api/orders/12/status" matches; "/api/orders/../status" does not, as a dot is outside the
    // id characters.
    if (!allowed.match(json::toQString(path->get_ref<const std::string &>())).hasMatch())
        return false;
    const auto method = entry.find("_method");
    return method != entry.end() && method->is_string() && (*method == "POST" || *method == "PATCH");
}

bool LanExchange::acceptPending(const QList<Json> &entries)
{
    QSet<QString> known;
    for (const Json &entry : m_store.outbox().entries())
        if (const auto uuid = outbox::clientUuidOf(entry))
            known.insert(*uuid);
    for (const Json &entry : m_store.outbox().rejected())
        if (const auto uuid = outbox::clientUuidOf(entry))
            known.insert(*uuid);
    for (const QString &uuid : m_store.outbox().delivered())
        known.insert(uuid);

    QList<Json> kept;
    for (const Json &entry : entries) {
        const auto uuid = entry.is_object() ? entry.find("clientUuid") : entry.end();
        if (uuid == entry.end() || !uuid->is_string() || !entryAllowed(entry))
            continue;
        const QString id = json::toQString(uuid->get_ref<const std::string &>());
        if (known.contains(id))
            continue;
        // Adding the id at once also catches repeats within the push: with B already queued, a
        // push of A, B, A keeps only the first A.
        known.insert(id);
        kept.append(entry);
    }
    // Nothing new counts as success, so a till that repeats a push is not told it failed.
    if (kept.isEmpty())
        return true;
    if (!m_store.outbox().appendAll(std::move(kept)))
        return false;
    m_store.outbox().replay(); // not awaited
    return true;
}

bool LanExchange::applyState(const Json &state)
{
    if (!state.is_object())
        return false;
    // Everything is read before anything changes.
    std::optional<Json> rawTables;
    // Filled together with rawTables, which alone tells whether tables came; by itself an empty
    // summary could also mean a floor without tables.
    TableFloorSummary summary;
    if (const auto it = state.find("tables"); it != state.end() && !it->is_null()) {
        if (!it->is_object())
            return false;
        try {
            summary = TableFloorSummary::fromJson(*it);
        } catch (const std::exception &) {
            return false;
        }
        rawTables = *it;
    }
    std::optional<QList<Json>> orders;
    if (const auto it = state.find("orders"); it != state.end() && !it->is_null()) {
        if (!it->is_array())
            return false;
        orders = jsonlist::objects(*it);
    }
    // Unlike tables and orders, which stay unset when absent, missing ids are passed on as an
    // empty set.
    QSet<QString> queued;
    if (const auto it = state.find("pendingClientUuids"); it != state.end() && !it->is_null()) {
        if (!it->is_array())
            return false;
        for (const QString &id : jsonlist::texts(*it))
            queued.insert(id);
    }
    const auto shift = state.find("shift");
    if (shift != state.end() && !shift->is_null() && !shift->is_object())
        return false;

    // The last check is behind us, so from here on the store may change.
    if (shift != state.end()) {
        std::optional<Json> held = shift->is_null() ? std::nullopt : std::optional<Json>(*shift);
        m_store.shift().set(std::move(held)); // stores and notifies only when it differs
    }
    m_store.feed().takeHubState(std::move(rawTables), std::move(summary), std::move(orders),
                                std::move(queued));
    return true;
}

} // namespace velk::sync
