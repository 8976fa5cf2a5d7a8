#pragma once

#include "core/http/answer_limits.h"
#include "core/json.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QUdpSocket;

namespace velk::sync {

class LanHttpAnswer;
class LanNonceJournal;
class LanNonceWindow;
class LanTcpServer;
class OfflineStore;
struct LanHttpRequest;

// The tills of one location on the local network. One of them, switched to be
// the main till (velk.lan.mainTill), answers discovery broadcasts and serves
// its state, a table's tab and a door for the other tills' queued entries;
// every other till finds it by broadcast or by a fixed address
// (velk.lan.hubAddress), reads from it when the service does not answer and
// pushes it a copy of its outbox. Whole-run, one per store: made for a store,
// it tells the store, which then asks it when its refreshes fail, pushes to it
// when a replay stops and stops it when the device is unlinked. What the tills
// hand each other is read from and taken into the store by LanExchange.
//
// Every request and every answer is signed with the location's LAN key (see
// lan_signature.h); the key comes from the service, is kept in the secret
// store and is dropped when the device is unlinked. Without it the main till
// refuses everything and a till asks nothing. Client calls never raise: a
// failure gives none or false. Each call makes its own network client, so the
// device token of the shared client never reaches the local network.
//
// changed() fires when the role, the addresses, the discovered hub, the error
// or the peers change.
class LanHub : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kHttpPort = 8506;
    static constexpr quint16 kDiscoveryPort = 8507;
    static constexpr qint64 kAnswerWaitMs = 1000;
    static constexpr qint64 kMissRememberedMs = 30'000;
    static constexpr qint64 kStepMs = 2000;
    static constexpr qint64 kConnectedMs = 120'000;
    // A till reads no more of an answer than this: the cap of the service's
    // own answers.
    static constexpr qint64 kMaxAnswer = core::kDefaultMaxAnswerBytes;
    // A push holds no more entries than this.
    static constexpr qsizetype kMaxPushEntries = 10'000;

    static inline const QString kMainTillKey = QStringLiteral("velk.lan.mainTill");
    // Where the earlier form kept the nonces of requests answered, one key
    // each (the nonce in hex); read once into the journal and removed.
    static inline const QString kSeenNoncePrefix = QStringLiteral("velk.lan.seen.");
    static inline const QString kHubAddressKey = QStringLiteral("velk.lan.hubAddress");
    // The secret holding the location and its key (DevicePairing::clear
    // removes it).
    static inline const QString kKeySecret = QStringLiteral("velk.lan.key");

    // Where the hub listens and searches. The protocol's ports by default; a
    // test or a second till on one machine picks others (0: any free port).
    struct Ports
    {
        quint16 http = kHttpPort;
        quint16 discovery = kDiscoveryPort;
        QHostAddress listen = QHostAddress(QHostAddress::AnyIPv4);
        QHostAddress broadcast = QHostAddress(QHostAddress::Broadcast);
    };

    explicit LanHub(OfflineStore &store, QObject *parent = nullptr);
    ~LanHub() override;

    void setPorts(Ports ports) { m_ports = std::move(ports); }

    // ---- lifecycle ----

    // Nothing when it runs for this location already. Otherwise stops, takes
    // the location, reads the role and the fixed address, serves when this is
    // the main till, notifies, and completes once the location's key is read
    // back or fetched (or cannot be).
    QCoro::Task<> start(QString locationId);
    // Forgets the location, its key in memory, the discovered hub and the
    // peers; closes the server (dropping its connections) and the responder.
    // The role and the fixed address stay until the next start reads them.
    void stop();
    void setMainTill(bool on);
    // Trimmed; empty removes it. Forgets the discovered hub and the last probe.
    void setFixedAddress(const QString &text);

    // ---- what the device settings show ----

    const std::optional<QString> &locationId() const { return m_locationId; }
    bool isMainTill() const { return m_mainTill; }
    const std::optional<QString> &fixedAddress() const { return m_fixedAddress; }
    const std::optional<QString> &discoveredHub() const { return m_discoveredHub; }
    // Why the main till could not open its server or responder (the system's text).
    const std::optional<QString> &error() const { return m_error; }
    // Tills that made an accepted request in the last two minutes.
    int connectedTills();
    bool hasKey() const { return !m_key.isEmpty(); }
    // The ports bound while serving (0 when not).
    quint16 httpPort() const;
    quint16 discoveryPort() const;
    // Connections open to the server now, and the bytes that peers'
    // connections brought to it so far.
    int openConnections() const;
    qint64 bytesReceived() const;
    // Accepted requests whose answers wait for their nonces to reach the disk.
    int answersWaiting() const;
    // The file that keeps the nonces of answered requests across restarts.
    QString nonceJournalPath() const;

    // ---- client calls ----

    // Forgets the discovered hub and the last probe, then finds the hub.
    QCoro::Task<std::optional<QString>> discover();
    QCoro::Task<std::optional<Json>> fetchState();
    // The main till's state fetched and taken as this store's (LanExchange::
    // applyState); false without a main till or a readable answer, or when
    // the store moved to another state meanwhile.
    QCoro::Task<bool> pullState();
    QCoro::Task<std::optional<Json>> fetchTab(QString tableId);
    // True when the main till took the push (a signed 200).
    QCoro::Task<bool> pushPending(QList<Json> entries);

Q_SIGNALS:
    void changed();

private:
    struct Answer
    {
        bool reached = false; // a whole answer came and its signature holds
        int status = 0;
        QByteArray body;
    };

    void serve();
    void closeServer();
    void answerSearches();
    struct Asked;
    void handle(LanHttpRequest request, std::unique_ptr<LanHttpAnswer> responder);
    // The answer to an accepted request, once its nonce is kept (or could not be).
    void answer(const Asked &asked, LanHttpAnswer &responder, bool kept);
    // The window from the journal (and the earlier form's keys), once per path.
    void openJournal();
    QCoro::Task<std::optional<QString>> findHub();
    void forgetHub();
    QCoro::Task<Answer> call(QString hub, QByteArray method, QString path, QString query, QByteArray body);
    QCoro::Task<std::optional<Json>> fetchObject(QString path, QString query);
    // Reads the location's key from the secret store, else asks the service.
    QCoro::Task<> loadKey();
    // While the key is missing: one fetch at a time, one every half minute.
    void keyMissing();

    OfflineStore &m_store;
    Ports m_ports;
    std::optional<QString> m_locationId;
    bool m_mainTill = false;
    std::optional<QString> m_fixedAddress;
    LanTcpServer *m_tcp = nullptr;
    QObject *m_http = nullptr; // the HTTP server on m_tcp
    QUdpSocket *m_udp = nullptr;
    std::optional<QString> m_error;
    std::optional<QString> m_discoveredHub;
    std::optional<qint64> m_lastProbeMs; // monotonic
    QHash<QString, qint64> m_peers;      // address -> monotonic ms of its last request
    QByteArray m_key;
    bool m_keyLoading = false;
    std::optional<qint64> m_keyTriedMs;
    LanNonceWindow *m_nonces = nullptr;
    LanNonceJournal *m_journal = nullptr;
    quint64 m_run = 0; // counts starts and stops; late work of an older run drops its result
};

} // namespace velk::sync
