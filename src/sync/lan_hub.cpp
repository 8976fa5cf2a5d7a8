/*
 * Runs both ends of the exchange between tills: as the main till it answers UDP searches and
 * signed HTTP requests out of the store, and as another till it finds the main till and calls it.
 * An incoming request goes through handle(), which checks signature and nonce, then the nonce
 * journal, then answer(). An outgoing one goes through findHub() and call(), which checks the
 * signature of the answer. Both ends need the location and key that start() obtains and stop()
 * clears. findHub(), fetchObject(), pushPending() and loadKey() note m_run before they wait, so
 * work begun before a stop drops its result.
 */
#include "sync/lan_hub.h"

#include "core/http/capped_body.h"
#include "core/service/service_client.h"
#include "platform/clock.h"
#include "platform/module_entries.h"
#include "platform/module_library.h"
#include "platform/prefs.h"
#include "platform/secret_store.h"
#include "sync/json_lists.h"
#include "sync/lan_exchange.h"
#include "sync/lan_http_handler.h"
#include "sync/lan_nonce_journal.h"
#include "sync/lan_nonce_window.h"
#include "sync/lan_signature.h"
#include "sync/lan_tcp_server.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"
#include "sync/sync_log.h"

#include <QNetworkAccessManager>
#include <QNetworkDatagram>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QUrl>
#include <QUrlQuery>

#include "platform/signal_awaiter.h"

#include <memory>

