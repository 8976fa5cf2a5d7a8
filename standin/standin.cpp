#include "standin.h"

#include "platform/checked_json.h"
#include "platform/clock.h"

#include "fiscal_queue.h"

#include <QAbstractHttpServer>
#include <QAbstractSocket>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace velk::platform;

// The seed lives in the library's resources; a static library must ask for them.
static void initStandinResources()
{
    // Kept outside the namespace below because Q_INIT_RESOURCE cannot be used inside one.
    Q_INIT_RESOURCE(standin);
}

namespace standin {

namespace {
qint64 g_dripped = 0;
} // namespace

qint64 StandIn::drippedBytes()
{
    return g_dripped;
}

// Names compare without regard to case, and the first match wins. An absent header and an empty
// one look the same to the caller.
QByteArray Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// A body that is missing or does not parse becomes null, not an exception, so handlers test
// is_object() before they look inside.
Json Request::json() const
{
    Json out = velk::platform::tryParseJson(body).value_or(Json(Json::value_t::discarded));
    return out.is_discarded() ? Json() : out;
}

QString Request::queryValue(const QString &key) const
{
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

// Bytes that are not valid UTF-8 are replaced instead of making dump() throw. The control log
// depends on this, as it returns request bodies exactly as they came in.
Reply Reply::json(const Json &body, int status)
{
    const std::string text = body.dump(-1, ' ', false, Json::error_handler_t::replace);
    return {status,
            QByteArray(text.data(), qsizetype(text.size())),
            {{"Content-Type", "application/json; charset=utf-8"}}};
}

Reply Reply::message(int status, const QString &message)
{
    return json(Json{{"message", message.toStdString()}}, status);
}

// Status 0 is not meant for the wire: requirePermission returns it to say that the caller may go
// on.
Reply Reply::empty(int status)
{
    return {status, {}, {}};
}

// The key is not sent to the client. It tells the server to leave the connection open after the
// first events and to file it under that key, where pushEvent finds it.
Reply Reply::eventStream(const QString &key, const QByteArray &firstEvents)
{
    Reply r{200, firstEvents, {{"Content-Type", "text/event-stream"}, {"Cache-Control", "no-cache"}}};
    r.streamKey = key;
    return r;
}

// An event "change" with data "{}" becomes "event: change", "data: {}" and a blank line that ends
// the block. Data is written behind a single "data: " prefix, so it has to be one line.
QByteArray Reply::event(const QByteArray &event, const QByteArray &data)
{
    const QByteArray block = "data: " + data + "\n\n";
    return event.isEmpty() ? block : "event: " + event + '\n' + block;
}

// An open event stream. The responder is kept because later events are written through it; the
// socket pointer turns null by itself when the connection is destroyed, which is how pruneStreams
// notices.
struct StandIn::Stream
{
    QString key;
    std::shared_ptr<QHttpServerResponder> responder;
    QPointer<QTcpSocket> socket;
};

// Reads a scripted answer from a control call. Without any keys it is an empty 200 that is given
// at once, in full and for as long as it stays queued. Header values must be strings, since
// get<std::string>() throws on other types.
Script Script::fromJson(const Json &script)
{
    Script s;
    s.status = script.value("status", 200);
    // "json" wins over "body" when both are given, and is written out compactly; "body" is sent as
    // the text it is.
    if (script.contains("json"))
        s.body = QByteArray::fromStdString(script["json"].dump());
    else
        s.body = QByteArray::fromStdString(script.value("body", std::string()));
    if (script.contains("headers") && script["headers"].is_object()) {
        for (auto it = script["headers"].begin(); it != script["headers"].end(); ++it)
            s.headers.append({QByteArray::fromStdString(it.key()),
                              QByteArray::fromStdString(it.value().get<std::string>())});
    }
    s.delayMs = script.value("delayMs", 0);
    s.hang = script.value("hang", false);
    s.applyFirst = script.value("applyFirst", false);
    s.held = script.value("held", false);
    s.drop = script.value("drop", false);
    // Below zero means not cut. Zero is a cut as well: headers go out and no body byte follows.
    s.cutAfter = script.value("cutAfter", -1);
    s.chunked = script.value("chunked", false);
    s.raw = QByteArray::fromStdString(script.value("raw", std::string()));
    // Only an object turns trickling on; an empty one gives an endless body in 64 KiB chunks, as
    // fast as the reader takes them.
    if (script.contains("trickle") && script["trickle"].is_object()) {
        const Json &t = script["trickle"];
        s.trickle = Reply::Trickle{.total = t.value("total", qint64(-1)),
                                   .chunk = t.value("chunk", 64 * 1024),
                                   .everyMs = t.value("everyMs", 0),
                                   .announced = t.value("announced", false)};
    }
    s.times = script.value("times", -1);
    return s;
}

// A std::function must be copyable while the responder can only be moved, so the callback shares
// this holder instead. All copies of the callback see the same pointer, and once one of them has
// taken or reset it the others find it empty.
struct PendingAnswer
{
    std::unique_ptr<QHttpServerResponder> responder;
};

class Server : public QAbstractHttpServer
{
public:
    explicit Server(StandIn *owner)
        : m_owner(owner)
    {}

protected:
    bool handleRequest(const QHttpServerRequest &req, QTcpSocket *socket) override
    {
        Request request;
        request.method = methodName(req.method());
        // The target keeps the encoding and the query for the log, whereas the path below is fully
        // decoded. Scripts, logs and routes match on the decoded path, so an encoded slash counts
        // as a separator there.
        request.target = req.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
        if (request.target.isEmpty())
            request.target = "/";
        request.path = req.url().path(QUrl::FullyDecoded);
        request.query = QUrlQuery(req.url());
        request.headers = req.headers();
        request.body = req.body();

        auto pending = std::make_shared<PendingAnswer>();
        // The responder is made now and kept, because a held, delayed or hanging answer is written
        // long after this function has returned.
        pending->responder = std::make_unique<QHttpServerResponder>(makeResponder(req, socket));
        QPointer<QTcpSocket> guard(socket);
        m_owner->handle(
            std::move(request),
            [owner = m_owner, pending, guard](const Reply &reply) {
                // The client may have gone in the meantime, or the answer may have been given
                // already; in both cases there is nothing left to write to.
                if (!guard || !pending->responder)
                    return;
                auto &r = *pending->responder;
                if (!reply.streamKey.isEmpty()) {
                    // No length: the body runs until the connection closes.
                    r.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
                    for (const auto &[name, value] : reply.headers)
                        r.writeHeader(name, value);
                    r.writeBody(reply.body);
                    // Ownership moves to the stream list, so the callback ending does not end the
                    // response.
                    owner->openStream(reply.streamKey, std::move(pending->responder), guard);
                    return;
                }
                if (reply.trickle) {
                    trickle(std::move(pending->responder), guard, reply);
                    return;
                }
                if (!reply.raw.isEmpty()) {
                    // Past the server's own writer; the responder lives as
                    // long as the connection, which it would otherwise end.
                    std::shared_ptr<QHttpServerResponder> held(std::move(pending->responder));
                    QObject::connect(guard, &QObject::destroyed, [held] {});
                    guard->write(reply.cutAfter < 0 ? reply.raw : reply.raw.left(reply.cutAfter));
                    // Closing this way lets the bytes already written go out first, so the client
                    // receives exactly the part before the cut. An abort would throw them away.
                    if (reply.cutAfter >= 0)
                        guard->disconnectFromHost();
                    return;
                }
                r.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
                bool typed = false;
                for (const auto &[name, value] : reply.headers) {
                    typed = typed || name.compare("Content-Type", Qt::CaseInsensitive) == 0;
                    r.writeHeader(name, value);
                }
                // Adds a type only when the reply names none in any spelling and there is a body
                // to describe, so a script can still send an odd type of its own.
                if (!typed && !reply.body.isEmpty())
                    r.writeHeader("Content-Type", "application/json; charset=utf-8");
                QByteArray body = reply.body;
                if (reply.chunked) {
                    r.writeHeader("Transfer-Encoding", "chunked");
                    // The whole body goes as one chunk followed by the closing one. A body of 26
                    // bytes is preceded by "1a", its length in hexadecimal.
                    body = QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n0\r\n\r\n";
                } else {
                    // States the full length even if the body is cut below, so the client can tell
                    // that bytes are missing.
                    r.writeHeader("Content-Length", QByteArray::number(body.size()));
                }
                if (reply.cutAfter < 0) {
                    r.writeBody(body);
                    pending->responder.reset();
                    return;
                }
                // For a chunked reply the cut counts the chunk's size line too, since the framing
                // is already part of the body here.
                r.writeBody(body.left(reply.cutAfter));
                guard->disconnectFromHost();
            },
            [guard] {
                // Queued, so the socket is not torn down while the server is still inside its
                // handling of this very request.
                if (guard)
                    QMetaObject::invokeMethod(guard, &QTcpSocket::abort, Qt::QueuedConnection);
            });
        return true;
    }

    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

    // Writes the next piece only once the socket has sent what it held, so
    // an endless body costs the stand-in no more than a piece or two.
    static void trickle(std::unique_ptr<QHttpServerResponder> responder, QPointer<QTcpSocket> socket,
                        const Reply &reply)
    {
        // Checked before a piece is added, so one piece may go beyond it. With the default chunk
        // of 65 536 bytes about 327 680 bytes can be waiting.
        static constexpr qint64 kQueuedAtMost = 256 * 1024;
        Reply::Trickle t = *reply.trickle;
        const QByteArray source = reply.body;
        // A real body fixes the total and overrides the scripted one; without a body the pieces
        // are filled with "x".
        if (!source.isEmpty())
            t.total = source.size();
        // A Content-Length needs both the wish to announce and a known total. An endless body is
        // chunked even if "announced" is set.
        const bool chunked = !t.announced || t.total < 0;
        responder->writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
        for (const auto &[name, value] : reply.headers)
            responder->writeHeader(name, value);
        if (chunked)
            responder->writeHeader("Transfer-Encoding", "chunked");
        else
            responder->writeHeader("Content-Length", QByteArray::number(t.total));
        // Writing an empty body ends the header block. The pieces below go straight to the socket,
        // past the responder, so this has to happen before the first of them.
        responder->writeBody(QByteArray());
        // Shared by all runs of the step, whose own captures are constant.
        auto sent = std::make_shared<qint64>(0);
        std::shared_ptr<QHttpServerResponder> held(std::move(responder));
        const auto step = [socket, held, sent, t, chunked, source](const std::function<void()> &stop) {
            if (socket->state() != QAbstractSocket::ConnectedState) {
                stop();
                return;
            }
            // A slow reader makes this run do nothing; the timer simply tries again on its next
            // tick.
            if (socket->bytesToWrite() > kQueuedAtMost)
                return;
            // A total of 150 000 with chunks of 65 536 goes out as 65 536, 65 536 and 18 928. The
            // last piece is shortened so that an announced length is met exactly.
            const qint64 n = t.total < 0 ? t.chunk : qMin<qint64>(t.chunk, t.total - *sent);
            const QByteArray piece = source.isEmpty() ? QByteArray(n, 'x') : source.mid(*sent, n);
            socket->write(chunked ? QByteArray::number(n, 16) + "\r\n" + piece + "\r\n" : piece);
            *sent += n;
            g_dripped += n;
            // An endless body has a negative total and does not end here; it runs until the client
            // closes the connection.
            if (t.total >= 0 && *sent >= t.total) {
                if (chunked)
                    socket->write("0\r\n\r\n");
                stop();
            }
        };
        // Both timers are children of the socket and go away with it. The step they hold owns the
        // responder, so that is released at the same time.
        if (t.everyMs > 0) {
            // Paced on the clock, so that a test clock paces it.
            auto *timer = new velk::platform::ClockTimer(socket);
            timer->setInterval(t.everyMs);
            QObject::connect(timer, &velk::platform::ClockTimer::timeout, socket,
                             [timer, step] { step([timer] { timer->stop(); }); });
            timer->start();
            return;
        }
        // An interval of 0 runs once per turn of the event loop, so a fast body does not keep
        // other requests waiting.
        auto *timer = new QTimer(socket);
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, socket,
                         [timer, step] { step([timer] { timer->stop(); }); });
        timer->start();
    }

private:
    // Gives the text form that routes, scripts and the log compare, in capitals.
    static QByteArray methodName(QHttpServerRequest::Method m)
    {
        switch (m) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Put:
            return "PUT";
        case QHttpServerRequest::Method::Delete:
            return "DELETE";
        case QHttpServerRequest::Method::Post:
            return "POST";
        case QHttpServerRequest::Method::Head:
            return "HEAD";
        case QHttpServerRequest::Method::Options:
            return "OPTIONS";
        case QHttpServerRequest::Method::Patch:
            return "PATCH";
        case QHttpServerRequest::Method::Connect:
            return "CONNECT";
        case QHttpServerRequest::Method::Trace:
            return "TRACE";
        default:
            return "UNKNOWN";
        }
    }

