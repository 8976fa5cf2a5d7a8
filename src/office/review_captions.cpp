/*
 * Makes the texts and figures a guest reviews page shows, straight from the report's JSON. The
 * functions keep no state, and most check the shape of what they read, falling back to an empty
 * text, a zero or no line at all. averageLine counts through reviews, and cardFooter takes its
 * number from order.
 */
#include "office/review_captions.h"

#include "i18n/reviews_l.h"
#include "i18n/string_table.h"
#include "office/stock_captions.h"
#include "shell/business_day.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace velk::office::review_captions {

namespace {

// A number of an object; none when absent or not a number.
std::optional<double> numberOf(const Json &object, const char *key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}

} // namespace

QString when(const Json &createdAt)
{
    if (!createdAt.is_string())
        return {};
    const QString text = json::toQString(createdAt.get<std::string>());
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    // The plain ISO form is tried only when the form with milliseconds does not read.
    if (!at.isValid())
        at = QDateTime::fromString(text, Qt::ISODate);
    if (!at.isValid())
        return {};
    return toTashkent(at).toString(QStringLiteral("dd.MM.yy HH:mm"));
}

QString order(const Json &review)
{
    // An absent number becomes a null, which matches neither branch below and leaves the "0" that
    // is padded to "000". A fractional number is rounded, so 17.0 gives "017".
    const Json number = review.is_object() ? review.value("orderNumber", Json()) : Json();
    QString digits = QStringLiteral("0");
    if (number.is_number_integer())
        digits = QString::number(number.get<qint64>());
    else if (number.is_number())
        digits = QString::number(std::llround(number.get<double>()));
    return QStringLiteral("№ ") + digits.rightJustified(3, u'0');
}

int filledStars(const Json &review)
{
    const double rating = numberOf(review, "rating").value_or(0);
    // Part of a star is not counted: 4.9 fills 4. The clamp comes before the cast, so a huge
    // rating still converts to 5.
    return int(std::clamp(std::floor(rating), 0.0, 5.0));
}

QList<Json> reviews(const Json &report)
{
    QList<Json> out;
    // For a value that is not an object, found equals end() and the list stays empty.
    const auto found = report.is_object() ? report.find("reviews") : report.end();
    if (found != report.end() && found->is_array()) {
        for (const Json &review : *found)
            out.append(review);
    }
    return out;
}

std::optional<QString> averageLine(const Json &report, const ReviewsL &texts)
{
    // The total is the number of reviews listed, while the average is read from the report: 4.46
    // shows as 4.5, and a missing one as 0.0.
    const qsizetype count = reviews(report).size();
    if (count < 2)
        return std::nullopt;
    const double average = numberOf(report, "average").value_or(0);
    return texts.average + QStringLiteral(": ") + QString::number(average, 'f', 1) + QStringLiteral(" · ") +
           texts.total + QStringLiteral(": ") + QString::number(count);
}

std::optional<QString> cappedLine(const Json &report, const ReviewsL &texts)
{
    // Having a number here is itself the sign of a capped report; null or text gives no line.
    const std::optional<double> capped = numberOf(report, "capped");
    if (!capped)
        return std::nullopt;
    return fmt(texts.latestShown, {{QStringLiteral("n"), QString::number(std::llround(*capped))}});
}

QString customChip(const std::optional<std::pair<QDate, QDate>> &range, const ReviewsL &texts)
{
    if (!range)
        return texts.custom;
    return ddmmyyyy(range->first) + QStringLiteral(" – ") + ddmmyyyy(range->second);
}

QString cardFooter(const Json &review)
{
    return memberText(review, "locationName") + QStringLiteral(" · ") + order(review);
}

} // namespace velk::office::review_captions
