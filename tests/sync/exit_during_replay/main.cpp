#include "core/http/http.h"
#include "platform/prefs.h"
#include "sync/list_caches.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"
#include "sync/outbox_journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <string>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

// velk_exit_during_replay <folder> <base>: starts the offline store of a
// device kept in <folder> with the service at <base> (an address nothing
// answers at), queues a sale so that a replay starts connecting, and quits
// at once, shutting down as the application does. Exits 0; anything else
// (a crash, a sanitizer report, a cached copy the shutdown left unwritten) is
// the fault.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    Prefs prefs(folder.filePath(QStringLiteral("prefs.sqlite")));
    Prefs::setInstance(&prefs);
    OutboxJournal::setFolder(folder.filePath(QStringLiteral("velk_outbox")));
    velkHttp().identity().setBase(QString::fromLocal8Bit(argv[2]));
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { OfflineStore::instance().shutdown(); });

    QTimer::singleShot(0, &app, [] {
        OfflineStore &store = OfflineStore::instance();
        auto started = [](OfflineStore &store) -> QCoro::Task<> {
            co_await store.start(QStringLiteral("L1"));
            const std::string uuid = "exit-" + std::to_string(QCoreApplication::applicationPid());
            store.outbox().append(Json{{"clientUuid", uuid}, {"total", 1000}});
            store.outbox().flush();
            // A copy kept for later, as a refresh leaves one: it is on the
            // disk only once the run has ended in order.
            store.lists().patch(QStringLiteral("holds"), [&uuid](QList<Json> rows) {
                rows.append(Json{{"clientUuid", uuid}});
                return rows;
            });
            QCoreApplication::quit();
        };
        started(store);
    });
    const int code = app.exec();
    // The store's shutdown wrote it, not the end of this function.
    return prefs.cachedWaiting() == 0 ? code : 3;
}
