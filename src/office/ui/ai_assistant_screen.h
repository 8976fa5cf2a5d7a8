#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_report_scaffold.h"
#include "kit/screen_namespaces.h"

#include <QList>

class QAbstractButton;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

namespace velk::kit {
class BarButton;
class OfficeLoadError;
class OfficePeriodChips;
} // namespace velk::kit

namespace velk::office {

class AiConversation;

// A chat about the location's sales over a period of 7 to 90 days: the
// user asks in their own words or asks for a general analysis; the service
// answers from the location's own figures. Answers are shown as plain
// text, never read as markup. The conversation lives only while the page
// is open.
class AiAssistantScreen : public OfficeReportScaffold
{
    Q_OBJECT
public:
    AiAssistantScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    AiConversation *conversation() const { return m_chat; }
    OfficeLoadError *noRights() const { return m_noRights; }
    QPlainTextEdit *question() const { return m_question; }
    QAbstractButton *sendButton() const { return m_send; }
    BarButton *clearButton() const { return m_clear; }
    BarButton *analyzeButton() const { return m_analyze; }
    QList<QAbstractButton *> suggestions() const { return m_suggestions; }
    OfficePeriodChips *periodChips() const { return m_chips; }
    QScrollArea *chatList() const { return m_list; }
    // The texts of the chat's bubbles in order, "user: …" or "assistant: …".
    QStringList bubbles() const;

    // What the send button and the field's submit do.
    void askTyped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void fillChat();
    // The chat as a person reads it, one line in the screen log.
    void logChat() const;
    void placeChips();
    void scrollToEnd();

    RosterUser m_user;
    AiConversation *m_chat = nullptr;
    OfficeLoadError *m_noRights = nullptr;
    BarButton *m_clear = nullptr;
    BarButton *m_analyze = nullptr;
    QVBoxLayout *m_column = nullptr;
    OfficePeriodChips *m_chips = nullptr;
    int m_chipsFor = 0;
    QScrollArea *m_list = nullptr;
    QWidget *m_chatContent = nullptr;
    QList<QAbstractButton *> m_suggestions;
    QPlainTextEdit *m_question = nullptr;
    QAbstractButton *m_send = nullptr;
};

} // namespace velk::office
