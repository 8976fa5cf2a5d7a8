/*
 * Holds a transfer while it is put together and turns it into the parts of a request. Items enter
 * through addItem(), which keeps one line per id, and offered() filters out those already taken.
 * Quantities stay as typed and are parsed on demand, so problem() and linesJson() judge the same
 * text. problem() should return none before linesJson() is used.
 */
#include "office/transfer_draft.h"

#include "core/numbers/format.h"
#include "i18n/transfers_l.h"
#include "office/stock_captions.h"

#include <QStringList>

namespace velk::office {

Decimal TransferDraft::Line::quantity() const
{
    return parseNum(quantityText).value_or(Decimal());
}

TransferDraft::TransferDraft(const Json &locations)
{
    // With no location or several, destination stays unset and problem() asks for it first.
    if (locations.is_array() && locations.size() == 1)
        destination = memberText(locations[0], "id");
}

qsizetype TransferDraft::addItem(const Json &item)
{
    const QString id = memberText(item, "id");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A repeated item keeps its line and the quantity typed there; the caller gets that line's
        // index.
        if (lines[i].id == id)
            return i;
    }
    lines.append({.id = id,
                  .name = memberText(item, "name"),
                  .unit = memberText(item, "unit"),
                  .available = Decimal::fromJson(item, "balance", Decimal())});
    return lines.size() - 1;
}

void TransferDraft::remove(qsizetype index)
{
    // An index outside the list is ignored, since removeAt requires a valid one.
    if (index >= 0 && index < lines.size())
        lines.removeAt(index);
}

bool TransferDraft::holds(const QString &itemId) const
{
    for (const Line &line : lines) {
        if (line.id == itemId)
            return true;
    }
    return false;
}

QList<Json> TransferDraft::offered(const QList<Json> &items) const
{
    QList<Json> out;
    for (const Json &item : items) {
        if (!holds(memberText(item, "id")))
            out.append(item);
    }
    return out;
}

QString TransferDraft::optionLabel(const Json &item, const TransfersL &texts)
{
    return memberText(item, "name") + QStringLiteral(" · ") + texts.onHand + QStringLiteral(": ") +
           formatQty(Decimal::fromJson(item, "balance", Decimal())) + u' ' + memberText(item, "unit");
}

std::optional<QString> TransferDraft::problem(const TransfersL &texts) const
{
    if (!destination || destination->isEmpty())
        return texts.chooseDestination;
    if (lines.isEmpty())
        return texts.noLines;
    for (const Line &line : lines) {
        // Text that does not read counts as 0, so it is caught here along with zero and negative
        // quantities.
        if (line.quantity().sign() <= 0)
            return texts.noQuantity;
    }
    // A second pass, so that a missing quantity on any line comes first: with 12 of 10 on line one
    // and a blank line two, the answer is noQuantity.
    for (const Line &line : lines) {
        if (line.exceeds())
            return texts.overBalance + QStringLiteral(": ") + line.name;
    }
    return std::nullopt;
}

Json TransferDraft::linesJson() const
{
    Json out = Json::array();
    for (const Line &line : lines)
        out.push_back(Json{{"productId", line.id.toStdString()}, {"quantity", line.quantity().toJson()}});
    return out;
}

std::optional<QString> TransferDraft::trimmedNote() const
{
    const QString trimmed = note.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QString TransferDraft::snapshot() const
{
    QStringList parts{destination.value_or(QString()), note.trimmed()};
    // The id goes in beside the text, so replacing an item by another with the same quantity still
    // counts as a change.
    for (const Line &line : lines)
        parts << line.id << line.quantityText.trimmed();
    return parts.join(u'\n');
}

} // namespace velk::office
