#include "../folder_device.h"
#include "await.h"

#include "sync/offline_store.h"
#include "sync/outbox.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

#include <unistd.h>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

namespace {

Json ids(const QList<Json> &entries)
{
    Json out = Json::array();
    for (const Json &e : entries)
        out.push_back(e.value("clientUuid", std::string("?")));
    return out;
}

} // namespace

// velk_outbox_enqueue <folder> <locationId> [<clientUuid>]: starts the
// offline store of a device kept in <folder>, queues an order under the id
// when one is given, and writes on stdout, as one JSON line, what it saw:
// {"uid": effective user, "before": [ids], "stored": bool, "after": [ids], "pending": n,
// "announced": n, "flushing": bool}. The tests run it as another user, for
// whom the folder refuses writes.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    FolderDevice device(folder, QStringLiteral("http://127.0.0.1:9"));
    OfflineStore store;
    velktest::await(store.start(QString::fromLocal8Bit(argv[2])));
    Json report{{"uid", ::geteuid()}, {"before", ids(store.outbox().entries())}};
    int announced = 0;
    QObject::connect(&store.outbox(), &Outbox::changed, [&announced] { ++announced; });
    if (argc > 3) {
        const Json order{{"clientUuid", argv[3]}, {"locationId", argv[2]}, {"total", 2800000}};
        report["stored"] = store.outbox().enqueueOrder(order);
    }
    report["after"] = ids(store.outbox().entries());
    report["pending"] = store.outbox().pendingCount();
    report["announced"] = announced;
    report["flushing"] = store.outbox().flushing();
    store.shutdown();
    std::printf("%s\n", json::dump(report).constData());
    return 0;
}
