#include "../folder_device.h"
#include "await.h"

#include "core/http/http.h"
#include "platform/prefs.h"
#include "platform/secret_store.h"
#include "sync/cash_shift.h"
#include "sync/json_lists.h"
#include "sync/lan_hub.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"
#include "sync/outbox_journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

namespace {

// An unpaid order of one latte, as a till queues it.
Json orderEntry(const QString &locationId, const QString &clientUuid, const QString &tableId)
{
    const Json line = {
        {"productId", "p-latte"}, {"quantity", 1}, {"unitPrice", 2800000}, {"course", nullptr}};
    return {{"clientUuid", clientUuid.toStdString()},
            {"locationId", locationId.toStdString()},
            {"cashierId", "u-cashier"},
            {"lines", Json::array({line})},
            {"subtotal", 2800000},
            {"discount", 0},
            {"total", 2800000},
            {"tableId", tableId.toStdString()}};
}

void say(const Json &line)
{
    std::printf("%s\n", json::dump(line).constData());
    std::fflush(stdout);
}

QStringList idsOf(const QList<Json> &rows, const char *key)
{
    QStringList ids;
    for (const Json &row : rows)
        if (row.is_object() && row.contains(key) && !row[key].is_null())
            ids.append(json::toText(row[key]));
    return ids;
}

// Table id -> orderCount of the overlaid table rows.
Json orderCounts(const QList<Json> &rows)
{
    Json counts = Json::object();
    for (const Json &row : rows)
        if (row.is_object() && row.contains("tableId"))
            counts[json::toStd(json::toText(row["tableId"]))] = row.value("orderCount", Json(nullptr));
    return counts;
}

struct Till
{
    OfflineStore store;
    LanHub hub{store};
    QString locationId;
};

// One command, one line of JSON in answer.
QCoro::Task<> run(Till &till, QString command)
{
    const QStringList words = command.split(u' ', Qt::SkipEmptyParts);
    const QString verb = words.value(0);
    if (verb == u"order" && words.size() >= 3) {
        say({{"ok", till.store.outbox().enqueueOrder(orderEntry(till.locationId, words[1], words[2]))}});
    } else if (verb == u"refresh") {
        co_await till.store.feed().refreshAll();
        say({{"orders", jsonlist::toArray(idsOf(till.store.feed().activeOrders(), "clientUuid"))},
             {"orderIds", jsonlist::toArray(idsOf(till.store.feed().activeOrders(), "id"))},
             {"tables", jsonlist::toArray(idsOf(till.store.feed().tables().tables, "tableId"))},
             {"orderCounts", orderCounts(till.store.feed().tables().tables)},
             {"shift", till.store.shift().id() ? Json(json::toStd(*till.store.shift().id())) : Json(nullptr)},
             {"fresh", till.store.feed().ordersLoaded()}});
    } else if (verb == u"queued") {
        say({{"queued", jsonlist::toArray(till.store.outbox().queuedIds())}});
    } else if (verb == u"sync") {
        co_await till.store.sync();
        co_await till.store.outbox().flush();
        say({{"ok", true}, {"queued", jsonlist::toArray(till.store.outbox().queuedIds())}});
    } else if (verb == u"hub") {
        say({{"discovered",
              till.hub.discoveredHub() ? Json(json::toStd(*till.hub.discoveredHub())) : Json(nullptr)},
             {"connected", till.hub.connectedTills()},
             {"error", till.hub.error() ? Json(json::toStd(*till.hub.error())) : Json(nullptr)}});
    } else {
        say({{"unknown", command.toStdString()}});
    }
}

} // namespace

// velk_lan_till <folder> <locationId> main|client: one till of a location in
// a process of its own, its device kept in <folder>, talking to the service
// at $VELK_SERVICE_BASE with the token in $VELK_DEVICE_TOKEN. It starts the
// store and the LAN hub (the main till serves on the protocol's ports),
// prints {"ready":…} and then answers one line of JSON for each command
// line on its standard input: "order <clientUuid>", "refresh", "queued",
// "sync", "hub". It ends with its input.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    FolderDevice device(folder, qEnvironmentVariable("VELK_SERVICE_BASE"));
    velkHttp().identity().setToken(qEnvironmentVariable("VELK_DEVICE_TOKEN"));
    device.prefs.setBoolean(LanHub::kMainTillKey, QByteArray(argv[3]) == "main");

    Till till;
    till.locationId = QString::fromLocal8Bit(argv[2]);
    velktest::await(till.store.start(till.locationId));
    velktest::await(till.hub.start(till.locationId));
    say({{"ready", true}, {"key", till.hub.hasKey()}, {"main", till.hub.isMainTill()}});

    // Commands run one after another, in the order they came.
    QStringList queue;
    bool running = false;
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::function<void()> next;
    next = [&]() {
        if (running || queue.isEmpty())
            return;
        running = true;
        [](Till &t, QString command, bool &flag, std::function<void()> &more) -> QCoro::Task<> {
            co_await run(t, std::move(command));
            flag = false;
            more();
        }(till, queue.takeFirst(), running, next);
    };
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            queue.append(QString::fromUtf8(pending.left(end)).trimmed());
            pending.remove(0, end + 1);
        }
        next();
    });
    return app.exec();
}