    StandIn *m_owner;
};

// A missing, unreadable or malformed file gives an empty object, so a first start without a state
// file needs no special case. Anything that parses is returned as it is, so callers still check
// its shape.
static Json loadJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Json::object();
    const QByteArray bytes = file.readAll();
    Json out = velk::platform::tryParseJson(bytes).value_or(Json(Json::value_t::discarded));
    return out.is_discarded() ? Json::object() : out;
}

QString StandIn::defaultSeedPath()
{
    return QStringLiteral(":/standin/demo.json");
}

StandIn::StandIn(const QString &seedPath, QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<Server>(this))
    , m_seedPath(seedPath.isEmpty() ? defaultSeedPath() : seedPath)
{
    // The order matters: the resources must be registered before the default seed can be read, and
    // the dates must be placed before the seed is copied. A reset copies this same seed again, so
    // its dates remain those of the moment the object was created.
    initStandinResources();
    m_seed = loadJson(m_seedPath);
    placeToday(m_seed);
    placeThisWeek(m_seed);
    m_state = m_seed;
    installRoutes();
}

// Matters only for an object destroyed while it is down, when it still holds the port's
// placeholder socket.
StandIn::~StandIn()
{
    if (m_portHold >= 0)
        ::close(m_portHold);
}

// Returns true if a saved state was taken over. On false the current state stays, but the file is
// set either way, so later writes are saved there.
bool StandIn::keepStateIn(const QString &folder)
{
    QDir().mkpath(folder);
    m_stateFile = QDir(folder).filePath(QStringLiteral("state.json"));
    const Json saved = loadJson(m_stateFile);
    const auto state = saved.find("state");
    if (state == saved.end() || !state->is_object())
        return false;
    m_state = *state;
    // Tokens issued before this call are dropped, as they belong to the state that was just
    // replaced. Saved entries that are not a pair of strings are skipped.
    m_tokens.clear();
    const Json tokens = saved.value("tokens", Json::object());
    for (const auto &[token, owner] : tokens.items()) {
        if (owner.is_array() && owner.size() == 2 && owner[0].is_string() && owner[1].is_string())
            m_tokens.insert(QString::fromStdString(token),
                            {QString::fromStdString(owner[0].get<std::string>()),
                             QString::fromStdString(owner[1].get<std::string>())});
    }
    return true;
}

