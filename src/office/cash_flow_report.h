#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::i18n {
struct CashFlowL;
} // namespace velk::i18n

namespace velk::office {

// The cash-flow answer laid out as the page shows it, without widgets: the
// four figure tiles and the two tables, wide or narrow. The service computes
// every figure; here outgoing amounts are negated for display, zeros print as
// "-" where a day row says so, and a negative result is marked red. Every
// amount may be missing (0) or a fraction of a minor unit (rounded).
class CashFlowReport
{
public:
    struct Tile
    {
        QString label;
        QString value;
        bool red = false;
    };
    struct Cell
    {
        QString text;
        bool grey = false;
        bool red = false;
    };
    struct Row
    {
        QList<Cell> cells;
        std::optional<QString> sub; // the narrow layout's grey second line
        bool strong = false;        // the totals row
    };
    struct Column
    {
        QString header;
        int weight = 3;
        bool end = true; // aligned at the end (figures), else at the start
    };
    struct Table
    {
        QList<Column> columns;
        QList<Row> rows;
    };

    // Narrow is the phone layout (under 600 wide).
    CashFlowReport(const Json &answer, const QString &currency, const CashFlowL &texts, bool narrow);

    // "Пт, 14.03" for 2025-03-14; the key alone when it names no day.
    static QString dayLabel(const QString &key, const CashFlowL &texts);

    const QList<Tile> &tiles() const { return m_tiles; }
    const Table &byDay() const { return m_byDay; }
    // None unless the answer says the period had cash (`anyCash` true).
    const std::optional<Table> &drawer() const { return m_drawer; }
    // No days: the by-day table shows the no-data line instead of rows.
    bool hasDays() const { return m_hasDays; }

private:
    void buildByDay(const Json &answer, const CashFlowL &texts, bool narrow);
    void buildDrawer(const Json &answer, const CashFlowL &texts, bool narrow);
    QString money(double minor) const;
    // "-" for 0, else the money of minus the amount.
    QString negated(double minor) const;

    QString m_currency;
    QList<Tile> m_tiles;
    Table m_byDay;
    std::optional<Table> m_drawer;
    bool m_hasDays = false;
};

} // namespace velk::office
