#include "test_main.h"

#include "pos_client.h"
#include "service_requests.h"
#include "standin.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The demo owner (PIN 1111) in the shipped client, a cash shift open at the
// service: 200 put into the till from the office home, then "Журнал
// действий" for today shows the owner's cash in of 200; then "Для
// бухгалтера", the cash sheet of last month saved to a path typed into the
// save dialog: the file holds what the service gives for that sheet.
class ExportAndAuditRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    // The log's end, where a failure shows what the client said last.
    QString tail() const { return m_client.log().right(1500); }

    qsizetype dialogs() const { return m_client.log().count(u"screen: ModalRoute"_s); }

    // Waits for a dialog more than the log has seen so far.
    void waitForDialog(qsizetype &seen)
    {
        QTRY_VERIFY2_WITH_TIMEOUT(dialogs() > seen, qPrintable(tail()), 30000);
        seen = dialogs();
    }

    // Taps an office home tile until its dialog comes up: the busy cover
    // over the home swallows a tap while it takes the service's answer.
    void tapForDialog(const QString &tile, qsizetype &seen)
    {
        for (int attempt = 0; attempt < 8 && dialogs() <= seen; ++attempt) {
            if (const std::optional<QPoint> at = m_client.placed(tile))
                m_client.click(at->x(), at->y());
            (void)QTest::qWaitFor([&] { return dialogs() > seen; }, 5000);
        }
        waitForDialog(seen);
    }

    // The last request the client made for a sheet of the export.
    std::optional<standin::Request> sheetRequest() const
    {
        std::optional<standin::Request> found;
        for (const standin::Request &request : m_service.log()) {
            if (request.path == u"/api/pos/loc-center/accountant-export"_s &&
                request.queryValue(u"format"_s) == u"csv"_s)
                found = request;
        }
        return found;
    }

    // What the service answers to that very request, asked again over HTTP.
    void askAgain(const standin::Request &request, QByteArray &answer)
    {
        QNetworkAccessManager network;
        QNetworkRequest again(QUrl(m_service.baseUrl() + QString::fromUtf8(request.target)));
        again.setRawHeader("Authorization", request.header("Authorization"));
        std::unique_ptr<QNetworkReply> reply(network.get(again));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 30000);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        answer = reply->readAll();
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerFindsTheCashInThenSavesTheCashSheet()
    {
        PosClient::openDayOnService(m_service, "u-owner");
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        // "Внести деньги" of the till group: 200 and no reason.
        qsizetype seen = dialogs();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"tileCashIn"_s).has_value(), qPrintable(tail()), 30000);
        tapForDialog(u"tileCashIn"_s, seen);
        m_client.typeOnKeypad(u"200"_s);
        waitForDialog(seen);
        m_client.click(640, 470);
        QTRY_COMPARE_WITH_TIMEOUT(m_service.count("POST", u"/api/shifts/shift-road/cash"_s), 1, 30000);

        m_client.openTile(u"журнал"_s, u"tileAuditLog"_s, u"AuditLogScreen auditLogScreen"_s);
        m_client.clearLog({u"places auditLogScreen"_s});
        m_client.tapOn(u"auditLogScreen"_s, u"Сегодня"_s);
        const QRegularExpression cashIn(
            u"audit row: Внесение в кассу \\| Азиза Каримова · \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d · 200\\n"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(cashIn), qPrintable(tail()), 30000);

        m_client.backToOfficeHome();
        m_client.openTile(u"бухгал"_s, u"tileAccountantExport"_s,
                          u"AccountantExportScreen accountantExportScreen"_s);
        // The service's meta rebuilds the form: only places said after it hold.
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"accountant export: "_s) &&
                                      m_client.log().lastIndexOf(u"places accountantExportScreen: "_s) >
                                          m_client.log().indexOf(u"accountant export: "_s),
                                  qPrintable(tail()), 30000);
        m_client.scrollUntilPlaced(u"accountantExportScreen"_s, u"Касса"_s, 640, 400);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"cash.csv"_s);
        seen = dialogs();
        m_client.tapOn(u"accountantExportScreen"_s, u"Касса"_s);
        waitForDialog(seen);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"ModalRoute"_s), qPrintable(tail()), 30000);
        m_client.click(640, 552); // the name field, under the folder's list
        m_client.key(u"ctrl+a"_s);
        m_client.key(u"BackSpace"_s);
        m_client.type(path, 40);
        // The first Return may only take the completer's proposal of the
        // folder typed; the dialog accepts on a later one.
        for (int tries = 0; tries < 3 && !m_client.toasted(u"Файл сохранён"_s); ++tries) {
            m_client.key(u"Return"_s);
            (void)QTest::qWaitFor([&] { return m_client.toasted(u"Файл сохранён"_s); }, 5000);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.toasted(u"Файл сохранён"_s), qPrintable(tail()), 30000);

        // Last month on the business clock, this location's cash.
        const QDate today = QDateTime::currentDateTimeUtc().toOffsetFromUtc(5 * 3600).date();
        const QDate thisMonth(today.year(), today.month(), 1);
        const std::optional<standin::Request> asked = sheetRequest();
        QVERIFY2(asked.has_value(), qPrintable(requestsOf(m_service)));
        QCOMPARE(asked->queryValue(u"sheet"_s), u"cash"_s);
        QCOMPARE(asked->queryValue(u"from"_s), thisMonth.addMonths(-1).toString(Qt::ISODate));
        QCOMPARE(asked->queryValue(u"to"_s), thisMonth.addDays(-1).toString(Qt::ISODate));
        QFile saved(path);
        QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray file = saved.readAll();
        QVERIFY2(file.startsWith(u"Дата;Операция;Приход;Расход;Кто;Комментарий\r\n"_s.toUtf8()),
                 file.constData());
        QByteArray answer;
        askAgain(*asked, answer);
        QCOMPARE(file, answer);
    }
};

VELK_TEST(ExportAndAuditRoadTest)

#include "export_and_audit_road_test.moc"
