/*
 * Shows the audit log for a chosen period, one page at a time. choose and turnPage set m_period
 * and m_page and then await load, request turns these into a service call, and layOut fills the
 * rows and the pager from the answer. The page number exists twice: m_page is the one asked for,
 * and answerPage is the one the service reported. Paging and the display go by the reported one.
 */
#include "office/ui/audit_log_screen.h"

#include "i18n/audit_l.h"
#include "i18n/string_table.h"
#include "kit/kit_button.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_table_rows.h"
#include "kit/office/office_width_box.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "office/reports/report_figures.h"
#include "platform/clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace velk::office {

namespace {

// A warning triangle and a hollow circle of the icon font.
constexpr QChar kWarningIcon{0xe002};
constexpr QChar kPlainIcon{0xe836};

// A missing key or a value that is no number counts as 1. Fractions are cut, so 3.7 gives 3, and
// the clamp makes 5e12 into 1,000,000,000, because casting a double outside int's range is
// undefined.
int wholeNumberOf(const Json &answer, const char *key)
{
    const auto it = answer.is_object() ? answer.find(key) : answer.end();
    if (it == answer.end() || !it->is_number())
        return 1;
    const double value = std::trunc(it->get<double>());
    return std::isfinite(value) ? int(std::clamp(value, -1e9, 1e9)) : 1;
}

// A missing key or a value that is no string gives an empty text rather than an exception.
QString textOf(const Json &row, const char *key)
{
    const auto it = row.is_object() ? row.find(key) : row.end();
    return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

} // namespace

// The base is built first, so user.id is read before user is moved into m_user.
AuditLogScreen::AuditLogScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficePeriodReport({.title = auditL().title,
                          .refreshTooltip = auditL().refresh,
                          .userId = user.id,
                          .pageWidth = kOfficePageWidth},
                         parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
{
    setObjectName(QStringLiteral("auditLogScreen"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("auditLog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(12);
    m_rows = new OfficeTableRows({}, this);
    m_list = new OfficeListPanel(m_rows, nullptr, content);
    m_list->setObjectName(QStringLiteral("auditRows"));
    column->addWidget(m_list);
    m_empty = plainLabel(QString(), 15, 400, palette::officeSecondary, content);
    m_empty->setObjectName(QStringLiteral("auditEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(120);
    column->addWidget(m_empty);

    m_pager = new QWidget(content);
    m_pager->setObjectName(QStringLiteral("auditPager"));
    auto *pager = new QHBoxLayout(m_pager);
    pager->setContentsMargins(0, 0, 0, 0);
    const KitButton::Look look{.kind = KitButton::Kind::Outlined,
                               .label = rgba(palette::accent),
                               .outline = rgba(palette::officeOutline),
                               .minHeight = 44};
    // The buttons start without text, as does the empty label above; retranslate fills them in.
    m_back = new KitButton(QString(), look, m_pager);
    m_back->setObjectName(QStringLiteral("auditBack"));
    m_next = new KitButton(QString(), look, m_pager);
    m_next->setObjectName(QStringLiteral("auditNext"));
    m_pageText = plainLabel(QString(), 14, 400, palette::officeSecondary, m_pager);
    m_pageText->setObjectName(QStringLiteral("auditPage"));
    m_pageText->setAlignment(Qt::AlignCenter);
    pager->addWidget(m_back);
    pager->addWidget(m_pageText, 1);
    pager->addWidget(m_next);
    column->addWidget(m_pager);
    column->addStretch(1);
    QPointer<AuditLogScreen> self(this);
    connect(m_back, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->turnPage(-1);
    });
    connect(m_next, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->turnPage(1);
    });
    setContent(content);
    refresh();
    bindTexts(this, [this] { retranslate(); });
}

// The titles were handed to the base as plain strings at construction, so they have to be set
// again here. The row and page texts are made in layOut, not here.
void AuditLogScreen::retranslate()
{
    const AuditL &t = auditL();
    setTitles(t.title, t.refresh);
    m_back->setText(t.back);
    m_next->setText(t.next);
    m_empty->setText(t.emptyPeriod);
    refresh();
    relayOut();
}

bool AuditLogScreen::allowed() const
{
    return m_user.has(QString::fromLatin1(kPermission));
}

QString AuditLogScreen::noAccessText() const
{
    return auditL().noAccess;
}

QString AuditLogScreen::offlineText() const
{
    return auditL().offline;
}

QCoro::Task<Json> AuditLogScreen::request()
{
    const QDate today = platform::Clock::instance().now().toLocalTime().date();
    // Today is read anew for each request, so a page left open past midnight asks by the new date.
    // Where auditRange gives no range, both limits go out empty.
    const std::optional<std::pair<QDateTime, QDateTime>> range = auditRange(m_period, today);
    // Made apart from the awaited call: GCC 12 mishandles a conditional
    // among the arguments of a co_await.
    const std::optional<QDateTime> from = range ? std::optional(range->first) : std::nullopt;
    const std::optional<QDateTime> to = range ? std::optional(range->second) : std::nullopt;
    const int page = m_page;
    const QString userId = m_user.id;
    co_return co_await m_api.auditLog(from, page, to, userId);
}

QList<OfficeOption> AuditLogScreen::periodOptions() const
{
    // The option ids are the enum's int values. chosenPeriod reports the same numbers and choose
    // casts them back, so the three must stay in step.
    const AuditL &t = auditL();
    return {{int(AuditPeriod::Today), t.periodToday},
            {int(AuditPeriod::Week), t.periodWeek},
            {int(AuditPeriod::Month), t.periodMonth},
            {int(AuditPeriod::All), t.periodAll}};
}

QVariant AuditLogScreen::chosenPeriod() const
{
    return int(m_period);
}

std::optional<QString> AuditLogScreen::periodLabel() const
{
    return std::nullopt;
}

QCoro::Task<> AuditLogScreen::choose(QVariant period)
{
    // A variant that holds no number reads as 0, and a number above the last option becomes All,
    // so the cast gets a value from 0 to All.
    m_period = AuditPeriod(std::clamp(period.toInt(), 0, int(AuditPeriod::All)));
    // The page number belonged to the former period's list, which may have had more pages than the
    // new one.
    m_page = 1;
    co_await load();
}

QCoro::Task<> AuditLogScreen::turnPage(int step)
{
    // Without an answer there is no page to step from.
    if (!answer())
        co_return;
    // Steps from the page the service reported, not from m_page: if 5 was asked for and the answer
    // says 3, next asks for 4. While the answer still says 3, a second press asks for 4 again.
    // Only the lower end is held here; the upper end rests on layOut turning the next button off.
    m_page = std::max(1, answerPage() + step);
    co_await load();
}

int AuditLogScreen::answerPage() const
{
    return answer() ? wholeNumberOf(*answer(), "page") : 1;
}

int AuditLogScreen::answerPages() const
{
    return answer() ? wholeNumberOf(*answer(), "pages") : 1;
}

void AuditLogScreen::layOut(int)
{
    const AuditL &t = auditL();
    QList<OfficeTableRow> rows;
    // Read without a test, so layOut must only run once there is an answer.
    const Json &answered = *answer();
    const auto list = answered.find("rows");
    if (list != answered.end() && list->is_array()) {
        for (const Json &row : *list) {
            const auto flag = row.is_object() ? row.find("alarming") : row.end();
            // Only a JSON true marks the row as alarming; a missing flag, a number or a string
            // leaves it plain.
            const bool alarming = flag != row.end() && flag->is_boolean() && flag->get<bool>();
            const QRgb colour = alarming ? kReportRed : palette::officeSecondary;
            OfficeTableRowOptions options;
            options.marks = {{alarming ? kWarningIcon : kPlainIcon, QString(), colour}};
            // The 1 here, in colors and in subCell is the index of the label's cell; cell 0 has no
            // text. Moving the cells means changing all three.
            options.weights = {{1, 600}};
            if (alarming)
                options.colors = {{1, kReportRed}};
            options.sub = auditSecondLine(row);
            options.subCell = 1;
            // Logged before options is moved into the row, as the line reads options.sub.
            qCInfo(lcScreen).noquote() << "audit row:" << textOf(row, "actionLabel") << "|" << *options.sub;
            rows.append(officeTableRow(
                {{QString(), 0, Qt::AlignLeading, 24}, {textOf(row, "actionLabel"), 1}}, std::move(options)));
        }
    }
    // Taken before setRows, because rows is moved from there and says nothing reliable afterwards.
    const bool empty = rows.isEmpty();
    m_rows->setRows(std::move(rows));
    m_list->setVisible(!empty);
    m_empty->setText(t.emptyPeriod);
    m_empty->setVisible(empty);
    const int page = answerPage();
    const int pages = answerPages();
    // An answer without a page count reads as 1 page, which hides the pager. On page 1 of 3 only
    // next works, on 2 of 3 both do, and on 3 of 3 only back.
    m_pager->setVisible(pages > 1);
    m_pageText->setText(fmt(t.pageOf, {{QStringLiteral("page"), QString::number(page)},
                                       {QStringLiteral("pages"), QString::number(pages)}}));
    m_back->setEnabled(page > 1);
    m_next->setEnabled(page < pages);
    qCInfo(lcScreen).noquote() << "audit log:" << int(m_period) << "page" << page << "of" << pages << "|"
                               << m_rows->rowCount() << "rows";
}

} // namespace velk::office
