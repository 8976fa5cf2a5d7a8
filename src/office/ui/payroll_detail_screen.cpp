/*
 * Shows one employee's payroll month: the figures, the entries behind them, and the means to add
 * or delete an entry. `open` pushes the page and tells its caller whether anything was changed.
 * `create` and `remove` each wrap their call in a request and hand it to `change`, which sends it,
 * reloads the month and shows a toast on failure. `m_busy` is set for that whole stretch and holds
 * off a second change. `refresh` draws everything from `m_row` and `m_entries`, while `m_changed`
 * is the answer that `close` gives back.
 */
#include "office/ui/payroll_detail_screen.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "core/service/api_rejected.h"
#include "i18n/payroll_l.h"
#include "kit/confirm_action.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_divided_panel.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_table_rows.h"
#include "kit/office/office_width_box.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/payroll_entry_line.h"
#include "office/payroll_entry_result.h"
#include "office/payroll_figures.h"
#include "office/payroll_month.h"
#include "office/stock_captions.h"
#include "office/ui/payroll_entry_form.h"
#include "sync/offline_store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

QString titleOf(const Json &row, const QString &month)
{
    return memberText(row, "name") + QStringLiteral(" · ") + payrollMonthLabel(payrollL(), month);
}

} // namespace

// Empty when the offline store has no menu; amounts are then shown without a unit.
QString PayrollDetailScreen::currency()
{
    const auto menu = sync::OfflineStore::instance().menu();
    return menu ? menu->currency : QString();
}

// A row that is not an object, or entries that are not an array, are replaced by empty ones, so
// the rest of the class can count on their shape.
PayrollDetailScreen::PayrollDetailScreen(ServiceClient api, RosterUser user, QString month, Json row,
                                         Json entries, QWidget *parent)
    : OfficePage(parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_month(std::move(month))
    , m_row(row.is_object() ? std::move(row) : Json::object())
    , m_entries(entries.is_array() ? std::move(entries) : Json::array())
{
    const PayrollL &t = payrollL();
    setObjectName(QStringLiteral("payrollDetailScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar =
        officeAppBar(titleOf(m_row, m_month),
                     {.actions = {officeLockAction({.light = true, .userId = m_user.id})}, .light = true});
    column->addWidget(m_appBar);

    auto *content = new QWidget;
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(8);
    auto *figures = new OfficeDividedPanel(content);
    figures->setObjectName(QStringLiteral("payrollFigures"));
    // Same order and number as `values` in `refresh`, which fills the figures by place: nine
    // labels here, nine values there. A line added to one has to be added to the other.
    const QStringList labels{t.hours, t.byTimesheet, t.salesPercent, t.accrued, t.bonuses,
                             t.fines, t.paid,        t.advances,     t.toPay};
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // The amount to pay stands out as the last line, and `refresh` finds it with
        // `m_figures.last()` to colour it, so it has to stay last.
        const bool last = i == labels.size() - 1;
        auto *line = new QWidget(figures);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(16, 12, 16, 12);
        row->addWidget(plainLabel(labels[i], last ? 16 : 14, last ? 700 : 400,
                                  last ? palette::officeText : palette::officeSecondary, line),
                       1);
        QLabel *value = plainLabel(QString(), last ? 18 : 14, last ? 700 : 600, palette::officeText, line);
        value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        row->addWidget(value);
        figures->rows()->addWidget(line);
        m_figures.append(value);
    }
    body->addWidget(figures);
    QLabel *heading = plainLabel(t.monthEntries, 16, 600, palette::officeText, content);
    heading->setContentsMargins(4, 16, 4, 4);
    body->addWidget(heading);
    m_noEntries = plainLabel(t.noEntries, 13, 400, palette::officeSecondary, content);
    m_noEntries->setObjectName(QStringLiteral("payrollNoEntries"));
    m_noEntries->setContentsMargins(4, 0, 4, 0);
    body->addWidget(m_noEntries);
    m_entriesPanel = new OfficeListPanel(new OfficeTableRows, nullptr, content);
    m_entriesPanel->setObjectName(QStringLiteral("payrollEntries"));
    body->addWidget(m_entriesPanel);
    body->addStretch(1);
    column->addWidget(verticalScroll(new OfficeWidthBox(content, kOfficePageWidth), this), 1);

    QPointer<PayrollDetailScreen> self(this);
    m_add = new BarButton(icon::add, t.add, {.light = true});
    m_add->setObjectName(QStringLiteral("payrollAdd"));
    // The back button goes through `close`, so the caller gets `m_changed` as the result instead
    // of a bare pop.
    OfficeFooterBar *footer = officeFooterBar(
        [self] {
            if (self)
                self->close();
        },
        {.trailing = {m_add}, .light = true});
    m_back = footer->backButton();
    column->addWidget(footer);

    new ScreenPlaces(this);
    // The system's back answers what the footer's does.
    Navigator::setPopGuard(this, [self](const RouteResult &result) {
        // A pop may go ahead when nothing was changed or when it already carries `true`, as the
        // one from `close` does after a change. Any other pop after a change would leave the
        // caller with stale figures, so it is refused and `close` is run in its place.
        if (!self || !self->m_changed || resultAs<bool>(result))
            return true;
        // Queued, because the navigator is still waiting for this guard's answer: the new pop
        // starts only after the refused one has ended.
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self)
                    self->close();
            },
            Qt::QueuedConnection);
        return false;
    });
    refresh();
}

