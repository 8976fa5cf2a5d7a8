#pragma once

#include "core/json.h"
#include "core/numbers/decimal.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <optional>

namespace velk::i18n {
struct TransfersL;
} // namespace velk::i18n

namespace velk::office {

// A transfer being composed at its source: where it goes, the note and one
// line per stock item with the quantity as typed, which may not exceed what
// the location has on hand.
class TransferDraft
{
public:
    struct Line
    {
        QString id;
        QString name;
        QString unit;
        Decimal available; // on hand here; 0 when the item says nothing
        QString quantityText;

        Decimal quantity() const; // 0 when the text does not read
        bool exceeds() const { return quantity() > available; }
    };

    // With exactly one other location, that one is the destination.
    explicit TransferDraft(const Json &locations);

    std::optional<QString> destination;
    QString note;
    QList<Line> lines;

    // The line that holds the item, appended when none does yet.
    qsizetype addItem(const Json &item);
    void remove(qsizetype index);
    bool holds(const QString &itemId) const;
    // The items that no line holds, in their order.
    QList<Json> offered(const QList<Json> &items) const;
    // How an item is offered: "name · На точке: 12.5 kg".
    static QString optionLabel(const Json &item, const TransfersL &texts);

    // The first thing that keeps the transfer from being sent, in the order
    // destination, lines, a missing quantity, an excess; none when nothing does.
    std::optional<QString> problem(const TransfersL &texts) const;
    // The lines of the send request, and its note (trimmed, none when blank).
    Json linesJson() const;
    std::optional<QString> trimmedNote() const;
    // What the unsaved-changes guard compares.
    QString snapshot() const;
};

} // namespace velk::office