// Without a folder from keepStateIn nothing is written and the state lives in memory only. Tokens
// are saved beside the state, so devices stay paired across a restart.
void StandIn::saveState() const
{
    if (m_stateFile.isEmpty())
        return;
    Json tokens = Json::object();
    for (auto it = m_tokens.cbegin(); it != m_tokens.cend(); ++it)
        tokens[it.key().toStdString()] = Json::array({it->first.toStdString(), it->second.toStdString()});
    const Json saved{{"state", m_state}, {"tokens", tokens}};
    // Through a temporary name: a stand-in killed mid-write keeps the last whole state.
    QSaveFile file(m_stateFile);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("velk-standin: cannot write %s", qPrintable(m_stateFile));
        return;
    }
    file.write(QByteArray::fromStdString(saved.dump()));
    if (!file.commit())
        qWarning("velk-standin: cannot write %s", qPrintable(m_stateFile));
}

void StandIn::placeToday(Json &seed)
{
    // Bookings of the demo day are written as a time of the business day
    // (UTC+5) so that they are always today's.
    const QTimeZone business = QTimeZone(5 * 3600);
    // The business day can differ from the UTC date: at 20:00 UTC it is already 01:00 of the next
    // day at UTC+5. A booking written as "19:00" becomes 14:00 UTC of the business date.
    const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(business).date();
    Json &reservations = seed["reservations"];
    if (!reservations.is_array())
        reservations = Json::array();
    for (Json &booking : reservations) {
        if (!booking.contains("startsAtToday") || !booking["startsAtToday"].is_string())
            continue;
        const QTime time = QTime::fromString(
            QString::fromStdString(booking["startsAtToday"].get<std::string>()), QStringLiteral("HH:mm"));
        booking["startsAt"] =
            QDateTime(today, time, business).toUTC().toString(Qt::ISODateWithMs).toStdString();
        // The helper key is removed, so clients see an ordinary booking; bookings that carry a
        // full time of their own are left alone.
        booking.erase("startsAtToday");
    }
    // Parties of the walk-in queue joined some minutes before the start.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Taken only after the loop over the bookings: adding a key to an ordered JSON object can move
    // its other members, which would leave the earlier reference dangling.
    Json &waitlist = seed["waitlist"];
    if (!waitlist.is_array())
        waitlist = Json::array();
    for (Json &entry : waitlist) {
        if (!entry.contains("createdMinutesAgo") || !entry["createdMinutesAgo"].is_number())
            continue;
        const qint64 ago = entry["createdMinutesAgo"].get<qint64>();
        // Counted from one moment for the whole queue, so the gaps between the parties stay as the
        // seed has them.
        entry["createdAt"] = now.addSecs(-60 * ago).toString(Qt::ISODateWithMs).toStdString();
        entry.erase("createdMinutesAgo");
    }
}

void StandIn::placeThisWeek(Json &seed)
{
    // The demo's planned shifts are written as a weekday and times of the
    // business day (UTC+5) so that they always fall in the current week; an
    // end not after the start is the next morning.
    const QTimeZone business = QTimeZone(5 * 3600);
    const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(business).date();
    // Qt numbers Monday 1 and Sunday 7, so a Thursday goes back three days and a Sunday six.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    // Copied out first and then erased, so the planning notation does not stay in the state that
    // clients read.
    const Json planned = seed.value("scheduleThisWeek", Json::object());
    seed.erase("scheduleThisWeek");
    if (!planned.is_object())
        return;
    const auto time = [](const Json &row, const char *key) {
        return QTime::fromString(QString::fromStdString(row.value(key, std::string())),
                                 QStringLiteral("HH:mm"));
    };
    for (const auto &[locationId, rows] : planned.items()) {
        Json &shifts = seed["store"][locationId]["schedule"];
        if (!shifts.is_array())
            shifts = Json::array();
        for (const Json &row : rows) {
            // Weekday 1 is Monday itself, hence the minus one; a row without a weekday falls on
            // Monday.
            const QDate day = monday.addDays(row.value("weekday", 1) - 1);
            const QDateTime start(day, time(row, "start"), business);
            QDateTime end(day, time(row, "end"), business);
            // A shift from 18:00 to 02:00 would end before it began, so its end moves one day on.
            // Equal times give a full day.
            if (end <= start)
                end = end.addDays(1);
            Json shift{{"id", row.value("id", std::string())},
                       {"userId", row.value("userId", std::string())},
                       {"staffId", row.value("userId", std::string())},
                       {"startAt", start.toUTC().toString(Qt::ISODateWithMs).toStdString()},
                       {"endAt", end.toUTC().toString(Qt::ISODateWithMs).toStdString()},
                       {"note", row.value("note", Json())}};
            shifts.push_back(shift);
        }
    }
}

