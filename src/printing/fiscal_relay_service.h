#pragma once

#include "core/json.h"
#include "platform/namespaces.h"
#include "printing/bridge_result.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

namespace velk::platform {
class ClockTimer;
}

namespace velk::printing {

// Passes the location's fiscal jobs from the service to the local fiscal
// bridge and reports each outcome back. One runs per paired device; which
// jobs a list holds (and so which device prints what) is the service's
// decision, made by the device token the requests carry.
class FiscalRelayService : public QObject
{
    Q_OBJECT
public:
    // `bridge`: the bridge's base address (scheme, host, port).
    FiscalRelayService(QString locationId, qint64 intervalMs, QUrl bridge, QObject *parent = nullptr);
    ~FiscalRelayService() override;

    QString locationId() const { return m_locationId; }
    bool isRunning() const;
    // A tick is under way.
    bool isBusy() const { return m_busy; }

    // Polls at once, then every interval on the current clock.
    void start();
    // No further tick starts; one under way runs to its end.
    void stop();

Q_SIGNALS:
    // A tick ran to its end (or ended early on a failure).
    void tickFinished();

private:
    QCoro::Task<> tick();
    QCoro::Task<> processJob(Json job);
    QCoro::Task<BridgeResult> callBridge(QString moduleId, Json input, QString txid);
    QCoro::Task<> report(QString jobId, BridgeResult result);

    QString m_locationId;
    qint64 m_intervalMs;
    QUrl m_bridge;
    platform::ClockTimer *m_timer = nullptr;
    bool m_busy = false;
};

} // namespace velk::printing
