#pragma once

#include "core/json.h"
#include "core/numbers/decimal.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::i18n {
struct PurchaseOrdersL;
} // namespace velk::i18n

namespace velk::office {

// A purchase order being composed: the supplier, the note and one line per
// stock item with the quantity and unit price as typed. Amounts and the total
// are exact: a line's amount is its quantity times its price, in whole
// currency units.
class PurchaseOrderDraft
{
public:
    struct Line
    {
        Json item; // the stock item record the line was made from
        QString id;
        QString name;
        QString unit;
        QString quantityText;
        QString priceText;

        Decimal quantity() const; // 0 when the text does not read
        Decimal amount() const;   // quantity × price, 0 when either does not read
    };

    // With exactly one supplier, that one is chosen.
    explicit PurchaseOrderDraft(const Json &suppliers);

    std::optional<QString> supplierId;
    QString note;
    QList<Line> lines;

    // The line that holds the item, appended when none does yet; an item is
    // never on two lines. Its price starts as the item's cost per unit.
    qsizetype addItem(const Json &item);
    void remove(qsizetype index);

    Decimal total() const;
    // A line's amount or the total as money text; "" for a line at 0 or less.
    static QString amountText(const Decimal &amount);
    static QString totalText(const Decimal &total);
    // The unit price a new line starts with: the item's cost per unit (minor
    // units) in whole units at up to four places, "" for none or 0.
    static QString startPrice(const Json &item);

    // The first thing that keeps the order from being sent, none when nothing does.
    std::optional<QString> problem(const PurchaseOrdersL &texts) const;
    // The line's quantity is missing or not above 0.
    static bool quantityMissing(const Line &line);
    // The request body: the supplier, the trimmed note and the lines, each
    // with its unit cost only when its price text reads as a number.
    Json body() const;
    // What the unsaved-changes guard compares.
    QString snapshot() const;

    // The stock items whose name matches the query, in their order, at most `limit`.
    static QList<qsizetype> suggestions(const QList<Json> &items, const QString &query, qsizetype limit = 30);
    // The same over the items' names, read once (what a search typed into
    // thousands of items runs at every keystroke).
    static QList<qsizetype> suggestions(const QStringList &names, const QString &query, qsizetype limit = 30);
    // A stock item's name, "" when absent.
    static QString itemName(const Json &item);
};

} // namespace velk::office
