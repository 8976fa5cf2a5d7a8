/*
 * Feeds a shift's receipt rows to a Qt view. setRows swaps the whole list and its currency inside
 * a model reset, and data derives each cell from the raw JSON at the moment the view asks. The
 * fiscal chip takes two steps: fiscalOf sorts the status string into a kind, and fiscalText words
 * that kind.
 */
#include "till/receipts/receipt_row_list.h"

#include "core/numbers/format.h"
#include "core/numbers/money_text.h"
#include "i18n/string_table.h"
#include "i18n/tools_l.h"
#include "sync/lenient_json.h"
#include "till/receipts/shift_receipts.h"

namespace velk::till {

ReceiptRowList::ReceiptRowList(QObject *parent)
    : QAbstractListModel(parent)
{}

void ReceiptRowList::setRows(QList<Json> rows, QString currency)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_currency = std::move(currency);
    endResetModel();
}

std::optional<ReceiptRowList::Fiscal> ReceiptRowList::fiscalOf(const Json &row)
{
    const std::optional<QString> status = lenient::text(row, "fiscalStatus");
    if (!status)
        return std::nullopt;
    if (*status == u"sent")
        return Fiscal::Sent;
    if (*status == u"pending")
        return Fiscal::Pending;
    if (*status == u"failed")
        return Fiscal::Failed;
    // An unknown status is kept as Other rather than dropped, so the chip still appears and
    // fiscalText can quote the raw word.
    return Fiscal::Other;
}

QString ReceiptRowList::fiscalText(const ToolsL &t, const Json &row)
{
    const std::optional<Fiscal> fiscal = fiscalOf(row);
    if (!fiscal)
        return {};
    switch (*fiscal) {
    case Fiscal::Sent:
        return t.fiscalSent;
    case Fiscal::Pending:
        return t.fiscalPending;
    case Fiscal::Failed:
        return t.fiscalFailed;
    case Fiscal::Other:
        break;
    }
    return fmt(t.fiscalOther,
               {{QStringLiteral("s"), lenient::text(row, "fiscalStatus").value_or(QString())}});
}

QString ReceiptRowList::number(const Json &row)
{
    // The number on the guest's paper, when the service keeps it, names the
    // receipt as the guest knows it; else the service's own.
    for (const char *key : {"receiptNumber", "number"}) {
        const Json *number = lenient::member(row, key);
        // A JSON null counts as absent, so a row with a null `receiptNumber` still falls back to
        // `number`.
        if (number && !number->is_null())
            return json::toText(*number);
    }
    return {};
}

QString ReceiptRowList::numberText(const Json &row)
{
    return QStringLiteral("№ ") + number(row);
}

int ReceiptRowList::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is an item, and items have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ReceiptRowList::data(const QModelIndex &index, int role) const
{
    // A valid index has no negative row, so only the upper bound is left to check.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Json &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case NumberRole:
        return numberText(row);
    case TimeRole:
        return ShiftReceipts::rowTime(row).value_or(QString());
    case AmountRole:
        return formatMoneyWithCurrency(lenient::money(row, "total"), m_currency);
    case FiscalRole:
        if (const auto fiscal = fiscalOf(row))
            return int(*fiscal);
        // An invalid QVariant keeps "no status" apart from Sent, whose int is 0.
        return {};
    case FiscalTextRole:
        return fiscalText(toolsL(), row);
    default:
        return {};
    }
}

} // namespace velk::till