OfficeTableRows *PayrollDetailScreen::entryRows() const
{
    return m_entriesPanel->rows();
}

// Gives `false` without a navigator, and also when the page goes away with no result, so `true`
// means that at least one change went through.
QCoro::Task<bool> PayrollDetailScreen::open(QWidget *context, ServiceClient api, RosterUser user,
                                            QString month, Json row, Json entries)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return false;
    auto *page = new PayrollDetailScreen(std::move(api), std::move(user), std::move(month), std::move(row),
                                         std::move(entries));
    co_return (co_await navigator->push<bool>(page)).value_or(false);
}

void PayrollDetailScreen::close()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFromWith(this, m_changed);
}

QCoro::Task<> PayrollDetailScreen::add()
{
    if (m_busy)
        co_return;
    const PayrollL &t = payrollL();
    const QString rowName = memberText(m_row, "name");
    // A row without a name opens the form under the general title for a new entry.
    const QString name = rowName.isEmpty() ? t.newEntry : rowName;
    QPointer<PayrollDetailScreen> self(this);
    const std::optional<PayrollEntryResult> result = co_await PayrollEntryForm::open(this, name);
    // The page may be destroyed while the form is open, so `self` is tested before any member is
    // used. No result means the form was left without an entry.
    if (!self || !result)
        co_return;
    co_await self->create(*result);
}

QCoro::Task<> PayrollDetailScreen::create(PayrollEntryResult result)
{
    // Tested again after `add`, since another change may have begun while the form was open.
    if (m_busy)
        co_return;
    const PayrollL &t = payrollL();
    const StaffRequests api = m_api;
    const QString employeeId = memberText(m_row, "userId");
    const QDate month = payrollMonthDate(m_month);
    const QString userId = m_user.id;
    // The request carries copies of all it needs, so it does not touch the page, which may go away
    // before the answer comes.
    const Request send = [api, result, employeeId, month, userId]() -> QCoro::Task<> {
        // Captures are const inside this lambda. The local copy is one the call may alter, and it
        // lives until the awaited request ends.
        StaffRequests requests = api;
        co_await requests.createPayrollEntry(result.amount, employeeId, result.fromCash, result.kind,
                                             result.note, month, userId);
    };
    // Any 409 here is the missing shift, whatever the kind.
    co_await change(send, t.noOpenShift);
}

QCoro::Task<> PayrollDetailScreen::remove(int index)
{
    if (m_busy || index < 0 || size_t(index) >= m_entries.size())
        co_return;
    const PayrollL &t = payrollL();
    // The id is taken before the question is asked. A reload may replace `m_entries` while the
    // question is open, and the same index could then mean another entry.
    const QString id = memberText(m_entries[size_t(index)], "id");
    QPointer<PayrollDetailScreen> self(this);
    const ConfirmRequest question{.title = t.deleteTitle,
                                  .message = t.deleteHint,
                                  .confirmLabel = t.deleteAction,
                                  .cancelLabel = t.cancel,
                                  .danger = true,
                                  .light = true};
    const bool confirmed = co_await confirmAction(this, question);
    // The wait may have outlived the page or let another change start, and `change` does not test
    // `m_busy` itself.
    if (!self || !confirmed || self->m_busy)
        co_return;
    const StaffRequests api = m_api;
    const QString userId = m_user.id;
    const Request send = [api, id, userId]() -> QCoro::Task<> { co_await api.payroll().remove(id, userId); };
    // For a delete, a 409 is told as the closed shift, unlike in `create`.
    co_await self->change(send, t.shiftClosed);
}

// The common path of adding and deleting. Callers test `m_busy` first; here it is set at the start
// and cleared at the end. `conflict` is the text shown when the service answers 409. `send` is
// taken by value, so its captures last as long as the awaited request.
QCoro::Task<> PayrollDetailScreen::change(Request send, QString conflict)
{
    const PayrollL &t = payrollL();
    setBusy(true);
    QPointer<PayrollDetailScreen> self(this);
    std::optional<QString> failure;
    try {
        // A refusal is caught ahead of the general case to make use of its status: 409 gives
        // `conflict`, another status the refusal's own text. Other exceptions are told as a lost
        // connection.
        co_await send();
    } catch (const ApiRejected &refused) {
        failure = refused.status() == 409 ? conflict : refused.text();
    } catch (const std::exception &) {
        failure = t.noConnection;
    }
    // With the page gone there is nobody to tell and no state to reset, so no member is touched.
    if (!self)
        co_return;
    if (!failure) {
        // Set before the reload, so the caller still learns of the change if the reload fails.
        m_changed = true;
        try {
            co_await self->reload();
        } catch (const std::exception &) {
            // The change is made: saying otherwise would invite making it twice.
            failure = t.savedReloadFailed;
        }
        if (!self)
            co_return;
    }
    if (failure)
        showVelkToast(this, *failure, ToastKind::Error);
    // Comes last, so that no new change can start before the reload is done; its `refresh` also
    // gives the add button its action back.
    setBusy(false);
}

