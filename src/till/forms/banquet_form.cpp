/*
 * Checks a banquet booking and turns it into a record or a snapshot. The form's fields are edited
 * directly, except the prepayment, which goes through its setter.
 */
#include "till/forms/banquet_form.h"

#include "till/forms/phone_rule.h"

#include <QTime>

namespace velk::till {

BanquetForm::BanquetForm(qint64 total, int guests, QList<MenuTable> tables, QString defaultMethod)
    : phone(PhoneRule::prefix())
    , guests(guests)
    , prepaidMethod(std::move(defaultMethod))
    , m_total(total)
    , m_tables(std::move(tables))
{}

void BanquetForm::setPrepaidUnits(qint64 units)
{
    // Whole units become hundredths, so 500 is kept as 50000; a negative entry counts as nothing
    // prepaid.
    m_prepaid = qMax<qint64>(0, units) * 100;
}

bool BanquetForm::isValid() const
{
    // The prepayment must stay below the total; an equal one fails, and so does a total of 0 with
    // nothing prepaid.
    return !name.trimmed().isEmpty() && PhoneRule::isValid(phone) && startsAt.has_value() &&
           m_prepaid < m_total;
}

QDateTime BanquetForm::proposedStart(const QDate &today) const
{
    if (startsAt)
        return *startsAt;
    return QDateTime(today.addDays(1), QTime(19, 0));
}

QString BanquetForm::hallOf(const MenuTable &table, const QString &hall)
{
    return table.zone && !table.zone->isEmpty() ? *table.zone : hall;
}

BanquetRecord BanquetForm::result() const
{
    // Does not check validity itself: without a start the record carries an invalid date-time.
    return {.guests = guests,
            .name = name.trimmed(),
            .note = note.trimmed(),
            .phone = phone.trimmed(),
            .prepaid = m_prepaid,
            .prepaidMethod = prepaidMethod,
            .startsAt = startsAt.value_or(QDateTime()),
            .table = table};
}

Snapshot BanquetForm::snapshot() const
{
    // Texts are trimmed as in the record, so outer spaces make no difference, and a table counts
    // by its id alone.
    return Snapshot::list({name.trimmed(), phone.trimmed(), note.trimmed(),
                           startsAt ? Snapshot::other(*startsAt) : Snapshot(), guests,
                           table ? Snapshot(table->id) : Snapshot(), m_prepaid, prepaidMethod});
}

} // namespace velk::till
