#include "test_main.h"

#include "core/service/wire_time.h"
#include "i18n/current_language.h"
#include "i18n/reports_l.h"
#include "office/reports/report_period_choice.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::office;

// The reports page's periods: local midnights by calendar days, whatever the
// zone (the test runs under Asia/Tashkent, Europe/Berlin and
// America/Los_Angeles), and how the chips, the printed report and the
// spreadsheet name them.
class ReportPeriodTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { i18n::CurrentLanguage::instance().setCode(u"ru"_s); }

    void periods_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("period");
        QTest::addColumn<QDate>("customFirst"); // invalid: no custom range
        QTest::addColumn<QDate>("customLast");
        QTest::addColumn<QDate>("from"); // invalid: no bounds
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("file");

        const QDate dec13(2026, 12, 13);
        QTest::newRow("today") << dec13 << int(ReportPeriod::Today) << QDate() << QDate() << dec13
                               << QDate(2026, 12, 14) << u"Сегодня, 13.12.2026"_s
                               << u"velk-reports-2026-12-13.xlsx"_s;
        QTest::newRow("week of 13.12.2026")
            << dec13 << int(ReportPeriod::Week) << QDate() << QDate() << QDate(2026, 12, 7)
            << QDate(2026, 12, 14) << u"7 дней, 07.12.2026 – 13.12.2026"_s
            << u"velk-reports-2026-12-07.xlsx"_s;
        QTest::newRow("month of 13.12.2026")
            << dec13 << int(ReportPeriod::Month) << QDate() << QDate() << QDate(2026, 11, 14)
            << QDate(2026, 12, 14) << u"30 дней, 14.11.2026 – 13.12.2026"_s
            << u"velk-reports-2026-11-14.xlsx"_s;
        QTest::newRow("yesterday of 01.01.2027")
            << QDate(2027, 1, 1) << int(ReportPeriod::Yesterday) << QDate() << QDate() << QDate(2026, 12, 31)
            << QDate(2027, 1, 1) << u"Вчера, 31.12.2026"_s << u"velk-reports-2026-12-31.xlsx"_s;
        QTest::newRow("custom 01.12 – 05.12.2026")
            << dec13 << int(ReportPeriod::Custom) << QDate(2026, 12, 1) << QDate(2026, 12, 5)
            << QDate(2026, 12, 1) << QDate(2026, 12, 6) << u"01.12.2026 – 05.12.2026"_s
            << u"velk-reports-2026-12-01.xlsx"_s;
        QTest::newRow("custom of one day") << dec13 << int(ReportPeriod::Custom) << QDate(2026, 12, 5)
                                           << QDate(2026, 12, 5) << QDate(2026, 12, 5) << QDate(2026, 12, 6)
                                           << u"05.12.2026"_s << u"velk-reports-2026-12-05.xlsx"_s;
        QTest::newRow("custom before a range is picked")
            << dec13 << int(ReportPeriod::Custom) << QDate() << QDate() << dec13 << QDate(2026, 12, 14)
            << u"13.12.2026"_s << u"velk-reports-2026-12-13.xlsx"_s;
        QTest::newRow("all time") << dec13 << int(ReportPeriod::All) << QDate() << QDate() << QDate()
                                  << QDate() << u"Всё время"_s << u"velk-reports-all.xlsx"_s;
        // Europe/Berlin and America/Los_Angeles move their clocks in these weeks.
        QTest::newRow("week across the spring change")
            << QDate(2026, 4, 1) << int(ReportPeriod::Week) << QDate() << QDate() << QDate(2026, 3, 26)
            << QDate(2026, 4, 2) << u"7 дней, 26.03.2026 – 01.04.2026"_s << u"velk-reports-2026-03-26.xlsx"_s;
        QTest::newRow("month across the autumn change")
            << QDate(2026, 11, 10) << int(ReportPeriod::Month) << QDate() << QDate() << QDate(2026, 10, 12)
            << QDate(2026, 11, 11) << u"30 дней, 12.10.2026 – 10.11.2026"_s
            << u"velk-reports-2026-10-12.xlsx"_s;
    }
    void periods()
    {
        QFETCH(QDate, today);
        QFETCH(int, period);
        QFETCH(QDate, customFirst);
        QFETCH(QDate, customLast);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, printed);
        QFETCH(QString, file);
        ReportPeriodChoice choice{ReportPeriod(period), std::nullopt};
        if (customFirst.isValid())
            choice.custom = ReportDays{customFirst, customLast};
        const auto range = choice.range(today);
        QCOMPARE(range.has_value(), from.isValid());
        if (range) {
            // Local midnights, both of them, the end excluded.
            QCOMPARE(range->first, QDateTime(from, QTime(0, 0)));
            QCOMPARE(range->second, QDateTime(to, QTime(0, 0)));
            QCOMPARE(range->first.toLocalTime().time(), QTime(0, 0));
            QCOMPARE(range->second.toLocalTime().time(), QTime(0, 0));
        }
        QCOMPARE(choice.printedLabel(today, i18n::reportsL()), printed);
        QCOMPARE(choice.fileName(today), file);
    }

    // As the service receives them: in Berlin the week ending 01.04.2026
    // starts at midnight before the clock change and ends at midnight after
    // it, an hour apart in UTC from a count of 86 400 s.
    void berlinWeekOnTheWire()
    {
        if (qgetenv("TZ") != "Europe/Berlin")
            QSKIP("the bounds are Berlin's midnights");
        const auto range = ReportPeriodChoice{ReportPeriod::Week, std::nullopt}.range(QDate(2026, 4, 1));
        QVERIFY(range);
        QCOMPARE(core::wire::utcIso(range->first), u"2026-03-25T23:00:00.000Z"_s);
        QCOMPARE(core::wire::utcIso(range->second), u"2026-04-01T22:00:00.000Z"_s);
    }

    // The custom chip names its range once one was picked, whichever chip is
    // chosen; the others keep their names.
    void chipLabels()
    {
        const i18n::ReportsL &t = i18n::reportsL();
        ReportPeriodChoice choice;
        QStringList before;
        for (ReportPeriod chip : kReportPeriods)
            before.append(choice.chipLabel(chip, t));
        QCOMPARE(before, (QStringList{u"Сегодня"_s, u"Вчера"_s, u"7 дней"_s, u"30 дней"_s, u"Свой период…"_s,
                                      u"Всё время"_s}));
        choice.custom = ReportDays{QDate(2026, 12, 1), QDate(2026, 12, 5)};
        choice.period = ReportPeriod::Week;
        QCOMPARE(choice.chipLabel(ReportPeriod::Custom, t), u"01.12 – 05.12"_s);
        QCOMPARE(choice.chipLabel(ReportPeriod::Week, t), u"7 дней"_s);
        // Written right to left, the dates stand isolated left to right, or
        // the page would show "05.12 – 01.12"; the week's words do not.
        QCOMPARE(choice.chipLabel(ReportPeriod::Custom, t, u"ar"_s), u"\u206601.12 – 05.12\u2069"_s);
        QCOMPARE(choice.printedLabel(QDate(2026, 12, 13), t, u"ar"_s),
                 u"7 дней, \u206607.12.2026 – 13.12.2026\u2069"_s);
    }
};

VELK_TEST(ReportPeriodTest)

#include "report_period_test.moc"
