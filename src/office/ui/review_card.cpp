/*
 * Builds the widgets from one review's JSON in a single pass in the constructor. The JSON is not
 * kept, so a changed review needs a new card. The star count and captions come from
 * review_captions, as they do for the table in ReviewsScreen.
 */
#include "office/ui/review_card.h"

#include "kit/office/office_stars.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "office/review_captions.h"
#include "office/stock_captions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velk::office {

ReviewCard::ReviewCard(const Json &review, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    m_stars = new OfficeStars(review_captions::filledStars(review), this);
    top->addWidget(m_stars);
    top->addStretch(1);
    m_time = plainLabel(review_captions::when(review.value("createdAt", Json())), 12, 400,
                        palette::officeSecondary, this);
    // Figures read left to right in either direction.
    m_time->setLayoutDirection(Qt::LeftToRight);
    top->addWidget(m_time);
    column->addLayout(top);
    const QString comment = memberText(review, "comment");
    m_comment = wrappedLabel(comment, 15, 400, palette::officeText, this);
    // A hidden widget takes no room in a box layout, so without a comment the footer sits right
    // under the stars line.
    m_comment->setVisible(!comment.isEmpty());
    column->addWidget(m_comment);
    m_footer = wrappedLabel(review_captions::cardFooter(review), 12, 400, palette::officeSecondary, this);
    column->addWidget(m_footer);
}

} // namespace velk::office