// Adds two closed shifts and the orders of the later one to the current state. It does not look
// for records of an earlier call, so it should be called once between resets, or the same ids
// appear twice.
void StandIn::addPastShift()
{
    // Its times are written as times of the business day (UTC+5) before
    // today, so the shift is always yesterday's.
    const QTimeZone business = QTimeZone(5 * 3600);
    const QDate yesterday = QDateTime::currentDateTimeUtc().toTimeZone(business).date().addDays(-1);
    // Turns a clock time under one key into a full UTC time under another and removes the first.
    // An object without the helper key is left untouched.
    const auto place = [&](Json &object, const char *key, const char *at) {
        if (!object.contains(at) || !object[at].is_string())
            return;
        const QTime time =
            QTime::fromString(QString::fromStdString(object[at].get<std::string>()), QStringLiteral("HH:mm"));
        object[key] = QDateTime(yesterday, time, business).toUTC().toString(Qt::ISODateWithMs).toStdString();
        object.erase(at);
    };
    const Json past = m_seed.value("pastShift", Json::object());
    Json shift = past.value("shift", Json::object());
    place(shift, "openedAt", "openedAtYesterday");
    place(shift, "closedAt", "closedAtYesterday");
    for (const char *key : {"shifts", "orders"}) {
        if (!m_state[key].is_array())
            m_state[key] = Json::array();
    }
    // Three days back an evening shift that ran past midnight, with the
    // change put in and the cash collected after midnight, short by 1 500.
    const auto olderAt = [&](int daysBack, int hour, int minute) {
        return QDateTime(yesterday.addDays(-daysBack), QTime(hour, minute), business)
            .toUTC()
            .toString(Qt::ISODateWithMs)
            .toStdString();
    };
    // The figures have to agree with each other: 30 000 000 at opening plus 10 000 000 put in less
    // 15 000 000 collected gives the expected 25 000 000, and a count of 24 850 000 leaves -150
    // 000. Amounts are in hundredths, so that is the 1 500 short.
    m_state["shifts"].push_back({{"id", "shift-past-0"},
                                 {"locationId", shift.value("locationId", Json())},
                                 {"status", "closed"},
                                 {"openedById", "u-cashier"},
                                 {"openedByName", "Тимур Юсупов"},
                                 {"openedAt", olderAt(2, 18, 0)},
                                 {"closedById", "u-cashier"},
                                 {"closedAt", olderAt(1, 1, 40)},
                                 {"openingCash", 30000000},
                                 {"countedCash", 24850000},
                                 {"expectedCash", 25000000},
                                 {"difference", -150000},
                                 {"cashOps", Json::array({{{"id", "cash-past-0a"},
                                                           {"type", "deposit"},
                                                           {"amount", 10000000},
                                                           {"userId", "u-owner"},
                                                           {"comment", "Размен"},
                                                           {"at", olderAt(2, 19, 5)}},
                                                          {{"id", "cash-past-0b"},
                                                           {"type", "withdrawal"},
                                                           {"amount", 15000000},
                                                           {"userId", "u-owner"},
                                                           {"comment", "Инкассация"},
                                                           {"at", olderAt(1, 1, 15)}}})}});
    m_state["shifts"].push_back(shift);
    // What one portion of a dish takes from stock, for the stock history's sales.
    m_state["stockUse"] = past.value("stockUse", Json::object());
    // Each order is a copy, so the seed keeps its helper keys and another call after a reset can
    // place them again.
    for (Json order : past.value("orders", Json::array())) {
        place(order, "createdAt", "createdAtYesterday");
        order["locationId"] = shift.value("locationId", Json());
        order["shiftId"] = shift.value("id", Json());
        order["cashierId"] = shift.value("openedById", Json());
        order["status"] = "closed";
        order["paid"] = true;
        order["source"] = "pos";
        order["receivedAt"] = order.value("createdAt", Json());
        order["closedAt"] = order.value("createdAt", Json());
        // The kitchen's times: each dish sent with the order and marked
        // ready its minutes later.
        const QDateTime created = QDateTime::fromString(
            QString::fromStdString(order.value("createdAt", std::string())), Qt::ISODateWithMs);
        for (Json &line : order["lines"]) {
            if (!line.contains("readyAfterMinutes"))
                continue;
            line["firedAt"] = order["createdAt"];
            line["readyAt"] = created.addSecs(60 * line.value("readyAfterMinutes", qint64(0)))
                                  .toString(Qt::ISODateWithMs)
                                  .toStdString();
            line.erase("readyAfterMinutes");
        }
        // Refunds take the shift's closing time, which puts them after the sales in its ledger.
        if (order.contains("refunds")) {
            for (Json &refund : order["refunds"])
                refund["at"] = shift.value("closedAt", Json());
        }
        m_state["orders"].push_back(order);
        // The receipts get the order first and then its refunds, so a refund is handed over after
        // the sale it belongs to.
        m_reportReceipts.addOrder(*this, order);
        for (const Json &refund : order.value("refunds", Json::array()))
            m_reportReceipts.addRefund(*this, &order, refund, refund.value("amount", qint64(0)));
    }
    // Midnight of the business day at UTC+5, which is 19:00 UTC on the date before.
    const QDateTime todayStart(QDateTime::currentDateTimeUtc().toTimeZone(business).date(), QTime(0, 0),
                               business);
    m_reportReceipts.seedHistory(*this, QString::fromStdString(shift.value("locationId", std::string())),
                                 todayStart.toMSecsSinceEpoch());
}

// Fills a timesheet and an expense list for the demo. Times here are the machine's local ones,
// written without a zone, unlike the UTC times that the other demo helpers store.
void StandIn::addTimesheetDemo()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    const auto local = [](const QDateTime &at) {
        return at.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")).toStdString();
    };
    const auto at = [](QDate day, int hour, int minute) { return QDateTime(day, QTime(hour, minute)); };
    Json &attendance = m_state["store"]["org"]["attendance"];
    if (!attendance.is_array())
        attendance = Json::array();
    const auto entry = [&](const char *id, const char *userId, const QDateTime &in, const Json &out) {
        attendance.push_back({{"id", id},
                              {"userId", userId},
                              {"locationId", "loc-center"},
                              {"clockedInAt", local(in)},
                              {"clockedOutAt", out}});
    };
    const QDate yesterday = today.addDays(-1);
    entry("att-sheet-1", "u-cashier", at(yesterday, 9, 5), local(at(yesterday, 18, 0)));
    entry("att-sheet-2", "u-cook", at(yesterday, 22, 0), local(at(today, 6, 0)));
    // Still on shift: clocked in two hours ago, never before today.
    const QDateTime open = std::max(at(today, 0, 0), now.addSecs(-2 * 3600));
    entry("att-sheet-3", "u-waiter", at(today, open.time().hour(), open.time().minute()), Json());

    // The attendance list is finished with by now. Adding a key to the store can move its other
    // members, so the reference to that list must not be used from here on.
    Json &expenses = m_state["store"]["loc-center"]["expenses"];
    if (!expenses.is_array())
        expenses = Json::array();
    int n = 0;
    // An expense of the whole organisation carries a null location, though it is kept in this
    // location's list like the others.
    const auto expense = [&](const char *category, qint64 amount, const char *note, bool wholeOrg,
                             QDate day) {
        expenses.push_back({{"id", "exp-demo-" + std::to_string(++n)},
                            {"category", category},
                            {"amount", amount},
                            {"note", note},
                            {"locationId", wholeOrg ? Json() : Json("loc-center")},
                            {"incurredAt", local(at(day, 0, 0))}});
    };
    const QDate month(today.year(), today.month(), 1);
    // Covers the two months before this one and the current month, each from its first day.
    for (int back = 2; back >= 0; --back) {
        const QDate first = month.addMonths(-back);
        expense("Аренда", 300000000, "Помещение на Амира Темура", false, first);
        // Nine days after the first is the 10th. In the current month the bill is added only once
        // that day has come, so no expense lies in the future.
        if (first.addDays(9) <= today)
            expense("Коммунальные", 45000000, "Свет, газ, вода", false, first.addDays(9));
    }
    expense("Реклама", 120000000, "Баннеры для всех точек", true, month.addMonths(-1).addDays(14));
    expense("Прочее", 150050, "Канцтовары", false, month.addMonths(-2).addDays(4));
}

