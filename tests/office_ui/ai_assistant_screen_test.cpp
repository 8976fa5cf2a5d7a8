#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"
#include "ui/widget_input.h"

#include "kit/office/bar_button.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_period_chips.h"
#include "kit/theme.h"
#include "office/ai_conversation.h"
#include "office/ui/ai_assistant_screen.h"
#include "standin.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace velk;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kAssistantPath = u"/api/pos/loc-center/ai"_s;

RosterUser assistantUser(QString role, QStringList permissions)
{
    return {.id = u"u-owner"_s, .role = std::move(role), .permissions = std::move(permissions)};
}

} // namespace

// The assistant's page over the stand-in: who may ask, the buttons as the
// chat goes, and what the field keeps.
class AiAssistantScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    struct Shown : velktest::ShownPage<AiAssistantScreen>
    {
        explicit Shown(RosterUser user)
            : ShownPage(new AiAssistantScreen(ServiceClient(u"loc-center"_s), std::move(user)))
        {}
        QWidget *errorBox() const { return page->findChild<QWidget *>(u"ai-error"_s); }
    };

private Q_SLOTS:
    void initTestCase()
    {
        installVelkTheme(*qApp);
        QVERIFY(m_service.listen());
    }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, u"loc-center"_s);
        // An hour back from the real clock keeps the order inside both the 30 days of the analysis
        // and the 7 days chosen later, whatever day the test runs.
        const QString paidAt = QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODateWithMs);
        m_service.state()["orders"].push_back({{"id", "ai-1"},
                                               {"locationId", "loc-center"},
                                               {"paid", true},
                                               {"total", 5000000},
                                               {"paidAt", paidAt.toStdString()}});
    }
    void cleanup() { m_location.reset(); }

    // Without reports.view only the rights text, no footer buttons; an
    // owner without it may ask.
    void rights()
    {
        // The manager does hold a permission, only not the one the page needs, so the refusal
        // cannot be put down to an empty list.
        Shown manager(assistantUser(u"manager"_s, {u"staff.manage"_s}));
        QVERIFY(manager.page->noRights());
        QCOMPARE(manager.page->noRights()->message(), u"Недостаточно прав: нужен доступ к отчётам."_s);
        QVERIFY(!manager.page->noRights()->retryButton());
        QVERIFY(!manager.page->findChild<BarButton *>(u"ai-analyze"_s));
        QVERIFY(!manager.page->question());

        Shown owner(assistantUser(u"owner"_s, {}));
        QVERIFY(!owner.page->noRights());
        QVERIFY(owner.page->analyzeButton());
    }

    // A blank field asks nothing; a typed question sent by Enter empties
    // the field once answered; "Очистить" comes with the first message.
    void asking()
    {
        Shown shown(assistantUser(u"owner"_s, {}));
        QVERIFY(!shown.page->sendButton()->isEnabled());
        QVERIFY(!shown.page->clearButton()->isVisibleTo(shown.page));
        shown.page->question()->setPlainText(u"   "_s);
        QVERIFY(!shown.page->sendButton()->isEnabled());
        // Called directly because the button is disabled: this reaches the page's own check for
        // blank text.
        shown.page->askTyped();
        QCOMPARE(m_service.count("POST", kAssistantPath), 0);

        shown.page->question()->setPlainText(u"Что продаётся хуже всего?"_s);
        QVERIFY(shown.page->sendButton()->isEnabled());
        shown.page->question()->setFocus();
        QTest::keyClick(shown.page->question(), Qt::Key_Return);
        // Two messages are the question and its answer, so reaching 2 also means that the answer
        // is in and the field can be read.
        QTRY_COMPARE(shown.page->conversation()->messages().size(), 2);
        QCOMPARE(shown.page->question()->toPlainText(), QString());
        QVERIFY(shown.page->clearButton()->isVisibleTo(shown.page));
    }

    // A suggestion asks its own text; while it runs everything waits.
    void suggestionWhileBusy()
    {
        // A held answer keeps the conversation busy for as long as the checks below need;
        // otherwise it could arrive before they ran.
        m_service.script("POST", kAssistantPath, {.body = R"({"text":"В обед"})", .held = true});
        Shown shown(assistantUser(u"owner"_s, {}));
        // With text in the field the send button would be enabled, so the draft makes sure that it
        // is the running request that disables it below.
        shown.page->question()->setPlainText(u"черновик"_s);
        shown.page->suggestions()[2]->click();
        QTRY_VERIFY(shown.page->conversation()->isBusy());
        QVERIFY(!shown.page->analyzeButton()->isEnabled());
        QVERIFY(!shown.page->suggestions()[0]->isEnabled());
        QVERIFY(!shown.page->sendButton()->isEnabled());
        QVERIFY(shown.page->findChild<QWidget *>(u"aiThinking"_s));
        // The request has to reach the service before there is anything to release; the 1 returned
        // by releaseHeld() confirms that it was held.
        QTRY_COMPARE(m_service.count("POST", kAssistantPath), 1);
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(!shown.page->conversation()->isBusy());
        QCOMPARE(shown.page->bubbles(),
                 QStringList({u"user: В какие часы больше всего продаж?"_s, u"assistant: В обед"_s}));
        // The answer empties the field, whatever it held.
        QCOMPARE(shown.page->question()->toPlainText(), QString());
    }

    // A refused question leaves the chat as it was and keeps the typed text;
    // the error box says why.
    void refusal()
    {
        // The reply carries a code and no readable text, so the sentence expected in the box is
        // the client's own wording.
        m_service.script("POST", kAssistantPath, {.status = 429, .body = R"({"code":"monthly_limit"})"});
        Shown shown(assistantUser(u"owner"_s, {}));
        shown.page->question()->setPlainText(u"Вопрос"_s);
        shown.page->askTyped();
        QTRY_VERIFY(shown.errorBox());
        QCOMPARE(shown.errorBox()->findChild<QLabel *>(u"aiErrorTitle"_s)->text(),
                 u"Лимит ИИ-запросов на месяц исчерпан. Новые запросы откроются 1-го числа."_s);
        // The box is up by now, so the refusal has been handled and an empty chat is its result,
        // not a chat still waiting.
        QVERIFY(shown.page->conversation()->messages().isEmpty());
        QCOMPARE(shown.page->question()->toPlainText(), u"Вопрос"_s);
    }

    // The analysis shows as the user's request; 30 → 7 empties the chat,
    // 30 → 30 keeps it.
    void analysisAndPeriods()
    {
        Shown shown(assistantUser(u"owner"_s, {}));
        QCOMPARE(shown.page->periodChips()->chips().size(), 4);
        shown.page->conversation()->analyze();
        QTRY_COMPARE(shown.page->conversation()->messages().size(), 2);
        QCOMPARE(shown.page->bubbles().first(), u"user: Разбери продажи за 30 дн."_s);
        // Chip 2 is the 30 days already in force and chip 0 the 7 days: of two messages, the first
        // click leaves 2 and the second leaves none.
        shown.page->periodChips()->chips()[2]->click();
        QCOMPARE(shown.page->conversation()->messages().size(), 2);
        shown.page->periodChips()->chips()[0]->click();
        QTRY_VERIFY(shown.page->conversation()->messages().isEmpty());
        QCOMPARE(shown.page->conversation()->period(), 7);
    }
};

VELK_TEST(AiAssistantScreenTest)
#include "ai_assistant_screen_test.moc"
