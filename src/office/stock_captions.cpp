/*
 * Formats dates, decimals and purchase order fields for the stock screens. The JSON readers answer
 * a missing or unusable member with an empty text, and orderCaption relies on that by building its
 * parts first and dropping the empty ones. Numbers pass through Decimal and are grouped as text,
 * so no binary floating point enters on the way.
 */
#include "office/stock_captions.h"

#include "core/numbers/format.h"
#include "core/office_widget_rules.h"
#include "i18n/purchase_orders_l.h"
#include "i18n/string_table.h"

#include <QDateTime>
#include <QStringList>

namespace velk::office {

QString fmtDay(const QString &dayKey)
{
    const QStringList parts = dayKey.split(u'-');
    if (parts.size() != 3)
        return dayKey;
    return parts[2] + u'.' + parts[1] + u'.' + parts[0];
}

QString fmtDate(const Json &value)
{
    if (!value.is_string())
        return {};
    const QDateTime moment =
        QDateTime::fromString(QString::fromStdString(value.get<std::string>()), Qt::ISODateWithMs);
    if (!moment.isValid())
        return {};
    // The calendar day can change here: "2026-03-05T22:30:00Z" on a device at UTC+5 is 03:30 on 6
    // March.
    return fmtDateTime(moment.toLocalTime());
}

QString dayKey(QDate date)
{
    // Pads month and day to two digits, 3 becoming "03", so keys of four-digit years sort as text
    // in date order.
    const auto two = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    return QString::number(date.year()) + u'-' + two(date.month()) + u'-' + two(date.day());
}

QString expiryDayKey(QDate date)
{
    return dayKey(date);
}

QString jsonText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (const auto number = Decimal::fromJson(value))
        return number->toString();
    return {};
}

QString memberText(const Json &object, const char *key)
{
    return object.is_object() && object.contains(key) ? jsonText(object[key]) : QString();
}

namespace {

QString textOf(const Json &order, const char *key)
{
    return order.is_object() && order.contains(key) ? jsonText(order[key]) : QString();
}

bool has(const Json &order, const char *key)
{
    // A null member counts as absent, the same as a missing one.
    return order.is_object() && order.contains(key) && !order[key].is_null();
}

} // namespace

std::optional<QString> docNumber(const Json &order, const PurchaseOrdersL &texts)
{
    if (!has(order, "number"))
        return std::nullopt;
    return fmt(texts.docNumber, {{QStringLiteral("number"), textOf(order, "number")}});
}

std::optional<QString> invoiceText(const Json &order, const PurchaseOrdersL &texts)
{
    // Trimming first makes a number of only blanks count as missing, so the caption falls back to
    // the date or to none.
    const QString number = textOf(order, "invoiceNumber").trimmed();
    const bool dated = has(order, "invoiceDate");
    const QString date = fmtDay(textOf(order, "invoiceDate"));
    if (!number.isEmpty() && dated)
        return fmt(texts.invoiceFull, {{QStringLiteral("number"), number}, {QStringLiteral("date"), date}});
    if (!number.isEmpty())
        return fmt(texts.invoiceNumberOnly, {{QStringLiteral("number"), number}});
    if (dated)
        return fmt(texts.invoiceDateOnly, {{QStringLiteral("date"), date}});
    return std::nullopt;
}

QString orderCaption(const Json &order, const PurchaseOrdersL &texts)
{
    // An order without a line count is captioned with 0; this part is not left out for being
    // absent.
    const qint64 lines = has(order, "lineCount") ? Decimal::fromJson(order, "lineCount").roundedWhole() : 0;
    const QStringList parts{
        docNumber(order, texts).value_or(QString()),
        fmtDate(order.is_object() ? order.value("createdAt", Json()) : Json()),
        fmt(texts.lineCount, {{QStringLiteral("count"), QString::number(lines)}}),
        invoiceText(order, texts).value_or(QString()),
    };
    QStringList shown;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            shown.append(part);
    }
    return shown.join(QStringLiteral(" · "));
}

bool orderMatches(const Json &order, const QString &query)
{
    QList<QVariant> values{textOf(order, "supplierName"), textOf(order, "invoiceNumber")};
    // The number joins the search only when the order has one.
    if (has(order, "number"))
        values.append(textOf(order, "number"));
    return officeSearchMatch(query, values);
}

QString groupDigits(const QString &text)
{
    // The minus is set aside before grouping; counted as a digit, it would turn "-123" into "-
    // 123".
    const bool negative = text.startsWith(u'-');
    const QStringList parts = text.mid(negative ? 1 : 0).split(u'.');
    const QString &whole = parts[0];
    QString out;
    out.reserve(whole.size() + whole.size() / 3 + 8);
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A space goes in wherever the digits left are a multiple of three. In "1234567" that is
        // before "2" (six left) and before "5" (three left); i > 0 prevents a leading space in
        // "123456".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out.append(u' ');
        out.append(whole[i]);
    }
    if (parts.size() > 1)
        out += u'.' + parts[1];
    return negative ? u'-' + out : out;
}

std::optional<Decimal> parseNum(const QString &text)
{
    return Decimal::parse(text);
}

QString decimalCaption(const Decimal &value, int places)
{
    // Rounding must come before grouping, since it can add a digit: 999999.996 at 2 places becomes
    // 1000000, then "1 000 000".
    return groupDigits(value.rounded(places).toString());
}

} // namespace velk::office
