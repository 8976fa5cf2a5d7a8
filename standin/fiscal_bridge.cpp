/*
 * Plays a fiscal receipt device over loopback HTTP. handleRequest sorts each request: a control
 * path goes to control(), a receipt POST is recorded and passed to answer(), and anything else
 * gets 404. answer() first replays the stored reply of a txid it has printed and only then takes
 * the next scripted answer, so a repeat uses up no script entry. A reply is written at once;
 * without one the request is parked in m_hanging, and its client waits until reset() aborts the
 * connection.
 */
#include "fiscal_bridge.h"

#include "platform/checked_json.h"

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>

using namespace velk::platform;

namespace standin {

struct FiscalBridge::Pending
{
    // Owned here because a held request outlives handleRequest. The socket is only watched: the
    // client may close it while the request is parked, and the QPointer then turns null.
    std::unique_ptr<QHttpServerResponder> responder;
    QPointer<QTcpSocket> socket;
};

class FiscalBridgeServer : public QAbstractHttpServer
{
public:
    explicit FiscalBridgeServer(FiscalBridge *owner)
        : m_owner(owner)
    {}

protected:
    bool handleRequest(const QHttpServerRequest &req, QTcpSocket *socket) override
    {
        auto pending = std::make_shared<FiscalBridge::Pending>();
        pending->responder = std::make_unique<QHttpServerResponder>(makeResponder(req, socket));
        pending->socket = socket;
        const QStringList segments = req.url().path().split(u'/', Qt::SkipEmptyParts);
        // Tested before the HTTP method, so control paths work with any method, and they return
        // before anything is added to m_received.
        if (segments.size() == 2 && segments[0] == u"__bridge") {
            write(*pending, m_owner->control(segments[1], req.body()));
            return true;
        }
        // "/fiscal/m1/receipt" splits into exactly three segments, with the module id in the
        // middle. Empty parts are skipped, so a trailing slash changes nothing.
        if (req.method() != QHttpServerRequest::Method::Post || segments.size() != 3 ||
            segments[0] != u"fiscal" || segments[2] != u"receipt") {
            write(*pending, {404, R"({"code":"EP-0404","message":"Not found"})"});
            return true;
        }
        FiscalBridge::Received received;
        received.moduleId = QUrl::fromPercentEncoding(segments[1].toUtf8());
        received.headers = req.headers();
        received.body = req.body();
        // A body that does not parse is still recorded: its raw bytes stay in body and json
        // becomes null.
        const Json parsed =
            velk::platform::tryParseJson(received.body).value_or(Json(Json::value_t::discarded));
        received.json = parsed.is_discarded() ? Json() : parsed;
        m_owner->m_received.append(received);

        // The request is already in m_received here, and the signal follows once the reply is
        // written or the request parked, so a listener finds received(), printed() and hanging()
        // up to date.
        if (auto given = m_owner->answer(received.moduleId, received.body))
            write(*pending, *given);
        else
            m_owner->m_hanging.push_back(std::move(pending));
        Q_EMIT m_owner->requestReceived();
        return true;
    }

    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    static void write(FiscalBridge::Pending &pending, const FiscalBridge::Given &given)
    {
        auto &r = *pending.responder;
        r.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(given.status));
        if (!given.body.isEmpty())
            r.writeHeader("Content-Type", "application/json; charset=utf-8");
        // Sent for an empty body too: a bare status then ends at length 0, and the client does not
        // wait for more bytes.
        r.writeHeader("Content-Length", QByteArray::number(given.body.size()));
        r.writeBody(given.body);
    }

    FiscalBridge *m_owner;
};

FiscalBridge::FiscalBridge(QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<FiscalBridgeServer>(this))
{}

FiscalBridge::~FiscalBridge()
{
    // Aborts the held connections while m_server still exists, since members are destroyed only
    // after this body.
    reset();
}

bool FiscalBridge::listen(quint16 port)
{
    // Holds the port really bound, which matters when 0 was asked for; 0 afterwards means that
    // binding failed.
    m_port = m_server->listen(QHostAddress::LocalHost, port);
    return m_port != 0;
}

QString FiscalBridge::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_port);
}

void FiscalBridge::script(Answer answer)
{
    m_script.append(std::move(answer));
}

void FiscalBridge::reset()
{
    m_script.clear();
    m_received.clear();
    m_printed.clear();
    m_firstAnswers.clear();
    // The list is emptied before the first abort, so code run by a disconnect sees no hanging
    // requests and cannot disturb this loop.
    for (const auto &pending : std::exchange(m_hanging, {})) {
        if (pending->socket)
            pending->socket->abort();
    }
}

