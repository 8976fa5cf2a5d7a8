#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

namespace velk::office {

// What the accept dialog holds for a transfer: per line the quantity that
// arrived as typed. Each field starts with the sent quantity's exact text,
// so accepting an unchanged dialog reports no shortage however many places
// the quantity had.
struct TransferAcceptance
{
    struct Line
    {
        QString id;
        QString name;
        QString unit;
        QString sentCaption; // the sent quantity as the document shows it
        QString receivedText;
    };

    QList<Line> lines;

    static TransferAcceptance from(const Json &transfer);

    // Every field reads as a number of 0 or more.
    bool isValid() const;
    // The request's `lines`: id and receivedQuantity, in the transfer's order.
    Json linesJson() const;
    // What the unsaved-changes guard compares: the trimmed texts.
    QString snapshot() const;
};

} // namespace velk::office
