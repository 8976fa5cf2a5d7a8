#include "await.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/service/shift_requests.h"
#include "pos_client.h"
#include "printer_sink.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace Qt::StringLiterals;

// Goods taken back without a receipt in the shipped client: the demo owner
// opens the tools from the office page, the returns screen from there, takes
// one product back, confirms, and the return slip comes out of the network
// printer the client was set up with.
class ReturnsRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service;
    PosClient m_client;

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerReturnsAProduct()
    {
        standin::PrinterSink sink;
        QVERIFY(sink.isListening());
        m_client.presetPrinter(sink.port());
        // Returns are made for an open cash shift.
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(u"loc-center"_s));
        velktest::await(ShiftRequests(ServiceClient(u"loc-center"_s)).openShift(0, u"u-owner"_s));
        velkHttp().identity().setToken(std::nullopt);

        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        // "Возврат товаров" in the office home's till group, there while the
        // shift is open: the first sync brings it.
        QVERIFY2(m_client.pressPlacedUntilShown(u"tileReturns"_s, u"ReturnsScreen returnsScreen"_s),
                 qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"ReturnsScreen returnsScreen"_s),
                                  qPrintable(m_client.log()), 30000);
        // The menu's first product, Латте, then the footer's "Вернуть 28 000 UZS".
        m_client.click(1020, 185);
        m_client.click(1177, 767);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == u"ModalRoute"_s, qPrintable(m_client.log()),
                                  30000);
        // The question's "Вернуть 28 000".
        m_client.click(752, 464);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == u"CabinetScreen officeHome",
                                  qPrintable(m_client.log()), 30000);

        QTRY_COMPARE_WITH_TIMEOUT(sink.jobs().size(), 1, 30000);
        const QString paper = sink.paper().texts().join(u'\n');
        QVERIFY2(paper.contains(u"ВОЗВРАТ"_s), qPrintable(paper));
        QVERIFY2(paper.contains(u"Латте"_s), qPrintable(paper));
        QVERIFY2(paper.contains(u"ВОЗВРАЩЕНО"_s), qPrintable(paper));
        QCOMPARE(m_service.state()["returns"].size(), 1u);
        QCOMPARE(QString::fromStdString(
                     m_service.state()["returns"][0]["items"][0]["productId"].get<std::string>()),
                 u"p-latte"_s);
    }
};

VELK_TEST(ReturnsRoadTest)
#include "returns_road_test.moc"
