#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace velk::i18n {
struct ReviewsL;
} // namespace velk::i18n

namespace velk::office {

// How the guest reviews report reads: a review's time on the business
// clock, its order and stars, the report's reviews and average line, and
// the custom period's chip.
namespace review_captions {

// The instant on the business clock (UTC+5) whatever the device's zone:
// "DD.MM.YY HH:MM"; "" for a value that is not an ISO-8601 time.
QString when(const Json &createdAt);
// "№ " and the order number padded with zeros to three digits: "№ 007",
// "№ 1234"; "№ 000" without one.
QString order(const Json &review);
// Stars filled, 0 to 5: the rating, none below 1, five above 5.
int filledStars(const Json &review);
// The reviews of a report in its order; none when absent.
QList<Json> reviews(const Json &report);
// "Средняя оценка: 4.5 · Итого: 2" for two reviews or more; none below.
std::optional<QString> averageLine(const Json &report, const ReviewsL &texts);
// "Показаны последние {n} записей" when the report is capped; none else.
std::optional<QString> cappedLine(const Json &report, const ReviewsL &texts);
// "Свой период…", or the chosen range "01.03.2025 – 15.03.2025".
QString customChip(const std::optional<std::pair<QDate, QDate>> &range, const ReviewsL &texts);
// The location and the order under a card's comment: "Центр · № 017".
QString cardFooter(const Json &review);

} // namespace review_captions

} // namespace velk::office
