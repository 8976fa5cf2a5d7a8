#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QList>

namespace velk::sync {

class OfflineStore;

// What the tills of one location hand each other through the LAN hub, read
// from and taken into one store's parts: the state the main till serves, the
// entries another till pushes into its outbox, and the main till's state
// taken as this till's own. It holds nothing but the store, so the hub and
// tests make one wherever they need it.
class LanExchange
{
public:
    explicit LanExchange(OfflineStore &store);

    // What the main till hands the other tills, built from memory for each
    // request: the overlaid tables and reservations, the overlaid orders,
    // the ids queued here and the open shift.
    Json state() const;
    // The same state as JSON text, written straight from the views without
    // copying them first: what the main till sends.
    QByteArray stateText() const;

    // Takes into the outbox, in their order, copies of the entries another
    // till sent that this till has not seen (not queued, refused or
    // delivered here, not twice in the push) and that may come from another
    // till (entryAllowed); then notifies and starts a replay. The entries
    // must be objects (the caller checks). Finding and appending happen in
    // one step, so pushes handled side by side never queue an id twice.
    // False when the outbox store refused them: then none is taken.
    bool acceptPending(const QList<Json> &entries);
    // Whether an entry from another till may enter the outbox: typed kinds
    // (no path), or a POST or PATCH to one of the paths the till's own
    // generic kinds use, whose ids are made of letters, digits, "_", "-" and
    // ":" alone.
    static bool entryAllowed(const Json &entry);

    // Takes the main till's state as this till's orders, tables, queued ids
    // and shift. The whole state is checked first: one that does not read
    // changes nothing and gives false.
    bool applyState(const Json &state);

private:
    OfflineStore &m_store;
};

} // namespace velk::sync
