#pragma once

#include "platform/namespaces.h"

#include <QBoxLayout>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace velk::office {

// Brings a column of row widgets in line with `keys`: a row whose key is
// gone is deleted, a new key gets a row from `make`, and the rows stand in
// the keys' order from `first` on. A row that stays is the same widget, so
// what is typed in it, its focus and its caret survive.
template <typename Key, typename Row, typename Make>
void syncKeyedRows(QBoxLayout *layout, int first, QHash<Key, QPointer<Row>> &rows, const QList<Key> &keys,
                   Make make)
{
    for (auto it = rows.begin(); it != rows.end();) {
        if (!keys.contains(it.key()) || !it.value()) {
            if (Row *row = it.value()) {
                layout->removeWidget(row);
                row->hide();
                row->deleteLater();
            }
            it = rows.erase(it);
        } else {
            ++it;
        }
    }
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QPointer<Row> &row = rows[keys[i]];
        if (!row)
            row = make(keys[i]);
        const int place = first + int(i);
        if (layout->indexOf(row) != place) {
            layout->removeWidget(row);
            layout->insertWidget(place, row);
        }
        row->show();
    }
}

} // namespace velk::office
