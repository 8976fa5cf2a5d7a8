#include "platform/prefs.h"

#include <QCoreApplication>

#include <cstdio>

using namespace velk;
using namespace velk::platform;

// velk_prefs_writer <database>: writes in a loop, durable values and cached
// copies, and reports each completed durable write on stdout, until it is
// killed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Prefs prefs(QString::fromLocal8Bit(argv[1]));
    if (!prefs.isPersistent())
        return 3;
    const std::string fill(4096, 'x');
    for (qint64 i = 1;; ++i) {
        const QString slot = QStringLiteral("velk.crash.blob.") + QString::number(i % 20);
        if (!prefs.set(slot, Json{{"i", i}, {"fill", fill}}))
            return 4;
        prefs.set(QStringLiteral("velk.crash.tmp.") + QString::number(i % 7), Json(i));
        // Copies that need no sync go in between, written every third round.
        prefs.setCached(QStringLiteral("velk.crash.copy.") + QString::number(i % 9),
                        Json{{"i", i}, {"fill", fill}});
        if (i % 3 == 0 && !prefs.flushCached())
            return 7;
        if (i % 5 == 0 && prefs.removePrefix(QStringLiteral("velk.crash.tmp.")) < 0)
            return 5;
        if (!prefs.setInteger(QStringLiteral("velk.crash.counter"), i))
            return 6;
        std::printf("%lld\n", static_cast<long long>(i));
        std::fflush(stdout);
    }
}
