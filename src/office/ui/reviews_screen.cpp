/*
 * Shows reviews for a period picked from chips, as a table or as cards depending on the width.
 * Control runs in a loop: a chip calls select, which hands the period to ReviewsLoad, whose
 * changed signal runs refresh, and that redraws chips and body from what the load then holds. The
 * screen itself keeps the last drawn reviews, so that eventFilter can lay them out again when the
 * width crosses the limit without asking the service.
 */
#include "office/ui/reviews_screen.h"

#include "i18n/reviews_l.h"
#include "i18n/string_table.h"
#include "kit/content_scroll.h"
#include "kit/office/office_card.h"
#include "kit/office/office_date_range.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_period_chips.h"
#include "kit/office/office_spinner.h"
#include "kit/office/office_table_rows.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "office/review_captions.h"
#include "office/reviews_load.h"
#include "office/stock_captions.h"
#include "office/ui/review_card.h"

#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::office {

// The base is built before the body runs, so user.id is read here while user is still whole; the
// body moves it into the load. The refresh callback reads m_load at the moment it is called, and
// m_load is set in the body.
ReviewsScreen::ReviewsScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficeReportScaffold({.title = reviewsL().title,
                            .onRefresh = [this] { m_load->load(); },
                            .refreshTooltip = reviewsL().refresh,
                            .userId = user.id},
                           new QWidget, parent)
{
    const ReviewsL &t = reviewsL();
    setObjectName(QStringLiteral("reviewsScreen"));
    // The period chips by their captions, for the support log and the roads.
    new ScreenPlaces(this);
    // Made before the other parts because placeChips, refresh and eventFilter all read m_load
    // without a null check.
    m_load = new ReviewsLoad(std::move(api), std::move(user),
                             {.noAccess = t.noAccess, .noConnection = t.noConnection}, this);

    auto *body = OfficeReportScaffold::body();
    body->setObjectName(QStringLiteral("reviewsBody"));
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_stack = new QStackedWidget(body);
    // The layout follows the body's own width, which settles only once the
    // page is laid out (and changes with what stands beside it).
    m_stack->installEventFilter(this);
    m_error = new OfficeLoadError(QString(), {}, m_stack);
    m_error->setObjectName(QStringLiteral("reviewsError"));
    m_spinner = officeLoading(m_stack);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    column->addWidget(wrappedLabel(t.explanation, 13, 400, palette::officeSecondary, content));
    m_capped = wrappedLabel(QString(), 13, 400, palette::officeSecondary, content);
    column->addWidget(m_capped);
    m_rows = new OfficeTableRows({}, this);
    // The numbers 3, 3, 8, 3, 2 and the trailing alignment are repeated for the cells in
    // showReviews. Change both places together, or the headings no longer stand over their
    // columns.
    QWidget *header = officeTableHeader({{t.date, 3},
                                         {t.rating, 3},
                                         {t.comment, 8},
                                         {t.location, 3},
                                         {t.order, 2, Qt::AlignTrailing | Qt::AlignVCenter}});
    m_list = new OfficeListPanel(m_rows, header, content);
    m_list->setObjectName(QStringLiteral("reviewsList"));
    column->addWidget(m_list);
    // Below 600 the same reviews as cards, one under the other.
    m_cardsColumn = new QVBoxLayout;
    m_cardsColumn->setContentsMargins(0, 0, 0, 0);
    m_cardsColumn->setSpacing(0);
    auto *cards = new QWidget;
    cards->setLayout(m_cardsColumn);
    m_cards = new OfficeCard(QString(), cards, nullptr, true, content);
    m_cards->setObjectName(QStringLiteral("reviewsCards"));
    column->addWidget(m_cards);
    m_summary = plainLabel(QString(), 14, 600, palette::officeText, content);
    m_summary->setObjectName(QStringLiteral("reviewsSummary"));
    column->addWidget(m_summary);
    column->addStretch(1);
    m_report = new ContentScroll(content, m_stack);
    // The cast gives the braced list one element type, which the loop needs to deduce it.
    for (QWidget *state : {static_cast<QWidget *>(m_error), m_spinner, m_report})
        m_stack->addWidget(state);

    // The chips go in before the stack, which puts them above it. refresh calls placeChips again
    // below, but with the same captions that call returns early.
    placeChips();
    m_column->addWidget(m_stack, 1);
    connect(m_load, &ReviewsLoad::changed, this, &ReviewsScreen::refresh);
    refresh();
    // The chips and the spinner first; the load just after the opening.
    QPointer<ReviewsScreen> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->m_load->load();
        },
        Qt::QueuedConnection);
}

