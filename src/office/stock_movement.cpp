/*
 * Turns a compact movement row into the texts a history shows: labels, note, subtitle, and signed
 * quantities and money. The accessors at the top read the part that rows share, falling back to
 * one empty instance when a row has none. The type and document kind choose the wording, and
 * subtitle() gathers the pieces built by the other methods. Nothing here changes a movement.
 */
#include "office/stock_movement.h"

#include "core/numbers/format.h"
#include "i18n/stock_movements_l.h"
#include "i18n/string_table.h"

#include <QDateTime>

namespace velk::office {

namespace {

// Static because the accessors return references into it, which must outlive the call.
const StockMovement::Shared &noneShared()
{
    static const StockMovement::Shared none;
    return none;
}

} // namespace

const std::optional<QString> &StockMovement::counterparty() const
{
    // Both branches are lvalues of the same const type, so nothing is copied and the reference
    // points into the shared part itself. It stays valid only while that part is alive.
    return (shared ? *shared : noneShared()).counterparty;
}

const std::optional<QString> &StockMovement::by() const
{
    return (shared ? *shared : noneShared()).by;
}

const std::optional<QString> &StockMovement::note() const
{
    return (shared ? *shared : noneShared()).note;
}

const QList<StockMovement::Dish> &StockMovement::dishes() const
{
    return (shared ? *shared : noneShared()).dishes;
}

QString StockMovement::typeLabel() const
{
    const StockMovementsL &t = stockMovementsL();
    switch (type) {
    case Type::SaleDeduction:
        return t.typeSale;
    // With an Order document, a quantity of 2 reads as a return, while -2 or 0 stays a write-off.
    case Type::Writeoff:
        // A write-off that gives a check's goods back.
        return kind == DocKind::Order && quantity.sign() > 0 ? t.typeReturn : t.typeWriteoff;
    case Type::Supply:
        return t.typeSupply;
    case Type::InventoryAdjust:
        return t.typeAdjust;
    case Type::Production:
        return t.typeProduction;
    case Type::ProductionConsume:
        return t.typeProductionConsume;
    case Type::Return:
        return t.typeReturn;
    case Type::Transfer:
        return t.typeTransfer;
    case Type::Other:
        break;
    }
    return t.typeOther;
}

QString StockMovement::docLabel() const
{
    const StockMovementsL &t = stockMovementsL();
    const auto numbered = [this](const QString &withNumber, const QString &without) {
        return hasNumber ? fmt(withNumber, {{QStringLiteral("n"), number.text()}}) : without;
    };
    switch (kind) {
    case DocKind::Order:
        return numbered(t.checkNumbered, t.check);
    case DocKind::Purchase:
        return numbered(t.purchaseNumbered, t.purchase);
    case DocKind::Transfer:
        return numbered(t.transferNumbered, t.typeTransfer);
    case DocKind::Count:
        return t.count;
    // Production, manual and unknown kinds have no caption of their own, so a document number they
    // carry is not shown.
    default:
        return typeLabel();
    }
}

std::optional<QString> StockMovement::shownNote() const
{
    const std::optional<QString> &note = this->note();
    if (!note || kind == DocKind::Purchase || kind == DocKind::Count || kind == DocKind::Transfer)
        return std::nullopt;
    // Hides the note on the consumed ingredients, while the production line itself keeps it.
    if (kind == DocKind::Production && type == Type::ProductionConsume)
        return std::nullopt;
    const QString trimmed = note->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QString StockMovement::localTime() const
{
    return fmtDateTime(QDateTime::fromMSecsSinceEpoch(atMs, Qt::UTC).toLocalTime());
}

QString StockMovement::subtitle() const
{
    QStringList parts{localTime()};
    // A manual movement's docLabel() is already its type label, so the type is left out here.
    if (kind != DocKind::Manual)
        parts.append(typeLabel());
    if (const auto &counterparty = this->counterparty())
        parts.append(*counterparty);
    if (const auto &by = this->by())
        parts.append(*by);
    if (const auto shown = shownNote())
        parts.append(*shown);
    return parts.join(QStringLiteral(" · "));
}

bool StockMovement::opensDocument() const
{
    return !docId.isEmpty() &&
           (kind == DocKind::Purchase || kind == DocKind::Transfer || kind == DocKind::Count);
}

QString stockQty(const Decimal &quantity, const QString &unit)
{
    return (formatQty(quantity) + u' ' + unit).trimmed();
}

QString stockSigned(const Decimal &quantity, const QString &unit)
{
    // The sign is taken off before formatting and put back as a character: -2 becomes "2 кг", then
    // "−2 кг". Zero gets no sign.
    const int sign = quantity.sign();
    const QString magnitude = stockQty(sign < 0 ? -quantity : quantity, unit);
    return sign > 0 ? u'+' + magnitude : sign < 0 ? QChar(0x2212) + magnitude : magnitude;
}

QString stockMoney(const Decimal &minor, const QString &currency)
{
    return (formatMoney(minor) + u' ' + currency).trimmed();
}

} // namespace velk::office
