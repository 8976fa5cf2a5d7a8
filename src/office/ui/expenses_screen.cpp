/*
 * Loads the expense list for one user, turns each row into an ExpenseLine and feeds the table page
 * through callbacks. The answer is held twice, as m_rows for the dialog and as m_lines for
 * drawing, searching and summing, and one index must mean the same expense in both. A tap on a row
 * or on the add button runs open(), which awaits the dialog, sends one request and then calls
 * load(), so the table shows what the service returns rather than a local edit. Changes of the
 * busy or error state end in refresh(), which updates the add button and the page together.
 */
#include "office/ui/expenses_screen.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "core/service/api_rejected.h"
#include "i18n/expenses_l.h"
#include "i18n/string_table.h"
#include "kit/icons.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_table_row.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/expense_line.h"
#include "office/stock_captions.h"
#include "office/ui/expense_dialog.h"
#include "sync/offline_store.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <memory>

namespace velk::office {

namespace {

// The register's answer and its lines, read on a worker.
struct ExpenseRowsRead
{
    Json rows;
    QList<ExpenseLine> lines;
};

// The numbers and alignments repeat those of the cells in tableRow(): 2, 4, 4, 3 when wide and 4,
// 3 when narrow. Change both together, or the captions no longer match the cells below them.
QList<OfficeCell> expensesHeader(bool wide)
{
    const ExpensesL &t = expensesL();
    if (wide)
        return {{t.dateLabel, 2, Qt::AlignLeading},
                {t.categoryLabel, 4, Qt::AlignLeading},
                {t.noteLabel, 4, Qt::AlignLeading},
                {t.amountLabel, 3, Qt::AlignTrailing}};
    return {{t.categoryLabel, 4, Qt::AlignLeading}, {t.amountLabel, 3, Qt::AlignTrailing}};
}

} // namespace

// The button is made here because one pointer has to reach both the base's footer actions and
// m_add.
ExpensesScreen::ExpensesScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : ExpensesScreen(std::move(api), std::move(user), std::move(title),
                     new BarButton(icon::addCircleOutline, expensesL().addButton, {.light = true}), parent)
{}

// The base is built before the members, so user.id is read before user is moved into m_user. For
// the same reason the callbacks must not run during the base's constructor: m_lines does not exist
// yet.
ExpensesScreen::ExpensesScreen(ServiceClient api, RosterUser user, QString title, BarButton *add,
                               QWidget *parent)
    : OfficeTablePage(
          {.title = std::move(title),
           .name = QStringLiteral("expenses"),
           .logCaption = QStringLiteral("expenses"),
           .emptyText = expensesL().emptyList,
           .userId = user.id,
           .load = [this] { load(); },
           .footerActions = {add},
           .table = {
               .header = expensesHeader,
               .count = [this] { return int(m_lines.size()); },
               .row = [this](int index, bool wide) { return tableRow(index, wide); },
               .matches = [this](int index, const QString &query) { return m_lines[index].matches(query); },
               .total =
                   [this](const QList<int> &kept) {
                       // Only the rows the search keeps are added: indexes 0 and 2 of the amounts
                       // 500, 200 and 300 give 800.
                       qint64 sum = 0;
                       for (const int index : kept)
                           sum += m_lines[index].amount;
                       // The amount keeps its order in a right-to-left sentence.
                       return fmt(expensesL().totalTemplate,
                                  {{QStringLiteral("amount"), figuresInSentence(money(sum))}});
                   }}},
          parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_add(add)
{
    m_add->setObjectName(QStringLiteral("expensesAdd"));
    refresh();
}

QString ExpensesScreen::money(qint64 amount) const
{
    // The space stays without a currency: the amount reads the same either way.
    return formatMoney(amount) + u' ' + m_currency;
}

OfficeTableRow ExpensesScreen::tableRow(int i, bool wide) const
{
    const ExpensesL &t = expensesL();
    // open() is not const, hence the cast. The pointer turns null if the screen is destroyed
    // before a tap arrives.
    QPointer<ExpensesScreen> self(const_cast<ExpensesScreen *>(this));
    const ExpenseLine &line = m_lines[i];
    OfficeTableRowOptions options{.onTap = [self, i] {
        // Also while busy: the dialog only reads the row.
        if (self)
            self->open(i);
    }};
    QList<OfficeCell> cells;
    if (wide) {
        cells = {{line.date, 2, Qt::AlignLeading},
                 {line.category, 4, Qt::AlignLeading},
                 {line.note, 4, Qt::AlignLeading, 0, std::nullopt, 2},
                 {money(line.amount), 3, Qt::AlignTrailing}};
        // The keys are positions in cells: 0 and 2 are the date and the note, 1 and 3 the category
        // and the amount.
        options.colors = {{0, palette::officeSecondary}, {2, palette::officeSecondary}};
        options.weights = {{1, 700}, {3, 700}};
        options.subCell = 1;
        if (line.wholeOrganisation)
            options.sub = t.wholeOrganisation;
    } else {
        cells = {{line.category, 4, Qt::AlignLeading}, {money(line.amount), 3, Qt::AlignTrailing}};
        options.weights = {{0, 700}, {1, 700}};
        const QString under = line.dateAndNote();
        options.sub = line.wholeOrganisation ? t.wholeOrganisation + u'\n' + under : under;
    }
    return officeTableRow(cells, options);
}

// Waits twice, for the request and for the worker, and checks after each that the screen still
// exists and no newer load has begun. With loads 1 and 2 running, the answer to 1 finds
// m_generation at 2 and leaves rows and busy alone; load 2 clears busy when it ends.
QCoro::Task<> ExpensesScreen::load()
{
    // Without the permission no request is sent, and refresh() passes no retry either, as it tests
    // the same permission.
    if (!m_user.has(QString::fromLatin1(kPermission))) {
        m_errorText = expensesL().noAccess;
        refresh();
        co_return;
    }
    const quint64 generation = ++m_generation;
    m_errorText.reset();
    setBusy(true);
    QPointer<ExpensesScreen> self(this);
    std::optional<Json> answer;
    try {
        answer = co_await m_api.expenses().list(m_user.id);
    } catch (const std::exception &) {
        // The list read reports every failure alike, a refusal included.
    }
    if (!self || generation != m_generation)
        co_return;
    if (answer) {
        // Years of rows, each with a date to read in local time: read on a
        // worker, the rows moved there and back rather than copied.
        auto read = std::make_shared<ExpenseRowsRead>();
        // Anything but an array counts as an empty list, which keeps m_rows and m_lines equally
        // long.
        read->rows = answer->is_array() ? std::move(*answer) : Json::array();
        // The lambda holds its own share of the data, so that outlives a screen closed while the
        // worker runs. It must not touch the screen's members, which belong to the UI thread.
        QFuture<void> reading = QtConcurrent::run([read] {
            const QTimeZone zone = QTimeZone::systemTimeZone();
            read->lines.reserve(qsizetype(read->rows.size()));
            for (const Json &row : read->rows)
                read->lines.append(ExpenseLine::fromJson(row, zone));
        });
        co_await reading;
        if (!self || generation != m_generation)
            co_return;
        // No wait lies between these assignments, so a tap cannot meet new rows with old lines.
        // The refill comes last because the table's callbacks read m_lines and m_currency.
        m_rows = std::move(read->rows);
        const auto menu = sync::OfflineStore::instance().menu();
        m_lines = std::move(read->lines);
        m_currency = menu ? menu->currency : QString();
        refillTable();
    } else {
        m_errorText = expensesL().offlineError;
    }
    setBusy(false);
}

QCoro::Task<> ExpensesScreen::open(std::optional<int> row)
{
    std::optional<Json> expense;
    if (row) {
        if (!m_rows || *row < 0 || size_t(*row) >= m_rows->size())
            co_return;
        // A copy, so a reload behind the open dialog cannot change which expense the request
        // names.
        expense = (*m_rows)[size_t(*row)];
    }
    QPointer<ExpensesScreen> self(this);
    const QString locationId = m_api.locationId;
    const auto result = co_await ExpenseDialog::open(this, expense, locationId);
    if (!self || !result)
        co_return;
    const ExpensesL &t = expensesL();
    setBusy(true);
    std::optional<QString> failure;
    try {
        if (result->remove) {
            co_await m_api.expenses().remove(memberText(*expense, "id"), m_user.id);
        } else if (!expense) {
            co_await m_api.expenses().create(result->fields, m_user.id);
        } else {
            // Starts from the id alone and merges the dialog's fields over it; a key present in
            // both takes the dialog's value.
            Json fields{{"id", memberText(*expense, "id").toStdString()}};
            fields.update(result->fields);
            co_await m_api.expenses().update(fields, m_user.id);
        }
    } catch (const ApiRejected &refused) {
        // A refusal shows its own text, other exceptions the general offline message. The text
        // waits in failure until the screen is known to exist.
        failure = refused.text();
    } catch (const std::exception &) {
        failure = t.offlineError;
    }
    if (!self)
        co_return;
    if (failure) {
        showVelkToast(self, *failure, ToastKind::Error);
        setBusy(false);
        co_return;
    }
    // Busy stays set from the request into the reload, and load() clears it.
    co_await self->load();
}

void ExpensesScreen::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void ExpensesScreen::refresh()
{
    const bool listed = m_rows && !m_errorText;
    m_add->setVisible(listed);
    QPointer<ExpensesScreen> self(this);
    // While busy the button stays visible but gets an empty function, so it cannot start another
    // new expense.
    m_add->setOnTap(listed && !m_busy ? std::function<void()>([self] {
        if (self)
            self->open(std::nullopt);
    })
                                      : std::function<void()>());
    showTable({.error = m_errorText,
               .retry = m_user.has(QString::fromLatin1(kPermission)),
               .rows = m_rows ? std::optional<int>(int(m_rows->size())) : std::nullopt});
}

} // namespace velk::office
