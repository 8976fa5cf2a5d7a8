#include "../folder_device.h"
#include "await.h"

#include "core/http/http.h"
#include "platform/prefs.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"
#include "sync/outbox_db.h"
#include "sync/outbox_entries.h"
#include "sync/outbox_journal.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <string>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

namespace {

// Entry n of the run: the kinds the till queues, in turn, some of them as
// long as a thirty-line order.
Json numbered(qint64 n)
{
    const QString id = QStringLiteral("o-%1").arg(n);
    Json entry;
    switch (n % 4) {
    case 0: {
        Json lines = Json::array();
        for (int i = 0; i < (n % 8 == 0 ? 30 : 2); ++i)
            lines.push_back({{"productId", "p-latte"}, {"quantity", 1 + i}, {"unitPrice", 2800000}});
        entry = {{"locationId", "loc"}, {"lines", lines}, {"total", 2800000}};
        break;
    }
    case 1:
        entry =
            outbox::itemsStatus(id, {QStringLiteral("i1"), QStringLiteral("i2")}, QStringLiteral("ready"));
        break;
    case 2:
        entry = outbox::cashOp(QStringLiteral("s1"), Json{{"type", "deposit"}, {"amount", n}});
        break;
    default:
        entry = outbox::cancelOrder(id, QStringLiteral("guest left"), QStringLiteral("t1"), 5000);
        break;
    }
    entry["clientUuid"] = "crash-" + std::to_string(n);
    entry["seq"] = n;
    return entry;
}

} // namespace

// velk_outbox_writer <folder> <locationId> <last>: starts the offline store
// of a device kept in <folder> and queues numbered entries of mixed kinds,
// going on from the last one in the outbox, and reports each stored one on
// stdout, until it is killed or has queued entry <last>. The outbox store
// copies its WAL back often, so that kills land in that as well.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const qint64 last = QByteArray(argv[3]).toLongLong();
    FolderDevice device(folder, QStringLiteral("http://127.0.0.1:9"));
    if (!device.prefs.isPersistent())
        return 3;
    OutboxDb::setAutoCheckpointPages(8);

    OfflineStore store;
    velktest::await(store.start(QString::fromLocal8Bit(argv[2])));
    qint64 next =
        store.outbox().entries().isEmpty() ? 1 : store.outbox().entries().last().value("seq", qint64(0)) + 1;
    for (; next <= last; ++next) {
        if (!store.outbox().append(numbered(next)))
            return 4;
        std::printf("%lld\n", static_cast<long long>(next));
        std::fflush(stdout);
    }
    return 0;
}