// Adds worked hours and payroll entries that agree with each other across the attendance list, the
// payroll list and a shift's drawer. To link the advance to a drawer, the shift it looks for must
// already be in the state.
void StandIn::addPayrollDemo()
{
    const QTimeZone business = QTimeZone(5 * 3600);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDate today = now.toTimeZone(business).date();
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate lastMonth = monthStart.addMonths(-1);
    const auto iso = [](const QDateTime &at) { return at.toUTC().toString(Qt::ISODateWithMs).toStdString(); };
    const auto at = [&](QDate day, int hour, int minute) {
        return QDateTime(day, QTime(hour, minute), business);
    };
    Json &attendance = m_state["store"]["org"]["attendance"];
    if (!attendance.is_array())
        attendance = Json::array();
    int n = 0;
    // Skips hours that are empty or not over yet. Shortly after midnight the last entry below
    // would begin at 00:00 and end fifteen minutes ago, yesterday, so it is left out.
    const auto worked = [&](const char *userId, const QDateTime &in, const QDateTime &out) {
        if (out <= in || out > now)
            return;
        attendance.push_back({{"id", "att-demo-" + std::to_string(++n)},
                              {"userId", userId},
                              {"locationId", "loc-center"},
                              {"clockedInAt", iso(in)},
                              {"clockedOutAt", iso(out)}});
    };
    worked("u-cashier", at(lastMonth.addDays(9), 9, 0), at(lastMonth.addDays(9), 18, 30));
    worked("u-waiter", at(lastMonth.addDays(10), 10, 0), at(lastMonth.addDays(10), 16, 0));
    // This month: its first day, and the hours before now today.
    if (today.day() > 1) {
        worked("u-cashier", at(monthStart, 9, 0), at(monthStart, 17, 45));
        worked("u-waiter", at(monthStart, 11, 0), at(monthStart, 19, 0));
    }
    worked("u-cashier", std::max(at(today, 0, 0), now.addSecs(-6 * 3600)), now.addSecs(-15 * 60));

    // Points into the state's list of shifts, so no shift may be added or removed until the last
    // use below. Null means there is no such shift, and the advance is then recorded as not paid
    // from cash.
    Json *shift = nullptr;
    for (Json &row : m_state["shifts"]) {
        if (row.value("id", std::string()) == "shift-past-1")
            shift = &row;
    }
    const std::string month = today.toString(QStringLiteral("yyyy-MM")).toStdString();
    const std::string when = iso(now.addSecs(-30 * 60));
    Json &payroll = m_state["store"]["loc-center"]["payroll"];
    if (!payroll.is_array())
        payroll = Json::array();
    const Json owner = "Азиза Каримова";
    payroll.push_back({{"id", "pay-demo-1"},
                       {"userId", "u-cashier"},
                       {"kind", "bonus"},
                       {"amount", 5000000},
                       {"periodMonth", month},
                       {"note", "За выручку"},
                       {"fromCash", false},
                       {"createdAt", when},
                       {"createdById", "u-owner"},
                       {"createdByName", owner}});
    payroll.push_back({{"id", "pay-demo-2"},
                       {"userId", "u-cashier"},
                       {"kind", "fine"},
                       {"amount", 1000000},
                       {"periodMonth", month},
                       {"note", "Опоздание"},
                       {"fromCash", false},
                       {"createdAt", when},
                       {"createdById", "u-owner"},
                       {"createdByName", owner}});
    Json advance{{"id", "pay-demo-3"},           {"userId", "u-cashier"}, {"kind", "advance"},
                 {"amount", 20000000},           {"periodMonth", month},  {"note", nullptr},
                 {"fromCash", shift != nullptr}, {"createdAt", when},     {"createdById", "u-owner"},
                 {"createdByName", owner}};
    if (shift) {
        // Paid out of yesterday's drawer, before it was closed.
        advance["createdAt"] = shift->value("closedAt", Json(when));
        // The link runs both ways: the advance names the shift and the drawer operation, and the
        // operation names the payroll entry. The cash book shows the operation as payroll, not as
        // a plain withdrawal, because of that last key.
        advance["shiftId"] = "shift-past-1";
        advance["cashOpId"] = "cash-demo-1";
        (*shift)["cashOps"].push_back({{"id", "cash-demo-1"},
                                       {"type", "withdrawal"},
                                       {"amount", 20000000},
                                       {"userId", "u-owner"},
                                       {"comment", "Зарплата: Тимур Юсупов"},
                                       {"payrollEntryId", "pay-demo-3"},
                                       {"at", advance["createdAt"]}});
    }
    payroll.push_back(advance);
}

void StandIn::addDemoTabs()
{
    // The key matters beyond finding the seed's list: addSeedOrders gives orders under this one no
    // creation or payment time.
    addSeedOrders("demoTabs");
}

// Then the kitchen's: a takeaway, a table's priority order, a delivery
// running late and a ready counter order, their dishes in every state.
void StandIn::addDemoOrders()
{
    addSeedOrders("demoOrders");
    addSeedOrders("demoKitchenOrders");
    addSeedOrders("demoDeliveries");
    Json &staff = m_state["staff"];
    for (const Json &courier : m_seed.value("demoCouriers", Json::array()))
        staff.push_back(courier);
    addDemoBanquets();
}

// Banquets of the device's own calendar days, so that "today" reads as today
// on the machine that runs the demo, whatever its time zone.
void StandIn::addDemoBanquets()
{
    Json &reservations = m_state["reservations"];
    if (!reservations.is_array())
        reservations = Json::array();
    // The local calendar day is meant here, not the UTC+5 business day used for bookings and
    // shifts; the time is local as well until it is converted to UTC.
    const QDate today = QDate::currentDate();
    for (Json banquet : m_seed.value("demoBanquets", Json::array())) {
        const QTime time = QTime::fromString(
            QString::fromStdString(banquet.value("startsAtLocal", std::string())), QStringLiteral("HH:mm"));
        const QDateTime starts(today.addDays(banquet.value("daysAhead", 0)), time);
        banquet["startsAt"] = starts.toUTC().toString(Qt::ISODateWithMs).toStdString();
        banquet.erase("startsAtLocal");
        banquet.erase("daysAhead");
        reservations.push_back(banquet);
    }
}