namespace velk::sync {

namespace {

const QByteArray kJsonType = QByteArrayLiteral("application/json; charset=utf-8");
// The location id follows directly. For location "shop1" the search is "VELK-HUB?shop1" and a main
// till on port 8506 answers "VELK-HUB!shop1:8506".
const QByteArray kSearch = QByteArrayLiteral("VELK-HUB?");
const QByteArray kAnswerPrefix = QByteArrayLiteral("VELK-HUB!");
constexpr qint64 kKeyRetryMs = 30'000;

// Ends one wait of a client call: the answer came, a step ran out, or the
// answer grew past what a till reads.
class Wait : public QObject
{
    Q_OBJECT
public:
    // A timed-out or oversized exchange can end in the same done() as a good one, so this flag is
    // what tells call() to discard it.
    bool failed = false;
Q_SIGNALS:
    void done();
};

using NewHttpServer = decltype(&::velkNewLanHttpServer);

// The HTTP server lives in a module of its own with what it links, loaded
// when a till first becomes the main till.
NewHttpServer newHttpServer()
{
    // Looked up once per process: the static also keeps a null result, so after a failed load each
    // later serve() reports the same error without another attempt.
    static const NewHttpServer entry =
        platform::ModuleLibrary::entryOf<NewHttpServer>(QStringLiteral("velk_lan"), "velkNewLanHttpServer");
    return entry;
}

// A table id the till's own ids could be; any other reads as a table without a tab.
bool isId(const QString &text)
{
    // Anchored, so the whole text has to match; an empty text fails because at least one character
    // is needed.
    static const QRegularExpression id(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_:-]+")));
    return id.match(text).hasMatch();
}

// "host:port" or "host" (the HTTP port then) as an address to call; none
// for anything that is not a plain host and port.
std::optional<QUrl> hubUrl(const QString &hub, const QString &path, const QString &query)
{
    // The last colon splits host from port, so "till-1:8506" gives host "till-1". A text without a
    // colon gives -1 and ":8506" gives 0; both are refused below. findHub() adds the port to a
    // bare host before the text comes here.
    const qsizetype colon = hub.lastIndexOf(u':');
    if (colon <= 0)
        return std::nullopt;
    bool ok = false;
    const uint port = hub.mid(colon + 1).toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        return std::nullopt;
    // No colon, slash, "@" or "?" gets through, so the text cannot smuggle a path or user name
    // into the URL. An IPv6 address is refused here too, since colons remain in the part before
    // the port.
    static const QRegularExpression host(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9.-]+")));
    const QString name = hub.left(colon);
    if (!host.match(name).hasMatch())
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(name);
    url.setPort(int(port));
    url.setPath(path);
    if (!query.isEmpty())
        url.setQuery(query);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QString addressText(const QHostAddress &address)
{
    // The same text serves as the key in m_peers and as the host part of a discovered hub. The "?"
    // of a null address does not pass the host pattern of hubUrl(), so it is not called.
    return address.isNull() ? QStringLiteral("?") : LanTcpServer::peerKey(address);
}

} // namespace

LanHub::LanHub(OfflineStore &store, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_nonces(new LanNonceWindow)
    , m_journal(new LanNonceJournal(this))
{
    m_store.setLanHub(this);
    // The feed may keep this callback longer than the hub lives, hence the weak pointer. Once the
    // hub is gone a coroutine that completes at once with none stands in, so the feed can await
    // either case alike.
    m_store.feed().setMainTillTab([self = QPointer<LanHub>(this)](QString tableId) {
        return self ? self->fetchTab(std::move(tableId))
                    : []() -> QCoro::Task<std::optional<Json>> { co_return std::nullopt; }();
    });
}

LanHub::~LanHub()
{
    closeServer();
    // Another hub may have registered with the store since; its registration and tab callback must
    // then stay as they are.
    if (m_store.lanHub() == this) {
        m_store.setLanHub(nullptr);
        m_store.feed().setMainTillTab({});
    }
    // Before the window its rewrites read.
    delete m_journal;
    delete m_nonces;
}

// ---- lifecycle ----------------------------------------------------------------------

QCoro::Task<> LanHub::start(QString locationId)
{
    // A second start for the running location leaves the server, the key and the discovered hub
    // untouched.
    if (m_locationId == locationId)
        co_return;
    stop();
    m_locationId = locationId;
    // Before serve(): the window must know the nonces of the last run before the first request can
    // be admitted, or one answered then could be accepted again now.
    openJournal();
    Prefs &prefs = Prefs::instance();
    m_mainTill = prefs.boolean(kMainTillKey).value_or(false);
    m_fixedAddress = prefs.string(kHubAddressKey);
    if (m_fixedAddress && m_fixedAddress->trimmed().isEmpty())
        m_fixedAddress.reset();
    if (m_mainTill)
        serve();
    // Listeners learn the role and address now, without waiting for the key, which may take a call
    // to the service. loadKey() notifies again when it has one.
    Q_EMIT changed();
    co_await loadKey();
}

void LanHub::stop()
{
    // Moves first, so coroutines still waiting on the old run see a different number when they
    // resume and leave the fields cleared here alone.
    ++m_run;
    m_locationId.reset();
    m_key.clear();
    // The half-minute pause in keyMissing() belongs to the previous location; the next one starts
    // without it.
    m_keyTriedMs.reset();
    closeServer();
    m_discoveredHub.reset();
    m_peers.clear();
    Q_EMIT changed();
}

void LanHub::setMainTill(bool on)
{
    // Saved as well as applied, because start() reads the role from the preferences again. Without
    // a location the server may open, but handle() refuses what it gets and searches go
    // unanswered.
    Prefs::instance().setBoolean(kMainTillKey, on);
    m_mainTill = on;
    if (on)
        serve();
    else
        closeServer();
    Q_EMIT changed();
}

void LanHub::setFixedAddress(const QString &text)
{
    const QString address = text.trimmed();
    if (address.isEmpty()) {
        Prefs::instance().remove(kHubAddressKey);
        m_fixedAddress.reset();
    } else {
        Prefs::instance().setString(kHubAddressKey, address);
        m_fixedAddress = address;
    }
    m_discoveredHub.reset();
    // Forgetting the last probe lets findHub() broadcast at once when the fixed address is
    // removed, instead of waiting out a remembered miss.
    m_lastProbeMs.reset();
    Q_EMIT changed();
}

int LanHub::connectedTills()
{
    const qint64 oldest = Clock::instance().monotonicMs() - kConnectedMs;
    // Counting also prunes. At a monotonic time of 500,000 ms the limit is 380,000: a till last
    // heard at 379,999 is dropped, one heard at 380,000 still counts.
    m_peers.removeIf([oldest](const auto &it) { return it.value() < oldest; });
    return int(m_peers.size());
}

quint16 LanHub::httpPort() const
{
    return m_tcp ? m_tcp->serverPort() : 0;
}

int LanHub::openConnections() const
{
    return m_tcp ? m_tcp->connectionCount() : 0;
}

qint64 LanHub::bytesReceived() const
{
    return m_tcp ? m_tcp->bytesReceived() : 0;
}

int LanHub::answersWaiting() const
{
    return m_journal->waiting();
}

QString LanHub::nonceJournalPath() const
{
    return m_journal->path();
}

quint16 LanHub::discoveryPort() const
{
    return m_udp ? m_udp->localPort() : 0;
}

void LanHub::openJournal()
{
    Prefs &prefs = Prefs::instance();
    // Preferences that are not persistent give an empty path: no journal is opened, stamps from
    // before now are refused, and answer() runs without waiting for a disk write.
    const QString path = prefs.isPersistent() ? LanNonceJournal::pathBeside(prefs.path()) : QString();
    // The window already holds what this file kept, and the journal goes on recording into it, so
    // a restart for another location has nothing to reread.
    if (m_journal->isOpen() && m_journal->path() == path)
        return;
    const qint64 now = Clock::instance().nowMs();
    const std::optional<QList<LanNonceJournal::Entry>> kept =
        path.isEmpty() ? std::nullopt : LanNonceJournal::read(path);
    if (kept) {
        for (const LanNonceJournal::Entry &entry : *kept)
            m_nonces->restore(entry.nonce, entry.untilMs, now);
    } else {
        // The nonces of the last run are lost (or were never kept): so is
        // every stamp they could have carried. A till whose clock lags is
        // refused until it catches up.
        if (!path.isEmpty())
            qCWarning(lcSync).noquote() << "LAN hub: the kept nonces cannot be read from" << path;
        m_nonces->refuseBefore(now);
    }
    const QStringList earlier = prefs.keys(kSeenNoncePrefix);
    for (const QString &key : earlier) {
        // The key's tail is the nonce in hex: "velk.lan.seen.0a1b" stands for the two bytes 0a and
        // 1b. The value is the time until which it has to be remembered.
        const QByteArray nonce = QByteArray::fromHex(key.mid(kSeenNoncePrefix.size()).toLatin1());
        if (const std::optional<qint64> until = prefs.integer(key))
            m_nonces->restore(nonce, *until, now);
    }
    if (path.isEmpty())
        return;
    m_journal->open(path, [nonces = m_nonces] {
        QList<LanNonceJournal::Entry> live;
        for (auto &[nonce, until] : nonces->entries())
            live.append({std::move(nonce), until});
        return live;
    });
    // The file starts with what still matters; the earlier form's keys go
    // once their nonces are in it.
    m_journal->rewrite([self = QPointer<LanHub>(this), earlier = !earlier.isEmpty()](bool written) {
        if (self && written && earlier)
            Prefs::instance().removePrefix(kSeenNoncePrefix);
    });
}

// ---- the key --------------------------------------------------------------------------

QCoro::Task<> LanHub::loadKey()
{
    // One load at a time. The flag is cleared further down even when the run has changed, since
    // otherwise no later load could begin.
    if (!m_locationId || m_keyLoading)
        co_return;
    QPointer<LanHub> self(this);
    const quint64 run = m_run;
    // A copy, because stop() may clear m_locationId while this coroutine waits; the key must be
    // checked against, and saved under, the location it was asked for.
    const QString locationId = *m_locationId;
    m_keyLoading = true;
    m_keyTriedMs = Clock::instance().monotonicMs();
    QByteArray key;
    bool fetched = false;
    auto reading = SecretStore::instance().read(kKeySecret);
    const std::optional<QString> stored = co_await std::move(reading);
    if (!self)
        co_return;
    if (stored) {
        // The secret names its location, so a key kept for another one is ignored and the service
        // is asked instead. Unreadable JSON ends the same way, with an empty key.
        const auto kept = json::tryParse(stored->toUtf8());
        if (kept && kept->is_object() && json::optOr<QString>(*kept, "locationId", {}) == locationId)
            key = QByteArray::fromBase64(json::optOr<QString>(*kept, "key", {}).toLatin1());
    }
    // A stored key of the wrong length counts as none. The same length test applies to the
    // service's answer, so m_key is either empty or exactly kKeyBytes long.
    if (key.size() != lan::kKeyBytes) {
        key.clear();
        try {
            const ServiceClient client(locationId);
            auto asking = client.getMap(client.posPath() + QStringLiteral("/lan-key"));
            const Json answer = co_await std::move(asking);
            if (!self)
                co_return;
            // Strict decoding: characters outside base64 make the key unusable, where the default
            // would skip them and could yield a different key.
            key = QByteArray::fromBase64(json::optOr<QString>(answer, "lanKey", {}).toLatin1(),
                                         QByteArray::AbortOnBase64DecodingErrors);
            fetched = key.size() == lan::kKeyBytes;
            if (!fetched)
                key.clear();
        } catch (const std::exception &e) {
            qCDebug(lcSync).noquote() << "LAN hub: no key from the service:" << e.what();
        }
        // A failed call arrives here through the catch block, past the check inside the try, and
        // the hub may have been destroyed during that wait too.
        if (!self)
            co_return;
    }
    m_keyLoading = false;
    if (m_run != run || key.isEmpty())
        co_return;
    m_key = key;
    Q_EMIT changed();
    // A key read from the secret store is there already. A fetched one is in use before it is
    // written, so requests do not wait for the store. From here on the code reads locals, not the
    // hub's fields.
    if (fetched) {
        const Json kept{{"locationId", json::toStd(locationId)}, {"key", key.toBase64().toStdString()}};
        co_await SecretStore::instance().write(kKeySecret, QString::fromUtf8(json::dump(kept)));
    }
}

void LanHub::keyMissing()
{
    if (!m_key.isEmpty() || m_keyLoading || !m_locationId)
        return;
    // Counted from the start of the last attempt, on the monotonic clock so that setting the time
    // does not matter. After a try at 10,000 ms, a call at 39,999 returns and one at 40,000 loads.
    if (m_keyTriedMs && Clock::instance().monotonicMs() - *m_keyTriedMs < kKeyRetryMs)
        return;
    loadKey(); // not awaited
}

// ---- the main till ----------------------------------------------------------------------

void LanHub::serve()
{
    // Can be called repeatedly: the TCP and UDP halves are opened separately and only where
    // missing, so another call retries just the half that failed.
    m_error.reset();
    if (!m_tcp) {
        const NewHttpServer makeServer = newHttpServer();
        auto *tcp = makeServer ? new LanTcpServer(this) : nullptr;
        if (!makeServer) {
            m_error = QStringLiteral("the local network server (%1) did not load")
                          .arg(platform::ModuleLibrary::fileName(QStringLiteral("velk_lan")));
        } else if (tcp->listen(m_ports.listen, m_ports.http)) {
            m_tcp = tcp;
            const LanHttpHandler handler{
                [this](LanHttpRequest request, std::unique_ptr<LanHttpAnswer> answer) {
                    handle(std::move(request), std::move(answer));
                }};
            m_http = makeServer(tcp, &handler, this);
        } else {
            m_error = tcp->errorString();
            delete tcp;
        }
    }
    if (!m_udp) {
        auto *udp = new QUdpSocket(this);
        if (udp->bind(m_ports.listen, m_ports.discovery)) {
            m_udp = udp;
            connect(udp, &QUdpSocket::readyRead, this, &LanHub::answerSearches);
        } else {
            // The server's error takes precedence: without the server there would be nothing for a
            // search to find.
            if (!m_error)
                m_error = udp->errorString();
            delete udp;
        }
    }
}

void LanHub::closeServer()
{
    if (m_tcp) {
        // Closing stops new connections but leaves accepted ones open, so those are aborted one by
        // one. A journal callback that comes later finds its socket unconnected and sends nothing.
        m_tcp->close();
        for (QTcpSocket *socket : m_tcp->findChildren<QTcpSocket *>())
            socket->abort();
    }
    // Later: the server may be the one calling us.
    if (m_http)
        m_http->deleteLater();
    if (m_tcp)
        m_tcp->deleteLater();
    // Cleared at once although deletion comes later, so that a serve() right after this opens new
    // servers instead of taking the old ones for live.
    m_http = nullptr;
    m_tcp = nullptr;
    if (m_udp) {
        m_udp->close();
        m_udp->deleteLater();
        m_udp = nullptr;
    }
}

void LanHub::answerSearches()
{
    QUdpSocket *udp = m_udp;
    while (udp && udp->hasPendingDatagrams()) {
        // Read even when it will not be answered: Qt does not signal readyRead again while an
        // earlier datagram is left unread.
        const QNetworkDatagram datagram = udp->receiveDatagram(1024);
        if (!m_locationId || !m_tcp)
            continue;
        const QString text = QString::fromUtf8(datagram.data());
        if (text != QString::fromLatin1(kSearch) + *m_locationId)
            continue;
        // Carries the port actually bound, so the other till finds the server even when the
        // configured port is 0. The answer goes straight to the sender's own address and port, not
        // out as a broadcast.
        const QByteArray answer =
            kAnswerPrefix + m_locationId->toUtf8() + ':' + QByteArray::number(m_tcp->serverPort());
        udp->writeDatagram(answer, datagram.senderAddress(), quint16(datagram.senderPort()));
    }
}

struct LanHub::Asked
{
    // Copies of what answer() needs, since the request itself is gone by the time the journal
    // reports its write.
    QByteArray method;
    QUrl url;
    QByteArray nonce;
    QByteArray body;
    QString peer;
};

void LanHub::handle(LanHttpRequest request, std::unique_ptr<LanHttpAnswer> responder)
{
    const QByteArray &method = request.method;
    // The same encoding flags as in call(): both sides must sign identical bytes, query included,
    // or the signatures differ.
    QByteArray target = request.url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    if (target.isEmpty())
        target = "/";
    const QByteArray location = request.header(lan::kLocationHeader);
    const QByteArray stamp = request.header(lan::kTimeHeader);
    const QByteArray nonce = request.header(lan::kNonceHeader);
    const QByteArray signature = request.header(lan::kSignatureHeader);

    if (m_key.isEmpty())
        keyMissing();
    // Nothing is recorded and nobody hears of a request that fails here.
    const bool credited =
        m_locationId && !m_key.isEmpty() && location == m_locationId->toUtf8() &&
        lan::sameSignature(signature, lan::requestSignature(m_key, method, target, location, stamp, nonce,
                                                            lan::bodyHash(request.body))) &&
        m_nonces->admit(stamp, nonce, Clock::instance().nowMs());
    // A nonce past its time is refused by its stamp anyway: the journal's
    // next rewrite leaves it out.
    m_nonces->takeForgotten();
    if (!credited) {
        // Sent without a signature, so call() on the other side leaves reached false and treats it
        // as no answer from the main till.
        responder->write(QByteArray(), {{"Content-Type", kJsonType}}, 403);
        return;
    }

    if (m_tcp)
        m_tcp->vouchFor(request.peer);
    Asked asked{method, request.url, nonce, request.body, addressText(request.peer)};
    // Without a journal there is no write to wait for, and the request is answered as if its nonce
    // had been kept.
    if (!m_journal->isOpen()) {
        answer(asked, *responder, true);
        return;
    }
    // On the disk before the answer: a till killed after answering still
    // knows the request once it is back. The write runs off this thread, so
    // the tills are answered meanwhile and a burst shares one sync.
    std::shared_ptr<LanHttpAnswer> held = std::move(responder);
    m_journal->record({nonce, LanNonceWindow::untilOf(stamp)},
                      [self = QPointer<LanHub>(this), socket = QPointer<QTcpSocket>(held->socket()),
                       asked = std::move(asked), held](bool kept) {
                          if (self && socket && socket->state() == QAbstractSocket::ConnectedState)
                              self->answer(asked, *held, kept);
                      });
}

void LanHub::answer(const Asked &asked, LanHttpAnswer &responder, bool kept)
{
    const QByteArray &method = asked.method;
    const QByteArray &body = asked.body;
    int status = 200;
    QByteArray answer;
    const QString path = asked.url.path();
    // A till is counted as connected only once its nonce is kept; a request that ends in 503 does
    // not refresh it.
    if (kept)
        m_peers.insert(asked.peer, Clock::instance().monotonicMs());
    if (!kept) {
        // Answered without its nonce kept, the request could be played again
        // after a restart: refused, and the till asks again with another.
        status = 503;
    } else if (method == "GET" && path == u"/velk/state") {
        answer = LanExchange(m_store).stateText();
    } else if (method == "GET" && path == u"/velk/tab") {
        // Fully decoded to undo the percent-encoding from fetchTab(), so the id is compared in its
        // plain form.
        const QString table =
            QUrlQuery(asked.url).queryItemValue(QStringLiteral("table"), QUrl::FullyDecoded);
        Json tab = Json::object();
        if (isId(table))
            if (const auto overlaid = m_store.feed().offlineTab(table); overlaid && overlaid->is_object())
                tab = *overlaid;
        // The reply has an "orders" array even when the table id is unusable or no tab is held:
        // such a request still gets 200, with an empty array and the queued ids.
        Json orders = Json::array();
        if (const auto it = tab.find("orders"); it != tab.end() && it->is_array())
            orders = *it;
        tab["orders"] = std::move(orders);
        tab["pendingClientUuids"] = jsonlist::toArray(m_store.outbox().queuedIds());
        answer = json::dump(tab);
    } else if (method == "POST" && path == u"/velk/pending") {
        // Every element is checked before anything is taken: a push that
        // does not read adds nothing.
        const auto parsed = json::tryParse(body);
        const Json *entries = nullptr;
        bool readable = parsed && parsed->is_object();
        if (readable) {
            // A body without "entries" is readable and means an empty push. {"entries":[{},1]} is
            // refused whole with 400, because its second element is not an object.
            const auto it = parsed->find("entries");
            if (it != parsed->end()) {
                readable = it->is_array() && it->size() <= size_t(kMaxPushEntries);
                entries = &*it;
            }
        }
        QList<Json> list;
        if (readable && entries) {
            for (const Json &entry : *entries) {
                if (!entry.is_object()) {
                    readable = false;
                    break;
                }
                list.append(entry);
            }
        }
        if (!readable)
            status = 400;
        else if (!LanExchange(m_store).acceptPending(list))
            status = 500; // not stored: the sender keeps its entries and tries again
        else
            answer = QByteArrayLiteral("{\"ok\":true}");
    } else {
        status = 404;
    }

    // The nonce ties the answer to this one request, and status and body are covered as well, so
    // neither an old answer nor a changed status passes the check in call(). Refusals from here
    // are signed too, which lets the sender tell them from a stranger's.
    const QByteArray signed_ = lan::answerSignature(m_key, asked.nonce, status, lan::bodyHash(answer));
    responder.write(answer, {{"Content-Type", kJsonType}, {lan::kSignatureHeader, signed_}}, status);
    Q_EMIT changed();
}

// ---- finding the hub ------------------------------------------------------------------------

QCoro::Task<std::optional<QString>> LanHub::discover()
{
    m_discoveredHub.reset();
    m_lastProbeMs.reset();
    // With a fixed address findHub() returns that without a broadcast, and on the main till it
    // returns none.
    co_return co_await findHub();
}

QCoro::Task<std::optional<QString>> LanHub::findHub()
{
    if (m_mainTill || !m_locationId)
        co_return std::nullopt;
    // Copies: QCoro 0.8 moves from an lvalue given to co_return.
    if (m_fixedAddress) {
        if (m_fixedAddress->contains(u':'))
            co_return QString(*m_fixedAddress);
        // A fixed address without a colon gets the default port: "till-1" becomes "till-1:8506",
        // the form hubUrl() requires.
        co_return *m_fixedAddress + u':' + QString::number(kHttpPort);
    }
    if (m_discoveredHub)
        co_return QString(*m_discoveredHub);
    const qint64 now = Clock::instance().monotonicMs();
    // Set when a search begins, so a second caller during the wait gets none at once instead of
    // broadcasting as well. It also holds after forgetHub(): a hub found at 0 s and forgotten at
    // 10 s is searched for again from 30 s on.
    if (m_lastProbeMs && now - *m_lastProbeMs < kMissRememberedMs)
        co_return std::nullopt;
    m_lastProbeMs = now;

    QPointer<LanHub> self(this);
    const quint64 run = m_run;
    const QString locationId = *m_locationId;
    const QByteArray wanted = kAnswerPrefix + locationId.toUtf8() + ':';
    std::optional<QString> found;
    {
        QUdpSocket socket;
        Wait wait;
        ClockTimer timer;
        timer.setSingleShot(true);
        // Port 0 lets the system pick a free port to receive the answers on. If binding or sending
        // fails there is no wait, and the search ends as a miss.
        if (socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0) &&
            socket.writeDatagram(kSearch + locationId.toUtf8(), m_ports.broadcast, m_ports.discovery) >= 0) {
            connect(&socket, &QUdpSocket::readyRead, &wait, [&] {
                while (!found && socket.hasPendingDatagrams()) {
                    const QNetworkDatagram datagram = socket.receiveDatagram(1024);
                    // Decoded with malformed sequences tolerated, as sent.
                    const QByteArray text = QString::fromUtf8(datagram.data()).toUtf8();
                    // The prefix holds the location and the colon, so a main till of another
                    // location is passed over. What follows must be a port from 1 to 65535.
                    if (!text.startsWith(wanted))
                        continue;
                    bool ok = false;
                    const uint port = text.mid(wanted.size()).toUInt(&ok);
                    if (!ok || port == 0 || port > 65535)
                        continue;
                    // The host comes from the datagram's sender and just the port from its text.
                    // The first usable answer wins; the loop stops once found is set.
                    found = addressText(datagram.senderAddress()) + u':' + QString::number(port);
                    Q_EMIT wait.done();
                }
            });
            connect(&timer, &ClockTimer::timeout, &wait, &Wait::done);
            timer.start(kAnswerWaitMs);
            co_await platform::nextSignal(&wait, &Wait::done);
        }
    }
    if (!self || m_run != run)
        co_return std::nullopt;
    // A miss is stored as none here and remembered through m_lastProbeMs.
    m_discoveredHub = found;
    Q_EMIT changed();
    co_return found;
}

void LanHub::forgetHub()
{
    // A fixed address is the user's choice and survives failed calls.
    if (m_fixedAddress || !m_discoveredHub)
        return;
    m_discoveredHub.reset();
    Q_EMIT changed();
}

// ---- client calls ------------------------------------------------------------------------------

QCoro::Task<LanHub::Answer> LanHub::call(QString hub, QByteArray method, QString path, QString query,
                                         QByteArray body)
{
    Answer answer;
    const std::optional<QUrl> url = hubUrl(hub, path, query);
    if (!url || !m_locationId || m_key.isEmpty())
        co_return answer;
    // Copied before the wait: stop() may clear m_key meanwhile, and the answer has to be checked
    // with the key that signed the request.
    const QByteArray key = m_key;
    const QByteArray location = m_locationId->toUtf8();
    const QByteArray target = url->toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    // Wall-clock time, unlike the monotonic times used elsewhere here, because the other machine
    // judges it against its own clock.
    const QByteArray stamp = QByteArray::number(Clock::instance().nowMs());
    const QByteArray nonce = lan::newNonce();

    // A client of its own: the shared one carries the device token, which
    // has no business on the local network.
    QNetworkAccessManager manager;
    // The unique_ptr below is then the sole owner of the reply and deletes it before the manager
    // goes.
    manager.setAutoDeleteReplies(false);
    QNetworkRequest request(*url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setRawHeader(lan::kLocationHeader, location);
    request.setRawHeader(lan::kTimeHeader, stamp);
    request.setRawHeader(lan::kNonceHeader, nonce);
    request.setRawHeader(lan::kSignatureHeader, lan::requestSignature(key, method, target, location, stamp,
                                                                      nonce, lan::bodyHash(body)));
    if (method == "POST")
        request.setRawHeader("Content-Type", kJsonType);
    std::unique_ptr<QNetworkReply> reply(method == "GET" ? manager.get(request)
                                                         : manager.sendCustomRequest(request, method, body));

    Wait wait;
    ClockTimer step;
    step.setSingleShot(true);
    QNetworkReply *r = reply.get();
    const auto fail = [&wait, r] {
        // Set before the abort, since abort() emits finished, which wakes the waiting coroutine.
        wait.failed = true;
        r->abort(); // finished follows
    };
    connect(r, &QNetworkReply::finished, &wait, &Wait::done);
    connect(&step, &ClockTimer::timeout, &wait, fail);
    // Each step has its own two seconds: connecting and sending, the head,
    // the body.
    connect(r, &QNetworkReply::requestSent, &wait, [&step] { step.start(kStepMs); });
    // The answer is held to its cap as it arrives: a machine on the hub's
    // address that answers without end is stopped at the cap.
    core::CappedBody capped(r, kMaxAnswer);
    connect(&capped, &core::CappedBody::exceeded, &wait, [&wait] { wait.failed = true; });
    connect(r, &QNetworkReply::metaDataChanged, &wait, [&step] { step.start(kStepMs); });
    // Covers the first step; the two signals above restart it. A request sent after 1.5 s has
    // until 3.5 s for its head, and a head at 3 s has until 5 s for the body.
    step.start(kStepMs);
    // If the reply has finished already, its signal will not come again and the wait would have no
    // end.
    if (!r->isFinished())
        co_await platform::nextSignal(&wait, &Wait::done);
    step.stop();
    disconnect(r, nullptr, &wait, nullptr);

    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = r->error();
    // Qt also reports HTTP statuses such as 404 or 503 as errors, numbered from
    // ContentAccessDenied up. Those are answers to be read; the lower numbers are connection and
    // proxy failures.
    const bool transportFailed =
        (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
        error == QNetworkReply::ProtocolFailure;
    if (wait.failed || !status.isValid() || transportFailed)
        co_return answer;
    answer.status = status.toInt();
    answer.body = capped.take();
    bool known = false;
    // A body shorter than announced was cut off. The status stays set, but reached remains false,
    // and callers test that first.
    const qint64 announced = r->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && answer.body.size() != announced)
        co_return answer;
    // Only the main till holds the key: an answer it did not sign is no answer.
    answer.reached =
        lan::sameSignature(r->rawHeader(lan::kSignatureHeader),
                           lan::answerSignature(key, nonce, answer.status, lan::bodyHash(answer.body)));
    co_return answer;
}

QCoro::Task<std::optional<Json>> LanHub::fetchObject(QString path, QString query)
{
    QPointer<LanHub> self(this);
    if (m_key.isEmpty()) {
        keyMissing();
        co_return std::nullopt;
    }
    auto finding = findHub();
    const std::optional<QString> hub = co_await std::move(finding);
    if (!self || !hub)
        co_return std::nullopt;
    const quint64 run = m_run;
    auto calling = call(*hub, "GET", path, query, {});
    const Answer answer = co_await std::move(calling);
    if (!self || m_run != run)
        co_return std::nullopt;
    std::optional<Json> object;
    if (answer.reached && answer.status == 200)
        if (auto parsed = json::tryParse(answer.body); parsed && parsed->is_object())
            object = std::move(*parsed);
    // Stricter than pushPending(): a signed status other than 200, or a body that is no object,
    // makes the next call search again as well.
    if (!object)
        forgetHub();
    co_return object;
}

QCoro::Task<std::optional<Json>> LanHub::fetchState()
{
    co_return co_await fetchObject(QStringLiteral("/velk/state"), QString());
}

QCoro::Task<bool> LanHub::pullState()
{
    QPointer<LanHub> self(this);
    // The epoch is taken before the request; if it has moved by the time the answer comes,
    // applying that answer would overwrite a newer state of the store.
    const quint64 epoch = m_store.epoch();
    auto asking = fetchState();
    const std::optional<Json> state = co_await std::move(asking);
    // The store outlives its hub: with the hub still here, so is the store.
    if (!self || m_store.epoch() != epoch || !state)
        co_return false;
    co_return LanExchange(m_store).applyState(*state);
}

QCoro::Task<std::optional<Json>> LanHub::fetchTab(QString tableId)
{
    // Encoded so that characters such as "&" or "#" in an id cannot end the value or start another
    // parameter.
    const QString query = QStringLiteral("table=") + QString::fromLatin1(QUrl::toPercentEncoding(tableId));
    co_return co_await fetchObject(QStringLiteral("/velk/tab"), query);
}

QCoro::Task<bool> LanHub::pushPending(QList<Json> entries)
{
    if (entries.isEmpty())
        co_return false;
    QPointer<LanHub> self(this);
    if (m_key.isEmpty()) {
        keyMissing();
        co_return false;
    }
    auto finding = findHub();
    const std::optional<QString> hub = co_await std::move(finding);
    if (!self || !hub)
        co_return false;
    const quint64 run = m_run;
    // All entries go in one body. More than kMaxPushEntries of them are refused by the receiver
    // with 400, and this returns false.
    const QByteArray body = json::dump(Json{{"entries", jsonlist::toArray(entries)}});
    auto calling = call(*hub, "POST", QStringLiteral("/velk/pending"), {}, body);
    const Answer answer = co_await std::move(calling);
    if (!self || m_run != run)
        co_return false;
    // A refusal the main till signed keeps it; anything else forgets it.
    if (!answer.reached)
        forgetHub();
    co_return answer.reached &&answer.status == 200;
}

} // namespace velk::sync

#include "lan_hub.moc"
