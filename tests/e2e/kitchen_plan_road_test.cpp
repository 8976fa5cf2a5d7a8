#include "test_main.h"

#include "pos_client.h"
#include "printer_sink.h"
#include "resource_store.h"
#include "standin.h"

#include <QDateTime>
#include <QTest>

using namespace Qt::StringLiterals;

using standin::Json;
using standin::PrinterSink;

// The shipped client as the demo owner: "План на кухню" on the office home,
// "Завтра", 30 portions of plov on the keypad (the service keeps them for
// that day), then "Печать": the plan comes out of the receipt printer with
// plov's 30 portions.
class KitchenPlanRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;
    PrinterSink m_printer;

    std::optional<double> keptPortions(const std::string &day)
    {
        for (const Json &row : standin::ResourceStore(m_service, u"loc-center"_s, "kitchenPlan").rows()) {
            if (row.value("date", std::string()) == day && row.value("productId", std::string()) == "p-plov")
                return row.value("portions", 0.0);
        }
        return std::nullopt;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_printer.isListening());
        m_client.setUp(m_service);
    }

    void cleanup() { m_client.stop(); }

    void ownerSetsPortionsForTomorrowAndPrints()
    {
        const std::string tomorrow = QDateTime::currentDateTimeUtc()
                                         .toOffsetFromUtc(5 * 3600)
                                         .date()
                                         .addDays(1)
                                         .toString(Qt::ISODate)
                                         .toStdString();
        m_client.presetPrinter(m_printer.port());
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_client.openTile(u"кухню"_s, u"tileKitchenPlan"_s, u"KitchenPlanScreen kitchenPlanScreen"_s);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"kitchenPlanDish-p-plov"_s, u"kitchen plan"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);

        // Tomorrow is the chip chosen on opening: tapping it keeps the plan
        // and its places, so the log is not cleared before the next taps.
        m_client.tapPlaced(u"kitchenPlanDay1"_s, u"kitchen plan"_s);
        m_client.tapPlaced(u"kitchenPlanDish-p-plov"_s, u"kitchen plan"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"ModalRoute"_s), qPrintable(m_client.log()), 30000);
        m_client.typeOnKeypad(u"30"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.toasted(u"Порции сохранены"_s), qPrintable(m_client.log()), 30000);
        QCOMPARE(keptPortions(tomorrow), 30.0);

        m_client.tapPlaced(u"kitchenPlanPrint"_s, u"kitchen plan"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.toasted(u"План отправлен на принтер"_s),
                                  qPrintable(m_client.log()), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(m_printer.jobs().size(), 1, 30000);
        const QStringList paper = m_printer.paper().texts();
        bool plov = false;
        for (const QString &line : paper)
            plov = plov || (line.startsWith(u"Плов"_s) && line.endsWith(u" 30"_s));
        QVERIFY2(plov, qPrintable(paper.join(u'\n')));
    }
};

VELK_TEST(KitchenPlanRoadTest)
#include "kitchen_plan_road_test.moc"
