#include "test_main.h"

#include "core/json.h"
#include "core/service/wire_time.h"
#include "office/audit_log_lines.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace Qt::StringLiterals;

// The audit log's periods as local midnights counted in calendar days (the
// test runs under Asia/Tashkent and Europe/Berlin), and the lines of a row.
class AuditLogLinesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every start and end is a local midnight, however many hours the days
    // between them had; the end is the next day's.
    void ranges_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("daysBack");
        QTest::newRow("today") << QDate(2025, 3, 14) << int(AuditPeriod::Today) << 0;
        QTest::newRow("a week over the spring change") << QDate(2026, 3, 31) << int(AuditPeriod::Week) << 6;
        QTest::newRow("a month over the autumn change")
            << QDate(2026, 11, 5) << int(AuditPeriod::Month) << 29;
    }
    void ranges()
    {
        QFETCH(QDate, today);
        QFETCH(int, period);
        QFETCH(int, daysBack);
        const auto range = auditRange(AuditPeriod(period), today);
        QVERIFY(range);
        QCOMPARE(range->first.timeSpec(), Qt::UTC);
        QCOMPARE(range->first.toLocalTime(), QDateTime(today.addDays(-daysBack), QTime(0, 0)));
        QCOMPARE(range->second.toLocalTime(), QDateTime(today.addDays(1), QTime(0, 0)));
        QVERIFY(!auditRange(AuditPeriod::All, today));
    }

    // As the service receives them: in Berlin the week ending 31.03.2026
    // runs from midnight before the clock change to midnight after it, an
    // hour apart in UTC from a count of seconds.
    void berlinWeekOnTheWire()
    {
        if (qgetenv("TZ") != "Europe/Berlin")
            QSKIP("the bounds are Berlin's midnights");
        const auto range = auditRange(AuditPeriod::Week, QDate(2026, 3, 31));
        QVERIFY(range);
        QCOMPARE(core::wire::utcIso(range->first), u"2026-03-24T23:00:00.000Z"_s);
        QCOMPARE(core::wire::utcIso(range->second), u"2026-03-31T22:00:00.000Z"_s);
    }

    void detailLine_data()
    {
        QTest::addColumn<QByteArray>("detail");
        QTest::addColumn<QString>("line");
        QTest::newRow("an amount, its absolute whole units")
            << QByteArray(R"({"amount":-150000})") << u"1 500"_s;
        QTest::newRow("the discount alone") << QByteArray(R"({"discount":25050})") << u"251"_s;
        QTest::newRow("the amount before the discount")
            << QByteArray(R"({"amount":100,"discount":25050})") << u"1"_s;
        QTest::newRow("a quantity") << QByteArray(R"({"quantity":2.5})") << u"2.5"_s;
        QTest::newRow("percent and number") << QByteArray(R"({"percent":10,"number":42})") << u"10% · №42"_s;
        QTest::newRow("a fractional percent and a text number")
            << QByteArray(R"({"percent":12.5,"number":"A-7"})") << u"12.5% · №A-7"_s;
        QTest::newRow("an empty reason adds nothing")
            << QByteArray(R"({"amount":20000,"reason":""})") << u"200"_s;
        QTest::newRow("all of them")
            << QByteArray(R"({"amount":20000,"percent":20,"number":7,"reason":"Гость недоволен"})")
            << u"200 · 20% · №7 · Гость недоволен"_s;
        QTest::newRow("an amount of another type, a quantity then")
            << QByteArray(R"({"amount":"много","quantity":3})") << u"3"_s;
        QTest::newRow("nothing") << QByteArray(R"({})") << QString();
    }
    void detailLine()
    {
        QFETCH(QByteArray, detail);
        QFETCH(QString, line);
        QCOMPARE(auditDetailLine(*json::tryParse(detail)), line);
    }

    // Who, when in local time when `at` reads, and the detail.
    void secondLine()
    {
        const QDateTime at(QDate(2025, 3, 14), QTime(9, 5));
        const QString iso = at.toUTC().toString(Qt::ISODateWithMs);
        Json row{{"by", "Азиза"}, {"at", iso.toStdString()}, {"detail", {{"amount", 20000}}}};
        QCOMPARE(auditSecondLine(row), u"Азиза · 14.03.2025 09:05 · 200"_s);
        row["at"] = "вчера";
        QCOMPARE(auditSecondLine(row), u"Азиза · 200"_s);
        row.erase("at");
        row.erase("detail");
        QCOMPARE(auditSecondLine(row), u"Азиза"_s);
    }
};

VELK_TEST(AuditLogLinesTest)
#include "audit_log_lines_test.moc"
