/*
 * Builds the period's totals and, per shift, a heading with a block of ledger rows made on demand.
 * build() moves the document into shared ownership and fills a Ledger with references into it; the
 * row callback later turns a row index into the opening, a movement, the expected closing or a
 * count. Ledger's rowCount() and row() describe the same layout and have to change together. Times
 * go through parse(), so one that does not read is an invalid QDateTime and shows as empty text.
 */
#include "office/reports/cash_book_tab.h"

#include "core/numbers/format.h"
#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "office/reports/report_context.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"
#include "office/reports/shifts_tab.h"
#include "shell/business_day.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace velk::office {

namespace {

using core::Json;

// A moment of the document in local time; an invalid one for a value that
// does not read (the service always sends the times it must).
QDateTime parse(const Json &value, const ReportContext &c)
{
    const std::optional<QDateTime> at = ShiftsTab::moment(value);
    return at ? reportLocal(*at, c) : QDateTime();
}

QString figures(const QString &text, const ReportContext &c)
{
    return reportFigures(text, c.language);
}

// A type without a text of its own is shown as received, so its row still has a label.
QString typeLabel(const QString &type, const i18n::ReportsL &t)
{
    if (type == u"sales")
        return t.typeSales;
    if (type == u"deposit")
        return t.typeDeposit;
    if (type == u"withdrawal")
        return t.typeWithdrawal;
    if (type == u"payroll")
        return t.typePayroll;
    if (type == u"refund")
        return t.typeRefund;
    return type;
}

// A count's difference in words and its colour; both stay empty when the document has no number
// for it.
struct Difference
{
    QString text;
    std::optional<QRgb> colour;
};

// Words the difference by its sign: above 0 a surplus in amber, below 0 a shortage in red, 0 the
// grey text for no difference. The wording carries the sign, so the amount is given without it:
// -500 becomes the shortage text around the amount for 500.
Difference diffLabel(const Json &difference, const ReportContext &c)
{
    if (!difference.is_number())
        return {};
    // A fraction is rounded to the nearest whole, halves away from zero, so -12.5 becomes -13. The
    // clamp has to come first: llround has no defined result for a value outside its range, and
    // 9.0e18 lies just inside the 64-bit limit of about 9.22e18.
    const qint64 minor = difference.is_number_integer()
                             ? difference.get<qint64>()
                             : std::llround(std::clamp(reportNumber(difference), -9.0e18, 9.0e18));
    const QString amount = reportMoneyIn(Json(minor < 0 ? -minor : minor), c);
    if (minor == 0)
        return {c.texts->noDifference, kReportGrey};
    const QString text = minor > 0 ? c.texts->bookSurplusOf : c.texts->bookShortageOf;
    return {i18n::fmt(text, {{QStringLiteral("amount"), amount}}),
            minor > 0 ? std::optional<QRgb>(ShiftsTab::kAmber) : std::optional<QRgb>(kReportRed)};
}

QString balance(const Json &amount, const ReportContext &c)
{
    return reportPhrase(c.texts->balanceLabel + QStringLiteral(": ") + reportMoneyIn(amount, c), c.language);
}

// One movement's row. The second line begins with the time; the payment count, who did it, the
// check number and the note follow in that order, and one that does not apply is left out so that
// no empty part stands between separators.
ReportItem ledgerLine(const Json &line, const QDateTime &opening, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    const QDateTime at = parse(reportField(line, "at"), c);
    const QDateTime from = parse(reportField(line, "from"), c);
    QString time = CashBookTab::stamp(at, opening);
    // A line may cover a span of time. Its start is put in front when the two clock readings
    // differ: with the opening on 1 April, a span from 23:50 to 01:15 reads "23:50–02.04 01:15",
    // and one that starts and ends within 10:05 reads "10:05" once.
    if (from.isValid() && CashBookTab::hm(from) != CashBookTab::hm(at))
        time = CashBookTab::stamp(from, opening) + u'–' + time;
    const QString type = reportText(reportField(line, "type"));
    QStringList sub{figures(time, c)};
    if (type == u"sales")
        sub.append(i18n::fmt(t.paymentsOf,
                             {{QStringLiteral("n"), figures(reportCount(reportField(line, "count")), c)}}));
    if (const Json &by = reportField(line, "by"); reportPresent(by))
        sub.append(reportText(by));
    if (const Json &number = reportField(line, "orderNumber"); reportPresent(number))
        sub.append(
            i18n::fmt(t.checkNumberOf, {{QStringLiteral("n"), figures(core::json::toText(number), c)}}));
    if (const QString note = reportText(reportField(line, "note")); !note.isEmpty())
        sub.append(note);
    const Json &income = reportField(line, "income");
    // An income above 0 decides the row: it shows with a plus and the outcome is not read.
    // Otherwise the outcome shows behind a minus.
    const QString value = reportNumber(income) > 0
                              ? u'+' + reportMoney(income, c)
                              : kReportMinus + reportMoney(reportField(line, "outcome"), c);
    return reportLedgerRow(typeLabel(type, t), sub.join(kReportDot), value,
                           balance(reportField(line, "balance"), c));
}

// A count of the drawer against the system's balance: the label with who
// counted, the difference under it in its colour. A shift without that
// count has no such row.
ReportItem countRow(const Json &shift, const QString &label, const char *amountKey, const char *byKey,
                    const char *differenceKey, const ReportContext &c)
{
    const Json &amount = reportField(shift, amountKey);
    const Json &by = reportField(shift, byKey);
    const Difference difference = diffLabel(reportField(shift, differenceKey), c);
    return reportLedgerRow(reportPresent(by) ? label + kReportDot + reportText(by) : label, difference.text,
                           reportMoney(amount, c), QString(), false, difference.colour);
}

// One shift's ledger, row by row: the opening balance, its lines, the
// closing balance expected and the counts it has.
struct Ledger
{
    // Both point at data owned elsewhere, so a Ledger may be used only while the document it was
    // filled from is alive.
    const Json *shift = nullptr;
    const Json *lines = nullptr;
    QDateTime opening;
    QDateTime closing;
    bool open = false;
    // Whether the shift has the cashier's and the manager's count; each one adds a row at the end.
    bool counted = false;
    bool recounted = false;

