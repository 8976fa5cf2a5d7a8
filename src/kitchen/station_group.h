#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velk::kitchen {

// The products of one kitchen station, as the products-by-station page
// shows them.
struct StationGroup
{
    QString key;
    QStringList names; // in the list's order

    // Keyed by the product's `station` trimmed, a blank or missing one under
    // `noStation`. Keys are compared exactly (letter case counts, unlike
    // ticket routing): the page shows what is typed in each product card.
    // Ordered by character code, `noStation` always last.
    static QList<StationGroup> of(const QList<Json> &products, const QString &noStation);
};

} // namespace velk::kitchen
