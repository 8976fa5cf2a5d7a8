#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velk::office {

// The till's quick menus as the back office edits them, without widgets:
// every request answers with the whole new list, which replaces the rows.
// Changes start the till's sync once taken; the load does not.
//
// Answers apply in the order their requests started: a list older than the
// one shown is dropped, so an opening load that answers late cannot undo a
// rename made meanwhile; so is the failure of such a load.
class QuickMenuRunner : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "menu.manage";

    enum class ErrorKind { NoAccess, Offline };

    using Action = std::function<QCoro::Task<Json>()>;

    struct Setup
    {
        ServiceClient api;
        RosterUser user;
        // The till's sync, started and not awaited after each change.
        std::function<void()> sync;
        // The toast of a failed change while rows are shown.
        QString offline;
    };

    explicit QuickMenuRunner(Setup setup, QObject *parent = nullptr);

    // Rows from the till's snapshot, shown until the first answer.
    void setRows(QList<Json> rows);
    // Without the permission only the no-access kind is set; nothing is sent.
    QCoro::Task<> load();
    // One request that answers with the whole list; `sync` after it succeeds.
    QCoro::Task<> run(Action action, bool sync = true);
    // The name given in the add or rename dialog: trimmed, nothing sent when
    // empty; a new quick menu without `id`, a new name for `id` with one (the
    // same name is sent again).
    QCoro::Task<> saveName(std::optional<QString> id, QString name);

    const std::optional<QList<Json>> &rows() const { return m_rows; }
    const std::optional<QString> &errorText() const { return m_errorText; }
    const std::optional<ErrorKind> &errorKind() const { return m_errorKind; }
    bool isBusy() const { return m_running > 0; }
    const RosterUser &user() const { return m_setup.user; }

    static QString id(const Json &row);
    static QString name(const Json &row);

Q_SIGNALS:
    void changed();
    // An error toast: the service's refusal, else the offline text.
    void failed(const QString &text);

private:
    Setup m_setup;
    std::optional<QList<Json>> m_rows;
    std::optional<QString> m_errorText;
    std::optional<ErrorKind> m_errorKind;
    int m_running = 0;
    quint64 m_started = 0;
    quint64 m_shown = 0; // the request whose answer the rows are
};

} // namespace velk::office
