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

// A menu editor whose every request answers with the whole new list, which
// replaces the rows (the quick menus, the categories); without widgets. The
// rows may start from the till's snapshot, shown until the first answer.
// Changes start the till's sync once taken; the load does not.
//
// Answers apply in the order their requests started: a list older than the
// one shown is dropped, so an opening load that answers late cannot undo a
// change made meanwhile; so is the failure of such a load.
class WholeListRunner : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "menu.manage";

    enum class ErrorKind { NoAccess, Offline };

    // One request; its answer as rowsOf() reads it.
    using Action = std::function<QCoro::Task<Json>()>;

    struct Setup
    {
        ServiceClient api;
        RosterUser user;
        // The till's sync, started and not awaited after each change.
        std::function<void()> sync;
        // The toast of a failed change while rows are shown.
        QString offline;
        // The toast of a failed change made outside run() (a quick menu's
        // products): none, the offline text above.
        QString noConnection;
    };

    // Rows shown until the first answer (the till's snapshot).
    void setRows(QList<Json> rows);
    // Without the permission only the no-access kind is set; nothing is sent.
    QCoro::Task<> load();
    // The error page's retry: the error goes (the spinner shows without
    // rows), then the load.
    QCoro::Task<> retry();
    // One request that answers with the whole list; `sync` after it succeeds.
    QCoro::Task<> run(Action action, bool sync = true);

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

protected:
    WholeListRunner(Setup setup, QObject *parent);

    // The list request of the load.
    virtual Action listAction() const = 0;
    // The rows an answer carries (objects only); an editor whose answer holds
    // more than its rows takes the rest here.
    virtual QList<Json> rowsOf(const Json &answer);
    const Setup &setup() const { return m_setup; }
    // A request of its own (outside run()): its number in the order of
    // starts, and its answer taken as the rows when no later-started
    // request's answer is shown yet (true then).
    quint64 startRequest();
    bool takeAnswer(quint64 number, const Json &answer);
    bool isStale(quint64 number) const { return number < m_shown; }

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
