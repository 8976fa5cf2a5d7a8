#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kTransfers = u"TransfersScreen transfersScreen"_s;
const QString kDetail = u"TransferDetailScreen transferDetailScreen"_s;
const QString kNewTransfer = u"NewTransferScreen newTransferScreen"_s;
const QString kRice = u"st-rice"_s;

double riceAt(standin::StandIn &service, const char *location)
{
    for (const standin::Json &item : service.state()["store"][location]["stock"]) {
        if (item.value("id", std::string()) == kRice.toStdString())
            return item.value("balance", -1.0);
    }
    return -1;
}

// The rice movement of `type` the location holds for transfer `number`;
// null when there is none.
standin::Json riceMovement(standin::StandIn &service, const char *location, const std::string &type,
                           int number)
{
    for (const standin::Json &row : service.state()["store"][location]["movements"]) {
        if (row.value("productId", std::string()) == kRice.toStdString() &&
            row.value("type", std::string()) == type && row.value("docNumber", 0) == number)
            return row;
    }
    return nullptr;
}

// The row of the transfers list that begins with "№<number> · "; empty
// while the list shows none.
QString transferRow(const PosClient &client, int number)
{
    const QString start = u"№%1 · "_s.arg(number);
    for (const QString &row : client.records(u"transfers"_s)) {
        if (row.startsWith(start))
            return row;
    }
    return {};
}

} // namespace

// Two shipped clients, each under its own X server, against one stand-in:
// one paired to Велк Центр (482913), the other to Велк Парк (715604), both
// signed in as the demo owner (PIN 1111). Центр sends 3 kg of rice to
// Парк; Парк lists it first as "Ждёт приёмки" and accepts 2, which writes
// the missing kilogram off at Центр; Центр's list then says "Принято". The
// stand-in holds the movements at both ends.
class TransferRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_centre;
    PosClient m_park;

    static void openTransfers(PosClient &client, standin::StandIn &service, const QString &code)
    {
        client.openOfficeHome(service, u"1111"_s, code);
        if (QTest::currentTestFailed())
            return;
        client.openTile(u"перемещ"_s, u"tileTransfers"_s, kTransfers);
        // The list has loaded once it says what its rows show.
        QTRY_VERIFY2_WITH_TIMEOUT(client.log().contains(u"records transfers: "_s), qPrintable(client.log()),
                                  30000);
    }

private slots:
    void initTestCase()
    {
        m_centre.setUp(m_service);
        if (PosClient::available() && !QTest::currentTestFailed())
            m_park.startDisplay();
    }

    void cleanup()
    {
        m_centre.stop();
        m_park.stop();
    }

    void centreSendsAndParkAcceptsWithAShortage()
    {
        const double centreBefore = riceAt(m_service, "loc-center");
        const double parkBefore = riceAt(m_service, "loc-park");
        openTransfers(m_centre, m_service, u"482913"_s);
        if (QTest::currentTestFailed())
            return;

        // Центр: "Добавить"; Парк is the only other location, so it is the
        // destination already; rice found by typing and taken with Enter.
        m_centre.tapOn(u"transfersScreen"_s, u"transfersAdd"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_centre.drawn(kNewTransfer), qPrintable(m_centre.log()), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_centre.log().contains(QRegularExpression(u"new transfer: [1-9][0-9]* items"_s)),
            qPrintable(m_centre.log()), 30000);
        m_centre.clearLog({u"new transfer pickers"_s, u"places newTransferScreen"_s});
        m_centre.tapPlaced(u"transferItemPicker"_s, u"new transfer pickers"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_centre.drawn(u"ModalRoute"_s), qPrintable(m_centre.log()), 30000);
        m_centre.type(u"рис"_s);
        m_centre.key(u"Return"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_centre.log().contains(u"new transfer: quantity of line 1"_s),
                                  qPrintable(m_centre.log()), 30000);
        m_centre.type(u"3"_s);
        m_centre.clearLog({u"places newTransferScreen"_s});
        m_centre.tapOn(u"newTransferScreen"_s, u"formSave"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_centre.toasted(u"Перемещение №"_s), qPrintable(m_centre.log()), 30000);
        const QRegularExpressionMatch sent =
            QRegularExpression(u"toast: Перемещение №(\\d+) отправлено"_s).match(m_centre.log());
        QVERIFY2(sent.hasMatch(), qPrintable(m_centre.log()));
        const int number = sent.captured(1).toInt();
        QCOMPARE(riceAt(m_service, "loc-center"), centreBefore - 3);
        QVERIFY(!riceMovement(m_service, "loc-center", "transfer_out", number).is_null());
        QTRY_VERIFY2_WITH_TIMEOUT(transferRow(m_centre, number).endsWith(u" · В пути"_s),
                                  qPrintable(m_centre.log()), 30000);

        // Парк: the new transfer first, awaiting acceptance; 2 of the 3
        // arrived.
        openTransfers(m_park, m_service, u"715604"_s);
        if (QTest::currentTestFailed())
            return;
        const QStringList parkRows = m_park.records(u"transfers"_s);
        QVERIFY2(parkRows.first().startsWith(u"№%1 · "_s.arg(number)) &&
                     parkRows.first().endsWith(u" · Ждёт приёмки"_s),
                 qPrintable(parkRows.join(u'\n')));
        m_park.clearLog({u"places transfersRows"_s});
        m_park.tapOn(u"transfersRows"_s, u"№%1"_s.arg(number));
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_park.log().contains(u"transfer: %1 · Ждёт приёмки | Рис девзира · 3 kg"_s.arg(number)),
            qPrintable(m_park.log()), 30000);
        m_park.tapOn(u"transferDetailScreen"_s, u"transferAccept"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_park.placedOn(u"transferAcceptDialog"_s, u"receivedQuantity 0"_s).has_value(),
            qPrintable(m_park.log()), 30000);
        m_park.tapOn(u"transferAcceptDialog"_s, u"receivedQuantity 0"_s);
        m_park.key(u"ctrl+a"_s);
        m_park.type(u"2"_s);
        m_park.tapOn(u"transferAcceptDialog"_s, u"Принять"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_park.toasted(u"Принято. Недостача 1 списана на точке-отправителе"_s),
                                  qPrintable(m_park.log()), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_park.log().contains(u"transfer: %1 · Принято | Рис девзира · 3 kg · 2 kg"_s.arg(number)),
            qPrintable(m_park.log()), 30000);

        // Центр: its list, refreshed, says the transfer was taken.
        m_centre.tapOn(u"transfersScreen"_s, u"transfersRefresh"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(transferRow(m_centre, number).endsWith(u" · Принято"_s),
                                  qPrintable(m_centre.log()), 30000);

        // Both ends: 3 left Центр, 2 came to Парк, 1 written off at Центр.
        QCOMPARE(riceAt(m_service, "loc-center"), centreBefore - 3);
        QCOMPARE(riceAt(m_service, "loc-park"), parkBefore + 2);
        const standin::Json in = riceMovement(m_service, "loc-park", "transfer_in", number);
        QVERIFY(!in.is_null());
        QCOMPARE(in.value("delta", 0.0), 2.0);
        const standin::Json lost = riceMovement(m_service, "loc-center", "write_off", number);
        QVERIFY(!lost.is_null());
        QCOMPARE(lost.value("quantity", 0.0), 1.0);
    }
};

VELK_TEST(TransferRoadTest)
#include "transfer_road_test.moc"
