#include "test_main.h"

#include "pos_client.h"
#include "service_requests.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

using standin::Json;

// The demo owner (PIN 1111) in the shipped client looks up "смена" in the
// help, opens the article found, follows a link in its text to another
// article and comes back twice to the search, which still holds the
// article; then asks the assistant when the most is sold and reads the
// service's answer.
class HelpRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    // The log's end, where a failure shows what the client said last.
    QString tail() const { return m_client.log().right(1500); }

    // The footer's "Назад", until the screen below is the one on top.
    void back(const QString &to)
    {
        m_client.clearLog();
        QVERIFY2(m_client.pressBackUntilShown(to), qPrintable(tail()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == to, qPrintable(tail()), 30000);
    }

    // The assistant's requests the service took, their bodies in order.
    QList<Json> questionsAsked() const
    {
        QList<Json> out;
        for (const standin::Request &request : m_service.log()) {
            if (request.method == "POST" && request.path == u"/api/pos/loc-center/ai"_s)
                out.append(request.json());
        }
        return out;
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerReadsTheHelpThenAsksTheAssistant()
    {
        const QString help = u"HelpScreen helpScreen"_s;
        const QString article = u"HelpArticleScreen helpArticleScreen"_s;
        // A paid order of the demo location an hour ago: the assistant has
        // sales of the last 30 days to answer from.
        const std::string paidAt =
            QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODateWithMs).toStdString();
        m_service.state()["orders"].push_back({{"id", "order-help-road"},
                                               {"locationId", "loc-center"},
                                               {"paid", true},
                                               {"paidAt", paidAt},
                                               {"total", 4500000}});
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_client.openTile(u"справ"_s, u"tileHelpCentre"_s, help);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"help: loaded ru"_s), qPrintable(tail()), 30000);
        m_client.typeIntoField([this] { return m_client.placed(u"searchEditor"_s, u"help places"_s); },
                               u"searchEditor"_s, u"смена"_s);
        // The one article that speaks of "смена" is the only row.
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_client.placed(u"article-open-shift"_s, u"help places"_s).has_value() &&
                !m_client.lastSaid(u"help places"_s).value_or(QString()).contains(u"article-first-steps"_s),
            qPrintable(tail()), 30000);

        m_client.clearLog({u"help places"_s});
        m_client.tapPlaced(u"article-open-shift"_s, u"help places"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"help article: open-shift"_s) &&
                                      m_client.drawn(article),
                                  qPrintable(tail()), 30000);
        // "закрытие смены" in the text leads to the closing article.
        m_client.tapPlaced(u"link-close-shift"_s, u"help links"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"help article: close-shift"_s), qPrintable(tail()),
                                  30000);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == article, qPrintable(tail()), 30000);

        back(article);
        back(help);
        // The search came back as it was left: the query and its one row.
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"article-open-shift"_s, u"help places"_s).has_value(),
                                  qPrintable(tail()), 30000);

        back(u"CabinetScreen officeHome"_s);
        m_client.openTile(u"ассист"_s, u"tileAiAssistant"_s, u"AiAssistantScreen aiAssistantScreen"_s);
        const QString question = u"В какие часы больше всего продаж?"_s;
        m_client.typeIntoField([this] { return m_client.placed(u"ai-question"_s, u"ai assistant"_s); },
                               u"ai-question"_s, question);
        m_client.key(u"Return"_s);
        // The service answers from the location's paid orders: the busiest
        // hour is part of what it says.
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastSaid(u"ai chat"_s)
                                      .value_or(QString())
                                      .contains(u"assistant: Вы спросили: «"_s + question + u"»."_s),
                                  qPrintable(tail()), 60000);
        const QString chat = *m_client.lastSaid(u"ai chat"_s);
        QVERIFY2(chat.startsWith(u"user: "_s + question + u" | assistant: "_s), qPrintable(chat));
        QVERIFY2(chat.contains(u"Больше всего продаж с "_s), qPrintable(chat));
        const QList<Json> asked = questionsAsked();
        QVERIFY2(asked.size() == 1, qPrintable(requestsOf(m_service)));
        const Json &first = asked.first();
        QVERIFY2(first.value("question", "") == question.toStdString(), first.dump().c_str());
        QVERIFY2(first.value("history", Json()) == Json::array(), first.dump().c_str());
        QVERIFY2(first.value("userId", "") == "u-owner", first.dump().c_str());
    }
};

VELK_TEST(HelpRoadTest)

#include "help_road_test.moc"
