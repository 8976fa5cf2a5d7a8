#pragma once

#include "kit/toast_host.h"
#include "kit/velk_toast.h"
#include "platform/namespaces.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velk::kit {

// A shown toast: close it, or wait until it has closed.
class ToastHandle
{
public:
    ToastHandle() = default;
    explicit ToastHandle(VelkToast *toast)
        : m_toast(toast)
    {}

    VelkToast *toast() const { return m_toast; }
    bool isOpen() const { return m_toast && !m_toast->isClosed(); }
    void close() const;
    QCoro::Task<> closed() const;

private:
    QPointer<VelkToast> m_toast;
};

// Shows a toast on the host nearest above the context; nothing (and no
// failure) when there is none.
std::optional<ToastHandle> showVelkToast(const QWidget *context, const QString &message,
                                         ToastKind kind = ToastKind::Success, ToastOptions options = {});
ToastHandle showVelkToastOn(ToastHost *host, const QString &message, ToastKind kind,
                            ToastOptions options = {});

// The shortcut of the kitchen, tables and reservations screens: an error or
// a success toast, placed by default.
void showFloorToast(ToastHost *host, const QString &message, bool error = false, QString actionLabel = {},
                    std::function<void()> onAction = {});

} // namespace velk::kit
