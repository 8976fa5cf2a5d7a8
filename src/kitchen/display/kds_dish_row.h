#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velk::kitchen {

// One row of the dishes view: what is still to cook of one dish across the
// active cards, and the numbers of the orders it is for.
struct KdsDishRow
{
    QString name; // "½ " first for a half portion
    qint64 count = 0;
    QStringList numbers; // distinct, first seen first

    // Over the cards' kitchen items still to cook, largest count first.
    static QList<KdsDishRow> summarize(const QList<const Json *> &cards,
                                       const std::optional<QString> &station);

    bool operator==(const KdsDishRow &) const = default;
};

} // namespace velk::kitchen