// Copies the orders under one seed key into the state and turns each "minutes ago" into a time.
// All are measured from a single moment, so orders received 5 and 25 minutes ago stay exactly 20
// minutes apart. Helper keys are erased from the copies only.
void StandIn::addSeedOrders(const char *key)
{
    Json &orders = m_state["orders"];
    if (!orders.is_array())
        orders = Json::array();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (Json order : m_seed.value(key, Json::array())) {
        const qint64 ago = order.value("receivedMinutesAgo", 0);
        order.erase("receivedMinutesAgo");
        const std::string at = now.addSecs(-60 * ago).toString(Qt::ISODateWithMs).toStdString();
        order["receivedAt"] = at;
        // A delivery's steps so far, as minutes before now.
        for (const auto &[ago, at] : {std::pair{"onTheWayMinutesAgo", "onTheWayAt"},
                                      std::pair{"deliveredMinutesAgo", "deliveredAt"}}) {
            // Within this loop the two names are JSON keys that hide the number and the time
            // declared above; after the loop the outer ones apply again.
            if (order.contains(ago)) {
                order[at] =
                    now.addSecs(-60 * order.value(ago, qint64(0))).toString(Qt::ISODateWithMs).toStdString();
                order.erase(ago);
            }
        }
        // Indexing adds a null "delivery" to an order that has none, so the type is checked before
        // anything is read from it.
        if (Json &delivery = order["delivery"]; delivery.is_object() && delivery.contains("atMinutesAhead")) {
            const qint64 ahead = delivery.value("atMinutesAhead", 0);
            delivery["at"] = now.addSecs(60 * ahead).toString(Qt::ISODateWithMs).toStdString();
            delivery.erase("atMinutesAhead");
        }
        // For orders other than the open tabs, receiving, creating and paying share one moment. An
        // order not marked paid gets no payment time, because the cash book reads that time alone
        // as proof of payment.
        if (std::string_view(key) != "demoTabs") {
            order["createdAt"] = at;
            if (order.value("paid", false))
                order["paidAt"] = at;
        }
        for (Json &line : order["lines"]) {
            // A line counts as sent to the kitchen unless the seed says otherwise; an unsent one
            // gets an explicit null.
            if (line.value("fired", true))
                line["firedAt"] = at;
            else
                line["firedAt"] = nullptr;
            line.erase("fired");
        }
        orders.push_back(order);
    }
}

qint64 StandIn::nowMs() const
{
    if (m_clock)
        return m_clock();
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

// Port 0 lets the system choose; the port actually taken is remembered, because baseUrl needs it
// and setDown comes back on the same one. Zero from the server means failure.
bool StandIn::listen(quint16 port)
{
    m_port = m_server->listen(QHostAddress::LocalHost, port);
    return m_port != 0;
}

quint16 StandIn::port() const
{
    return m_port;
}

QString StandIn::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_port);
}

// Scripts for one method and path queue up and are used in the order they were added. The path is
// the decoded one without a query, since that is what handle looks up.
void StandIn::script(const QByteArray &method, const QString &path, Script answer)
{
    m_scripts[QString::fromLatin1(method) + u' ' + path].append(answer);
}

void StandIn::clearScripts()
{
    m_scripts.clear();
}

// Finds scripted and dropped requests as well, since handle logs before it decides on an answer.
// Control calls are not in the log.
QList<Request> StandIn::logFor(const QByteArray &method, const QString &path) const
{
    QList<Request> out;
    for (const auto &r : m_log) {
        if (r.method == method && r.path == path)
            out.append(r);
    }
    return out;
}

int StandIn::count(const QByteArray &method, const QString &path) const
{
    return int(logFor(method, path).size());
}

// Returns to the seed and ends whatever is still pending. The flood stops before its streams are
// dropped, and the state is replaced before the waiting requests are answered, so nothing that
// follows their answers sees the old one. Routes stay registered.
void StandIn::reset()
{
    stopFlood();
    dropStreams();
    m_state = m_seed;
    m_reportReceipts.clear();
    m_reportsExtended = true;
    m_scripts.clear();
    m_log.clear();
    m_tokens.clear();
    // Hanging answers are given now, not dropped: a dropped one keeps its
    // connection open, and a client that gave up on it keeps it too (it
    // watches for a late 426); when that connection is closed later (the
    // service going down in another test), the client's HTTP stack sends the
    // read again on its own, and the copy lands in the next test's log.
    for (const auto &respond : std::exchange(m_hanging, {}))
        respond(Reply::json({{"message", "stand-in reset"}}, 503));
    releaseHeld();
    m_dropAll = false;
    // Does nothing unless the service was taken down; then it listens again on its old port.
    setDown(false);
    // Saved here as well, because a reset asked for with GET is not saved by handle.
    saveState();
}

// Gives each held request the reply that was settled when it came in, and returns how many there
// were. The list is emptied first, so a request held while these run waits for the next release.
int StandIn::releaseHeld()
{
    const auto held = std::exchange(m_held, {});
    for (const auto &[respond, reply] : held)
        respond(reply);
    return int(held.size());
}

// Acts only on a change, since a second "down" would find nothing to close and a second "up" would
// try to listen twice.
void StandIn::setDown(bool down)
{
    if (down == m_down)
        return;
    m_down = down;
    for (QTcpServer *server : m_server->servers()) {
        if (down) {
            server->close();
            // Kept-alive connections go too: a service that is down answers nobody.
            for (QTcpSocket *socket : server->findChildren<QTcpSocket *>())
                socket->abort();
            for (QTcpSocket *socket : m_server->findChildren<QTcpSocket *>())
                socket->abort();
            // Only after the server has closed its socket can the placeholder bind the same port;
            // on the way up the order is reversed.
            holdPort();
        } else {
            releasePort();
            if (!server->listen(QHostAddress::LocalHost, m_port))
                qWarning("stand-in: port %u could not be taken back: %s", unsigned(m_port),
                         qPrintable(server->errorString()));
        }
    }
}

// While down the port stays bound without listening: a caller is refused as
// by a stopped service, and no other socket of the machine (an outgoing
// connection of a test running beside this one) can take the port, so the
// service comes back on it.
void StandIn::holdPort()
{
    // Lets go of an earlier placeholder first, so its descriptor is not lost when the field is
    // overwritten.
    releasePort();
    // Close-on-exec keeps a child process from inheriting the socket and holding the port after
    // this one has released it.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    // Connections closed a moment ago can linger on the port and would otherwise make the bind
    // fail.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // If the port cannot be bound, the service is down all the same; it just holds no reservation,
    // and releasePort then has nothing to do.
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return;
    }
    m_portHold = fd;
}

void StandIn::releasePort()
{
    if (m_portHold < 0)
        return;
    ::close(m_portHold);
    m_portHold = -1;
}

// Stores the token with its location and device. Earlier tokens of the same device stay valid, as
// nothing here removes them.
QString StandIn::issueToken(const QString &locationId, const QString &deviceId)
{
    const QString token = QStringLiteral("tok-") +
                          QString::number(QRandomGenerator::global()->generate64(), 16) +
                          QString::number(QRandomGenerator::global()->generate64(), 16);
    m_tokens.insert(token, {locationId, deviceId});
    return token;
}

// Seven is the length of "Bearer " with its space. An absent or unknown token gives an empty
// string, which cannot equal a path segment, because dispatch drops empty ones.
QString StandIn::tokenLocation(const QByteArray &authorization) const
{
    if (!authorization.startsWith("Bearer "))
        return {};
    return m_tokens.value(QString::fromUtf8(authorization.mid(7))).first;
}

// Registering the same method and pattern again replaces the handler and moves the route to the
// end. Placeholder names are part of the pattern, so "{id}" and "{name}" in the same place make
// two routes, of which the earlier one answers.
void StandIn::route(const QByteArray &method, const QString &pattern, Handler handler)
{
    const QStringList segments = pattern.split(u'/', Qt::SkipEmptyParts);
    m_routes.removeIf([&](const Route &r) { return r.method == method && r.segments == segments; });
    m_routes.append({method, segments, std::move(handler)});
}

