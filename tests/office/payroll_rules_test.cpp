/*
 * Checks payroll arithmetic and texts as plain values, with no widget opened. JSON text is parsed
 * into the Json that the payroll functions take, and the results are compared whole with the
 * expected strings. A slot ending in _data fills a table, and QTest runs the slot of the same name
 * once for each row of it. Amounts arrive in minor units and are shown divided by 100 without a
 * fraction, so 5000 reads as 50. The cases share nothing but the constant sample month and the
 * helpers, so their order does not matter.
 */
#include "test_main.h"

#include "core/json.h"
#include "i18n/payroll_l.h"
#include "office/payroll_entry_draft.h"
#include "office/payroll_entry_line.h"
#include "office/payroll_figures.h"
#include "office/payroll_month.h"
#include "office/payroll_table.h"
#include "platform/clock.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const PayrollL &ru()
{
    return payrollL(u"ru");
}

Json rowsOf(const char *text)
{
    return json::parse(QByteArray(text));
}

// Each line as "name | hours | figures… | flags", to compare whole.
QStringList linesOf(const QList<PayrollTableLine> &lines)
{
    QStringList out;
    for (const PayrollTableLine &line : lines) {
        QStringList parts{line.name, line.hours};
        parts += line.figures;
        // The row index is read just for lines that are not totals, since a total stands for no
        // single row. Putting the flags into the string lets one comparison cover texts, colour
        // and position together.
        parts.append((line.negative ? u"red"_s : u"plain"_s) +
                     (line.total ? u" total"_s : u" row "_s + QString::number(line.row)));
        out.append(parts.join(u" | "_s));
    }
    return out;
}

// Balances agree with the other figures after rounding: for u-1, wage 1001 plus commission 1 is
// 1002, and taking off 5000 in fines and 20000 in advances leaves -23998. The third row has
// nothing but an id, to cover an absent name and absent numbers. Changing a figure here means
// working out the balance, the total lines and the strings in table_data again.
const char *const kMonth = R"([
  {"userId": "u-1", "name": "Тимур Юсупов", "minutes": 125, "wage": 1000.5, "commission": 0.5,
   "bonuses": 0, "fines": 5000, "payouts": 0, "advances": 20000, "balance": -23998},
  {"userId": "u-2", "name": "Нигора Саидова", "minutes": 59.5, "wage": 600000, "bonuses": 10000,
   "payouts": 100000, "advances": 0, "balance": 510000},
  {"userId": "u-3"}
])";

} // namespace