    // The 2 is the opening and the closing row, which every shift has. Three lines with one count
    // give 3 + 2 + 1 = 6 rows.
    int rowCount() const { return int(lines->size()) + 2 + (counted ? 1 : 0) + (recounted ? 1 : 0); }

    // Takes an index from 0 to rowCount() - 1. With three lines, 0 is the opening, 1 to 3 are the
    // lines, 4 is the expected closing, and the counts follow from 5.
    ReportItem row(int index, const ReportContext &c) const
    {
        const i18n::ReportsL &t = *c.texts;
        const int lineCount = int(lines->size());
        if (index == 0)
            return reportLedgerRow(t.openingBalance, figures(CashBookTab::hm(opening), c),
                                   reportMoney(reportField(*shift, "opening"), c), QString());
        if (index <= lineCount)
            return ledgerLine((*lines)[size_t(index - 1)], opening, c);
        // An open shift has no closing time yet, so its second line stays empty.
        if (index == lineCount + 1)
            return reportLedgerRow(t.closingBalanceExpected,
                                   open ? QString() : figures(CashBookTab::hm(closing), c),
                                   reportMoney(reportField(*shift, "closing"), c), QString(), true);
        // The flag is needed beside the index: without a cashier's count the manager's takes this
        // same place and is made by the return below.
        if (index == lineCount + 2 && counted)
            return countRow(*shift, t.cashierCount, "counted", "closedBy", "discrepancy", c);
        return countRow(*shift, t.managerRecount, "recounted", "recountedBy", "recountDiscrepancy", c);
    }
};

} // namespace

// An invalid time gives empty text; without the check its hour and minute would be formatted from
// -1.
QString CashBookTab::hm(const QDateTime &time)
{
    if (!time.isValid())
        return {};
    const QTime clock = time.time();
    return shell::twoDigits(clock.hour()) + u':' + shell::twoDigits(clock.minute());
}

// An opening that did not read gives no day to compare with, so the date is then written out.
QString CashBookTab::stamp(const QDateTime &time, const QDateTime &opening)
{
    if (!time.isValid() || (opening.isValid() && time.date() == opening.date()))
        return hm(time);
    const QDate day = time.date();
    return shell::twoDigits(day.day()) + u'.' + shell::twoDigits(day.month()) + u' ' + hm(time);
}

ReportTab CashBookTab::build(Json document, const ReportContext &c)
{
    // The ledgers' rows are made as they are shown, after this returns: they
    // read the document they share.
    const auto held = std::make_shared<const Json>(std::move(document));
    // The rows outlive the caller's reference, so the context is copied once and shared by all the
    // shifts' callbacks.
    const auto context = std::make_shared<const ReportContext>(c);
    const i18n::ReportsL &t = *c.texts;
    const Json &book = reportField(*held, "cashBook");
    // A missing book and a book without shifts are told apart: the first gives the page for an
    // older service, the second an empty list.
    if (book.is_null())
        return reportNoExt();
    const Json &shifts = reportArray(reportField(book, "shifts"));
    if (shifts.empty())
        return reportList({});
    const Json &totals = reportField(book, "totals");
    QList<ReportItem> items{
        reportSection(t.periodTotals),
        reportStats({{t.bookIncome, reportMoney(reportField(totals, "income"), c)},
                     {t.bookOutcome, kReportMinus + reportMoney(reportField(totals, "outcome"), c)},
                     {t.bookNet, reportMoney(reportField(totals, "net"), c)}})};
    // Two items per shift, its heading and its block of rows.
    items.reserve(items.size() + 2 * qsizetype(shifts.size()));
    for (const Json &shift : shifts) {
        Ledger ledger;
        // Points into the document that held owns, not into a copy, so it stays good after build()
        // returns.
        ledger.shift = &shift;
        ledger.lines = &reportArray(reportField(shift, "lines"));
        ledger.opening = parse(reportField(shift, "openedAt"), c);
        ledger.closing = parse(reportField(shift, "closedAt"), c);
        // A null closedAt means the shift is still running: the heading then ends in the text for
        // now instead of a time.
        ledger.open = reportField(shift, "closedAt").is_null();
        ledger.counted = !reportField(shift, "counted").is_null();
        ledger.recounted = !reportField(shift, "recounted").is_null();
        QString heading = i18n::fmt(
            t.shiftSpan,
            {{QStringLiteral("from"), figures(core::fmtDateTime(ledger.opening), c)},
             {QStringLiteral("to"), ledger.open ? t.now : figures(core::fmtDateTime(ledger.closing), c)}});
        if (const Json &by = reportField(shift, "openedBy"); reportPresent(by))
            heading += kReportDot + reportText(by);
        items.append(reportSection(heading));
        const int count = ledger.rowCount();
        // Everything is captured by value: ledger is local to this pass of the loop, and held has
        // to travel with the pointers inside it.
        items.append(
            reportRows(count, [held, context, ledger](int row) { return ledger.row(row, *context); }));
    }
    return reportList(std::move(items));
}

} // namespace velk::office
