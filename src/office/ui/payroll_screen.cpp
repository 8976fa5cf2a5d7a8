/*
 * Shows one month of payroll and moves between months. load() puts the answer into m_data or a
 * text into m_errorText, and refresh() picks the panel from these two. showList() works from the
 * stored answer and search text, so searching sends no request. open() cuts one employee's row and
 * entries out of the same answer, waits for the detail page and loads again if it reports a
 * change. The page can be destroyed during a wait, so a QPointer is tested before its members are
 * used again.
 */
#include "office/ui/payroll_screen.h"

#include "core/service/api_rejected.h"
#include "i18n/l.h"
#include "i18n/payroll_l.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "office/payroll_month.h"
#include "office/stock_captions.h"
#include "office/ui/payroll_detail_screen.h"
#include "office/ui/payroll_table_view.h"
#include "platform/clock.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>

namespace velk::office {

namespace {

// A list of the answer's objects; a missing or mistyped list is empty.
Json listOf(const std::optional<Json> &answer, const char *key)
{
    if (!answer || !answer->is_object())
        return Json::array();
    const auto it = answer->find(key);
    if (it == answer->end() || !it->is_array())
        return Json::array();
    Json out = Json::array();
    // Items that are not objects are dropped, which shifts the later indexes: of [object, 5,
    // object] two remain, and index 1 is the last one. showList() and open() must therefore both
    // read the rows through listOf() for a row number to mean the same employee.
    for (const Json &item : *it) {
        if (item.is_object())
            out.push_back(item);
    }
    return out;
}

} // namespace

// The base class is initialised before the members, so user.id is read before user is moved into
// m_user.
PayrollScreen::PayrollScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficeLoadPage({.title = payrollL().title,
                      .load = [this] { load(); },
                      .refreshName = QStringLiteral("payrollRefresh"),
                      .userId = user.id},
                     parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_month(currentPayrollMonth(platform::Clock::instance()))
{
    const PayrollL &t = payrollL();
    setObjectName(QStringLiteral("payrollScreen"));
    // The page has no refresh of its own: it loads on opening, on a change
    // of month and after a change made in the detail.
    refreshButton()->hide();

    m_error = new OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(QStringLiteral("payrollError"));
    addState(QStringLiteral("error"), m_error);

    auto *switcher = new QWidget;
    switcher->setObjectName(QStringLiteral("payrollMonthSwitcher"));
    auto *row = new QHBoxLayout(switcher);
    row->setContentsMargins(0, 0, 0, 12);
    row->setSpacing(4);
    auto *previous = new OfficeIconButton(icon::chevronLeft, 24, rgba(palette::officeText), 20, switcher);
    previous->setObjectName(QStringLiteral("payrollPreviousMonth"));
    auto *next = new OfficeIconButton(icon::chevronRight, 24, rgba(palette::officeText), 20, switcher);
    next->setObjectName(QStringLiteral("payrollNextMonth"));
    // Kept as QAbstractButton pointers, but showList() casts them back to OfficeIconButton, so
    // they must go on pointing to that type.
    m_previous = previous;
    m_next = next;
    m_monthLabel = plainLabel(QString(), 16, 700, palette::officeText, switcher);
    m_monthLabel->setObjectName(QStringLiteral("payrollMonth"));
    m_monthLabel->setAlignment(Qt::AlignCenter);
    m_monthLabel->setFixedWidth(200);
    row->addStretch(1);
    row->addWidget(previous);
    row->addWidget(m_monthLabel);
    row->addWidget(next);
    row->addStretch(1);
    QPointer<PayrollScreen> self(this);
    // The task returned by changeMonth() is dropped. A QCoro task starts at once and keeps running
    // without its Task object, so nothing here has to hold it.
    connect(previous, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->changeMonth(-1);
    });
    connect(next, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->changeMonth(1);
    });

    m_noStaff = plainLabel(t.noStaff, 15, 400, palette::officeSecondary);
    m_noStaff->setObjectName(QStringLiteral("payrollNoStaff"));
    m_noStaff->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_noStaff->setContentsMargins(16, 24, 16, 0);
    m_nothingFound = plainLabel(l().nothingFound, 15, 400, palette::officeSecondary);
    m_nothingFound->setObjectName(QStringLiteral("payrollNothingFound"));
    m_nothingFound->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_nothingFound->setContentsMargins(16, 24, 16, 0);
    m_table = new PayrollTableView([self](int index) {
        if (self)
            self->open(index);
    });
    m_hint = wrappedLabel(t.formulaHint, 12, 400, palette::officeSecondary);
    m_hint->setObjectName(QStringLiteral("payrollHint"));
    m_hint->setContentsMargins(4, 8, 4, 0);

    // The search text is stored in the page, so it still applies after a reload or a change of
    // month.
    m_list = new OfficeListBody({switcher, m_noStaff, m_nothingFound, m_table, m_hint},
                                {.onSearch =
                                     [self](const QString &query) {
                                         if (!self)
                                             return;
                                         self->m_query = query;
                                         self->showList();
                                     },
                                 .wide = true});
    m_list->setObjectName(QStringLiteral("payrollList"));
    addState(QStringLiteral("list"), m_list);
    // There is neither data nor an error yet, so the page starts in its loading state.
    refresh();
}

