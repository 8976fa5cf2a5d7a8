#include "office/ui/expenses_screen.h"

#include "core/menu/menu.h"
#include "core/service/api_rejected.h"
#include "i18n/expenses_l.h"
#include "kit/icons.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/expense_line.h"
#include "office/stock_captions.h"
#include "office/ui/expense_dialog.h"
#include "office/ui/expenses_table_view.h"
#include "sync/offline_store.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>

namespace velk::office {

ExpensesScreen::ExpensesScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : ExpensesScreen(std::move(api), std::move(user), std::move(title),
                     new BarButton(icon::addCircleOutline, expensesL().addButton, {.light = true}), parent)
{}

ExpensesScreen::ExpensesScreen(ServiceClient api, RosterUser user, QString title, BarButton *add,
                               QWidget *parent)
    : OfficeLoadPage({.title = std::move(title),
                      .load = [this] { load(); },
                      .refreshName = QStringLiteral("expensesRefresh"),
                      .userId = user.id,
                      .footerActions = {add}},
                     parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_add(add)
{
    setObjectName(QStringLiteral("expensesScreen"));
    // It loads on opening, on retry and after its own changes.
    refreshButton()->hide();
    m_add->setObjectName(QStringLiteral("expensesAdd"));
    m_error = new OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(QStringLiteral("expensesError"));
    addState(QStringLiteral("error"), m_error);
    m_empty = wrappedLabel(expensesL().emptyList, 16, 400, palette::officeSecondary, body());
    m_empty->setObjectName(QStringLiteral("expensesEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    addState(QStringLiteral("empty"), m_empty);
    QPointer<ExpensesScreen> self(this);
    m_table = new ExpensesTableView([self](int row) {
        // Also while busy: the dialog only reads the row.
        if (self)
            self->open(row);
    });
    m_list = new OfficeListBody({m_table},
                                {.onSearch =
                                     [self](const QString &query) {
                                         if (!self)
                                             return;
                                         self->m_query = query;
                                         self->m_list->setNoMatches(!self->m_table->setQuery(query));
                                     },
                                 .wide = true},
                                body());
    m_list->setObjectName(QStringLiteral("expensesList"));
    addState(QStringLiteral("list"), m_list);
    new ScreenPlaces(this);
    refresh();
}

QCoro::Task<> ExpensesScreen::load()
{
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
        m_rows = answer->is_array() ? *answer : Json::array();
        QList<ExpenseLine> lines;
        lines.reserve(qsizetype(m_rows->size()));
        for (const Json &row : *m_rows)
            lines.append(ExpenseLine::fromJson(row));
        const auto menu = sync::OfflineStore::instance().menu();
        m_table->setLines(std::move(lines), menu ? menu->currency : QString());
        m_list->setNoMatches(!m_table->setQuery(m_query));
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
            Json fields{{"id", memberText(*expense, "id").toStdString()}};
            fields.update(result->fields);
            co_await m_api.expenses().update(fields, m_user.id);
        }
    } catch (const ApiRejected &refused) {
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
    m_add->setOnTap(listed && !m_busy ? std::function<void()>([self] {
        if (self)
            self->open(std::nullopt);
    })
                                      : std::function<void()>());
    if (m_errorText) {
        std::function<void()> retry;
        if (m_user.has(QString::fromLatin1(kPermission))) {
            retry = [self] {
                if (self)
                    self->load();
            };
        }
        showPanel(m_error, *m_errorText, retry);
    } else if (!m_rows) {
        showLoading();
    } else if (m_rows->empty()) {
        showState(m_empty);
    } else {
        showState(m_list);
    }
    qCInfo(lcScreen).noquote() << "expenses:" << showing() << (m_rows ? int(m_rows->size()) : -1) << "rows,"
                               << (m_table->totalLabel()->isVisible() ? m_table->totalLabel()->text()
                                                                      : QString());
}

} // namespace velk::office
