#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

namespace velk::i18n {
struct TransfersL;
} // namespace velk::i18n

namespace velk::office {

// The transfers list answer as the location reads it: the transfers that
// concern it, the other locations it may send to and its own name.
class TransferList
{
public:
    TransferList() = default;
    TransferList(Json answer, QString here);

    // Status exactly "sent" and this location the destination.
    static bool awaitingHere(const Json &transfer, const QString &here);
    // A search over the source, the destination and the number.
    static bool matches(const Json &transfer, const QString &query);
    // Under the route: when it was sent, which way it goes, how many lines;
    // the empty ones left out, joined by " · ".
    static QString caption(const Json &transfer, const QString &here, const TransfersL &texts);
    // "Откуда → Куда"; how the route reads in a log.
    static QString route(const Json &transfer);

    // Awaiting acceptance here first, then by number, highest first (a
    // missing number counts as 0); otherwise in the answer's order.
    const QList<Json> &transfers() const { return m_transfers; }
    // The other locations, as {id, name}.
    const Json &locations() const { return m_locations; }
    QString hereName() const { return m_hereName; }
    bool isEmpty() const { return m_transfers.isEmpty(); }

private:
    QString m_here;
    QList<Json> m_transfers;
    Json m_locations = Json::array();
    QString m_hereName;
};

} // namespace velk::office
