/*
 * Keeps a chat with the assistant and runs its requests one at a time. ask() and analyze() both go
 * through send(), which shows the user's turn at once, awaits the service, then either appends the
 * answer or puts the earlier messages back and stores an error. The busy flag spans the await and
 * also blocks changePeriod() and clear(), so the message list cannot be changed by them while a
 * request is out.
 */
#include "office/ai_conversation.h"

#include "core/json.h"
#include "core/service/api_rejected.h"
#include "core/service/table_requests.h"
#include "i18n/ai_assistant_l.h"
#include "i18n/current_language.h"
#include "i18n/string_table.h"
#include "office/office_rules.h"

#include <QPointer>

namespace velk::office {

AiConversation::AiConversation(ServiceClient api, RosterUser user, QObject *parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
{}

bool AiConversation::allowed() const
{
    return officeCan(m_user, QString::fromLatin1(kPermission));
}

QCoro::Task<> AiConversation::ask(QString text, bool clears)
{
    const QString question = text.trimmed();
    if (question.isEmpty() || question.size() > kLongestQuestion)
        co_return;
    co_await send(question, question, clears);
}

// No question goes to the service here; the text with the period in it is only what the chat
// shows. Later requests do carry it in their history as a user turn.
QCoro::Task<> AiConversation::analyze()
{
    const QString shown =
        fmt(aiAssistantL().analyzeRequest, {{QStringLiteral("n"), QString::number(m_period)}});
    co_await send(std::nullopt, shown, false);
}

QCoro::Task<> AiConversation::send(std::optional<QString> question, QString shown, bool clears)
{
    if (m_busy)
        co_return;
    QPointer self(this);
    // This copy serves twice: as the history sent along and as the state to return to on failure.
    // It is taken before the new turn is appended, so the question is not also in the history.
    const QList<AiMessage> before = m_messages;
    m_busy = true;
    m_error.reset();
    m_messages.append({QStringLiteral("user"), shown});
    emit changed();

    Json history = Json::array();
    for (const AiMessage &message : before)
        history.push_back(Json{{"role", message.role}, {"content", message.content}});
    const QString locale = i18n::currentLanguage();
    const int period = m_period;
    const QString userId = m_user.id;
    std::optional<QString> answer;
    std::optional<AiError> failure;
    try {
        answer = co_await core::TableRequests(m_api).aiAsk(history, locale, period, question, userId);
    } catch (const core::ApiRejected &refused) {
        failure = errorFor(refused);
    } catch (const std::exception &) {
        failure = AiError{aiAssistantL().noConnection, {}};
    }
    // The object may be destroyed during the await, so no member may be touched before this check.
    if (!self)
        co_return;
    if (answer) {
        m_messages.append({QStringLiteral("assistant"), *answer});
    } else {
        m_messages = before;
        m_error = failure;
    }
    m_busy = false;
    // The busy flag is already down here, so a slot on this signal can start the next request.
    emit changed();
    if (answer && clears)
        emit inputConsumed();
}

void AiConversation::changePeriod(int days)
{
    if (m_busy || days == m_period)
        return;
    m_period = days;
    m_messages.clear();
    m_error.reset();
    emit changed();
}

void AiConversation::clear()
{
    if (m_busy)
        return;
    m_messages.clear();
    m_error.reset();
    emit changed();
}

// Status 403 is decided before the code is looked at. An unknown or absent code ends in the
// general title, with the service's own error text as detail, empty if it gave none.
AiError AiConversation::errorFor(const core::ApiRejected &refused)
{
    const AiAssistantL &t = aiAssistantL();
    if (refused.status() == 403)
        return {t.noRights, {}};
    const QString code = refused.code().value_or(QString());
    if (code == u"no_key")
        return {t.notSetUpTitle, t.notSetUpDetail};
    const QList<std::pair<QString, QString>> coded{{QStringLiteral("no_sales"), t.noSales},
                                                   {QStringLiteral("refusal"), t.refusal},
                                                   {QStringLiteral("bad_question"), t.badQuestion},
                                                   {QStringLiteral("monthly_limit"), t.monthlyLimit},
                                                   {QStringLiteral("daily_limit"), t.dailyLimit}};
    for (const auto &[name, text] : coded) {
        if (code == name)
            return {text, {}};
    }
    return {t.failedTitle, refused.error().value_or(QString())};
}

} // namespace velk::office
