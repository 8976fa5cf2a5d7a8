#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "report_receipts.h"

class QHttpServerResponder;
class QTcpSocket;
class QTimer;

// The cloud service, played on loopback for tests and the demo run: real
// HTTP, in-memory state seeded from a JSON file, scripted answers, a request
// log. The client never learns it is not the real thing.
namespace standin {

using Json = nlohmann::ordered_json;
using Headers = QList<QPair<QByteArray, QByteArray>>;

struct Request
{
    QByteArray method; // "GET", "POST", ...
    QByteArray target; // raw request target: path and query as sent
    QString path;      // decoded path
    QUrlQuery query;
    Headers headers;
    QByteArray body;
    QHash<QString, QString> params; // {name} segments of the matched route

    QByteArray header(const QByteArray &name) const;
    // The body as JSON; a null value when it is not JSON.
    Json json() const;
    QString queryValue(const QString &key) const; // fully decoded
};

struct Reply
{
    int status = 200;
    QByteArray body;
    Headers headers;
    // Not empty: a server-sent-event stream. The head and `body` (the first
    // events) are written and the connection stays open under this key for
    // pushEvent().
    QString streamKey;
    // A cut answer: the head announces the whole body, only this many bytes of
    // it (of its chunked form when `chunked`) go out, then the connection
    // closes. -1 sends it all.
    int cutAfter = -1;
    bool chunked = false;
    // Not empty: the whole answer exactly as it goes on the wire, head and
    // framing included, for answers no well-behaved server gives. The
    // connection stays open after it (a kept-alive one), unless `cutAfter`
    // sends only that many of its bytes and closes.
    QByteArray raw;
    // A body made as it is read: `body` when given, else `total` bytes of 'x'
    // (-1: never ending), `chunk` bytes at a time, one piece every `everyMs`
    // of the current clock (0: as fast as the client takes them; nothing is
    // queued ahead of a client that stops reading). Sent chunked unless
    // `announced`, when the head gives the total.
    struct Trickle
    {
        qint64 total = -1;
        int chunk = 64 * 1024;
        int everyMs = 0;
        bool announced = false;
    };
    std::optional<Trickle> trickle;

    static Reply json(const Json &body, int status = 200);
    static Reply message(int status, const QString &message); // {"message": ...}
    static Reply empty(int status);
    static Reply eventStream(const QString &key, const QByteArray &firstEvents = {});
    // "event: <event>\ndata: <data>\n\n"; without an event, the data line alone.
    static QByteArray event(const QByteArray &event, const QByteArray &data = "{}");
};

// A scripted answer: replaces the route's own answer for a method and path.
struct Script
{
    int status = 200;
    QByteArray body;
    Headers headers;
    int delayMs = 0;   // answer later
    bool hang = false; // never answer (until reset)
    bool drop = false; // close the connection without an answer
    int cutAfter = -1; // see Reply::cutAfter
    bool chunked = false;
    QByteArray raw;                        // see Reply::raw
    std::optional<Reply::Trickle> trickle; // see Reply::trickle
    int times = -1;                        // how many requests it answers; -1 for all
    // The route runs first and its state changes stand; drop, hang or delay
    // then carry the route's own answer (the body and status above are unused):
    // a request applied whose answer is lost or late.
    bool applyFirst = false;
    // The answer waits for releaseHeld() (with applyFirst, the route's own):
    // a write the client hears of only when the test says.
    bool held = false;

    static Script fromJson(const Json &script);
};

class Server;

class StandIn : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<Reply(Request &)>;

    // seedPath empty: the demo seed built into the library.
    explicit StandIn(const QString &seedPath = {}, QObject *parent = nullptr);
    ~StandIn() override;

    // Binds 127.0.0.1 only; port 0 picks a free port. False when it cannot.
    bool listen(quint16 port = 0);
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>"

    // Scripted answers per method and path (path without the query).
    void script(const QByteArray &method, const QString &path, Script answer);
    void clearScripts();

    QList<Request> log() const { return m_log; }
    // The body bytes every drip answer (Reply::trickle) of this process has
    // put on the wire so far: what a client that stops reading still made
    // the stand-in send.
    static qint64 drippedBytes();
    QList<Request> logFor(const QByteArray &method, const QString &path) const;
    int count(const QByteArray &method, const QString &path) const;
    void clearLog() { m_log.clear(); }

    // The demo's open tabs (the seed's "demoTabs": rounds at several tables,
    // one with a course held back), opened now; the tests' seed has none.
    void addDemoTabs();
    // The orders board's demo (the seed's "demoOrders"): a counter order
    // with a course held back, a paid ready one, a table of two unpaid
    // rounds, and the unpaid checks the kitchen closed (two orders of one
    // check without a table, one at a table); the deliveries on the way and
    // delivered but unpaid beside the kitchen's new one, with their courier
    // on the staff; banquets of today (prepaid, with a pre-order), of
    // tomorrow and one already opened at a till.
    void addDemoOrders();
    // The demo's closed shift of yesterday (the seed's "pastShift") with its
    // paid receipts: each fiscal state, a weighed line, a discount with a
    // rounding, a service charge, one receipt refunded in part; and for the
    // reports, paid receipts over the 40 days before it. The tests' seed has
    // none.
    void addPastShift();
    // The demo's payroll: the location's staff clocked in this month and the
    // month before, and this month's bonus, fine and an advance paid from
    // yesterday's shift (added with addPastShift, else paid apart from the
    // till). The tests' seed has none.
    void addPayrollDemo();
    // Yesterday's and today's attendance at the centre (an overnight entry
    // and an open one) and three months of its expenses, an org-wide one
    // among them; all written in local time, as the office writes them.
    void addTimesheetDemo();

