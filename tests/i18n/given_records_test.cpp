/*
 * Compares string-table records with fixture files, one data row for each pair of table and
 * language. A row carries only names: tableInfo turns the table's name into its description, and
 * recordMismatch sets the chosen language's record against the named fixture. An empty answer
 * passes the row; any other text becomes its failure message.
 */
#include "fixture_lines.h"
#include "test_main.h"

#include "i18n/attendance_l.h"
#include "i18n/expenses_l.h"
#include "i18n/offline_ops_l.h"
#include "i18n/returns_l.h"
#include "i18n/string_table.h"
#include "i18n/waiter_debts_l.h"

#include <QTest>

using namespace velk;
using namespace velk::i18n;

namespace {

// A name without a branch falls through to the waiter debts table, so a table added to the rows
// needs its own branch here, or its fixture is compared with the wrong texts.
const StringTableInfo &tableInfo(const QString &table)
{
    if (table == u"OfflineOpsL")
        return offlineOpsLInfo();
    if (table == u"AttendanceL")
        return attendanceLInfo();
    if (table == u"ExpensesL")
        return expensesLInfo();
    if (table == u"ReturnsL")
        return returnsLInfo();
    return waiterDebtsLInfo();
}

} // namespace

// The records the tables were given, character for character, against lists
// typed apart from them.
class GivenRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void givenRecords_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("fixture");
        const struct
        {
            const char *table;
            const char *language;
            const char *fixture;
        } rows[] = {
            {"OfflineOpsL", "ru", "offline_ops_l_ru.txt"},   {"OfflineOpsL", "en", "offline_ops_l_en.txt"},
            {"AttendanceL", "ru", "attendance_l_ru.txt"},    {"ExpensesL", "ru", "expenses_l_ru.txt"},
            {"ReturnsL", "ru", "returns_l_ru.txt"},          {"ReturnsL", "en", "returns_l_en.txt"},
            {"WaiterDebtsL", "ru", "waiter_debts_l_ru.txt"}, {"WaiterDebtsL", "uz", "waiter_debts_l_uz.txt"},
            {"WaiterDebtsL", "en", "waiter_debts_l_en.txt"},
        };
        // The tag joins table and language, as in "ReturnsL en", so a failure names the pair and
        // one pair can be run alone.
        for (const auto &row : rows)
            QTest::addRow("%s %s", row.table, row.language)
                << QString::fromLatin1(row.table) << QString::fromLatin1(row.language)
                << QString::fromLatin1(row.fixture);
    }

    void givenRecords()
    {
        QFETCH(QString, table);
        QFETCH(QString, language);
        QFETCH(QString, fixture);
        const QString mismatch = recordMismatch(table, tableInfo(table), language, fixture);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

VELK_TEST(GivenRecordsTest)

#include "given_records_test.moc"
