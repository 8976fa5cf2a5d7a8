/*
 * Checks what the accountant export form works out from the clock, the user and the meta answer:
 * period, preset, location, sheets and file names. No service takes part: a test builds the form,
 * feeds it through applyMeta, selectPreset, setDays or chooseLocation, and reads the result back.
 * The form keeps the day on which it was built, so tests that depend on today install a TestClock
 * before constructing it, and a scope guard uninstalls that clock when the test ends.
 */
#include "test_main.h"

#include "core/json.h"
#include "core/roster_user.h"
#include "i18n/accountant_export_l.h"
#include "i18n/string_table.h"
#include "office/accountant_export_form.h"
#include "platform/clock.h"

#include <QScopeGuard>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

using Preset = AccountantExportForm::Preset;

RosterUser exporter(QString role, QStringList permissions)
{
    return {.id = u"u-1"_s, .role = std::move(role), .permissions = std::move(permissions)};
}

// Both rights are needed: the sheets test expects a manager with reports.view alone not to be
// allowed.
const QStringList kAccountant{u"reports.view"_s, u"expenses.manage"_s};

// Keeps the form's order, which lets the sheets test check the first and the last key.
QStringList keysOf(const QList<AccountantExportForm::Sheet> &sheets)
{
    QStringList out;
    for (const AccountantExportForm::Sheet &sheet : sheets)
        out.append(sheet.key);
    return out;
}

} // namespace

