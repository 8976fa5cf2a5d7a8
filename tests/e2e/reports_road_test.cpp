#include "await.h"
#include "pdf_words.h"
#include "printer_sink.h"
#include "private_cups.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/numbers/format.h"
#include "core/service/report_requests.h"
#include "pos_client.h"
#include "standin.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace velk;
using namespace velk::core;
using namespace Qt::StringLiterals;

// The reports of yesterday in the shipped client: the demo owner (PIN 1111)
// finds "Отчёты" on the office home, picks "Вчера", reads the past shift's
// revenue on the sales tab, saves the period's spreadsheet to a path typed
// into the save dialog and prints the tab through the print dialog to a
// queue of a CUPS scheduler of the road's own, whose printer is a sink.
class ReportsRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup()
    {
        m_client.stop();
        velkHttp().identity().setToken(std::nullopt);
    }

    void ownerReadsYesterdaySavesAndPrints()
    {
        // The client's print dialog asks a scheduler of the road's own, whose
        // one queue, its default, hands the bytes to the sink unchanged.
        standin::PrinterSink sink;
        PrivateCups cups;
        QString noCups;
        const bool printing = cups.start(&noCups);
        if (printing) {
            QVERIFY(cups.addRawQueue(u"velk-road"_s, u"socket://127.0.0.1:%1"_s.arg(sink.port())));
            QVERIFY(cups.setDefault(u"velk-road"_s));
            m_client.setEnvironment(u"CUPS_SERVER"_s, cups.server());
        }

        // Yesterday's past shift, closed, beside the history before it. The
        // stand-in places it on yesterday's business day (UTC+5): the till
        // stands in that zone, so that its "Вчера" is the same day at any
        // hour the road runs.
        const QTimeZone business("Asia/Tashkent");
        m_client.setEnvironment(u"TZ"_s, u"Asia/Tashkent"_s);
        m_service.addPastShift();
        qint64 paid = 0;
        for (const standin::Json &order : m_service.state()["orders"]) {
            if (order.value("shiftId", std::string()) == "shift-past-1")
                for (const standin::Json &payment : order.value("payments", standin::Json::array()))
                    paid += payment.value("amount", qint64(0));
        }
        QVERIFY(paid > 0);
        // The spreadsheet of yesterday, asked as the page asks it.
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(u"loc-center"_s));
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(business).date();
        const QDateTime from = today.addDays(-1).startOfDay(business);
        const QDateTime to = today.startOfDay(business);
        ReportRequests reports(ServiceClient(u"loc-center"_s));
        const QByteArray workbook = velktest::await(reports.reportsXlsx(from, to, u"u-owner"_s));
        QVERIFY(!workbook.isEmpty());

        m_client.openReports(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;

        // "Вчера", the second chip under the tab bar: the revenue tile shows
        // the past shift's paid total.
        const QString yesterday = u"reports: Продажи, Вчера: Выручка="_s + formatMoney(paid) + u" UZS"_s;
        for (int tries = 0; tries < 5 && !m_client.log().contains(yesterday); ++tries) {
            m_client.click(194, 105);
            (void)QTest::qWaitFor([&] { return m_client.log().contains(yesterday); }, 6000);
        }
        QVERIFY2(m_client.log().contains(yesterday), qPrintable(yesterday + u"\n"_s + m_client.log()));

        // "Excel" at the footer's right end, then the save dialog with the
        // suggested name: a whole path typed over it is where the file goes.
        QTemporaryDir folder;
        const QString path = folder.filePath(u"yesterday.xlsx"_s);
        const auto dialogs = [this] { return m_client.log().count(u"screen: ModalRoute"_s); };
        const qsizetype before = dialogs();
        for (int tries = 0; tries < 5 && dialogs() == before; ++tries) {
            m_client.click(1217, 770);
            (void)QTest::qWaitFor([&] { return dialogs() > before; }, 6000);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(dialogs() > before && m_client.drawn(u"ModalRoute"_s),
                                  qPrintable(m_client.log()), 30000);
        m_client.click(640, 552); // the name field, under the folder's list
        m_client.xdotool({u"key"_s, u"ctrl+a"_s, u"BackSpace"_s});
        m_client.xdotool({u"type"_s, u"--delay"_s, u"40"_s, path});
        // The first Return may only take the completer's proposal of the
        // folder typed; the dialog accepts on a later one.
        for (int tries = 0; tries < 3 && !m_client.toasted(u"Файл сохранён"_s); ++tries) {
            m_client.xdotool({u"key"_s, u"Return"_s});
            (void)QTest::qWaitFor([&] { return m_client.toasted(u"Файл сохранён"_s); }, 5000);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.toasted(u"Файл сохранён"_s), qPrintable(m_client.log()), 30000);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), workbook);

        // "Печать" beside "Excel": the system's print dialog opens as a window
        // of its own on the default queue, and Return prints there.
        if (!printing)
            QSKIP(qPrintable(u"no private CUPS scheduler: "_s + noCups));
        QString dialog;
        for (int tries = 0; tries < 5 && dialog.isEmpty(); ++tries) {
            m_client.click(1110, 770);
            (void)QTest::qWaitFor([&] { return !(dialog = m_client.otherWindow()).isEmpty(); }, 6000);
        }
        QVERIFY2(!dialog.isEmpty(), qPrintable(m_client.log()));
        // Return again only while the dialog is still up: once it has gone,
        // the job is on its way.
        for (int tries = 0; tries < 3 && m_client.otherWindow() == dialog; ++tries) {
            m_client.xdotool({u"windowfocus"_s, dialog});
            m_client.xdotool({u"key"_s, u"Return"_s});
            (void)QTest::qWaitFor([&] { return m_client.otherWindow() != dialog; }, 6000);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(!sink.jobs().isEmpty(), qPrintable(m_client.log()), 30000);
        QVERIFY2(sink.lastJob().startsWith("%PDF"), sink.lastJob().left(64).constData());
        velktest::PdfReadBack printed;
        QVERIFY2(printed.read(sink.lastJob()), "pdftotext could not read the printed job");
        QVERIFY2(printed.text(1).startsWith(u"Отчёты: Продажи"_s), qPrintable(printed.text(1)));
    }
};

VELK_TEST(ReportsRoadTest)
#include "reports_road_test.moc"
