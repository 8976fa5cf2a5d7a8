/*
 * Shows toasts and hands out weak handles to them. The showing functions end in showVelkToastOn(),
 * which builds the toast on the host's area, lets the host replace the current one and start its
 * time, then arms a backup timer shared by the whole program. Closing or awaiting through a handle
 * does nothing once the toast is gone.
 */
#include "kit/toast_handle.h"

#include "kit/fonts.h"
#include "kit/sounds.h"
#include "platform/clock.h"

#include "platform/signal_awaiter.h"

namespace velk::kit {

namespace {

constexpr qint64 kBackupExtraMs = 250;

// The program-wide slot of the backup timer of the toast shown last.
QPointer<ClockTimer> g_backup;

} // namespace

void ToastHandle::close() const
{
    if (m_toast)
        m_toast->dismiss();
}

QCoro::Task<> ToastHandle::closed() const
{
    QPointer<VelkToast> toast = m_toast;
    // A closed toast has already sent its signal, and waiting for another would never end.
    if (!toast || toast->isClosed())
        co_return;
    co_await platform::nextSignal(toast.data(), &VelkToast::closed);
}

ToastHandle showVelkToastOn(ToastHost *host, const QString &message, ToastKind kind, ToastOptions options)
{
    if (kind == ToastKind::Error)
        kit::playSound(kit::Sound::Error);
    auto *toast = new VelkToast(message, kind, std::move(options), host->area());
    host->show(toast);

    // Backs up the toast's own timer: whatever happens to it, the toast shown
    // last goes a little after its time.
    delete g_backup.data();
    // Owned by the application, so it doesn't go away with the toast's area.
    auto *backup = new ClockTimer(qApp);
    backup->setSingleShot(true);
    QPointer<VelkToast> shown(toast);
    QObject::connect(backup, &ClockTimer::timeout, backup, [backup, shown] {
        if (shown)
            shown->dismiss();
        backup->deleteLater();
    });
    // A toast of 7000 ms gets its backup at 7250, so normally the toast's own timer comes first.
    backup->start(toast->duration() + kBackupExtraMs);
    g_backup = backup;
    return ToastHandle(toast);
}

std::optional<ToastHandle> showVelkToast(const QWidget *context, const QString &message, ToastKind kind,
                                         ToastOptions options)
{
    ToastHost *host = ToastHost::of(context);
    if (!host)
        return std::nullopt;
    return showVelkToastOn(host, message, kind, std::move(options));
}

void showFloorToast(ToastHost *host, const QString &message, bool error, QString actionLabel,
                    std::function<void()> onAction)
{
    showVelkToastOn(host, message, error ? ToastKind::Error : ToastKind::Success,
                    {.actionLabel = std::move(actionLabel), .onAction = std::move(onAction)});
}

} // namespace velk::kit