FiscalBridge::Given FiscalBridge::control(const QString &what, const QByteArray &body)
{
    const Json request = velk::platform::tryParseJson(body).value_or(Json(Json::value_t::discarded));
    if (what == u"script" && request.is_object()) {
        // An empty object queues a plain receipt. The status, code and message are read for each
        // kind, but a bare answer uses just the status and only a refusal uses all three.
        const std::string kind = request.value("answer", std::string("receipt"));
        const int status = request.value("status", 200);
        const QString code = QString::fromStdString(request.value("code", std::string()));
        const QString message = QString::fromStdString(request.value("message", std::string()));
        if (kind == "receipt")
            script(Answer::receipt());
        else if (kind == "without-data")
            script(Answer::withoutData());
        else if (kind == "refusal")
            script(Answer::refusal(status, code, message));
        else if (kind == "bare")
            script(Answer::bare(status));
        else if (kind == "hang")
            script(Answer::hang());
        else
            return {400, R"({"message":"unknown answer"})"};
        return {200, R"({"ok":true})"};
    }
    if (what == u"log") {
        Json received = Json::array();
        for (const Received &r : m_received)
            received.push_back({{"moduleId", r.moduleId.toStdString()}, {"request", r.json}});
        Json printed = Json::array();
        for (const QString &txid : m_printed)
            printed.push_back(txid.toStdString());
        return {200, QByteArray::fromStdString(Json{{"received", received}, {"printed", printed}}.dump())};
    }
    if (what == u"reset") {
        reset();
        return {200, R"({"ok":true})"};
    }
    return {404, R"({"message":"unknown control"})"};
}

std::optional<FiscalBridge::Given> FiscalBridge::answer(const QString &moduleId, const QByteArray &body)
{
    const Json request = velk::platform::tryParseJson(body).value_or(Json(Json::value_t::discarded));
    // A txid that is missing, not a string or empty skips the replay below. It is refused with 400
    // only after a script entry has been taken, so a scripted hang, bare status or refusal wins
    // over that 400.
    const QString txid = request.is_object() && request.contains("txid") && request["txid"].is_string()
                             ? QString::fromStdString(request["txid"].get<std::string>())
                             : QString();
    // A txid printed before: the module would refuse a second fiscal receipt,
    // so the bridge answers for the one it printed.
    if (!txid.isEmpty() && m_firstAnswers.contains(txid))
        return m_firstAnswers.value(txid);

    const Answer next = m_script.isEmpty() ? Answer::receipt() : m_script.takeFirst();
    auto dump = [](const Json &json) { return QByteArray::fromStdString(json.dump()); };
    // Hang, bare status and refusal return before m_printed and m_firstAnswers change. After one
    // scripted refusal, the same txid sent again finds the script empty and prints normally.
    switch (next.kind) {
    case Answer::Kind::Hang:
        return std::nullopt;
    case Answer::Kind::BareStatus:
        return Given{next.status, {}};
    case Answer::Kind::Refusal:
        return Given{next.status,
                     dump(Json{{"code", next.code.toStdString()}, {"message", next.message.toStdString()}})};
    case Answer::Kind::Receipt:
    case Answer::Kind::ReceiptWithoutData:
        break;
    }
    if (!request.is_object() || txid.isEmpty())
        return Given{400, dump(Json{{"code", "EP-4000"}, {"message", "Неверный запрос"}})};

    m_printed.append(txid);
    // The txid is appended first, so the size counts this receipt: the third print for module "m1"
    // is "m1-000003". The count runs across modules and starts over after reset().
    const std::string receiptId =
        QStringLiteral("%1-%2").arg(moduleId).arg(m_printed.size(), 6, 10, QChar(u'0')).toStdString();
    Json answer{{"code", "EP-0000"}, {"message", "OK"}};
    if (next.kind == Answer::Kind::Receipt) {
        // The remainder has at most twelve digits and is padded with zeros, so 345 becomes
        // "000000000345".
        const std::string sign =
            QStringLiteral("%1").arg(qHash(txid) % 1000000000000ULL, 12, 10, QChar(u'0')).toStdString();
        answer["data"] = {
            {"receiptId", receiptId},
            {"fiscalInfo",
             {{"fiscalSign", sign},
              {"receiptURL", (baseUrl() + QStringLiteral("/receipts/")).toStdString() + receiptId}}}};
    }
    const Given given{200, dump(answer)};
    // The whole reply is kept, so a receipt first answered without data is repeated without data.
    m_firstAnswers.insert(txid, given);
    return given;
}

} // namespace standin
