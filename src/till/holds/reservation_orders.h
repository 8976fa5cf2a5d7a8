#pragma once

#include "core/json.h"
#include "core/order_model.h"
#include "platform/namespaces.h"
#include "till/forms/banquet_record.h"

#include <QDateTime>
#include <QString>

namespace velk::core {
struct PricingContext;
} // namespace velk::core

namespace velk::till {

// The two bookings that carry a till order as their preorder: a hold (a
// parked order, kept for every till of the location) and a banquet. The
// writers give the caller's fields of the booking (the client adds the
// location and the kind), the readers fill a fresh order from one.
namespace reservation {

// The hold of a parked order, made at `now`, in the current language.
Json holdFields(const TillOrder &order, const QString &userId, const QDateTime &now);
// The banquet of the order as the form booked it.
Json banquetFields(const TillOrder &order, const BanquetRecord &banquet, const QString &userId);

// The booking's preorder object: empty when absent; a shape error for
// anything but an object.
Json preorderOf(const Json &booking);
// A hold's order into `order` (a fresh one: its number and client reference
// stay); the number of preorder lines whose product is gone. A booking of
// the wrong shape throws JsonShapeError and leaves the order half filled.
int fillFromHold(TillOrder &order, const Json &hold, const PricingContext &pricing);
int fillFromBanquet(TillOrder &order, const Json &banquet, const PricingContext &pricing);

} // namespace reservation

} // namespace velk::till
