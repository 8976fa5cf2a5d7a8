#include "await.h"

#include "core/http.h"
#include "platform/prefs.h"
#include "sync/offline_store.h"
#include "sync/outbox_journal.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <string>

using namespace velk;

// velk_outbox_writer <folder> <locationId>: starts the offline store of a
// device kept in <folder> and queues numbered entries, going on from the
// last one in the outbox, and reports each stored one on stdout, until it
// is killed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    Prefs prefs(folder.filePath(QStringLiteral("prefs.sqlite")));
    if (!prefs.isPersistent())
        return 3;
    Prefs::setInstance(&prefs);
    OutboxJournal::setFolder(folder.filePath(QStringLiteral("velk_outbox")));
    velkHttp().identity().setBase(QStringLiteral("http://127.0.0.1:9"));

    OfflineStore store;
    velktest::await(store.start(QString::fromLocal8Bit(argv[2])));
    qint64 next =
        store.outbox().entries().isEmpty() ? 1 : store.outbox().entries().last().value("seq", qint64(0)) + 1;
    const std::string fill(300, 'x');
    for (;; ++next) {
        if (!store.outbox().append(
                Json{{"clientUuid", "crash-" + std::to_string(next)}, {"seq", next}, {"fill", fill}}))
            return 4;
        std::printf("%lld\n", static_cast<long long>(next));
        std::fflush(stdout);
    }
}