QCoro::Task<> PayrollScreen::load()
{
    const PayrollL &t = payrollL();
    // No owner bypass: the permission must be in the user's list.
    if (!m_user.has(QString::fromLatin1(kPermission))) {
        m_errorText = t.noAccess;
        refresh();
        co_return;
    }
    // Each request takes the next number. If load 1 is still waiting when load 2 starts,
    // m_generation is 2, and the answer to load 1 is dropped because 1 is not 2.
    const quint64 generation = ++m_generation;
    m_errorText.reset();
    // With the error cleared, this shows the loading state if m_data was reset, or keeps the old
    // table up during a reload.
    refresh();
    QPointer<PayrollScreen> self(this);
    const QDate month = payrollMonthDate(m_month);
    // A failure is noted here and applied after the stale check below, so a late error from an
    // older load cannot cover a newer month.
    std::optional<QString> failure;
    Json answer;
    try {
        answer = co_await m_api.payrollMonth(month, m_user.id);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = t.noConnection;
    }
    // self has to be tested first, because m_generation is a member and cannot be read once the
    // page is gone.
    if (!self || generation != m_generation)
        co_return;
    if (failure)
        m_errorText = failure;
    else
        m_data = answer;
    refresh();
}

// Sets no limit on the month itself: the bound at the current month lies in the next button, which
// showList() disables.
QCoro::Task<> PayrollScreen::changeMonth(int n)
{
    m_month = shiftPayrollMonth(m_month, n);
    // Must come before load(), or the old month's figures would stand under the new month's name
    // while the request runs.
    m_data.reset();
    co_await load();
}

QCoro::Task<> PayrollScreen::open(int row)
{
    const Json rows = listOf(m_data, "rows");
    // The row number comes from the table and is checked against the present answer.
    if (row < 0 || size_t(row) >= rows.size())
        co_return;
    const Json employee = rows[size_t(row)];
    const QString userId = memberText(employee, "userId");
    // The answer holds the entries of the whole month in one list. Those with this employee's
    // userId are copied in their order, so the detail page does not depend on m_data, which a
    // later load replaces.
    Json entries = Json::array();
    for (const Json &entry : listOf(m_data, "entries")) {
        if (memberText(entry, "userId") == userId)
            entries.push_back(entry);
    }
    QPointer<PayrollScreen> self(this);
    const QString month = m_month;
    const bool changed = co_await PayrollDetailScreen::open(this, m_api, m_user, month, employee, entries);
    if (!self || !changed)
        co_return;
    // The table stays until the new answer.
    co_await self->load();
}

void PayrollScreen::refresh()
{
    const PayrollL &t = payrollL();
    if (m_errorText) {
        std::function<void()> retry;
        // Lack of access is recognised by its text. It gets no retry, since load() would run the
        // same check on the same m_user and stop again.
        if (*m_errorText != t.noAccess) {
            QPointer<PayrollScreen> self(this);
            retry = [self] {
                if (self)
                    self->load();
            };
        }
        showPanel(m_error, *m_errorText, retry);
        return;
    }
    if (!m_data) {
        showLoading();
        return;
    }
    // Fills the list before it is brought up, so it does not appear with the previous contents.
    showList();
    showState(m_list);
}

void PayrollScreen::showList()
{
    const PayrollL &t = payrollL();
    // The arrows follow the reading direction: previous points back.
    const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    auto *previous = static_cast<OfficeIconButton *>(m_previous);
    auto *next = static_cast<OfficeIconButton *>(m_next);
    previous->setGlyph(rtl ? icon::chevronRight : icon::chevronLeft);
    next->setGlyph(rtl ? icon::chevronLeft : icon::chevronRight);
    previous->setToolTip(payrollMonthLabel(t, shiftPayrollMonth(m_month, -1)));
    // This compares text, so it relies on month strings that sort in order of time. At the current
    // month it is false and the next button is disabled.
    const bool canGoOn = m_month < currentPayrollMonth(platform::Clock::instance());
    next->setEnabled(canGoOn);
    next->setColour(rgba(canGoOn ? palette::officeText : palette::officeSecondary));
    m_monthLabel->setText(payrollMonthLabel(t, m_month));

    const Json rows = listOf(m_data, "rows");
    const bool noStaff = rows.empty();
    // setData() is skipped when there are no rows; the table then keeps its old lines but is
    // hidden. One case shows at a time: no staff, nothing found, or the table with its hint.
    const bool matches = !noStaff && m_table->setData(rows, m_query, PayrollDetailScreen::currency());
    m_noStaff->setVisible(noStaff);
    m_table->setVisible(matches);
    m_hint->setVisible(matches);
    m_nothingFound->setVisible(!noStaff && !matches);
    qCInfo(lcScreen).noquote() << "payroll:" << m_month << rows.size() << "rows";
}

} // namespace velk::office
