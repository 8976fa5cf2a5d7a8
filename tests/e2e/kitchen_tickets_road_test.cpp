#include "test_main.h"

#include "core/json.h"
#include "pos_client.h"
#include "printer_sink.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::core;

using standin::PrinterSink;
using standin::StandIn;

namespace {

// A first run of the shipped client against the demo location, its two
// kitchen stations pointed at printer sinks of their own.
struct KitchenGround
{
    StandIn service; // the demo data of scripts/run
    PosClient client;
    PrinterSink hot;
    PrinterSink bar;

    void setUp()
    {
        QVERIFY(hot.isListening() && bar.isListening());
        client.setUp(service);
        if (QTest::currentTestFailed())
            return;
        // Both stations as the station setup would save them.
        for (Json &station : service.state()["kitchenStations"]) {
            const bool isHot = station.value("id", std::string()) == "ks-hot";
            station["printerIp"] = "127.0.0.1";
            station["printerPort"] = isHot ? hot.port() : bar.port();
        }
    }

    // The user's day under way at the service (the cash shift open,
    // clocked in), then the PIN and "Заказы" to `screen`.
    void enter(const std::string &userId, const QString &pin, const QString &screen)
    {
        PosClient::openDayOnService(service, userId);
        client.openOfficeHome(service, pin);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(client.pressPlacedUntilShown(QStringLiteral("cabinetOrders"), screen),
                 qPrintable(client.log()));
    }
};

} // namespace

// The demo cashier's sale: each station's dishes on its own printer, the
// bar's combined ticket with the rest of the order beneath, goods nowhere;
// a station's printer that refuses leaves the sale standing and says so.
class KitchenSaleRoadTest : public QObject
{
    Q_OBJECT

private:
    KitchenGround m_ground;
    PrinterSink m_receipts;

