/*
 * Turns two stored JSON copies of the outbox into lists and a generation number. Both readers use
 * one test for a generation but treat a bad one differently: the journal reader leaves 0, the
 * preference reader gives -1. Neither compares the copies; that is left to the caller.
 */
#include "sync/outbox_queues.h"

#include "sync/json_lists.h"

namespace velk::sync {

bool OutboxQueues::isGeneration(const Json &value)
{
    constexpr qint64 kLargest = (qint64(1) << 53) - 1;
    // Compared unsigned, before any conversion: 9007199254740991 passes, 9007199254740992 does
    // not.
    if (value.is_number_unsigned())
        return value.get<quint64>() <= quint64(kLargest);
    return value.is_number_integer() && value.get<qint64>() >= 0 && value.get<qint64>() <= kLargest;
}

OutboxQueues OutboxQueues::fromJournal(const Json &object)
{
    OutboxQueues q;
    if (!object.is_object())
        return q;
    const auto member = [&](const char *key) -> Json {
        const auto it = object.find(key);
        return it == object.end() ? Json::array() : *it;
    };
    q.outbox = jsonlist::objects(member("outbox"));
    q.rejected = jsonlist::objects(member("rejected"));
    q.delivered = jsonlist::texts(member("delivered"));
    const auto generation = object.find("generation");
    if (generation != object.end() && isGeneration(*generation))
        q.generation = generation->get<qint64>();
    return q;
}

void OutboxQueues::readOutboxPreference(const Json &value, QList<Json> &entries, qint64 &generation)
{
    // This 0 stands for bare arrays, values of other types and objects without a stamp.
    generation = 0;
    if (value.is_array()) {
        entries = jsonlist::objects(value);
        return;
    }
    if (!value.is_object()) {
        entries.clear();
        return;
    }
    const auto list = value.find("entries");
    entries = list == value.end() ? QList<Json>() : jsonlist::objects(*list);
    const auto stamp = value.find("generation");
    if (stamp != value.end())
        generation = isGeneration(*stamp) ? stamp->get<qint64>() : -1;
}

} // namespace velk::sync
