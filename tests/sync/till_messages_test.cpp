#include "await.h"
#include "core/service/service_client.h"
#include "sync_fixture.h"
#include "test_main.h"

#include "sync/offline_store.h"
#include "sync/till_messages.h"

#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

using standin::Request;

namespace {

const QString kMessages = QStringLiteral("/api/pos/loc-center/messages");
const QString kRead = QStringLiteral("/api/pos/loc-center/messages/read");

QString key(const char *name)
{
    return QStringLiteral("velk.offline.loc-center.") + QLatin1String(name);
}

// "id:read" of each held message.
QString shown(const OfflineStore &store)
{
    QStringList out;
    for (const Json &m : store.messages().items())
        out.append(QString::fromStdString(m.value("id", std::string("?"))) +
                   (m.value("read", false) ? QStringLiteral(":read") : QStringLiteral(":unread")));
    return out.join(u',');
}

// The messages requests in the order the service got them: "read <user>"
// or "fetch <user>".
QStringList messageRequests(const QList<Request> &log)
{
    QStringList out;
    for (const Request &r : log) {
        if (r.path == kRead)
            out.append(QStringLiteral("read ") +
                       QString::fromStdString(r.json().value("userId", std::string())));
        else if (r.path == kMessages)
            out.append(QStringLiteral("fetch ") + r.queryValue(QStringLiteral("userId")));
    }
    return out;
}

std::unique_ptr<OfflineStore> startedStore(Device &device)
{
    auto store = std::make_unique<OfflineStore>();
    device.pair(kCenter);
    velktest::await(store->start(kCenter));
    velktest::await(store->sync());
    return store;
}

// A store whose messages user is u-owner with msg-1 fetched and unread, the
// one message these cases follow.
std::unique_ptr<OfflineStore> storeWithMessages(Device &device)
{
    standin::Json &messages = device.service->state()["tillMessages"];
    messages.erase(
        std::remove_if(messages.begin(), messages.end(),
                       [](const standin::Json &m) { return m.value("id", std::string()) != "msg-1"; }),
        messages.end());
    auto store = startedStore(device);
    QSignalSpy fetched(&store->messages(), &TillMessages::changed);
    store->messages().setUser(QStringLiteral("u-owner"));
    (void)fetched.wait(5000); // the callers check what came
    return store;
}

} // namespace

class TillMessagesTest : public QObject
{
    Q_OBJECT

private slots:
    // A mark made without the service shows at once, survives a restart and
    // goes out with the next sync, before its fetch. How that send ends
    // decides what the fetch shows.
    void offlineMarkGoesBeforeTheNextFetch_data()
    {
        QTest::addColumn<int>("markStatus"); // the service's answer to the late mark; 0: its own
        QTest::addColumn<QString>("requests");
        QTest::addColumn<QString>("shownAfter");
        QTest::addColumn<bool>("stillPending");
        QTest::newRow("delivered") << 0 << "read u-owner,fetch u-owner"
                                   << "msg-1:read" << false;
        QTest::newRow("no answer again: no fetch") << 500 << "read u-owner"
                                                   << "msg-1:read" << true;
        // A refused mark would be refused at every sync and hold back every fetch.
        QTest::newRow("refused: let go") << 403 << "read u-owner,fetch u-owner"
                                         << "msg-1:unread" << false;
    }

