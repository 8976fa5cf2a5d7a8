#pragma once

#include "core/json.h"
#include "core/numbers/decimal.h"
#include "core/numbers/packed_decimal.h"
#include "office/numbered_text.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace velk::office {

// One movement of an item's history, compact: a history runs to hundreds of
// thousands of rows, so kinds are enums, the time a number, the figures
// packed, the document's number and id a shared stem and a number, and what
// many rows have alike (counterparty, who, note and dishes) is held once
// and shared between them.
struct StockMovement
{
    enum class Type : quint8 {
        SaleDeduction,
        Supply,
        Writeoff,
        InventoryAdjust,
        Production,
        ProductionConsume,
        Return,
        Transfer,
        Other
    };
    enum class DocKind : quint8 { Order, Purchase, Transfer, Count, Production, Manual, Other };

    struct Dish
    {
        QString name;
        QString quantity; // the number as the service wrote it
        bool usesItem = false;
    };

    // The parts of a movement that many rows have alike.
    struct Shared
    {
        std::optional<QString> counterparty;
        std::optional<QString> by;
        std::optional<QString> note; // as sent
        QList<Dish> dishes;
    };

    qint64 atMs = 0; // UTC milliseconds since the epoch
    Type type = Type::Other;
    DocKind kind = DocKind::Other;
    bool hasNumber = false;
    PackedDecimal quantity;
    PackedDecimal balance;
    PackedDecimal costPerUnit;            // minor units, may hold fractions of one
    PackedDecimal value;                  // minor units
    NumberedText number;                  // the document's number as text
    NumberedText docId;                   // empty without one
    std::shared_ptr<const Shared> shared; // none: all of it absent

    const std::optional<QString> &counterparty() const;
    const std::optional<QString> &by() const;
    const std::optional<QString> &note() const;
    const QList<Dish> &dishes() const;

    // The movement's type label.
    QString typeLabel() const;
    // The document's caption: "Закупка №15", else the type label.
    QString docLabel() const;
    // The trimmed note where one is shown: sales, manual movements and the
    // production line itself.
    std::optional<QString> shownNote() const;
    // The local time, the type (not for a manual movement), the
    // counterparty, who and the note, joined by " · ".
    QString subtitle() const;
    QString localTime() const;
    // The document page a movement opens; none: the details dialog.
    bool opensDocument() const;
};

// "2 кг": the quantity and the unit, no trailing space without one.
QString stockQty(const Decimal &quantity, const QString &unit);
// "+2 кг", "−2 кг" (U+2212), "0 кг".
QString stockSigned(const Decimal &quantity, const QString &unit);
// Whole units of an amount in minor units and the currency, trimmed.
QString stockMoney(const Decimal &minor, const QString &currency);

} // namespace velk::office
