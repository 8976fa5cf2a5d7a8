/*
 * Sorts the service's answer into transfers, locations and this location's name, and supplies the
 * texts a list row needs. The constructor does all the filtering and ordering once, so the
 * accessors merely hand out the result. awaitingHere() decides the sort order, and the static
 * helpers work on a single transfer without the list.
 */
#include "office/transfer_list.h"

#include "core/numbers/decimal.h"
#include "core/office_widget_rules.h"
#include "i18n/string_table.h"
#include "i18n/transfers_l.h"
#include "office/stock_captions.h"

#include <QStringList>

#include <algorithm>

namespace velk::office {

TransferList::TransferList(Json answer, QString here)
    : m_here(std::move(here))
{
    if (!answer.is_object())
        return;
    const Json transfers = answer.value("transfers", Json::array());
    if (transfers.is_array()) {
        for (const Json &transfer : transfers) {
            // Entries that are no objects are dropped here, so readers of the list need not expect
            // them.
            if (transfer.is_object())
                m_transfers.append(transfer);
        }
    }
    const Json locations = answer.value("locations", Json::array());
    if (locations.is_array()) {
        for (const Json &location : locations) {
            if (location.is_object())
                m_locations.push_back(location);
        }
    }
    m_hereName = memberText(answer.value("here", Json::object()), "name");
    // The parameter here was moved into m_here above, so the comparison has to read the member.
    const QString &at = m_here;
    std::stable_sort(m_transfers.begin(), m_transfers.end(), [&at](const Json &a, const Json &b) {
        const bool awaitingA = awaitingHere(a, at);
        const bool awaitingB = awaitingHere(b, at);
        // Returning awaitingA puts the awaiting one first whichever side it stands on.
        if (awaitingA != awaitingB)
            return awaitingA;
        // Compared as numbers, 10 comes before 9; as text it would come after. Equal numbers keep
        // the answer's order through the stable sort.
        return Decimal::fromJson(a, "number", Decimal()) > Decimal::fromJson(b, "number", Decimal());
    });
}

bool TransferList::awaitingHere(const Json &transfer, const QString &here)
{
    // The order of the tests matters: get<std::string> would throw on a status that is no string.
    return transfer.is_object() && transfer.contains("status") && transfer["status"].is_string() &&
           transfer["status"].get<std::string>() == "sent" && memberText(transfer, "toLocationId") == here;
}

bool TransferList::matches(const Json &transfer, const QString &query)
{
    return officeSearchMatch(query, {memberText(transfer, "fromName"), memberText(transfer, "toName"),
                                     memberText(transfer, "number")});
}

QString TransferList::caption(const Json &transfer, const QString &here, const TransfersL &texts)
{
    QStringList parts;
    const QString sent = fmtDate(transfer.is_object() ? transfer.value("sentAt", Json()) : Json());
    if (!sent.isEmpty())
        parts.append(sent);
    // Whatever is not addressed to this location counts as outgoing, a transfer without a
    // destination included.
    parts.append(memberText(transfer, "toLocationId") == here ? texts.incoming : texts.outgoing);
    const QString count = memberText(transfer, "lineCount");
    if (!count.isEmpty())
        parts.append(fmt(texts.lineCount, {{QStringLiteral("count"), count}}));
    return parts.join(QStringLiteral(" · "));
}

QString TransferList::route(const Json &transfer)
{
    return memberText(transfer, "fromName") + QStringLiteral(" → ") + memberText(transfer, "toName");
}

} // namespace velk::office