    void offlineMarkGoesBeforeTheNextFetch()
    {
        QFETCH(int, markStatus);
        QFETCH(QString, requests);
        QFETCH(QString, shownAfter);
        QFETCH(bool, stillPending);

        Device device;
        auto store = storeWithMessages(device);
        QCOMPARE(shown(*store), QStringLiteral("msg-1:unread"));
        QCOMPARE(store->messages().unreadCount(), 1);

        device.service->setDown(true);
        QSignalSpy changed(&store->messages(), &TillMessages::changed);
        velktest::await(store->messages().markRead({QStringLiteral("msg-1")}, ServiceClient(kCenter),
                                                   QStringLiteral("u-owner")));
        QCOMPARE(shown(*store), QStringLiteral("msg-1:read"));
        QCOMPARE(store->messages().unreadCount(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store->messages().pendingReads(), QSet<QString>{QStringLiteral("msg-1")});
        QCOMPARE(js(device.prefs().value(key("pendingReads"))), QByteArray(R"(["msg-1"])"));

        // A sync without the service keeps both.
        velktest::await(store->sync());
        QCOMPARE(shown(*store), QStringLiteral("msg-1:read"));

        // A restart reads them back, and its first sync sends the mark.
        store.reset();
        device.service->setDown(false);
        device.service->clearLog();
        if (markStatus) {
            standin::Script refusal;
            refusal.status = markStatus;
            refusal.body = R"({"error":"no"})";
            device.service->script("POST", kRead, refusal);
        }
        store = startedStore(device);
        QCOMPARE(messageRequests(device.service->log()).join(u','), requests);
        const Request mark = device.service->logFor("POST", kRead).value(0);
        QCOMPARE(js(mark.json()), QByteArray(R"({"userId":"u-owner","ids":["msg-1"]})"));
        QCOMPARE(shown(*store), shownAfter);
        QCOMPARE(store->messages().pendingReads().contains(QStringLiteral("msg-1")), stillPending);
        QCOMPARE(js(device.prefs().value(key("pendingReads"))),
                 stillPending ? QByteArray(R"(["msg-1"])") : QByteArray("[]"));
        store->clear();
    }

    // Marks that change nothing send nothing; a mark with the service there
    // goes out at once and waits for nothing.
    void marksOnlyWhatIsUnread()
    {
        Device device;
        auto store = storeWithMessages(device);
        QCOMPARE(shown(*store), QStringLiteral("msg-1:unread"));
        device.service->clearLog();
        QSignalSpy changed(&store->messages(), &TillMessages::changed);

        velktest::await(store->messages().markRead({QStringLiteral("msg-unknown")}, ServiceClient(kCenter),
                                                   QStringLiteral("u-owner")));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(device.service->count("POST", kRead), 0);

        velktest::await(store->messages().markRead({QStringLiteral("msg-1"), QStringLiteral("msg-1")},
                                                   ServiceClient(kCenter), QStringLiteral("u-owner")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(js(device.service->logFor("POST", kRead).value(0).json()["ids"]),
                 QByteArray(R"(["msg-1"])"));
        QVERIFY(store->messages().pendingReads().isEmpty());

        velktest::await(store->messages().markRead({QStringLiteral("msg-1")}, ServiceClient(kCenter),
                                                   QStringLiteral("u-owner")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(device.service->count("POST", kRead), 1);

        // The service keeps the mark: the next fetch shows it read.
        velktest::await(store->sync());
        QCOMPARE(shown(*store), QStringLiteral("msg-1:read"));
        store->clear();
    }

    // A new messages user fetches that user's messages and notifies when
    // done; the same user again does nothing. Marks still waiting go out in
    // the name of the user who made them, never the new one's.
    void messagesUserChange()
    {
        Device device;
        auto store = storeWithMessages(device);
        QCOMPARE(shown(*store), QStringLiteral("msg-1:unread"));
        QCOMPARE(device.prefs().string(key("messagesUser")),
                 std::optional<QString>(QStringLiteral("u-owner")));

        device.service->clearLog();
        store->messages().setUser(QStringLiteral("u-owner"));
        QTest::qWait(100);
        QVERIFY(messageRequests(device.service->log()).isEmpty());

        device.service->setDown(true);
        velktest::await(store->messages().markRead({QStringLiteral("msg-1")}, ServiceClient(kCenter),
                                                   QStringLiteral("u-owner")));
        device.service->setDown(false);
        device.service->clearLog();
        QSignalSpy changed(&store->messages(), &TillMessages::changed);
        store->messages().setUser(QStringLiteral("u-cashier"));
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(messageRequests(device.service->log()).join(u','),
                 QStringLiteral("read u-owner,fetch u-cashier"));
        QCOMPARE(store->messages().user(), std::optional<QString>(QStringLiteral("u-cashier")));
        QCOMPARE(shown(*store), QStringLiteral("msg-1:unread"));
        QVERIFY(store->messages().pendingReads().isEmpty());

        // The owner's mark reached the service.
        store->messages().setUser(QStringLiteral("u-owner"));
        QTRY_COMPARE(shown(*store), QStringLiteral("msg-1:read"));
        store->clear();
    }

    // Another user signing in while the service does not answer sees none of
    // the previous user's messages, after a restart too; theirs come with the
    // next sync that gets through.
    void previousUsersMessagesAreDropped()
    {
        Device device;
        auto store = storeWithMessages(device);
        QCOMPARE(shown(*store), QStringLiteral("msg-1:unread"));

        device.service->setDown(true);
        QSignalSpy changed(&store->messages(), &TillMessages::changed);
        store->messages().setUser(QStringLiteral("u-cashier"));
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(shown(*store), QString());
        QCOMPARE(store->messages().unreadCount(), 0);

        store.reset();
        auto again = std::make_unique<OfflineStore>();
        velktest::await(again->start(kCenter));
        QCOMPARE(again->messages().user(), std::optional<QString>(QStringLiteral("u-cashier")));
        QCOMPARE(shown(*again), QString());
        velktest::await(again->sync()); // the start's own, against the closed port
        QCOMPARE(shown(*again), QString());

        device.service->setDown(false);
        device.service->clearLog();
        velktest::await(again->sync());
        QCOMPARE(messageRequests(device.service->log()), QStringList{QStringLiteral("fetch u-cashier")});
        QCOMPARE(shown(*again), QStringLiteral("msg-1:unread"));
        again->clear();
    }
};

VELK_TEST(TillMessagesTest)

#include "till_messages_test.moc"
