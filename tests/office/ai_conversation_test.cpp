#include "await.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/service/api_rejected.h"
#include "office/ai_conversation.h"
#include "standin.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace Qt::StringLiterals;
using standin::StandIn;

namespace {

const QString kAiLocation = u"loc-center"_s;
const QString kAiPath = u"/api/pos/loc-center/ai"_s;

// The seed's owner, or its cashier for any other role: the stand-in checks
// the right on the member it holds, not on what the client claims.
RosterUser aiUser(QString role, QStringList permissions)
{
    const QString id = role == u"owner" ? u"u-owner"_s : u"u-cashier"_s;
    return {.id = id, .role = std::move(role), .permissions = std::move(permissions)};
}

QString sentBody(const StandIn &service)
{
    return QString::fromStdString(service.logFor("POST", kAiPath).last().json().dump());
}

} // namespace

// The assistant's chat against the stand-in, which answers from the
// location's paid orders: what goes out with each question, and what a
// refusal leaves behind.
class AiConversationTest : public QObject
{
    Q_OBJECT

    StandIn m_service;
    InstalledStores m_stores;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(kAiLocation));
        const QString paidAt = QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODateWithMs);
        m_service.state()["orders"].push_back({{"id", "ai-1"},
                                               {"locationId", "loc-center"},
                                               {"paid", true},
                                               {"total", 9000000},
                                               {"paidAt", paidAt.toStdString()}});
    }

    // The first question goes with an empty history, the second with the
    // first question and its answer, in order; the analysis carries no
    // question and no history, and shows as a question of its own.
    void history()
    {
        AiConversation chat(ServiceClient(kAiLocation), aiUser(u"owner"_s, {}));
        QSignalSpy consumed(&chat, &AiConversation::inputConsumed);
        velktest::await(chat.ask(u"  Где выручка?  "_s));
        QCOMPARE(
            sentBody(m_service),
            uR"({"userId":"u-owner","periodDays":30,"locale":"ru","question":"Где выручка?","history":[]})"_s);
        QCOMPARE(chat.messages().size(), 2);
        QCOMPARE(consumed.size(), 1);
        const QString answer = chat.messages()[1].content;
        QVERIFY(answer.contains(u"выручка 90000"_s));

        velktest::await(chat.ask(u"А вчера?"_s));
        const Json second = m_service.logFor("POST", kAiPath).last().json();
        QCOMPARE(QString::fromStdString(second["history"].dump()),
                 uR"([{"role":"user","content":"Где выручка?"},{"role":"assistant","content":")"_s + answer +
                     uR"("}])"_s);

        velktest::await(chat.analyze());
        QCOMPARE(sentBody(m_service), uR"({"userId":"u-owner","periodDays":30,"locale":"ru"})"_s);
        QCOMPARE(chat.messages()[4], (AiMessage{u"user"_s, u"Разбери продажи за 30 дн."_s}));
        QCOMPARE(consumed.size(), 2);
    }

    // Blank and over-long questions go nowhere; exactly 1000 characters
    // after trimming do.
    void lengths()
    {
        AiConversation chat(ServiceClient(kAiLocation), aiUser(u"owner"_s, {}));
        velktest::await(chat.ask(u" \n "_s));
        velktest::await(chat.ask(QString(1001, u'я')));
        QCOMPARE(m_service.count("POST", kAiPath), 0);
        velktest::await(chat.ask(u"  "_s + QString(1000, u'я') + u"\n"_s));
        QCOMPARE(m_service.count("POST", kAiPath), 1);
    }

    // What each refusal shows; the failed question leaves the chat.
    void refusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::newRow("403 before its code") << 403 << QByteArray(R"({"code":"no_key"})")
                                             << u"Недостаточно прав: нужен доступ к отчётам."_s << QString();
        QTest::newRow("no key")
            << 409 << QByteArray(R"({"code":"no_key","error":"x"})") << u"ИИ-ассистент не настроен"_s
            << u"На сервере не задан ключ ANTHROPIC_API_KEY. Обратитесь в поддержку Velk."_s;
        QTest::newRow("monthly limit")
            << 429 << QByteArray(R"({"code":"monthly_limit"})")
            << u"Лимит ИИ-запросов на месяц исчерпан. Новые запросы откроются 1-го числа."_s << QString();
        QTest::newRow("an unknown code") << 400 << QByteArray(R"({"code":"odd","error":"Что-то не так"})")
                                         << u"Не удалось получить анализ"_s << u"Что-то не так"_s;
        QTest::newRow("200 without a text")
            << 200 << QByteArray(R"({"code":"refusal"})")
            << u"Модель отказалась отвечать на этот вопрос. Сформулируйте иначе."_s << QString();
        QTest::newRow("a dropped connection") << 0 << QByteArray() << u"Нет связи с сервером"_s << QString();
    }
    void refusals()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        AiConversation chat(ServiceClient(kAiLocation), aiUser(u"owner"_s, {}));
        velktest::await(chat.ask(u"Первый"_s));
        m_service.script("POST", kAiPath, {.status = status, .body = body, .drop = status == 0});
        QSignalSpy consumed(&chat, &AiConversation::inputConsumed);
        velktest::await(chat.ask(u"Второй"_s));
        QCOMPARE(chat.messages().size(), 2);
        QCOMPARE(chat.error(), std::optional(AiError{title, detail}));
        QCOMPARE(consumed.size(), 0);
        QVERIFY(!chat.isBusy());
    }

    // The stand-in's own refusals: no sales in the period, the key missing,
    // a daily quota, and the right to reports (the owner passes without it).
    void service()
    {
        AiConversation manager(ServiceClient(kAiLocation), aiUser(u"manager"_s, {u"staff.manage"_s}));
        velktest::await(manager.analyze());
        QVERIFY(manager.error());
        QCOMPARE(manager.error()->title, u"Недостаточно прав: нужен доступ к отчётам."_s);

        m_service.state()["orders"] = Json::array();
        AiConversation chat(ServiceClient(kAiLocation), aiUser(u"owner"_s, {}));
        velktest::await(chat.analyze());
        QCOMPARE(chat.error()->title, u"За выбранный период продаж нет. Выберите период длиннее."_s);
        m_service.state()["aiKeyMissing"] = true;
        velktest::await(chat.analyze());
        QCOMPARE(chat.error()->title, u"ИИ-ассистент не настроен"_s);
        m_service.state()["aiKeyMissing"] = false;
        m_service.state()["aiDailyLimit"] = 0;
        velktest::await(chat.analyze());
        QCOMPARE(chat.error()->title, u"Лимит ИИ-запросов на сегодня исчерпан. Продолжим завтра."_s);
    }

    // A new period starts a new chat; the same one keeps it; neither while
    // a request runs.
    void periods()
    {
        AiConversation chat(ServiceClient(kAiLocation), aiUser(u"owner"_s, {}));
        velktest::await(chat.ask(u"Вопрос"_s));
        chat.changePeriod(30);
        QCOMPARE(chat.messages().size(), 2);
        m_service.script("POST", kAiPath, {.body = R"({"text":"ok"})", .times = 1, .held = true});
        QCoro::Task<> running = chat.ask(u"Ещё"_s);
        QVERIFY(chat.isBusy());
        chat.changePeriod(7);
        chat.clear();
        QCOMPARE(chat.period(), 30);
        QCOMPARE(chat.messages().size(), 3);
        QTRY_COMPARE(m_service.count("POST", kAiPath), 2);
        QCOMPARE(m_service.releaseHeld(), 1);
        velktest::await(std::move(running));
        chat.changePeriod(7);
        QCOMPARE(chat.period(), 7);
        QVERIFY(chat.messages().isEmpty());
        velktest::await(chat.analyze());
        QVERIFY(m_service.logFor("POST", kAiPath).last().json()["periodDays"] == Json(7));
    }
};

VELK_TEST(AiConversationTest)
#include "ai_conversation_test.moc"