// Returns a pointer into the state, good only until the staff list changes or the state is
// replaced by a reset.
const Json *StandIn::staffById(const QString &userId) const
{
    const auto &staff = m_state["staff"];
    if (!staff.is_array())
        return nullptr;
    for (const auto &member : staff) {
        if (member.value("id", std::string()) == userId.toStdString())
            return &member;
    }
    return nullptr;
}

// A reply with status 0 means allowed and must not be sent; any other reply is the refusal, ready
// to return. An owner passes without a list of permissions.
Reply StandIn::requirePermission(const Request &request, const QString &permission) const
{
    QString userId = request.queryValue(QStringLiteral("userId"));
    const Json body = request.json();
    // A user named in the body takes precedence over one in the query.
    if (body.is_object() && body.contains("userId") && body["userId"].is_string())
        userId = QString::fromStdString(body["userId"].get<std::string>());
    const Json *member = staffById(userId);
    if (!member)
        return Reply::message(403, QStringLiteral("Пользователь не найден"));
    if (member->value("role", std::string()) == "owner")
        return Reply::empty(0);
    const Json perms = member->value("permissions", Json::array());
    for (const auto &p : perms) {
        if (p.is_string() && p.get<std::string>() == permission.toStdString())
            return Reply::empty(0);
    }
    return Reply::message(403, QStringLiteral("Недостаточно прав"));
}

void StandIn::handle(Request request, std::function<void(const Reply &)> respond, std::function<void()> drop)
{
    // Whatever a write changed is on disk before the next request is read.
    const bool writes = request.method != "GET" && request.method != "HEAD";
    // Runs on each way out of this function, so writes that a script answers, holds or drops are
    // saved too. Changes made by a GET wait for the next write.
    const auto save = qScopeGuard([this, writes] {
        if (writes)
            saveState();
    });
    // Comes before the log and the drop switch, so control calls still work while the service
    // plays dead and do not show among the requests under test.
    if (request.path.startsWith(u"/__standin/")) {
        respond(control(request));
        return;
    }
    m_log.append(request);
    if (m_dropAll) {
        drop();
        return;
    }

    const QString key = QString::fromLatin1(request.method) + u' ' + request.path;
    auto scripted = m_scripts.find(key);
    if (scripted != m_scripts.end() && !scripted->isEmpty()) {
        // A copy, because the next step may remove the original from the queue.
        Script s = scripted->first();
        // With 2 uses, the first request leaves 1 and the second leaves 0 and removes the script,
        // so the third gets the next in the queue. A count of zero or below is not counted down,
        // so such a script hides those queued after it.
        if (s.times > 0 && --scripted->first().times == 0)
            scripted->removeFirst();
        // Runs the real handler before the answer is dropped, hung or held: the change is made but
        // the client does not hear of it. If an answer is sent after all, it is the handler's own,
        // and the script's status and body go unused.
        const std::optional<Reply> own = s.applyFirst ? std::optional(dispatch(request)) : std::nullopt;
        if (s.drop) {
            drop();
            return;
        }
        if (s.hang) {
            // Unlike a held answer, which releaseHeld gives as scripted, this one waits until a
            // reset answers it with 503.
            m_hanging.append(std::move(respond));
            return;
        }
        Reply reply = own ? *own : Reply{s.status, s.body, s.headers};
        if (!own) {
            reply.cutAfter = s.cutAfter;
            reply.chunked = s.chunked;
            reply.raw = s.raw;
            reply.trickle = s.trickle;
        }
        if (s.held) {
            m_held.append({std::move(respond), reply});
            return;
        }
        if (s.delayMs > 0) {
            QTimer::singleShot(s.delayMs, this, [respond, reply] { respond(reply); });
            return;
        }
        respond(reply);
        return;
    }
    respond(dispatch(request));
}

Reply StandIn::dispatch(Request &request)
{
    // Empty parts are dropped, so doubled or trailing slashes make no difference to the match.
    const QStringList segments = request.path.split(u'/', Qt::SkipEmptyParts);
    // Location routes need the device's bearer token for that location.
    static const QStringList open = {QStringLiteral("pair"), QStringLiteral("register"),
                                     QStringLiteral("verify-registration"), QStringLiteral("device-token")};
    // For /api/pos/loc-center/menu the third part, loc-center, is the location the token must
    // belong to. The names in the list above stand in the same place but are calls made without a
    // token.
    if (segments.size() >= 3 && segments[0] == u"api" && segments[1] == u"pos" &&
        !open.contains(segments[2])) {
        // A device the service no longer knows learns so from the menu call,
        // whatever token it shows: the answer that makes a till unlink.
        const QString deviceId = request.queryValue(QStringLiteral("deviceId"));
        if (request.method == "GET" && segments.size() == 4 && segments[3] == u"menu" &&
            !deviceId.isEmpty()) {
            const Json devices = m_state.value("devices", Json::object());
            const Json device = devices.is_object() ? devices.value(deviceId.toStdString(), Json()) : Json();
            // A device linked to another location gets the same answer as an unknown one. This
            // comes before the token check, whose 401 would otherwise hide the 410.
            if (!device.is_object() || device.value("locationId", std::string()) != segments[2].toStdString())
                return Reply::json(Json{{"error", "device-unlinked"}}, 410);
        }
        if (tokenLocation(request.header("Authorization")) != segments[2])
            return Reply::message(401, QStringLiteral("Unauthorized"));
    }
    // The first fitting route wins, in the order of registration, so a fixed path has to be
    // registered before a pattern that also fits it.
    for (const Route &r : m_routes) {
        if (r.method != request.method || r.segments.size() != segments.size())
            continue;
        QHash<QString, QString> params;
        bool match = true;
        for (qsizetype i = 0; i < segments.size() && match; ++i) {
            const QString &want = r.segments[i];
            // A part written as "{file}" takes whatever stands there and stores it under "file";
            // other parts must be equal, including case.
            if (want.startsWith(u'{') && want.endsWith(u'}'))
                params.insert(want.mid(1, want.size() - 2), segments[i]);
            else
                match = want == segments[i];
        }
        if (match) {
            request.params = params;
            return r.handler(request);
        }
    }
    // A known path asked with another method ends here as well, with 404 and not 405.
    return Reply::message(404, QStringLiteral("Not found"));
}

void StandIn::openStream(const QString &key, std::shared_ptr<QHttpServerResponder> responder,
                         QTcpSocket *socket)
{
    pruneStreams();
    m_streams.push_back({key, std::move(responder), socket});
}

// Runs before the list is read or added to. Streams that pass have a live, connected socket, which
// is why the loops that follow use it without a check.
void StandIn::pruneStreams() const
{
    std::erase_if(m_streams, [](const Stream &s) {
        return !s.socket || s.socket->state() != QAbstractSocket::ConnectedState;
    });
}