// The payroll pages' arithmetic: month keys on the business clock, the
// figures brought to whole minor units, the month's table and an entry's
// line, and the entry form's draft.
class PayrollRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Run under several zones (see CMakeLists): the device's zone plays no part.
    void currentMonth_data()
    {
        // The values streamed into each row must follow the order and the types of these columns,
        // and QFETCH finds them by the names given here.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("key");
        // Five hours ahead of UTC this is 23:59:59 on 31 January, one second before the next row's
        // instant, so the pair pins the exact turn of the month.
        QTest::newRow("last second of January in UTC+5")
            << QDateTime(QDate(2025, 1, 31), QTime(18, 59, 59), Qt::UTC) << u"2025-01"_s;
        QTest::newRow("19:00 UTC is February already")
            << QDateTime(QDate(2025, 1, 31), QTime(19, 0), Qt::UTC) << u"2025-02"_s;
        // At 00:30 on 1 January the year has to move along with the month.
        QTest::newRow("new year") << QDateTime(QDate(2024, 12, 31), QTime(19, 30), Qt::UTC) << u"2025-01"_s;
    }
    void currentMonth()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, key);
        // The clock is handed in, so the result depends on the given instant and not on the day
        // the test runs.
        platform::TestClock clock(now);
        QCOMPARE(currentPayrollMonth(clock), key);
    }

    void shiftMonth_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("shifted");
        QTest::newRow("back over the year") << u"2025-01"_s << -1 << u"2024-12"_s;
        QTest::newRow("on over the year") << u"2024-12"_s << 1 << u"2025-01"_s;
        // Fourteen months are a year and two months: March 2025 goes to March 2024, then to
        // January. A shift that borrowed one year at most would fail here.
        QTest::newRow("fourteen back") << u"2025-03"_s << -14 << u"2024-01"_s;
        QTest::newRow("a whole year back") << u"2025-01"_s << -12 << u"2024-01"_s;
        // QDate has no year 0, so month arithmetic done through it would not give this key. The
        // four digits keep keys the same length.
        QTest::newRow("into the year zero padded") << u"0001-01"_s << -1 << u"0000-12"_s;
    }
    void shiftMonth()
    {
        QFETCH(QString, key);
        QFETCH(int, n);
        QFETCH(QString, shifted);
        QCOMPARE(shiftPayrollMonth(key, n), shifted);
    }

    void monthLabel_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::newRow("March") << u"ru"_s << u"2025-03"_s << u"Март 2025"_s;
        QTest::newRow("December") << u"ru"_s << u"2024-12"_s << u"Декабрь 2024"_s;
        // A key that names no month comes back unchanged. Months 00 and 13 sit just outside the
        // valid range on either side, where a lookup in the twelve names would have nothing to
        // return.
        QTest::newRow("month 00") << u"ru"_s << u"2025-00"_s << u"2025-00"_s;
        QTest::newRow("month 13") << u"ru"_s << u"2025-13"_s << u"2025-13"_s;
        QTest::newRow("not a number") << u"ru"_s << u"2025-ab"_s << u"2025-ab"_s;
        QTest::newRow("no month part") << u"ru"_s << u"2025"_s << u"2025"_s;
        QTest::newRow("English") << u"en"_s << u"2025-02"_s << u"February 2025"_s;
        QTest::newRow("Arabic") << u"ar"_s << u"2025-05"_s << u"مايو 2025"_s;
    }
    void monthLabel()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, label);
        QCOMPARE(payrollMonthLabel(payrollL(language), key), label);
    }

    // Every language names twelve months, none empty.
    void monthsInEveryLanguage()
    {
        for (const char *language : {"ru", "uz", "en", "es", "pt", "tr", "ar", "id", "vi", "fr"}) {
            // The names are one string separated by bars. The split keeps empty parts, so a stray
            // bar at the end makes 13 parts and fails the count.
            const QStringList names = payrollL(QString::fromLatin1(language)).months.split(u'|');
            QCOMPARE(names.size(), 12);
            for (const QString &name : names)
                QVERIFY2(!name.trimmed().isEmpty(), language);
        }
    }

    void kindLabel_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::newRow("payout") << u"payout"_s << u"Выплата"_s;
        QTest::newRow("advance") << u"advance"_s << u"Аванс"_s;
        QTest::newRow("bonus") << u"bonus"_s << u"Премия"_s;
        QTest::newRow("fine") << u"fine"_s << u"Штраф"_s;
        // A kind without a label of its own is shown by its raw key, so an entry of a new kind
        // still has a caption.
        QTest::newRow("unknown as given") << u"refund"_s << u"refund"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void kindLabel()
    {
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QCOMPARE(payrollKindLabel(ru(), kind), label);
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("whole");
        // The value is larger than 32 bits can hold, so the conversion has to stay 64-bit all the
        // way.
        QTest::newRow("integer") << QByteArray("1234567890123") << qint64(1234567890123);
        QTest::newRow("half up") << QByteArray("1000.5") << qint64(1001);
        // Halves round by magnitude: 2.5 would give 3, so -2.5 gives -3 and not -2.
        QTest::newRow("negative half away from zero") << QByteArray("-2.5") << qint64(-3);
        QTest::newRow("below half") << QByteArray("0.49") << qint64(0);
        QTest::newRow("null") << QByteArray("null") << qint64(0);
        // A number inside quotes is not parsed; it counts as 0, the same as null.
        QTest::newRow("text") << QByteArray(R"("12")") << qint64(0);
    }
    void wholeNumbers()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, whole);
        QCOMPARE(payrollInt(json::parse(value)), whole);
    }

    // Adding first and rounding afterwards would give 1001 for the first case, one less than
    // expected. Absent parts count as 0.
    void accruedAndHours()
    {
        // Wage and commission are rounded apart: 1001 + 1.
        QCOMPARE(payrollBase(rowsOf(R"({"wage": 1000.5, "commission": 0.5})")), qint64(1002));
        QCOMPARE(payrollBase(rowsOf(R"({"wage": 700})")), qint64(700));
        QCOMPARE(payrollBase(Json::object()), qint64(0));
        QCOMPARE(payrollHours(ru(), 0), u"0 ч 0 мин"_s);
        // The minutes are rounded before they are split into hours: 59.5 becomes 60, which is one
        // full hour and not 0 hours 60 minutes.
        QCOMPARE(payrollHours(ru(), payrollInt(json::parse("59.5"))), u"1 ч 0 мин"_s);
        QCOMPARE(payrollHours(ru(), 125), u"2 ч 5 мин"_s);
        QCOMPARE(payrollHours(payrollL(u"en"), 125), u"2 h 5 min"_s);
    }

    void table_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("lines");
        // Zero bonuses, fines, payouts and advances leave their cells empty, while accrued and
        // balance print 0 even for the row without figures. Accrued for the first row is 1002
        // minor units, shown as 10, and the balance of -23998 rounds to -240.
        QTest::newRow("wide: empty zero cells, currency, red balance")
            << true << QString()
            << QStringList{
                   u"Тимур Юсупов | 2 ч 5 мин | 10 UZS |  | 50 UZS |  | 200 UZS | -240 UZS | red row 0"_s,
                   u"Нигора Саидова | 1 ч 0 мин | 6 000 UZS | 100 UZS |  | 1 000 UZS |  | 5 100 UZS | plain row 1"_s,
                   u" | 0 ч 0 мин | 0 UZS |  |  |  |  | 0 UZS | plain row 2"_s,
                   u"Итого |  | 6 010 UZS | 100 UZS | 50 UZS | 1 000 UZS | 200 UZS | 4 860 UZS | plain total"_s};
        // The total paid is 100000 in payouts plus 20000 in advances, so 1 200. Bonuses and fines
        // have no cell of their own here, though the balance still reflects them.
        QTest::newRow("narrow: paid is payouts and advances, no currency")
            << false << QString()
            << QStringList{u"Тимур Юсупов | 2 ч 5 мин | 10 | 200 | -240 | red row 0"_s,
                           u"Нигора Саидова | 1 ч 0 мин | 6 000 | 1 000 | 5 100 | plain row 1"_s,
                           u" | 0 ч 0 мин | 0 |  | 0 | plain row 2"_s,
                           u"Итого |  | 6 010 | 1 200 | 4 860 | plain total"_s};
        // The query is trimmed and matched without regard to case. With one employee left the
        // total equals that row, so it turns red, while the total of the whole month is positive.
        QTest::newRow("totals follow the search, a red total")
            << false << u"  тимур "_s
            << QStringList{u"Тимур Юсупов | 2 ч 5 мин | 10 | 200 | -240 | red row 0"_s,
                           u"Итого |  | 10 | 200 | -240 | red total"_s};
        QTest::newRow("no match: nothing, not even totals") << true << u"Азиза"_s << QStringList{};
    }
    void table()
    {
        QFETCH(bool, wide);
        QFETCH(QString, query);
        QFETCH(QStringList, lines);
        QCOMPARE(linesOf(PayrollTable::lines(rowsOf(kMonth), query, wide, u"UZS"_s, ru())), lines);
    }

    void tableWidth()
    {
        // The two widths sit on either side of the limit: 760 itself already counts as wide.
        QVERIFY(!PayrollTable::isWide(759));
        QVERIFY(PayrollTable::isWide(760));
        // Seven captions stand over name, hours and six figures, so the hours have no caption of
        // their own. The narrow table pairs four captions with three figures in the same way.
        QCOMPARE(PayrollTable::captions(ru(), true),
                 (QStringList{u"Сотрудник"_s, u"Начислено"_s, u"Премии"_s, u"Штрафы"_s, u"Выплачено"_s,
                              u"Авансы"_s, u"К выплате"_s}));
        QCOMPARE(PayrollTable::captions(ru(), false),
                 (QStringList{u"Сотрудник"_s, u"Начислено"_s, u"Выплачено"_s, u"К выплате"_s}));
    }

    void entryLine_data()
    {
        // The time starts as 09:05 on the device and is converted to UTC for the JSON, so the
        // expected text holds in whatever zone the test runs.
        const QString at =
            QDateTime(QDate(2025, 3, 3), QTime(9, 5), Qt::LocalTime).toUTC().toString(Qt::ISODateWithMs);
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("every part, local time")
            << (R"({"kind":"advance","amount":2000000,"fromCash":true,"note":"аванс","createdByName":"Кассир",)"
                R"("createdAt":")" +
                at.toUtf8() + R"("})")
            << QStringList{u"Аванс"_s, u"03.03 09:05 · из кассы · аванс · Кассир"_s, u"20 000 UZS"_s,
                           u"plain"_s};
        QTest::newRow("none of the parts")
            << QByteArray(R"({"kind":"bonus","amount":50000,"fromCash":false,"note":null})")
            << QStringList{u"Премия"_s, QString(), u"500 UZS"_s, u"plain"_s};
        // Dropped parts leave no separator behind, so the name stands alone. The sign of a fine is
        // the typographic minus, a different character from the hyphen in the table's negative
        // balances.
        QTest::newRow("a fine with a minus, unreadable time and empty note dropped")
            << QByteArray(
                   R"({"kind":"fine","amount":50000,"createdAt":"вчера","note":"","createdByName":"Азиза"})")
            << QStringList{u"Штраф"_s, u"Азиза"_s, u"−500 UZS"_s, u"fine"_s};
        // Rounding happens twice: 149.5 becomes 150 minor units, then 1.5 becomes 2. Dividing the
        // raw value first would give 1.495 and show 1.
        QTest::newRow("unknown kind, fractional amount")
            << QByteArray(R"({"kind":"refund","amount":149.5})")
            << QStringList{u"refund"_s, QString(), u"2 UZS"_s, u"plain"_s};
        QTest::newRow("no kind") << QByteArray(R"({})")
                                 << QStringList{QString(), QString(), u"0 UZS"_s, u"plain"_s};
    }
    void entryLine()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QStringList, shown);
        const PayrollEntryLine line = PayrollEntryLine::of(json::parse(entry), ru(), u"UZS"_s);
        QCOMPARE((QStringList{line.kind, line.detail, line.amount, line.fine ? u"fine"_s : u"plain"_s}),
                 shown);
    }

    void draft()
    {
        PayrollEntryDraft draft;
        QCOMPARE(draft.kind, u"payout"_s);
        QVERIFY(!draft.canSave());
        // Zero is refused like an empty amount, so saving needs a positive sum.
        draft.amountText = u"0"_s;
        QVERIFY(!draft.canSave());
        draft.amountText = u"1 500"_s;
        QVERIFY(draft.canSave());
        QCOMPARE(draft.result().amount, qint64(150000));

        // A fresh draft's snapshot is the baseline for telling whether anything was changed. At
        // this point the typed amount is the one difference.
        const core::Snapshot opened = PayrollEntryDraft().snapshot();
        QVERIFY(!sameSnapshot(draft.snapshot(), opened));
        draft.note = u" бонус "_s;
        QCOMPARE(draft.result().note, u"бонус"_s);
        draft.note = u"   "_s;
        QCOMPARE(draft.result().note, QString());

        // The till counts only for money paid out, and stays set across kinds.
        draft.fromCash = true;
        QVERIFY(draft.result().fromCash);
        // The result masks the flag while the field keeps it, which is why switching to an advance
        // below brings it back without setting it again.
        for (const char *kind : {"bonus", "fine"}) {
            draft.kind = QString::fromLatin1(kind);
            QVERIFY(!draft.moneyOut());
            QVERIFY(!draft.result().fromCash);
        }
        draft.kind = u"advance"_s;
        QVERIFY(draft.result().fromCash);

        // Spaces typed around the same values are no change.
        PayrollEntryDraft spaced;
        spaced.note = u"  "_s;
        QVERIFY(sameSnapshot(spaced.snapshot(), opened));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the generated .moc has to be included
// after it, under this file's own name.
VELK_TEST(PayrollRulesTest)

#include "payroll_rules_test.moc"
