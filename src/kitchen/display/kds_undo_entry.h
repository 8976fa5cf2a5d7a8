#pragma once

#include "platform/namespaces.h"

#include <QList>

#include <QString>
#include <QStringList>
#include <algorithm>

#include <utility>

namespace velk::kitchen {

// One change the "Вернуть" tab can take back: the order and each changed
// dish's state before it, in the order of the change.
struct KdsUndoEntry
{
    QString orderId;
    QList<std::pair<QString, QString>> before; // item id, its earlier state

    // The ids grouped by their earlier state, the groups in the order in
    // which the states first occur.
    QList<std::pair<QString, QStringList>> groups() const
    {
        QList<std::pair<QString, QStringList>> out;
        for (const auto &[id, state] : before) {
            auto group = std::find_if(out.begin(), out.end(),
                                      [&state = state](const auto &g) { return g.first == state; });
            if (group == out.end())
                out.append({state, {id}});
            else
                group->second.append(id);
        }
        return out;
    }
};

} // namespace velk::kitchen
