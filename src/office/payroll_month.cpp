/*
 * Works out payroll month keys and turns keys and entry kinds into display text. Month arithmetic
 * reads the year and month at fixed places in the key, so it needs the full "YYYY-MM" shape, while
 * the label functions hand back whatever they can't read.
 */
#include "office/payroll_month.h"

#include "platform/clock.h"

namespace velk::office {

QString currentPayrollMonth(const platform::Clock &clock)
{
    return clock.now().toUTC().addSecs(18000).toString(Qt::ISODate).left(7);
}

QString shiftPayrollMonth(const QString &key, int n)
{
    const qint64 year = key.left(4).toLongLong();
    const qint64 month = key.mid(5, 2).toLongLong();
    // Months are counted from year 0: "2025-01" moved by -1 gives 24299, which is year 2024 with
    // 11 left over, so "2024-12".
    const qint64 t = year * 12 + (month - 1) + n;
    // Floor division: a negative count of months still lands in its own year.
    const qint64 newYear = t >= 0 ? t / 12 : -((-t + 11) / 12);
    const qint64 newMonth = t - newYear * 12 + 1;
    return QStringLiteral("%1-%2")
        .arg(newYear, 4, 10, QLatin1Char('0'))
        .arg(newMonth, 2, 10, QLatin1Char('0'));
}

QDate payrollMonthDate(const QString &key)
{
    return QDate::fromString(key + QStringLiteral("-01"), Qt::ISODate);
}

QString payrollMonthLabel(const PayrollL &l, const QString &key)
{
    const QStringList parts = key.split(u'-');
    if (parts.size() < 2)
        return key;
    bool ok = false;
    const int month = parts[1].toInt(&ok);
    const QStringList names = l.months.split(u'|');
    // The translated month list must split into exactly 12 names, or the index below could run
    // past it.
    if (!ok || month < 1 || month > 12 || names.size() != 12)
        return key;
    return names[month - 1] + u' ' + parts[0];
}

QString payrollKindLabel(const PayrollL &l, const QString &kind)
{
    if (kind == u"payout")
        return l.kindPayout;
    if (kind == u"advance")
        return l.kindAdvance;
    if (kind == u"bonus")
        return l.kindBonus;
    if (kind == u"fine")
        return l.kindFine;
    return kind;
}

} // namespace velk::office
