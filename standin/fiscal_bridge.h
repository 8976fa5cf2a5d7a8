#pragma once

#include "standin.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

// The local fiscal bridge, played on loopback: POST /fiscal/{moduleId}/receipt
// prints a receipt and answers for it. It records what it receives, answers
// as scripted, and prints a txid once: a txid it printed before gets the
// first answer again and prints nothing new. Over HTTP, /__bridge/script
// (POST {"answer": "receipt" | "without-data" | "refusal" | "bare" | "hang",
// "status", "code", "message"}), /__bridge/log and /__bridge/reset do the
// same as the calls below.
namespace standin {

class FiscalBridgeServer;

class FiscalBridge : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        enum class Kind {
            Receipt,            // 200 EP-0000 with data: prints
            ReceiptWithoutData, // 200 EP-0000, no data: prints all the same
            Refusal,            // status with code and message: prints nothing
            BareStatus,         // status without a body
            Hang,               // no answer at all
        };
        Kind kind = Kind::Receipt;
        int status = 200;
        QString code;
        QString message;

        static Answer receipt() { return {}; }
        static Answer withoutData() { return {.kind = Kind::ReceiptWithoutData}; }
        static Answer refusal(int status, QString code, QString message)
        {
            return {.kind = Kind::Refusal,
                    .status = status,
                    .code = std::move(code),
                    .message = std::move(message)};
        }
        static Answer bare(int status) { return {.kind = Kind::BareStatus, .status = status}; }
        static Answer hang() { return {.kind = Kind::Hang}; }
    };

    struct Received
    {
        QString moduleId;
        Headers headers;
        QByteArray body;
        Json json; // null when the body is not JSON
    };

    explicit FiscalBridge(QObject *parent = nullptr);
    ~FiscalBridge() override;

    // Binds 127.0.0.1 only; port 0 picks a free port.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_port; }
    QString baseUrl() const;

    // The next requests' answers, in order; a receipt once they run out.
    void script(Answer answer);
    QList<Received> received() const { return m_received; }
    // The txids printed, in printing order.
    QStringList printed() const { return m_printed; }
    // Requests held without an answer.
    int hanging() const { return int(m_hanging.size()); }
    // Back to nothing received, printed or scripted; hanging requests lose
    // their connections.
    void reset();

Q_SIGNALS:
    void requestReceived();

private:
    friend class FiscalBridgeServer;
    struct Pending;
    struct Given
    {
        int status;
        QByteArray body;
    };
    Given control(const QString &what, const QByteArray &body);
    // What to write back; nullopt to hold the request.
    std::optional<Given> answer(const QString &moduleId, const QByteArray &body);

    std::unique_ptr<FiscalBridgeServer> m_server;
    quint16 m_port = 0;
    QList<Answer> m_script;
    QList<Received> m_received;
    QStringList m_printed;
    QHash<QString, Given> m_firstAnswers; // by txid
    std::vector<std::shared_ptr<Pending>> m_hanging;
};

} // namespace standin
