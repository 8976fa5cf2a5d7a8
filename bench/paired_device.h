#pragma once

#include "device_stores.h"
#include "event_loop_waits.h"
#include "proc_status.h"
#include "signed_in_stand_in.h"

#include "core/http/http.h"
#include "platform/prefs.h"
#include "standin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace bench {

// A device paired to one location of the stand-in: the benchmark's own
// stores (DeviceStores), signed in to the stand-in's location. The stand-in
// serves on loopback from a thread of its own, so what serving costs
// (making, writing and flooding answers) is not counted against the
// client's UI thread, as with the real service.
class PairedDevice
{
public:
    explicit PairedDevice(const QString &locationId)
    {
        m_anchor.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_anchor,
            [&] {
                m_service = std::make_unique<standin::StandIn>();
                m_listening = signedInStandIn(*m_service, locationId);
            },
            Qt::BlockingQueuedConnection);
    }

    ~PairedDevice()
    {
        QMetaObject::invokeMethod(
            &m_anchor, [this] { m_service.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
        velk::core::velkHttp().identity().setToken(std::nullopt);
    }

    PairedDevice(const PairedDevice &) = delete;
    PairedDevice &operator=(const PairedDevice &) = delete;

    // The stand-in answers.
    bool listening() const { return m_listening; }
    velk::platform::Prefs &prefs() { return m_stores.prefs(); }

    // Runs `work` with the stand-in on its thread and returns when it is done.
    void onService(const std::function<void(standin::StandIn &)> &work)
    {
        QMetaObject::invokeMethod(
            &m_anchor, [&] { work(*m_service); }, Qt::BlockingQueuedConnection);
    }

    // Runs `work` with the stand-in on its thread and returns at once: what
    // it costs there (writing a large answer into its socket) is not waited
    // for here, as the application never waits for the service's own work.
    void postToService(std::function<void(standin::StandIn &)> work)
    {
        QMetaObject::invokeMethod(
            &m_anchor, [this, work = std::move(work)] { work(*m_service); }, Qt::QueuedConnection);
    }

private:
    DeviceStores m_stores;
    QThread m_thread;
    QObject m_anchor; // lives on m_thread: what is invoked there
    std::unique_ptr<standin::StandIn> m_service;
    bool m_listening = false;
};

// A field of this process's /proc status ("VmRSS", "VmHWM") in MiB.
inline std::optional<double> ownStatusMiB(const QByteArray &field)
{
    return statusMiB(QCoreApplication::applicationPid(), field);
}

// Starts this process's peak resident size (VmHWM) afresh from what it holds
// now; false where the kernel does not allow it.
inline bool resetPeakResident()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

} // namespace bench
