/*
 * Keeps a failure panel, an empty text and a scrolling card column as named states of one load
 * page. A subclass hands its load result to showsRows(); on true it adds its cards with addCard()
 * and then calls showCards().
 */
#include "kit/office/office_cards_page.h"

#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::kit {

OfficeCardsPage::OfficeCardsPage(OfficeLoadPageOptions options, const QString &name, QWidget *parent)
    : OfficeLoadPage(std::move(options), parent)
{
    m_error = new OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(name + QStringLiteral("Error"));
    addState(QStringLiteral("error"), m_error);
    m_empty = wrappedLabel(QString(), 16, 400, palette::officeSecondary, body());
    m_empty->setObjectName(name + QStringLiteral("Empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    addState(QStringLiteral("empty"), m_empty);
    auto *cards = new QWidget;
    auto *cardsOuter = new QVBoxLayout(cards);
    cardsOuter->setContentsMargins(16, 16, 16, 24);
    m_cardsColumn = new QVBoxLayout;
    m_cardsColumn->setSpacing(10);
    cardsOuter->addLayout(m_cardsColumn);
    // The stretch takes the spare height, so a few cards stay at the top; addCard() fills the
    // inner column, which sits above it.
    cardsOuter->addStretch(1);
    m_listPage = verticalScroll(cards, body());
    addState(QStringLiteral("list"), m_listPage);
}

bool OfficeCardsPage::showsRows(const std::optional<QString> &error, std::optional<qsizetype> count,
                                const std::function<void()> &retry)
{
    // The order decides: an error wins even when a count came with it, and a missing count means
    // still loading. For a count of 3 the visible state is left alone until showCards().
    if (error) {
        showPanel(m_error, *error, retry);
        return false;
    }
    if (!count) {
        showLoading();
        return false;
    }
    if (*count == 0) {
        showState(m_empty);
        return false;
    }
    return true;
}

void OfficeCardsPage::showCards()
{
    showState(m_listPage);
}

void OfficeCardsPage::addCard(QWidget *card)
{
    m_cardsColumn->addWidget(card);
}

} // namespace velk::kit
