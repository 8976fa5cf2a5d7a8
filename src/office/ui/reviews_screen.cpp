#include "office/ui/reviews_screen.h"

#include "i18n/reviews_l.h"
#include "i18n/string_table.h"
#include "kit/content_scroll.h"
#include "kit/office/office_date_range.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_period_chips.h"
#include "kit/office/office_spinner.h"
#include "kit/office/office_table_rows.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "office/reviews_load.h"
#include "office/stock_captions.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// A number of the service's answer; 0 when absent or not a number.
double numberOf(const Json &row, const char *key)
{
    if (!row.is_object())
        return 0;
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0;
}

// The time of a review on the service's business clock (UTC+5), whatever
// the device's zone: "DD.MM.YY HH:MM"; empty when unreadable.
QString whenOf(const QString &createdAt)
{
    const QDateTime at = QDateTime::fromString(createdAt, Qt::ISODateWithMs);
    if (!at.isValid())
        return {};
    return at.toOffsetFromUtc(5 * 3600).toString(QStringLiteral("dd.MM.yy HH:mm"));
}

QString starsOf(qint64 rating)
{
    const int filled = int(std::clamp<qint64>(rating, 0, 5));
    return QString(filled, QChar(0x2605)) + QString(5 - filled, QChar(0x2606));
}

QString orderOf(const Json &review)
{
    return QStringLiteral("№ ") +
           QString::number(qint64(numberOf(review, "orderNumber"))).rightJustified(3, u'0');
}

QList<Json> reviewsOf(const Json &report)
{
    QList<Json> out;
    const auto reviews = report.is_object() ? report.find("reviews") : report.end();
    if (reviews != report.end() && reviews->is_array()) {
        for (const Json &review : *reviews)
            out.append(review);
    }
    return out;
}

QWidget *emptyBody()
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("reviewsBody"));
    return body;
}

} // namespace

ReviewsScreen::ReviewsScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficeReportScaffold({.title = reviewsL().title,
                            .onRefresh = [this] { m_load->load(); },
                            .refreshTooltip = reviewsL().refresh,
                            .userId = user.id},
                           emptyBody(), parent)
{
    const ReviewsL &t = reviewsL();
    setObjectName(QStringLiteral("reviewsScreen"));
    m_load = new ReviewsLoad(std::move(api), std::move(user),
                             {.noAccess = t.noAccess, .noConnection = t.noConnection}, this);

    auto *body = findChild<QWidget *>(QStringLiteral("reviewsBody"));
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_stack = new QStackedWidget(body);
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
    QWidget *header = officeTableHeader({{t.date, 3},
                                         {t.rating, 3},
                                         {t.comment, 8},
                                         {t.location, 3},
                                         {t.order, 2, Qt::AlignTrailing | Qt::AlignVCenter}});
    m_list = new OfficeListPanel(m_rows, header, content);
    m_list->setObjectName(QStringLiteral("reviewsList"));
    column->addWidget(m_list);
    m_summary = plainLabel(QString(), 14, 600, palette::officeText, content);
    m_summary->setObjectName(QStringLiteral("reviewsSummary"));
    column->addWidget(m_summary);
    column->addStretch(1);
    m_report = new ContentScroll(content, m_stack);
    for (QWidget *state : {static_cast<QWidget *>(m_error), m_spinner, m_report})
        m_stack->addWidget(state);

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

QString ReviewsScreen::showing() const
{
    if (m_stack->currentWidget() == m_error)
        return QStringLiteral("error");
    return m_stack->currentWidget() == m_report ? QStringLiteral("report") : QStringLiteral("loading");
}

QCoro::Task<> ReviewsScreen::select(QString period)
{
    QPointer<ReviewsScreen> self(this);
    std::optional<ReviewsLoad::Range> range = m_load->range();
    if (period == QLatin1String(ReviewsLoad::kCustom)) {
        std::optional<OfficeDateRange> initial;
        if (range) {
            initial.emplace();
            initial->start = range->first;
            initial->end = range->second;
        }
        const auto picked = co_await pickOfficeRange(this, initial);
        if (!self || !picked)
            co_return;
        range = std::make_pair(picked->start, picked->end);
    }
    co_await m_load->choose(period, range);
}

void ReviewsScreen::placeChips()
{
    const ReviewsL &t = reviewsL();
    QString custom = t.custom;
    if (const auto &range = m_load->range()) {
        const QString format = QStringLiteral("dd.MM.yyyy");
        custom = range->first.toString(format) + QStringLiteral(" – ") + range->second.toString(format);
    }
    const QList<OfficeOption> options{
        {QStringLiteral("today"), t.today}, {QStringLiteral("yesterday"), t.yesterday},
        {QStringLiteral("week"), t.week},   {QStringLiteral("month"), t.month},
        {QStringLiteral("all"), t.all},     {QString::fromLatin1(ReviewsLoad::kCustom), custom}};
    std::optional<QString> label;
    if (m_load->period() != QLatin1String(ReviewsLoad::kCustom) && m_load->report())
        label = memberText(*m_load->report(), "periodLabel");
    // Made anew only when what they say changed.
    const QString said = m_load->period() + u'|' + custom + u'|' + label.value_or(QString());
    if (m_chips && said == m_chipsSaid)
        return;
    m_chipsSaid = said;
    QPointer<ReviewsScreen> self(this);
    auto *chips = new OfficePeriodChips(
        options, m_load->period(),
        [self](const QVariant &value) {
            if (self)
                self->select(value.toString());
        },
        label);
    chips->setObjectName(QStringLiteral("reviewsPeriods"));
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

void ReviewsScreen::refresh()
{
    const ReviewsL &t = reviewsL();
    setRefreshing(m_load->isLoading());
    placeChips();
    if (const auto &error = m_load->error()) {
        // The no-access text is final: no retry under it.
        std::function<void()> retry;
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
    const QList<Json> reviews = reviewsOf(report);
    QList<OfficeTableRow> shown;
    for (const Json &review : reviews) {
        shown.append(officeTableRow({{whenOf(memberText(review, "createdAt")), 3},
                                     {starsOf(qint64(numberOf(review, "rating"))), 3},
                                     {memberText(review, "comment"), 8},
                                     {memberText(review, "locationName"), 3},
                                     {orderOf(review), 2, Qt::AlignTrailing | Qt::AlignVCenter}},
                                    {.colors = {{1, palette::accent}, {3, palette::officeSecondary}}}));
    }
    if (shown.isEmpty())
        shown.append(officeTableRow({{t.empty, 1}}, {.colors = {{0, palette::officeSecondary}}}));
    m_rows->setRows(shown);
    const qint64 capped = qint64(numberOf(report, "capped"));
    m_capped->setVisible(capped > 0);
    m_capped->setText(fmt(t.latestShown, {{QStringLiteral("n"), QString::number(capped)}}));
    // The average needs two reviews to say anything.
    m_summary->setVisible(reviews.size() >= 2);
    const double mean = numberOf(report, "average");
    m_summary->setText(t.average + QStringLiteral(": ") + QString::number(mean, 'f', 1) +
                       QStringLiteral(" · ") + t.total + QStringLiteral(": ") +
                       QString::number(reviews.size()));
    // A reload keeps the report, drawn faded until it ends.
    m_report->setEnabled(!m_load->isLoading());
    m_stack->setCurrentWidget(m_report);
    qCInfo(lcScreen).noquote() << "reviews:" << reviews.size() << "shown";
}

} // namespace velk::office
