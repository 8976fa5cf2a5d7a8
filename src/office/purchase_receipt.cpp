/*
 * Carries a delivery from the loaded order into editable texts and back out as request JSON. The
 * checks in lineIsWrong read the texts with the same parseNum that linesJson sends them through.
 * linesJson checks nothing itself and sends a text that does not read as 0, so isValid has to hold
 * before it is called.
 */
#include "office/purchase_receipt.h"

#include "core/numbers/decimal.h"
#include "office/stock_captions.h"

#include <QStringList>

namespace velk::office {

PurchaseReceipt PurchaseReceipt::from(const Json &order, QDate today)
{
    PurchaseReceipt receipt;
    const Json lines = order.is_object() ? order.value("lines", Json::array()) : Json::array();
    // The default above covers only an absent key; a stored null or other type still arrives here
    // and gives no lines.
    if (lines.is_array()) {
        for (const Json &line : lines) {
            Line held;
            held.productId = memberText(line, "productId");
            held.name = memberText(line, "name");
            held.unit = memberText(line, "unit");
            held.quantityText = decimalCaption(Decimal::fromJson(line, "quantity"), 3);
            if (const auto cost =
                    line.is_object() ? Decimal::fromJson(line.value("unitCost", Json())) : std::nullopt)
                held.costText = decimalCaption(*cost, 4);
            receipt.lines.append(held);
        }
    }
    receipt.invoiceNumber = memberText(order, "invoiceNumber");
    // The first ten characters are the day, so a time behind it is cut off without any time-zone
    // shift.
    const QDate invoiceDate = QDate::fromString(memberText(order, "invoiceDate").left(10), Qt::ISODate);
    receipt.invoiceDate = invoiceDate.isValid() ? invoiceDate : today;
    return receipt;
}

bool PurchaseReceipt::lineIsWrong(qsizetype index) const
{
    const Line &line = lines[index];
    const std::optional<Decimal> quantity = parseNum(line.quantityText);
    if (!quantity || quantity->sign() < 0)
        return true;
    // A blank cost is allowed, and linesJson then leaves it out. A quantity of 0 passes as well.
    if (line.costText.trimmed().isEmpty())
        return false;
    const std::optional<Decimal> cost = parseNum(line.costText);
    return !cost || cost->sign() < 0;
}

bool PurchaseReceipt::isValid() const
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lineIsWrong(i))
            return false;
    }
    return true;
}

Json PurchaseReceipt::linesJson() const
{
    Json out = Json::array();
    for (const Line &line : lines) {
        Json sent = Json::object();
        sent["productId"] = line.productId.toStdString();
        sent["receivedQuantity"] = parseNum(line.quantityText).value_or(Decimal()).toJson();
        if (!line.costText.trimmed().isEmpty())
            sent["unitCost"] = parseNum(line.costText).value_or(Decimal()).toJson();
        if (line.bestBefore)
            sent["expiresAt"] = expiryDayKey(*line.bestBefore).toStdString();
        out.push_back(std::move(sent));
    }
    return out;
}

// Texts are compared as typed apart from outer spaces, so 1.5 changed to 1.50 counts as a change.
QString PurchaseReceipt::snapshot() const
{
    QStringList parts{invoiceNumber.trimmed(), dayKey(invoiceDate)};
    for (const Line &line : lines) {
        parts << line.quantityText.trimmed() << line.costText.trimmed()
              << (line.bestBefore ? dayKey(*line.bestBefore) : QString());
    }
    return parts.join(u'\n');
}

} // namespace velk::office