// The accountant export's choices on the business clock (UTC+5), whatever
// the device's zone: the previous month, this month, a picked range, the
// location the file is for, the sheets offered and the file names.
class AccountantExportFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void previousMonth_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("over the year") << u"2025-01-15"_s << u"2024-12-01"_s << u"2024-12-31"_s;
        QTest::newRow("leap February") << u"2024-03-10"_s << u"2024-02-01"_s << u"2024-02-29"_s;
        // The 31st has no counterpart in February, so the result has to come from the month's own
        // bounds and not from the same day a month earlier.
        QTest::newRow("plain February") << u"2025-03-31"_s << u"2025-02-01"_s << u"2025-02-28"_s;
        QTest::newRow("thirty days") << u"2025-05-01"_s << u"2025-04-01"_s << u"2025-04-30"_s;
    }
    void previousMonth()
    {
        QFETCH(QString, key);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const auto days = previousMonthDays(key);
        // The result is optional and is dereferenced below, so a missing one has to stop the test
        // here.
        QVERIFY(days);
        QCOMPARE(days->first, first);
        QCOMPARE(days->second, last);
        // Text that is not a date gives no range instead of some default month.
        QVERIFY(!previousMonthDays(u"no key"_s));
    }

    // The page starts on the previous month of the business day, "prev" chosen.
    void startsOnThePreviousMonth_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("thisMonth");
        // 09:00 UTC is 14:00 on the business clock, so the date is the same in both. This month
        // runs from the 1st to today, the 15th, not to the end of January.
        QTest::newRow("15 January 2025") << QDateTime(QDate(2025, 1, 15), QTime(9, 0), Qt::UTC)
                                         << u"01.12.2024 – 31.12.2024"_s << u"01.01.2025 – 15.01.2025"_s;
        QTest::newRow("10 March 2024") << QDateTime(QDate(2024, 3, 10), QTime(9, 0), Qt::UTC)
                                       << u"01.02.2024 – 29.02.2024"_s << u"01.03.2024 – 10.03.2024"_s;
        // Five hours on, it is 01:00 on 1 February, so January is already the previous month. This
        // month is then a single day, and its label shows one date instead of a range.
        QTest::newRow("20:00 UTC is 1 February") << QDateTime(QDate(2025, 1, 31), QTime(20, 0), Qt::UTC)
                                                 << u"01.01.2025 – 31.01.2025"_s << u"01.02.2025"_s;
    }
    void startsOnThePreviousMonth()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, label);
        QFETCH(QString, thisMonth);
        platform::TestClock clock(now);
        platform::Clock::setInstance(&clock);
        // Declared after the clock, so it is destroyed before it and the installed pointer never
        // outlives the object. It also runs when a failed QCOMPARE returns early.
        const auto systemClock = qScopeGuard([] { platform::Clock::setInstance(nullptr); });
        AccountantExportForm form(exporter(u"owner"_s, {}), u"loc-center"_s);
        QCOMPARE(form.periodLabel(), label);
        QCOMPARE(form.preset(), Preset::Previous);
        form.selectPreset(Preset::This);
        QCOMPARE(form.preset(), Preset::This);
        QCOMPARE(form.periodLabel(), thisMonth);
        form.selectPreset(Preset::Previous);
        QCOMPARE(form.preset(), Preset::Previous);
        QCOMPARE(form.periodLabel(), label);
        // Today stays what it was when the page opened.
        clock.advance(40LL * 24 * 3600 * 1000);
        // Forty days later is another month in each row, so an unchanged label shows that the form
        // does not read the clock again. The step is 3,456,000,000 ms, more than a 32-bit int
        // holds, hence the LL on its first factor.
        QCOMPARE(form.periodLabel(), label);
        QCOMPARE(form.preset(), Preset::Previous);
    }

    // A picked range that is the previous month is the previous month.
    void pickedRanges()
    {
        platform::TestClock clock(QDateTime(QDate(2025, 3, 20), QTime(9, 0), Qt::UTC));
        platform::Clock::setInstance(&clock);
        const auto systemClock = qScopeGuard([] { platform::Clock::setInstance(nullptr); });
        AccountantExportForm form(exporter(u"owner"_s, {}), u"loc-center"_s);
        form.setDays(QDate(2025, 2, 1), QDate(2025, 2, 28));
        QCOMPARE(form.preset(), Preset::Previous);
        // Today is 20 March, so the 1st to the 20th is exactly this month so far.
        form.setDays(QDate(2025, 3, 1), QDate(2025, 3, 20));
        QCOMPARE(form.preset(), Preset::This);
        // The whole of March reaches past today, so it matches neither preset and becomes a custom
        // range.
        form.setDays(QDate(2025, 3, 1), QDate(2025, 3, 31));
        QCOMPARE(form.preset(), Preset::Custom);
        QCOMPARE(form.periodLabel(), u"01.03.2025 – 31.03.2025"_s);
        // Without a sheet key the name is that of the whole workbook, an xlsx; with one, the key
        // goes into the name and the file is a csv. The dates are written year first here, unlike
        // in the label.
        QCOMPARE(form.fileName(std::nullopt), u"velk-buhgalter-2025-03-01_2025-03-31.xlsx"_s);
        QCOMPARE(form.fileName(u"cash"_s), u"velk-buhgalter-cash-2025-03-01_2025-03-31.csv"_s);
        form.setDays(QDate(2025, 3, 5), QDate(2025, 3, 5));
        QCOMPARE(form.periodLabel(), u"05.03.2025"_s);
    }

    // The file is for this location unless the organisation has several.
    void location_data()
    {
        QTest::addColumn<QByteArray>("meta"); // empty: the meta failed
        QTest::addColumn<QString>("location");
        QTest::newRow("meta failed") << QByteArray() << u"loc-center"_s;
        QTest::newRow("no locations") << QByteArray(R"({"locations":[]})") << u"loc-center"_s;
        QTest::newRow("one location")
            << QByteArray(R"({"locations":[{"id":"loc-center","name":"Центр"}]})") << u"loc-center"_s;
        QTest::newRow("two locations")
            << QByteArray(
                   R"({"locations":[{"id":"loc-center","name":"Центр"},{"id":"loc-park","name":"Парк"}]})")
            << u"all"_s;
    }
    void location()
    {
        QFETCH(QByteArray, meta);
        QFETCH(QString, location);
        AccountantExportForm form(exporter(u"owner"_s, {}), u"loc-center"_s);
        // An empty column means applyMeta is never called, which leaves the form as it is when no
        // meta arrives.
        if (!meta.isEmpty())
            form.applyMeta(*json::tryParse(meta));
        // With no meta, or with zero or one location listed, the form keeps the location it was
        // built with; two make it "all".
        QCOMPARE(form.effectiveLocation(), location);
        // An explicit choice wins over that default, even in the rows whose meta does not list
        // loc-park or was never applied.
        form.chooseLocation(u"loc-park"_s);
        QCOMPARE(form.effectiveLocation(), u"loc-park"_s);
    }

    // The payroll sheets follow the meta, else the user's own right.
    void sheets_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QByteArray>("meta");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<int>("sheets");
        // An explicit false beats even the owner's role and leaves seven sheets; the payroll
        // sheets add two, making nine.
        QTest::newRow("false even for the owner")
            << u"owner"_s << QStringList{} << QByteArray(R"({"includePayroll":false})") << true << 7;
        QTest::newRow("absent, the owner") << u"owner"_s << QStringList{} << QByteArray("{}") << true << 9;
        QTest::newRow("absent, a payroll holder")
            << u"manager"_s << (kAccountant + QStringList{u"payroll.manage"_s}) << QByteArray("{}") << true
            << 9;
        QTest::newRow("absent, no payroll right")
            << u"manager"_s << kAccountant << QByteArray("{}") << true << 7;
        // An explicit true works the other way: this manager has no payroll right and still gets
        // all nine.
        QTest::newRow("true for a manager")
            << u"manager"_s << kAccountant << QByteArray(R"({"includePayroll":true})") << true << 9;
        // Being allowed and the list of sheets are separate answers: the seven ordinary sheets are
        // still listed for a user who may not export.
        QTest::newRow("reports alone is not enough")
            << u"manager"_s << QStringList{u"reports.view"_s} << QByteArray("{}") << false << 7;
    }
    void sheets()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(QByteArray, meta);
        QFETCH(bool, allowed);
        QFETCH(int, sheets);
        AccountantExportForm form(exporter(role, permissions), u"loc-center"_s);
        // The parse result is dereferenced unchecked, so the meta in each row must be valid JSON.
        form.applyMeta(*json::tryParse(meta));
        QCOMPARE(form.allowed(), allowed);
        const QStringList keys = keysOf(form.sheets(accountantExportL()));
        QCOMPARE(keys.size(), sheets);
        // The ends stay the same with and without payroll, so the two extra sheets have to sit
        // somewhere between summary and cogs.
        QCOMPARE(keys.first(), u"summary"_s);
        QCOMPARE(keys.last(), u"cogs"_s);
        QCOMPARE(keys.contains(u"payrollMonths"_s), sheets == 9);
    }

    // A sheet's caption names a workbook sheet too: in every language it
    // must be one a spreadsheet takes, at most 31 characters and none of
    // the characters a sheet name may not hold.
    void sheetNamesFitAWorkbook()
    {
        AccountantExportForm form(exporter(u"owner"_s, {}), u"loc-center"_s);
        for (const QString &language : i18n::accountantExportLInfo().languages) {
            for (const AccountantExportForm::Sheet &sheet : form.sheets(i18n::accountantExportL(language))) {
                // The languages are looped over instead of being data rows, so the failure message
                // has to name the language, key and label itself.
                const QString where = language + u' ' + sheet.key + u' ' + sheet.label;
                QVERIFY2(!sheet.label.trimmed().isEmpty(), qPrintable(where));
                // QString::size() counts UTF-16 units, so a character outside the basic plane
                // would count as two.
                QVERIFY2(sheet.label.size() <= 31, qPrintable(where));
                for (const QChar banned : u"[]:*?/\\"_s)
                    QVERIFY2(!sheet.label.contains(banned), qPrintable(where));
                // An apostrophe is refused only at either end; inside a caption it may stay.
                QVERIFY2(!sheet.label.startsWith(u'\'') && !sheet.label.endsWith(u'\''), qPrintable(where));
            }
        }
    }
};

VELK_TEST(AccountantExportFormTest)
#include "accountant_export_form_test.moc"
