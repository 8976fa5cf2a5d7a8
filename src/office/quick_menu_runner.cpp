#include "office/quick_menu_runner.h"

#include "core/service/api_rejected.h"
#include "core/service/menu_setup_requests.h"
#include "office/stock_captions.h"

#include <QPointer>

namespace velk::office {

QuickMenuRunner::QuickMenuRunner(Setup setup, QObject *parent)
    : QObject(parent)
    , m_setup(std::move(setup))
{}

QString QuickMenuRunner::id(const Json &row)
{
    return memberText(row, "id");
}

QString QuickMenuRunner::name(const Json &row)
{
    return memberText(row, "name");
}

void QuickMenuRunner::setRows(QList<Json> rows)
{
    m_rows = std::move(rows);
    emit changed();
}

QCoro::Task<> QuickMenuRunner::load()
{
    if (!m_setup.user.has(QString::fromLatin1(kPermission))) {
        m_errorKind = ErrorKind::NoAccess;
        emit changed();
        co_return;
    }
    const MenuSetupRequests api(m_setup.api);
    const QString userId = m_setup.user.id;
    const Action action = [api, userId]() -> QCoro::Task<Json> {
        MenuSetupRequests requests = api;
        co_return co_await requests.quickMenus(userId);
    };
    co_await run(action, false);
}

QCoro::Task<> QuickMenuRunner::run(Action action, bool sync)
{
    QPointer self(this);
    const quint64 number = ++m_started;
    ++m_running;
    emit changed();
    try {
        const Json list = co_await action();
        if (!self)
            co_return;
        if (number > m_shown) {
            m_shown = number;
            QList<Json> rows;
            for (const Json &row : list) {
                if (row.is_object())
                    rows.append(row);
            }
            m_rows = std::move(rows);
            m_errorText.reset();
            m_errorKind.reset();
        }
        // The change was taken even when a newer list is shown: the till
        // still needs it.
        if (sync && m_setup.sync)
            m_setup.sync();
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        const auto *refused = dynamic_cast<const ApiRejected *>(&error);
        if (!sync && number < m_shown) {
            // A load older than the list shown: that list is the newer word.
            // A failed change is always told, whatever came after it.
        } else if (!m_rows) {
            if (refused)
                m_errorText = refused->text();
            else
                m_errorKind = ErrorKind::Offline;
        } else {
            emit failed(refused ? refused->text() : m_setup.offline);
        }
    }
    --m_running;
    emit changed();
}

QCoro::Task<> QuickMenuRunner::saveName(std::optional<QString> id, QString name)
{
    const QString text = name.trimmed();
    if (text.isEmpty())
        co_return;
    const MenuSetupRequests api(m_setup.api);
    const QString userId = m_setup.user.id;
    // Built before the coroutine: a braced value inside one is not safe
    // with this compiler.
    Json changes = Json::object();
    if (id) {
        changes["id"] = *id;
        changes["name"] = text;
    }
    const Action action = [api, userId, id, text, changes]() -> QCoro::Task<Json> {
        MenuSetupRequests requests = api;
        if (!id)
            co_return co_await requests.createQuickMenu(text, userId);
        co_return co_await requests.updateQuickMenus(changes, userId);
    };
    co_await run(action);
}

} // namespace velk::office
