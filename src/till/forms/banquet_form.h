#pragma once

#include "core/menu/menu_floor.h"
#include "core/snapshot.h"
#include "platform/namespaces.h"
#include "till/forms/banquet_record.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace velk::till {

// What the banquet form holds: who books, when, for how many, at which table,
// and an optional prepayment (whole currency units) by one method.
class BanquetForm
{
public:
    static constexpr int minGuests = 1;
    static constexpr int maxGuests = 1000;

    BanquetForm(qint64 total, int guests, QList<MenuTable> tables, QString defaultMethod);

    QString name;
    QString phone;
    QString note;
    std::optional<QDateTime> startsAt;
    int guests = 0;
    std::optional<MenuTable> table;
    QString prepaidMethod;

    qint64 total() const { return m_total; }
    const QList<MenuTable> &tables() const { return m_tables; }
    qint64 prepaid() const { return m_prepaid; }
    // Typed in whole units; never negative.
    void setPrepaidUnits(qint64 units);

    bool isValid() const;
    // The method chips show only once something is prepaid.
    bool showsMethods() const { return m_prepaid > 0; }
    // The red line under the chips.
    bool prepaymentTooHigh() const { return m_prepaid > 0 && m_prepaid >= m_total; }

    // Where the date pickers start: the set start, else tomorrow at 19:00
    // local time (calendar days, so the 31st proposes the 1st).
    QDateTime proposedStart(const QDate &today) const;
    // A table's hall: its zone, else the given name of the one hall.
    static QString hallOf(const MenuTable &table, const QString &hall);

    BanquetRecord result() const;
    Snapshot snapshot() const;

private:
    qint64 m_total = 0;
    QList<MenuTable> m_tables;
    qint64 m_prepaid = 0;
};

} // namespace velk::till
