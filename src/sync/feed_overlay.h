#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QSet>
#include <QString>

namespace velk::sync {

// The orders feed with the outbox's pending operations laid over it, so the
// kitchen, the orders board and the pickup screen show a queued change at
// once. Pure functions on JSON, read tolerantly (see lenient_json.h).

// The outbox entries the overlays apply, oldest first: all of them but those
// the location's main till reports as still queued on its side (its orders,
// tables and tabs already show them).
QList<Json> overlayEntries(const QList<Json> &outbox, const QSet<QString> &hubQueued);

// The entries among these that change an order, in their order: the ones
// overlayFeed applies. Pointers into `entries`.
QList<const Json *> feedEntries(const QList<Json> &entries);

// The stored feed with every entry that changes an order applied in order;
// new orders, payments, refunds and shift changes leave it as it is. The feed
// holds active orders only, as the service's does: a status that ends the
// order (completed, cancelled, closed) takes it out.
// `previous`, a view made before and given up here, lends its rows' storage
// to the copies of the stored rows with the same id (see assignInPlace); it
// changes nothing of the result.
QList<Json> overlayFeed(const QList<Json> &stored, const QList<Json> &entries, QList<Json> previous = {});

// The rows with one entry applied; neither the rows nor the entry change.
QList<Json> applyToFeed(const QList<Json> &rows, const Json &entry);
// The rows with the entries applied in order, as overlayFeed applies them:
// overlayFeed(stored, a + b) is applyToFeed(overlayFeed(stored, a), b), so a
// view takes the entries added since it was made without being made again;
// unless b holds an entry that reopensOrder: only the stored feed still has
// the order it brings back.
QList<Json> applyToFeed(QList<Json> rows, const QList<const Json *> &entries);

// A status that does not end the order ("ready" when a hand-out is taken
// back): laid over after a hand-out ("completed") of the same order, it
// brings the order back as it was, with this status. A closed or cancelled
// order stays gone.
bool reopensOrder(const Json &entry);

// An entry that leaves a feed which already shows its change as it is (a
// status, a cancellation), so it may be laid over a feed read before or after
// the service took it. Entries that add items or rows are not.
bool appliesAgain(const Json &entry);

// The stored feed's orders from other channels that wait to be accepted.
int countNewOrders(const QList<Json> &stored);

} // namespace velk::sync
