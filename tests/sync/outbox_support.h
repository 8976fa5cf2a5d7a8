#pragma once

#include "await.h"
#include "sync_fixture.h"

#include "sync/offline_store.h"
#include "sync/outbox.h"
#include "sync/outbox_entries.h"

#include <QString>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

// A paired till of the stand-in's demo location, started, with its first
// sync behind it, so a test decides alone when the outbox is replayed.
namespace outboxtest {

inline const QString kLoc = QStringLiteral("loc-center");

inline QString key(const char *name)
{
    return QStringLiteral("velk.offline.") + kLoc + u'.' + QLatin1String(name);
}

struct Till
{
    // serviceDown: the till starts without the service (the stored menu and
    // shift stay as they are).
    explicit Till(bool serviceDown = false, const std::optional<Json> &storedMenu = {})
    {
        device.pair(kLoc);
        device.service->setDown(serviceDown);
        if (storedMenu)
            device.prefs().set(key("menu"), Json(json::dump(*storedMenu).toStdString()));
        restart();
    }

    // A new store on the same device: what a killed and restarted till reads.
    void restart()
    {
        store = std::make_unique<OfflineStore>();
        velktest::await(store->start(kLoc));
        velktest::await(store->sync());
    }

    standin::StandIn &service() { return *device.service; }

    // The requests the stand-in saw, as "METHOD path" of those not reading.
    QStringList writes() const
    {
        QStringList out;
        for (const auto &request : device.service->log()) {
            if (request.method != "GET")
                out.append(QString::fromLatin1(request.method) + u' ' + request.path);
        }
        return out;
    }

    // The bodies of the writes to a path, in order.
    QList<Json> bodiesTo(const QByteArray &method, const QString &path) const
    {
        QList<Json> out;
        for (const auto &request : device.service->logFor(method, path))
            out.append(request.json());
        return out;
    }

    Device device;
    std::unique_ptr<OfflineStore> store;
};

// An unpaid till order of the demo location: one latte.
inline Json order(const QString &clientUuid, const std::optional<QString> &tableId = {})
{
    Json line = {{"productId", "p-latte"}, {"quantity", 1}, {"unitPrice", 2800000}, {"course", nullptr}};
    Json o = {{"clientUuid", clientUuid}, {"locationId", kLoc},
              {"cashierId", "u-cashier"}, {"lines", Json::array({line})},
              {"subtotal", 2800000},      {"discount", 0},
              {"total", 2800000}};
    if (tableId)
        o["tableId"] = *tableId;
    return o;
}

inline QString uuidOf(const Json &entry)
{
    return outbox::clientUuidOf(entry).value_or(QStringLiteral("?"));
}

inline QString uuids(const QList<Json> &entries)
{
    QStringList out;
    for (const Json &e : entries)
        out.append(uuidOf(e));
    return out.join(u',');
}

} // namespace outboxtest
