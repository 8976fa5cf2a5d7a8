#include "sync/outbox_queues.h"

#include "sync/json_lists.h"

namespace velk::inline sync {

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
    if (generation != object.end() && generation->is_number_integer())
        q.generation = generation->get<qint64>();
    return q;
}

void OutboxQueues::readOutboxPreference(const Json &value, QList<Json> &entries, qint64 &generation)
{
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
    if (stamp != value.end() && stamp->is_number_integer())
        generation = stamp->get<qint64>();
}

} // namespace velk::inline sync