// Asks for the whole month and picks this employee's part out of it. Exceptions are left to
// `change`, which tells a failed reload apart from a failed request.
QCoro::Task<> PayrollDetailScreen::reload()
{
    QPointer<PayrollDetailScreen> self(this);
    const QDate month = payrollMonthDate(m_month);
    const Json answer = co_await m_api.payrollMonth(month, m_user.id);
    if (!self)
        co_return;
    const QString userId = memberText(m_row, "userId");
    // The old row stays if the answer has none for this employee, while the entries start empty
    // and are collected afresh.
    Json row = m_row;
    Json entries = Json::array();
    if (answer.is_object()) {
        const auto rows = answer.find("rows");
        if (rows != answer.end() && rows->is_array()) {
            for (const Json &candidate : *rows) {
                // The first row with this employee's id is used and the search stops, whereas the
                // entries below are all gathered, in the order of the answer.
                if (candidate.is_object() && memberText(candidate, "userId") == userId) {
                    row = candidate;
                    break;
                }
            }
        }
        const auto all = answer.find("entries");
        if (all != answer.end() && all->is_array()) {
            for (const Json &entry : *all) {
                if (entry.is_object() && memberText(entry, "userId") == userId)
                    entries.push_back(entry);
            }
        }
    }
    // Both are replaced together after the reading is done, with no wait in between, so the
    // figures and entries on view come from one answer.
    m_row = row;
    m_entries = entries;
    refresh();
}

// Redraws as well, because `refresh` is what gives the add button its action or takes it away.
void PayrollDetailScreen::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void PayrollDetailScreen::refresh()
{
    const PayrollL &t = payrollL();
    const QString unit = currency();
    const auto money = [&unit](qint64 v) { return formatMoney(v) + u' ' + unit; };
    const qint64 balance = payrollIntOf(m_row, "balance");
    m_appBar->setTitle(titleOf(m_row, m_month));
    const QStringList values{payrollHours(t, payrollIntOf(m_row, "minutes")),
                             money(payrollIntOf(m_row, "wage")),
                             money(payrollIntOf(m_row, "commission")),
                             money(payrollBase(m_row)),
                             money(payrollIntOf(m_row, "bonuses")),
                             money(payrollIntOf(m_row, "fines")),
                             money(payrollIntOf(m_row, "payouts")),
                             money(payrollIntOf(m_row, "advances")),
                             money(balance)};
    for (qsizetype i = 0; i < values.size(); ++i)
        m_figures[i]->setText(values[i]);
    qCInfo(lcScreen).noquote() << QStringLiteral("payroll figures:") << values.join(QStringLiteral(" | "));
    // Only the amount to pay changes colour: -1 is drawn in the error colour, 0 and above in the
    // normal one. It is set both ways, since an earlier refresh may have left it red.
    QPalette ink = m_figures.last()->palette();
    ink.setColor(QPalette::WindowText, rgba(balance < 0 ? palette::error : palette::officeText));
    m_figures.last()->setPalette(ink);

    QPointer<PayrollDetailScreen> self(this);
    QList<OfficeTableRow> rows;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const PayrollEntryLine line = PayrollEntryLine::of(m_entries[i], t, unit);
        // The index fits `m_entries` as drawn now. The table rows are rebuilt whenever the entries
        // are replaced, so the two keep in step.
        const auto tap = [self, index = int(i)] {
            // Inert while a change runs.
            if (self && !self->m_busy)
                self->remove(index);
        };
        // A tap on the row and one on its bin do the same, and both lead to the question in
        // `remove` before anything is deleted.
        OfficeTableRowOptions options{.onTap = tap,
                                      .strong = true,
                                      .sub = line.detail,
                                      .action = OfficeRowAction{QString(), icon::deleteOutline, tap}};
        // Column 1 is the amount, column 0 the kind of entry, as in the cells given below; a fine
        // gets its colour on the same column.
        options.weights.insert(1, 600);
        if (line.fine)
            options.colors.insert(1, palette::error);
        rows.append(
            officeTableRow({{line.kind, 3, Qt::AlignLeading}, {line.amount, 2, Qt::AlignTrailing}}, options));
    }
    m_entriesPanel->rows()->setRows(rows);
    // The panel and the no-entries text take turns: exactly one of them is set visible.
    m_entriesPanel->setVisible(!rows.isEmpty());
    m_noEntries->setVisible(rows.isEmpty());

    // The returned task can be dropped: a QCoro task starts at once and runs on without being
    // awaited.
    const auto addTap = [self] {
        if (self)
            self->add();
    };
    // While busy the button gets an empty function, so a tap has nothing to call.
    m_add->setOnTap(m_busy ? std::function<void()>() : std::function<void()>(addTap));
}

} // namespace velk::office
