#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "office/ai_error.h"
#include "office/ai_message.h"
#include "platform/namespaces.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::core {
class ApiRejected;
} // namespace velk::core

namespace velk::office {

// The chat of the AI assistant, without widgets: the conversation, the
// period it is about, one request at a time and the error of the last one.
// The service does all the analysis; a failed question leaves the chat as
// it was before it. Nothing is kept once the page closes.
class AiConversation : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLongestQuestion = 1000;
    static constexpr int kFirstPeriod = 30;
    static constexpr const char *kPermission = "reports.view";

    AiConversation(ServiceClient api, RosterUser user, QObject *parent = nullptr);

    const QList<AiMessage> &messages() const { return m_messages; }
    int period() const { return m_period; }
    bool isBusy() const { return m_busy; }
    const std::optional<AiError> &error() const { return m_error; }
    // The user may ask (officeCan "reports.view").
    bool allowed() const;

    // A question, trimmed; nothing for a blank one or one over 1000
    // characters. `clears` asks for `inputConsumed` once it is answered.
    QCoro::Task<> ask(QString text, bool clears = true);
    // The service's general analysis of the period.
    QCoro::Task<> analyze();
    // Only while idle, and only to another period: a new, empty chat.
    void changePeriod(int days);
    // Only while idle.
    void clear();

    static AiError errorFor(const core::ApiRejected &refused);

Q_SIGNALS:
    void changed();
    // A question answered that asked for its input to be emptied.
    void inputConsumed();

private:
    QCoro::Task<> send(std::optional<QString> question, QString shown, bool clears);

    ServiceClient m_api;
    RosterUser m_user;
    QList<AiMessage> m_messages;
    int m_period = kFirstPeriod;
    bool m_busy = false;
    std::optional<AiError> m_error;
};

} // namespace velk::office
