/*
 * Builds the texts of an audit log row and the time span a period filter covers. auditSecondLine()
 * joins who, when and the summary from auditDetailLine(). Members are read through memberOf(),
 * which treats null like absent, so optional parts simply drop out of the line.
 */
#include "office/audit_log_lines.h"

#include "core/numbers/format.h"

#include <QStringList>

#include <cmath>

namespace velk::office {

namespace {

// The pointer leads into the given object and is valid only while that object lives unchanged.
const Json *memberOf(const Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

QString textOf(const Json &object, const char *key)
{
    const Json *value = memberOf(object, key);
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
}

} // namespace

// A half-open span from local midnight to the midnight after today, in UTC. Today is itself
// counted, hence 6 and 29: Week on 10 March runs from 4 March 00:00 to 11 March 00:00, seven days.
// All has no bounds and gives none.
std::optional<std::pair<QDateTime, QDateTime>> auditRange(AuditPeriod period, const QDate &localToday)
{
    int back = 0;
    switch (period) {
    case AuditPeriod::Today:
        back = 0;
        break;
    case AuditPeriod::Week:
        back = 6;
        break;
    case AuditPeriod::Month:
        back = 29;
        break;
    case AuditPeriod::All:
        return std::nullopt;
    }
    return std::pair{localToday.addDays(-back).startOfDay().toUTC(),
                     localToday.addDays(1).startOfDay().toUTC()};
}

QString auditDetailLine(const Json &detail)
{
    QStringList parts;
    const Json *amount = memberOf(detail, "amount");
    // The discount stands in only when the amount is absent or null, not when it has another type.
    if (!amount)
        amount = memberOf(detail, "discount");
    const Json *quantity = memberOf(detail, "quantity");
    // Money wins over quantity, so at most one of them appears. The sign is dropped and the value
    // rounded to a whole number: -1250.4 is formatted as 1250.
    if (amount && amount->is_number() && std::isfinite(amount->get<double>())) {
        parts.append(formatMoney(qint64(std::llround(std::fabs(amount->get<double>())))));
    } else if (quantity && quantity->is_number()) {
        parts.append(formatQty(quantity->get<double>()));
    }
    if (const Json *percent = memberOf(detail, "percent"); percent && percent->is_number())
        parts.append(json::numberText(percent->get<double>()) + u'%');
    if (const Json *number = memberOf(detail, "number"))
        parts.append(QStringLiteral("№") + json::toText(*number));
    if (const QString reason = textOf(detail, "reason"); !reason.isEmpty())
        parts.append(reason);
    return parts.join(QStringLiteral(" · "));
}

QString auditSecondLine(const Json &row)
{
    QStringList parts{textOf(row, "by")};
    const QDateTime at = QDateTime::fromString(textOf(row, "at"), Qt::ISODateWithMs);
    // An unreadable time is left out and the rest of the line still appears.
    if (at.isValid())
        parts.append(fmtDateTime(at.toLocalTime()));
    if (const Json *detail = memberOf(row, "detail")) {
        if (const QString line = auditDetailLine(*detail); !line.isEmpty())
            parts.append(line);
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace velk::office