// Derived from the page on top of the stack, so it cannot disagree with what is drawn. Whatever is
// neither the error nor the report counts as loading.
QString ReviewsScreen::showing() const
{
    if (m_stack->currentWidget() == m_error)
        return QStringLiteral("error");
    return m_stack->currentWidget() == m_report ? QStringLiteral("report") : QStringLiteral("loading");
}

// The period is taken by value because the coroutine may still need it after the caller's string
// is gone. For a period other than custom, the range the load already holds is passed along
// unchanged.
QCoro::Task<> ReviewsScreen::select(QString period)
{
    QPointer<ReviewsScreen> self(this);
    std::optional<ReviewsLoad::Range> range = m_load->range();
    if (period == QLatin1String(ReviewsLoad::kCustom)) {
        // The picker opens on the range in use, or with no initial range when there is none yet.
        std::optional<OfficeDateRange> initial;
        if (range) {
            initial.emplace();
            initial->start = range->first;
            initial->end = range->second;
        }
        const auto picked = co_await pickOfficeRange(this, initial);
        // The screen may have been destroyed while the picker was open, so self is tested before
        // m_load is touched. A picker closed without a range leaves the period and the report as
        // they were.
        if (!self || !picked)
            co_return;
        range = std::make_pair(picked->start, picked->end);
    }
    co_await m_load->choose(period, range);
}

// Runs on each refresh, so it has to be cheap when nothing changed and must keep the chips' place
// in the column when something did.
void ReviewsScreen::placeChips()
{
    const ReviewsL &t = reviewsL();
    const QString custom = review_captions::customChip(m_load->range(), t);
    const QList<OfficeOption> options{
        {QStringLiteral("today"), t.today}, {QStringLiteral("yesterday"), t.yesterday},
        {QStringLiteral("week"), t.week},   {QStringLiteral("month"), t.month},
        {QStringLiteral("all"), t.all},     {QString::fromLatin1(ReviewsLoad::kCustom), custom}};
    std::optional<QString> label;
    // The period label comes from the report, so it is absent until one is loaded. A custom range
    // has its dates in the chip's own caption and gets no label.
    if (m_load->period() != QLatin1String(ReviewsLoad::kCustom) && m_load->report())
        label = memberText(*m_load->report(), "periodLabel");
    // Made anew only when what they say changed.
    const QString said = m_load->period() + u'|' + custom + u'|' + label.value_or(QString());
    // The key joins period, custom caption and label with bars, such as "week|...|..." with the
    // captions in place of the dots. Anything new that the chips display must join the key too, or
    // a change in it would not be drawn.
    if (m_chips && said == m_chipsSaid)
        return;
    m_chipsSaid = said;
    QPointer<ReviewsScreen> self(this);
    auto *chips = new OfficePeriodChips(
        options, m_load->period(),
        [self](const QVariant &value) {
            // The returned task is dropped on purpose: a QCoro task starts at once and runs on
            // without its handle.
            if (self)
                self->select(value.toString());
        },
        label);
    chips->setObjectName(QStringLiteral("reviewsPeriods"));
    // A replacement takes over the old row's slot; adding it to the column would put it below the
    // stack. Appending is right just for the first row, made before the stack is added.
    if (m_chips) {
        m_column->replaceWidget(m_chips, chips);
        // Out of the page at once: the tapped chip may still be on the stack.
        m_chips->setParent(nullptr);
        m_chips->deleteLater();
    } else {
        m_column->addWidget(chips);
    }
    m_chips = chips;
}

// Draws the whole body from the state of the load, in a fixed order: an error wins over a report,
// and a report wins over the spinner. So an old report stays covered while an error is set, and
// the spinner appears when there is neither.
void ReviewsScreen::refresh()
{
    const ReviewsL &t = reviewsL();
    setRefreshing(m_load->isLoading());
    placeChips();
    if (const auto &error = m_load->error()) {
        // The no-access text is final: no retry under it.
        std::function<void()> retry;
        // The error is recognised by its text, which works because the constructor gave
        // ReviewsLoad this same noAccess string.
        if (*error != t.noAccess) {
            QPointer<ReviewsScreen> self(this);
            retry = [self] {
                if (self)
                    self->m_load->load();
            };
        }
        showOfficeLoadError(m_stack, m_error, *error, std::move(retry));
        return;
    }
    if (!m_load->report()) {
        m_stack->setCurrentWidget(m_spinner);
        return;
    }
    const Json &report = *m_load->report();
    const QList<Json> reviews = review_captions::reviews(report);
    // Filled before the stack switches to the report, so the page does not come up with the
    // previous rows.
    showReviews(reviews);
    const std::optional<QString> capped = review_captions::cappedLine(report, t);
    m_capped->setVisible(capped.has_value());
    m_capped->setText(capped.value_or(QString()));
    // The average needs two reviews to say anything.
    const std::optional<QString> average = review_captions::averageLine(report, t);
    m_summary->setVisible(average.has_value());
    m_summary->setText(average.value_or(QString()));
    // A reload keeps the report, drawn faded until it ends.
    m_report->setEnabled(!m_load->isLoading());
    m_stack->setCurrentWidget(m_report);
    qCInfo(lcScreen).noquote() << "reviews:" << reviews.size() << "shown";
    if (average)
        qCInfo(lcScreen).noquote() << "reviews average:" << *average;
}

