#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The shipped client as the demo owner (PIN 1111): "Отчёты" of the office
// home, "Вчера", the tab "Смены", yesterday's shift, "Принять смену
// (пересчёт кассы)", 687 000 on the keypad: the shift is accepted, its row
// names who accepted it, the service holds the recount in minor units and
// the cash book shows the manager's recount.
class ShiftAcceptanceRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    // Clicks (x, y) until the client's log holds `text`.
    void clickUntilLogged(int x, int y, const QString &text)
    {
        for (int tries = 0; tries < 5 && !m_client.log().contains(text); ++tries) {
            m_client.click(x, y);
            (void)QTest::qWaitFor([&] { return m_client.log().contains(text); }, 6000);
        }
        QVERIFY2(m_client.log().contains(text), qPrintable(text + u"\n"_s + m_client.log()));
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerAcceptsYesterdaysShift()
    {
        // The past shift stands on the business clock's yesterday (UTC+5): a
        // device on that clock, so that "Вчера" holds it at any hour.
        m_client.setEnvironment(u"TZ"_s, u"Asia/Tashkent"_s);
        m_service.addPastShift();
        m_client.openReports(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        // "Вчера", the second chip; then "Смены", the twelfth tab.
        clickUntilLogged(194, 105, u"reports: Продажи, Вчера: "_s);
        clickUntilLogged(994, 73, u"reports: Смены, Вчера: "_s);
        if (QTest::currentTestFailed())
            return;

        // The shift's row, the chooser's first chip, the keypad.
        const auto dialogs = [this] { return m_client.log().count(u"screen: ModalRoute"_s); };
        qsizetype before = dialogs();
        for (int tries = 0; tries < 5 && dialogs() == before; ++tries) {
            m_client.click(640, 177);
            (void)QTest::qWaitFor([&] { return dialogs() > before; }, 6000);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(dialogs() > before && m_client.drawn(u"ModalRoute"_s),
                                  qPrintable(m_client.log()), 30000);
        before = dialogs();
        for (int tries = 0; tries < 5 && dialogs() == before; ++tries) {
            m_client.click(552, 402);
            (void)QTest::qWaitFor([&] { return dialogs() > before; }, 6000);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(dialogs() > before && m_client.drawn(u"ModalRoute"_s),
                                  qPrintable(m_client.log()), 30000);
        m_client.typeOnKeypad(u"687000"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.toasted(u"Смена принята"_s), qPrintable(m_client.log()), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_client.lastSaid(u"reports"_s).value_or(QString()).contains(u" · принята: Азиза Каримова"_s),
            qPrintable(m_client.log()), 30000);
        const standin::Json *shift = nullptr;
        for (const standin::Json &row : m_service.state()["shifts"]) {
            if (row.value("id", std::string()) == "shift-past-1")
                shift = &row;
        }
        QVERIFY(shift);
        QCOMPARE(shift->value("recountedCash", qint64(0)), qint64(68700000));

        // "Кассовая книга", two tabs on: the manager's recount closes the shift's ledger.
        clickUntilLogged(1190, 73, u"reports: Кассовая книга, Вчера: "_s);
        QVERIFY2(m_client.lastSaid(u"reports"_s)
                     .value_or(QString())
                     .contains(u"Пересчёт управляющего · Азиза Каримова=687 000 UZS"_s),
                 qPrintable(m_client.log()));
    }
};

VELK_TEST(ShiftAcceptanceRoadTest)
#include "shift_acceptance_road_test.moc"