// An empty key counts the streams of all keys.
int StandIn::openStreams(const QString &key) const
{
    pruneStreams();
    return int(std::count_if(m_streams.begin(), m_streams.end(),
                             [&](const Stream &s) { return key.isEmpty() || s.key == key; }));
}

// Writes one event to each stream under the key and returns how many got it; 0 tells the caller
// that nobody was listening. The flush sends it without waiting for the event loop.
int StandIn::pushEvent(const QString &key, const QByteArray &event, const QByteArray &data)
{
    pruneStreams();
    int written = 0;
    for (const Stream &s : m_streams) {
        if (s.key != key)
            continue;
        s.responder->writeBody(Reply::event(event, data));
        s.socket->flush();
        ++written;
    }
    return written;
}

void StandIn::dropStreams(const QString &key)
{
    // The matching streams are moved out before any is aborted. An abort emits its signals at
    // once, and whatever reacts to them could otherwise change the list while it is being walked.
    std::vector<Stream> dropped;
    std::erase_if(m_streams, [&](Stream &s) {
        if (!key.isEmpty() && s.key != key)
            return false;
        dropped.push_back(std::move(s));
        return true;
    });
    for (const Stream &s : dropped) {
        if (s.socket)
            s.socket->abort();
    }
}

// Sends the same event over and over until stopFlood, to all streams under the key, including ones
// opened later. Starting a new flood ends the running one and discards its count.
void StandIn::floodEvents(const QString &key, const QByteArray &event, const QByteArray &data)
{
    static constexpr qint64 kQueuedAtMost = 256 * 1024;
    stopFlood();
    const QByteArray one = Reply::event(event, data);
    QByteArray batch;
    quint64 perBatch = 0;
    // Joins copies until the batch reaches 16 384 bytes: an event of 40 bytes is repeated 410
    // times. The block is not empty even without data, so the loop ends.
    for (; batch.size() < 16 * 1024; ++perBatch)
        batch += one;
    m_flood = new QTimer(this);
    m_flood->setInterval(0);
    connect(m_flood, &QTimer::timeout, this, [this, key, batch, perBatch] {
        pruneStreams();
        for (const Stream &s : m_streams) {
            // Skips a reader that lags behind, so unread events do not pile up without limit in
            // this process.
            if (s.key != key || s.socket->bytesToWrite() > kQueuedAtMost)
                continue;
            s.responder->writeBody(batch);
            // Counts per stream: two readers taking one batch of 410 add 820.
            m_flooded += perBatch;
        }
    });
    m_flood->start();
}

// Returns the number of events written since the flood began and sets it back to zero. Without a
// running flood it returns 0.
quint64 StandIn::stopFlood()
{
    delete m_flood;
    m_flood = nullptr;
    return std::exchange(m_flooded, 0);
}

Reply StandIn::control(Request &request)
{
    const QString what = request.path.mid(QStringLiteral("/__standin/").size());
    const Json body = request.json();
    if (what == u"script" && request.method == "POST" && body.is_object()) {
        script(QByteArray::fromStdString(body.value("method", std::string("GET"))),
               QString::fromStdString(body.value("path", std::string("/"))), Script::fromJson(body));
        return Reply::json(Json{{"ok", true}});
    }
    if (what == u"log") {
        Json out = Json::array();
        for (const auto &r : m_log) {
            Json headers = Json::object();
            // Names are put in lower case so that tests can look them up directly; if a header was
            // sent twice, the later value stays.
            for (const auto &[name, value] : r.headers)
                headers[name.toLower().toStdString()] = value.toStdString();
            out.push_back({{"method", r.method.toStdString()},
                           {"target", r.target.toStdString()},
                           {"headers", headers},
                           {"body", r.body.toStdString()}});
        }
        return Reply::json(out);
    }
    // An object without "legacy" counts as true and turns the extended part off; {"legacy": false}
    // turns it back on, and so does a POST without a body.
    if (what == u"reports-legacy" && request.method == "POST") {
        // An older server: reports without their extended part.
        setReportsExtended(!(body.is_object() && body.value("legacy", true)));
        return Reply::json(Json{{"ok", true}});
    }
    if (what == u"past-shift" && request.method == "POST") {
        addPastShift();
        return Reply::json(Json{{"ok", true}});
    }
    if (what == u"payroll-demo" && request.method == "POST") {
        addPayrollDemo();
        return Reply::json(Json{{"ok", true}});
    }
    if (what == u"timesheet-demo" && request.method == "POST") {
        addTimesheetDemo();
        return Reply::json(Json{{"ok", true}});
    }
    if (what == u"demo-tabs" && request.method == "POST") {
        addDemoTabs();
        return Reply::json(Json{{"ok", true}});
    }
    if (what == u"demo-orders" && request.method == "POST") {
        addDemoOrders();
        return Reply::json(Json{{"ok", true}});
    }
    if (what == u"prep-state" && request.method == "POST" && body.is_object() && body.contains("tableId")) {
        // The kitchen's state of one table: "normal", "warn", "late" or "ready".
        m_state["prepStates"][body.value("tableId", std::string())] = body.value("prepState", Json("normal"));
        return Reply::json(Json{{"ok", true}});
    }
    if (what == u"reset") {
        reset();
        return Reply::json(Json{{"ok", true}});
    }
    if (what == u"down" || what == u"up") {
        // Over HTTP "down" cannot close the port it is asked on; it drops
        // every service request instead until "up".
        m_dropAll = what == u"down";
        return Reply::json(Json{{"ok", true}});
    }
    // Answers with the number of streams reached, so a test can tell an event that went nowhere
    // from one that was delivered.
    if (what == u"event" && request.method == "POST" && body.is_object()) {
        const int written = pushEvent(QString::fromStdString(body.value("locationId", std::string())),
                                      QByteArray::fromStdString(body.value("event", std::string("change"))),
                                      QByteArray::fromStdString(body.value("data", std::string("{}"))));
        return Reply::json(Json{{"streams", written}});
    }
    if (what == u"drop-streams") {
        dropStreams(QString::fromStdString(body.is_object() ? body.value("locationId", std::string())
                                                            : std::string()));
        return Reply::json(Json{{"ok", true}});
    }
    // Hands out a working token without going through pairing; the location and device are taken
    // as given, known to the state or not.
    if (what == u"token" && body.is_object()) {
        const QString token = issueToken(QString::fromStdString(body.value("locationId", std::string())),
                                         QString::fromStdString(body.value("deviceId", std::string())));
        return Reply::json(Json{{"token", token.toStdString()}});
    }
    if (what == u"fiscal-job" && request.method == "POST" && body.is_object()) {
        // The queue object lasts for this one statement, as it does in the listing below, so a job
        // has to be kept outside it to be found again.
        const QString id =
            FiscalQueue(*this).enqueue(QString::fromStdString(body.value("locationId", std::string())),
                                       body.value("input", Json::object()));
        return Reply::json(Json{{"id", id.toStdString()}});
    }
    if (what == u"fiscal-jobs") {
        return Reply::json(FiscalQueue(*this).jobs(request.queryValue(QStringLiteral("locationId"))));
    }
    return Reply::message(404, QStringLiteral("Unknown control"));
}

} // namespace standin