    // Latte and plov, the first two popular tiles, and water by its barcode
    // as a scanner types it; then paid in cash.
    void sellPlovLatteWater()
    {
        PosClient &client = m_ground.client;
        client.click(792, 175);
        client.click(931, 175);
        client.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                        QStringLiteral("4601234567893")});
        client.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        client.clearLog();
        QVERIFY2(client.pressPayUntilShown(), qPrintable(client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(client.drawn(QStringLiteral("ModalRoute")), qPrintable(client.log()),
                                  30000);
        client.click(639, 709);
        QTRY_VERIFY2_WITH_TIMEOUT(client.toasted(QStringLiteral("Оплачено")), qPrintable(client.log()),
                                  30000);
    }

private slots:
    void initTestCase()
    {
        m_ground.setUp();
        // One plov, without the portion question.
        for (Json &product : m_ground.service.state()["products"]) {
            if (product.value("id", std::string()) == "p-plov")
                product.erase("variants");
        }
    }

    void cleanup() { m_ground.client.stop(); }

    void cashierSale()
    {
        PrinterSink &hot = m_ground.hot;
        PrinterSink &bar = m_ground.bar;
        m_ground.client.presetPrinter(m_receipts.port());
        m_ground.enter("u-cashier", QStringLiteral("2222"), QStringLiteral("TillScreen till"));
        if (QTest::currentTestFailed())
            return;
        sellPlovLatteWater();

        QTRY_VERIFY_WITH_TIMEOUT(hot.jobs().size() == 1 && bar.jobs().size() == 1, 30000);
        const QStringList hotPaper = hot.paper().texts();
        QCOMPARE(hotPaper.first(), QStringLiteral("ГОРЯЧИЙ ЦЕХ"));
        QVERIFY2(hotPaper.contains(QStringLiteral("1 x Плов")) &&
                     !hotPaper.join(u'\n').contains(QStringLiteral("Латте")) &&
                     !hotPaper.join(u'\n').contains(QStringLiteral("Вода")),
                 qPrintable(hotPaper.join(u'\n')));
        const standin::PrinterPaper barPaper = bar.paper();
        const QStringList barTexts = barPaper.texts();
        const qsizetype latte = barTexts.indexOf(QStringLiteral("1 x Латте"));
        QVERIFY2(latte > 0 && barPaper.items[latte].doubleHeight, qPrintable(barTexts.join(u'\n')));
        const qsizetype rest = barTexts.indexOf(QStringLiteral("Остальной заказ:"));
        QVERIFY2(rest > latte && barTexts.mid(rest + 1).contains(QStringLiteral("1 x Плов [Горячий цех]")) &&
                     !barTexts.join(u'\n').contains(QStringLiteral("Вода")),
                 qPrintable(barTexts.join(u'\n')));
        // The receipt alone on the till's printer.
        QTRY_COMPARE_WITH_TIMEOUT(m_receipts.jobs().size(), 1, 30000);

        // The hot station's printer refuses: the sale stands, the cashier
        // is told which ticket did not print and why.
        hot.setMode(PrinterSink::Mode::Refuse);
        hot.clear();
        bar.clear();
        const size_t orders = m_ground.service.state()["orders"].size();
        sellPlovLatteWater();
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_ground.client.toasted(
                QStringLiteral("Чек не напечатан: Горячий цех. Принтер 127.0.0.1:%1 не отвечает (")
                    .arg(hot.port())),
            qPrintable(m_ground.client.log()), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(bar.jobs().size(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(m_ground.service.state()["orders"].size(), orders + 1, 30000);
    }
};

// The demo waiter serves the next course at table 1, whose open order
// holds its second course back (shashlik for the hot station, tea without
// sugar for the bar): each station's printer gets the course's dishes under
// the table and the course, nothing of the course served before.
class KitchenCourseRoadTest : public QObject
{
    Q_OBJECT

private:
    KitchenGround m_ground;

private slots:
    void initTestCase()
    {
        m_ground.setUp();
        m_ground.service.addDemoTabs();
    }

    void cleanup() { m_ground.client.stop(); }

    void waiterFiresTheSecondCourse()
    {
        PosClient &client = m_ground.client;
        PrinterSink &hot = m_ground.hot;
        PrinterSink &bar = m_ground.bar;
        m_ground.enter("u-waiter", QStringLiteral("4444"), QStringLiteral("TablesScreen tables"));
        if (QTest::currentTestFailed())
            return;
        // Table 1, the first of the main hall's row, once the plan knows its
        // order: its sheet, then "Подать следующий курс".
        QTRY_VERIFY2_WITH_TIMEOUT(client.lastSaid(QStringLiteral("tables busy"))
                                      .value_or(QString())
                                      .split(QStringLiteral(", "))
                                      .contains(QStringLiteral("1")),
                                  qPrintable(client.log()), 30000);
        client.clearLog();
        client.click(294, 227);
        client.tapOn(QStringLiteral("optionChooser"), QStringLiteral("Подать следующий курс"));
        QTRY_VERIFY2_WITH_TIMEOUT(client.toasted(QStringLiteral("2-й курс отправлен на кухню")),
                                  qPrintable(client.log()), 30000);

        QTRY_VERIFY_WITH_TIMEOUT(hot.jobs().size() == 1 && bar.jobs().size() == 1, 30000);
        const QStringList hotPaper = hot.paper().texts();
        QCOMPARE(hotPaper.first(), QStringLiteral("ГОРЯЧИЙ ЦЕХ"));
        QVERIFY2(hotPaper.contains(QStringLiteral("Стол: 1")) &&
                     hotPaper.contains(QStringLiteral("Курс 2")) &&
                     hotPaper.contains(QStringLiteral("1 x Шашлык из баранины")),
                 qPrintable(hotPaper.join(u'\n')));
        const QStringList barPaper = bar.paper().texts();
        QCOMPARE(barPaper.first(), QStringLiteral("БАР"));
        const qsizetype tea = barPaper.indexOf(QStringLiteral("1 x Чай зелёный"));
        const qsizetype rest = barPaper.indexOf(QStringLiteral("Остальной заказ:"));
        QVERIFY2(barPaper.contains(QStringLiteral("Стол: 1")) &&
                     barPaper.contains(QStringLiteral("Курс 2")) && tea > 0 &&
                     barPaper.value(tea + 1).trimmed() == QStringLiteral("! Без сахара") && rest > tea &&
                     barPaper.mid(rest + 1).contains(QStringLiteral("1 x Шашлык из баранины [Горячий цех]")),
                 qPrintable(barPaper.join(u'\n')));
        // The first course went to the kitchen long ago.
        for (const QString &served : {QStringLiteral("Латте"), QStringLiteral("Плов")}) {
            QVERIFY2(!hotPaper.join(u'\n').contains(served) && !barPaper.join(u'\n').contains(served),
                     qPrintable(served));
        }
    }
};

VELK_TEST(KitchenSaleRoadTest)
VELK_TEST(KitchenCourseRoadTest)
#include "kitchen_tickets_road_test.moc"
