#pragma once

#include "core/order_model.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

namespace velk::till {

// Lines taken off an order and what it takes to put them back: each line
// with its place in the list at the moment of removal (-1 when it was not
// there), lowest place first, and the order they were taken from, so an undo
// after another order became the active one does nothing.
struct LineRemoval
{
    struct Record
    {
        int index = -1;
        OrderLine line;
    };

    QString orderUuid;
    QList<Record> records;
    // What the toast names: the line's title for one line or one
    // half-and-half pair, else the count.
    QString label;
};

} // namespace velk::till
