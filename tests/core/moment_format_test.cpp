/*
 * Checks the text fmtDateTime gives a QDateTime, one data row per case, down to an invalid moment
 * giving an empty string.
 */
#include "test_main.h"

#include "core/numbers/format.h"
#include "local_time.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::core;

// A moment is written from its own fields: the same text in every zone the
// suite runs under.
class MomentFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void fmtDateTime_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("text");
        QTest::newRow("morning") << local(2025, 3, 5, 9, 7) << u"05.03.2025 09:07"_s;
        QTest::newRow("new year's midnight") << local(2026, 1, 1, 0, 0) << u"01.01.2026 00:00"_s;
        // Rounding 23:59:59 up would move the text into the next year; the seconds are dropped
        // instead.
        QTest::newRow("seconds are not shown")
            << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59), Qt::LocalTime) << u"31.12.2025 23:59"_s;
        QTest::newRow("a UTC moment keeps its fields")
            << QDateTime(QDate(2025, 3, 5), QTime(22, 30), Qt::UTC) << u"05.03.2025 22:30"_s;
        // The zone is 18000 seconds, five hours, ahead of UTC. Converted to UTC, 01:05 would
        // become 20:05 of the day before.
        QTest::newRow("an offset moment keeps its fields")
            << QDateTime(QDate(2025, 3, 5), QTime(1, 5), QTimeZone(18000)) << u"05.03.2025 01:05"_s;
        QTest::newRow("the year unpadded")
            << QDateTime(QDate(987, 6, 7), QTime(8, 9), Qt::UTC) << u"07.06.987 08:09"_s;
        QTest::newRow("invalid") << QDateTime() << QString();
    }
    void fmtDateTime()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, text);
        // The leading :: is needed: inside the class the plain name finds this slot.
        QCOMPARE(::fmtDateTime(moment), text);
    }
};

VELK_TEST(MomentFormatTest)

#include "moment_format_test.moc"
