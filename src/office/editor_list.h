#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "platform/namespaces.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velk::office {

// The list side of a back-office editor, without its widgets: the one
// resource a menu editor loads, the permission in front of it, and the
// write step that every form ends in. Each editor's screen owns one (as its
// child, so that nothing is applied once the page has closed) and repaints
// on changed().
//
// Why it is shared: the editors run one flow (test the permission, load,
// show, write at once, sync the till, load again), and the faults of that
// flow are the same in each of them — an answer landing on a closed page, an
// older reload landing after a newer one, a refusal read as a lost
// connection. Written once here, each editor only says what it loads and
// what it writes.
//
// Loads are numbered and only the latest one's answer is applied: a second
// write may start before the first one's reload ends (the rows stay tappable
// while busy), and that older reload may answer last. Busy counts every load
// and write still running, so it clears only when the last of them ends.
class EditorList : public QObject
{
    Q_OBJECT
public:
    using Request = std::function<QCoro::Task<Json>()>;
    using Step = std::function<QCoro::Task<>()>;

    struct Setup
    {
        RosterUser user;
        // Tested with RosterUser::has: an owner passes only when listed.
        QString permission;
        // Shown in place of the list without the permission; never retried.
        QString noAccess;
        // Any failure that is not a refusal read from an object (a plain list
        // answers every status but 200 with a plain failure).
        QString noConnection;
        // The list request; its answer is kept as it came (the screen picks
        // its rows and whatever else the answer carries).
        Request load;
    };

    explicit EditorList(Setup setup, QObject *parent = nullptr);

    // Without the permission only sets the no-access text; nothing is sent.
    QCoro::Task<> load();
    // One write: `request`, then `after` (the till's sync: the editor decides
    // whether it is awaited) also when the page closed meanwhile, then a
    // fresh load while the page is still there. On failure the rows stay as
    // they are and the text to toast comes back (the service's text, else
    // the no-connection one); none after a success.
    QCoro::Task<std::optional<QString>> write(Request request, Step after);

    // For an editor whose writes answer with the changed rows themselves:
    // puts a new answer in place without a load (a load answering later
    // still replaces it, as the latest word of the service).
    void replaceAnswer(Json answer);

    // The last applied answer; none until a load succeeded.
    const std::optional<Json> &answer() const { return m_answer; }
    // Counts the answers applied: a page that derives much from the answer
    // (thousands of rows) does it again only when this moved.
    quint64 answerRevision() const { return m_revision; }
    const std::optional<QString> &error() const { return m_error; }
    bool isBusy() const { return m_running > 0; }
    // A failed load may be retried only by a user who holds the permission.
    bool canRetry() const { return m_setup.user.has(m_setup.permission); }
    const RosterUser &user() const { return m_setup.user; }

    // The text a failure shows: the refusal's own, else the no-connection one.
    QString failureText(const std::exception &failure) const;

Q_SIGNALS:
    void changed();

private:
    void setRunning(int delta);

    Setup m_setup;
    std::optional<Json> m_answer;
    std::optional<QString> m_error;
    int m_running = 0;
    quint64 m_loads = 0;
    quint64 m_revision = 0;
};

} // namespace velk::office
