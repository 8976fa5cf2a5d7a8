#pragma once

#include "core/snapshot.h"
#include "kit/navigator.h"
#include "platform/namespaces.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velk::kit {

class Navigator;

enum class UnsavedChoice { Save, Discard, Stay };

// Asks whether to stay, to leave without saving or (only with canSave) to
// save first. Any dismissal other than the buttons is Stay.
QCoro::Task<UnsavedChoice> askUnsavedChanges(QWidget *view, bool canSave);
// Asks without the save choice; true only when the user chose to leave.
QCoro::Task<bool> confirmDiscardChanges(QWidget *view);

// Wraps an edit page: keeps a copy of the page's data as it was when the
// guard was first shown (or last rebased) and holds back every close-if-
// allowed request of the page stack (back controls, Esc, the window's close
// button) while the data differs from that copy, asking first. A page that
// closes itself with a plain pop (after its own save, say) is not held back.
class UnsavedGuard : public QWidget
{
    Q_OBJECT
public:
    using SnapshotFn = std::function<Snapshot()>;
    // Saves the page; reports its own failures. Empty: saving is not
    // possible at the moment, and the question offers no save.
    using SaveAction = std::function<QCoro::Task<>()>;

    UnsavedGuard(SnapshotFn snapshot, SaveAction save, QWidget *child, QWidget *parent = nullptr);

    // The baseline is kept across these: a rebuilt page keeps what it had.
    void setSnapshot(SnapshotFn snapshot);
    void setSaveAction(SaveAction save);
    bool canSave() const { return bool(m_save); }

    // Re-takes the baseline of the nearest guard enclosing `view` (after a
    // load, or a save that keeps the page open). Nothing without a guard.
    static void rebase(QWidget *view);
    static UnsavedGuard *enclosing(QWidget *view);

    bool isDirty() const;
    bool isAsking() const { return m_asking; }
    QWidget *child() const { return m_child; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend QCoro::Task<bool> allowWindowClose(Navigator *navigator);
    void rebaseNow();
    bool onBlockedPop(const RouteResult &result);
    QCoro::Task<> askThenLeave(RouteResult result);
    // For the window's close: true when the page may go (clean, discarded,
    // or saved clean).
    QCoro::Task<bool> askBeforeWindowClose();

    SnapshotFn m_snapshot;
    SaveAction m_save;
    QWidget *m_child = nullptr;
    std::optional<Snapshot> m_baseline;
    bool m_asking = false;
};

// Whether the window holding the navigator may close: every guarded page on
// its stack is asked in turn from the top, as a back press would ask it, and
// then its leave questions (LeaveQuestion).
QCoro::Task<bool> allowWindowClose(Navigator *navigator);
// Holds back the window's close (its title-bar button, Alt+F4) while a
// guarded page of the navigator has unsaved changes or a leave question to
// ask, and closes the window
// once allowWindowClose agrees.
void guardWindowClose(QWidget *window, Navigator *navigator);

} // namespace velk::kit
