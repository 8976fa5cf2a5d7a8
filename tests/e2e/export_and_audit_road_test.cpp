#include "await.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/service/report_requests.h"
#include "pos_client.h"
#include "standin.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace Qt::StringLiterals;

// The owner's own cash in read back in the audit log, then the cash sheet of
// last month saved for the accountant, in the shipped client: with the demo
// location's shift open, the owner (PIN 1111) puts 200 in from the office
// home's till group, opens "Журнал действий", picks "Сегодня" and finds the
// row; back on the home, opens "Для бухгалтера", presses "Касса" and types a
// whole path into the save dialog: the file is the service's CSV of the
// previous month for all locations.
class ExportAndAuditRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    qsizetype dialogs() const { return m_client.log().count(u"screen: ModalRoute"_s); }

    // Taps an office home tile where the home last placed it until a dialog
    // more than `seen` comes up (a tap on the busy cover is lost).
    void tapForDialog(const QString &tile, qsizetype &seen)
    {
        for (int attempt = 0; attempt < 8 && dialogs() <= seen; ++attempt) {
            if (const std::optional<QPoint> at = m_client.placed(tile))
                m_client.click(at->x(), at->y());
            (void)QTest::qWaitFor([&] { return dialogs() > seen; }, 5000);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(dialogs() > seen, qPrintable(m_client.log()), 30000);
        seen = dialogs();
    }

    // Whether the client logged an audit row of that label whose second line
    // is by `who` and ends with `detail`.
    bool loggedRow(const QString &label, const QString &who, const QString &detail) const
    {
        const QString head = u"audit row: "_s + label + u" | "_s + who + u" · "_s;
        for (const QString &line : m_client.log().split(u'\n')) {
            const QString row = line.mid(line.indexOf(u"audit row: "_s));
            if (line.contains(u"audit row: "_s) && row.startsWith(head) && row.trimmed().endsWith(u" · "_s + detail))
                return true;
        }
        return false;
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup()
    {
        m_client.stop();
        velkHttp().identity().setToken(std::nullopt);
    }

    void ownerFindsTheCashInAndSavesTheCashSheet()
    {
        m_client.setEnvironment(u"TZ"_s, u"Asia/Tashkent"_s);
        PosClient::openDayOnService(m_service, "u-owner");
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;

        // "Внести деньги", 200 and no reason.
        qsizetype seen = dialogs();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"tileCashIn"_s).has_value(), qPrintable(m_client.log()),
                                  30000);
        tapForDialog(u"tileCashIn"_s, seen);
        m_client.typeOnKeypad(u"200"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(dialogs() > seen, qPrintable(m_client.log()), 30000);
        seen = dialogs();
        m_client.click(640, 470);
        QTRY_COMPARE_WITH_TIMEOUT(m_service.count("POST", u"/api/shifts/shift-road/cash"_s), 1, 30000);

        // The log on "Сегодня": the owner's row reads 200.
        m_client.openTile(u"журнал"_s, u"tileAuditLog"_s, u"AuditLogScreen auditLogScreen"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"audit log: 1 page"_s), qPrintable(m_client.log()),
                                  30000);
        const auto found = [this] { return loggedRow(u"Внесение в кассу"_s, u"Азиза Каримова"_s, u"200"_s); };
        for (int tries = 0; tries < 5 && !m_client.log().contains(u"audit log: 0 page"_s); ++tries) {
            m_client.tapOn(u"auditLogScreen"_s, u"Сегодня"_s);
            (void)QTest::qWaitFor([&] { return m_client.log().contains(u"audit log: 0 page"_s); }, 6000);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(found(), qPrintable(m_client.log()), 30000);

        // The cash sheet of last month, as the page asks it of the service.
        const QDate today = QDateTime::currentDateTimeUtc().toOffsetFromUtc(5 * 3600).date();
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
        const QDate last = first.addDays(first.daysInMonth() - 1);
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(u"loc-center"_s));
        ReportRequests reports(ServiceClient(u"loc-center"_s));
        const std::optional<QString> sheet = u"cash"_s;
        const QByteArray csv =
            velktest::await(reports.accountantExport(first, u"all"_s, sheet, last, u"u-owner"_s));
        QVERIFY(csv.startsWith(u"Дата;Операция"_s.toUtf8()));

        m_client.backToOfficeHome();
        m_client.openTile(u"бухгалтер"_s, u"tileAccountantExport"_s,
                          u"AccountantExportScreen accountantExportScreen"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"accountant export: 2 locations"_s),
                                  qPrintable(m_client.log()), 30000);

        // "Касса", then the save dialog with the suggested name: a whole
        // path typed over it is where the file goes.
        QTemporaryDir folder;
        const QString path = folder.filePath(u"cash.csv"_s);
        seen = dialogs();
        for (int tries = 0; tries < 5 && dialogs() == seen; ++tries) {
            m_client.tapOn(u"accountantExportScreen"_s, u"Касса"_s);
            (void)QTest::qWaitFor([&] { return dialogs() > seen; }, 6000);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(dialogs() > seen && m_client.drawn(u"ModalRoute"_s), qPrintable(m_client.log()),
                                  30000);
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
        QCOMPARE(saved.readAll(), csv);
    }
};

VELK_TEST(ExportAndAuditRoadTest)
#include "export_and_audit_road_test.moc"