    // Gives the answers held back by scripts, oldest first; how many.
    int releaseHeld();

    // Keeps the state and the issued tokens in <folder>/state.json, written
    // after every request that may change them, so a stand-in started again
    // on the folder is the same service: devices stay paired, orders and
    // shifts stay, a delivery already taken is answered as before. True when
    // the folder held a state, which then replaces the seed's.
    bool keepStateIn(const QString &folder);
    void saveState() const;

    // Back to the seed: state, scripts, log, issued tokens; hanging answers end.
    void reset();

    // Down: connections are refused until up() (the listening port is kept).
    void setDown(bool down);
    bool isDown() const { return m_down; }

    // Open event streams (key empty: all of them).
    int openStreams(const QString &key = {}) const;
    // Writes one event to every open stream of the key; how many got it.
    int pushEvent(const QString &key, const QByteArray &event, const QByteArray &data = "{}");
    // Closes the streams of the key (empty: all) without a word.
    void dropStreams(const QString &key = {});
    // Writes the event to every open stream of the key over and over, as fast
    // as each client reads (a little is queued ahead of one that stops
    // reading, never more), streams opened later included, until
    // stopFlood(), which returns how many events it wrote.
    void floodEvents(const QString &key, const QByteArray &event, const QByteArray &data = "{}");
    quint64 stopFlood();

    // The stand-in's own time (monotonic ms) for leases it hands out; tests
    // give their clock so a lease runs out without waiting.
    void setClock(std::function<qint64()> monotonicMs) { m_clock = std::move(monotonicMs); }
    qint64 nowMs() const;

    // Mutable service state (organisation, locations, staff, menu, ...).
    Json &state() { return m_state; }
    const Json &state() const { return m_state; }
    // The paid receipts the reports are built from.
    ReportReceipts &reportReceipts() { return m_reportReceipts; }
    // An older server answers reports without their extended part.
    void setReportsExtended(bool extended) { m_reportsExtended = extended; }
    bool reportsExtended() const { return m_reportsExtended; }

    // Device tokens: the stand-in checks the bearer on location routes.
    QString issueToken(const QString &locationId, const QString &deviceId = {});
    // The location a token belongs to, empty when unknown.
    QString tokenLocation(const QByteArray &authorization) const;

    // Routes: "{name}" matches one path segment. Later routes of the same
    // pattern replace earlier ones.
    void route(const QByteArray &method, const QString &pattern, Handler handler);

    // The acting user of a request (body or query "userId"), checked to hold a
    // permission; empty Reply status 0 when allowed.
    Reply requirePermission(const Request &request, const QString &permission) const;
    const Json *staffById(const QString &userId) const;

    static QString defaultSeedPath();

private:
    void addSeedOrders(const char *key);
    void addDemoBanquets();
    friend class Server;
    struct Route
    {
        QByteArray method;
        QStringList segments;
        Handler handler;
    };
    void handle(Request request, std::function<void(const Reply &)> respond, std::function<void()> drop);
    Reply dispatch(Request &request);
    Reply control(Request &request);
    void installRoutes();
    static void placeToday(Json &seed);
    // The seed's planned shifts of the current week, on its days.
    static void placeThisWeek(Json &seed);
    void openStream(const QString &key, std::shared_ptr<QHttpServerResponder> responder, QTcpSocket *socket);
    void pruneStreams() const;
    void holdPort();
    void releasePort();

    std::unique_ptr<Server> m_server;
    quint16 m_port = 0;
    bool m_down = false;
    int m_portHold = -1; // the port kept while down
    QString m_seedPath;
    QString m_stateFile; // empty: the state lives in memory only
    Json m_seed;
    Json m_state;
    ReportReceipts m_reportReceipts;
    bool m_reportsExtended = true;
    QList<Route> m_routes;
    QHash<QString, QList<Script>> m_scripts;
    QList<Request> m_log;
    QHash<QString, QPair<QString, QString>> m_tokens; // token -> (locationId, deviceId)
    // Answers never given; holding them keeps their connections open.
    QList<std::function<void(const Reply &)>> m_hanging;
    // Answers held back by scripts, with what they answer.
    QList<std::pair<std::function<void(const Reply &)>, Reply>> m_held;
    bool m_dropAll = false;
    std::function<qint64()> m_clock;
    struct Stream;
    mutable std::vector<Stream> m_streams;
    QTimer *m_flood = nullptr;
    quint64 m_flooded = 0;
};

} // namespace standin
