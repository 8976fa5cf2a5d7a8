/*
 * Builds the rows for choosing the cashier name on receipts and tells which row is in force. The
 * fixed rows come first and carry no id; the rows for people follow, read leniently from the
 * service's lists.
 */
#include "till/receipts/receipt_cashier_option.h"

#include "i18n/receipt_cashier_l.h"
#include "i18n/string_table.h"
#include "sync/lenient_json.h"

namespace velk::till {

QList<ReceiptCashierOption> ReceiptCashierOption::listFrom(const Json &candidates,
                                                           const std::optional<QString> &openerName)
{
    const ReceiptCashierL &t = receiptCashierL();
    const QString user = QStringLiteral("user");
    QList<ReceiptCashierOption> options;
    options.append({t.mode, std::nullopt, t.currentCashier, QStringLiteral("current")});
    if (openerName)
        options.append({t.mode, std::nullopt, fmt(t.shiftOpener, {{QStringLiteral("name"), *openerName}}),
                        QStringLiteral("opener")});
    // Someone who is in both lists gets a row in each section, as nothing is merged here.
    const auto addList = [&](const char *key, const QString &group) {
        for (const Json &entry : lenient::list(candidates, key)) {
            const std::optional<QString> id = lenient::text(entry, "id");
            if (!id)
                continue;
            options.append({group, id, lenient::text(entry, "name").value_or(*id), user});
        }
    };
    addList("onShift", t.onShift);
    addList("staff", t.allStaff);
    return options;
}

bool ReceiptCashierOption::isSelected(const QString &currentMode, const QString &currentName) const
{
    if (mode != currentMode)
        return false;
    // People are matched by the printed name, not by id; for the other modes the mode alone
    // decides.
    return mode != u"user" || label == currentName;
}

} // namespace velk::till