bool ReviewsScreen::showsCards() const
{
    return !m_wide;
}

// A table from 600 wide, else cards; only the one shown is filled.
void ReviewsScreen::showReviews(const QList<Json> &reviews)
{
    const ReviewsL &t = reviewsL();
    // Both panels live in the same column, so exactly one is visible at a time. The hidden one may
    // hold older reviews; it is filled again when the width makes it the shown one.
    m_list->setVisible(m_wide);
    m_cards->setVisible(!m_wide);
    // Kept for eventFilter, which passes this very list back in; assigning a QList to itself is
    // harmless.
    m_shownReviews = reviews;
    if (m_wide) {
        QList<OfficeTableRow> shown;
        for (const Json &review : reviews) {
            // The rating is given twice, as text and as a number: for 4 filled stars the text is
            // four star characters and stars is 4.
            OfficeCell stars{QString(review_captions::filledStars(review), QChar(0x2605)), 3};
            stars.stars = review_captions::filledStars(review);
            // The cells follow the header's order. The colour key counts cells from zero, so 3 is
            // the location.
            shown.append(
                officeTableRow({{review_captions::when(review.value("createdAt", Json())), 3},
                                stars,
                                {memberText(review, "comment"), 8},
                                {memberText(review, "locationName"), 3},
                                {review_captions::order(review), 2, Qt::AlignTrailing | Qt::AlignVCenter}},
                               {.colors = {{3, palette::officeSecondary}}}));
        }
        // An empty list still gets one row, a single cell that says so, in place of a bare header.
        if (shown.isEmpty())
            shown.append(officeTableRow({{t.empty, 1}}, {.colors = {{0, palette::officeSecondary}}}));
        m_rows->setRows(shown);
        return;
    }
    // takeAt hands over the layout item but not the widget in it, so the two are disposed of
    // separately. It returns null once the column is empty, which ends the loop.
    while (QLayoutItem *item = m_cardsColumn->takeAt(0)) {
        // Out of the page at once, not only when deleted.
        if (QWidget *card = item->widget()) {
            card->hide();
            card->setParent(nullptr);
            card->deleteLater();
        }
        delete item;
    }
    if (reviews.isEmpty()) {
        QLabel *empty = wrappedLabel(t.empty, 14, 400, palette::officeSecondary);
        empty->setContentsMargins(16, 16, 16, 16);
        m_cardsColumn->addWidget(empty);
    }
    for (qsizetype i = 0; i < reviews.size(); ++i) {
        // Dividers go between cards and not around them: 3 reviews give 3 cards and 2 dividers.
        if (i > 0) {
            auto *divider = new QFrame;
            divider->setFixedHeight(1);
            divider->setStyleSheet(
                QStringLiteral("background: %1;").arg(rgba(palette::officeOutline).name()));
            m_cardsColumn->addWidget(divider);
        }
        // No parent is passed, because adding the card to an installed layout gives it to the
        // widget that owns the layout.
        m_cardsColumn->addWidget(new ReviewCard(reviews[i]));
    }
}

// Picks the layout from the stack's new width: 600 gives the table, 599 the cards. Reviews are
// redrawn just when that answer flips, not on each step of a drag. Without a report the new m_wide
// is merely stored, and the next refresh uses it. The event is passed on to the base class in
// either case.
bool ReviewsScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_stack && event->type() == QEvent::Resize) {
        const bool wide = m_stack->width() >= kTableWidth;
        if (wide != m_wide) {
            m_wide = wide;
            if (m_load->report())
                showReviews(m_shownReviews);
        }
    }
    return OfficeReportScaffold::eventFilter(watched, event);
}

} // namespace velk::office
