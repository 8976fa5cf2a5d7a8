/*
 * Checks the text lines that TabGuestBill::lines makes from a table's tab, the table, an optional
 * menu and a width. One test compares a complete bill; the data-driven ones each cut out a
 * section, the head, the item rows or the totals, using the dashed rules as landmarks. Tabs are
 * built from JSON snippets through shared helpers, so a row states just the fields it is about. A
 * test clock is installed before each run and removed after it, which fixes the printed time.
 */
#include "test_main.h"

#include "core/json.h"
#include "core/menu/menu.h"
#include "core/table_tab.h"
#include "floor/tab_guest_bill.h"
#include "platform/clock.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::floor;
using namespace Qt::StringLiterals;

namespace {

// As long as the width of 48 passed to TabGuestBill::lines. The helpers find rules by comparing
// whole lines, so the two numbers must change together.
const QString kRule = QString(48, u'-');

// Goes through UTF-8 bytes, as the JSON holds Cyrillic names.
TableTab tabOf(const QString &json)
{
    return TableTab::fromJson(json::parse(json.toUtf8()));
}

MenuTable terraceTable()
{
    return {.id = u"t-10"_s, .name = u"10"_s, .zone = u"Терраса"_s};
}

// Control lines shown readably: U+0001 as "^".
QStringList readable(QStringList lines)
{
    for (QString &line : lines)
        line.replace(QChar(1), u'^');
    return lines;
}

// The lines between the `n`-th rule (from 1) and the next line that starts
// with `until`.
QStringList afterRule(const QStringList &lines, int n, const QString &until)
{
    qsizetype at = -1;
    for (int i = 0; i < n; ++i)
        at = lines.indexOf(kRule, at + 1);
    QStringList out;
    // If the last search finds no rule, at is -1 and the result is empty, instead of the lines
    // from the top of the bill. Without a line starting with until, the copy runs to the end.
    for (qsizetype i = at + 1; at >= 0 && i < lines.size() && !lines[i].startsWith(until); ++i)
        out.append(lines[i]);
    return out;
}

// A bill of one order holding the given item objects.
QString oneOrder(const QString &items, const QString &rest = QString())
{
    return uR"({"orders": [{"id": "o-1", "total": 0, "items": [%1]}], "total": 0%2})"_s.arg(items, rest);
}

} // namespace

// The guest bill of a table's tab, line for line, 48 characters wide, on the
// test clock (printed at 14:30 in Tashkent).
class TabGuestBillTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestClock> m_clock;

private Q_SLOTS:
    void init()
    {
        // 09:30 UTC is 14:30 at UTC+5, the time the bill prints.
        m_clock = std::make_unique<TestClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC));
        Clock::setInstance(m_clock.get());
    }

    void cleanup()
    {
        // The clock is handed over as a raw pointer that m_clock owns, so it is taken out before
        // the object is destroyed.
        Clock::setInstance(nullptr);
        m_clock.reset();
    }

    // A booking's prepayment under totals rounding: the rounding is what
    // is left after the prepayment (10 345 → 45), taken off the total too.
    void roundingAfterPrepayment()
    {
        // Amounts are in hundredths: 12345 prints as 123,45. 12345 − 2000 leaves 10345, whose odd
        // 45 is the rounding. The total becomes 12345 − 45 = 12300, shown as 123, and the rest
        // 10345 − 45 = 10300, shown as 103.
        Menu menu;
        menu.capabilities.roundTotals = true;
        const TableTab tab = tabOf(uR"({
            "orders": [{"id": "o-1", "total": 12345, "items": [
                {"name": {"ru": "Плов", "en": "Pilaf"}, "quantity": 1, "unitPrice": 12345,
                 "modifiers": [{"name": "Без лука"}, {"name": {}}]}]}],
            "total": 12345, "prepaid": 2000,
            "openedAt": "2026-03-02T04:05:00.000Z", "visitNumber": 17, "guestCount": 3,
            "servedBy": ["Нигора", "Тимур"], "locationName": "Чайхана"})"_s);
        // The "^B:" prefix does not count towards the width, so those lines are three characters
        // longer than the rest. The modifier with an empty name still gets its line, as "+ ?", and
        // 04:05 UTC shows as 09:05.
        const QStringList expected{
            u"^BIG:Чайхана"_s,
            u""_s,
            u"^B:                 ГОСТЕВОЙ СЧЁТ"_s,
            u"Зал: Терраса                            Стол: 10"_s,
            u"Открыт: 02.03.2026 09:05               Счёт № 17"_s,
            u"Гостей: 3"_s,
            u"Официант: Нигора, Тимур"_s,
            kRule,
            u"Наименование                   Кол-во      Сумма"_s,
            kRule,
            u"Плов                                1     123,45"_s,
            u"  + Без лука"_s,
            u"  + ?"_s,
            kRule,
            u"Полная сумма:                             123,45"_s,
            u"Округление:                                -0,45"_s,
            u"^B:ИТОГО К ОПЛАТЕ:                              123"_s,
            u"Внесено:                                      20"_s,
            u"Осталось:                                    103"_s,
            u""_s,
            u"          Напечатан: 02.03.2026 14:30"_s,
            u"          Не является фискальным чеком"_s,
            u""_s,
            u"            СПАСИБО! ЖДЁМ ВАС СНОВА!"_s,
        };
        QCOMPARE(readable(TabGuestBill::lines(tab, terraceTable(), &menu, 48)), expected);
    }

    // The item rows: name, quantity and amount, a weighed item's weight line
    // and the modifiers, in the receipt language.
    void items_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("lines");
        // %1 takes the unit, so four rows can share the item. The amount is 0.35 × 100000 = 35000
        // hundredths, printed as 350.
        const QString apricots =
            uR"({"name": {"ru": "Курага", "en": "Dried apricots"}, "quantity": 0.35, "unitPrice": 100000,
                 "soldByWeight": true, "unit": "%1"})"_s;
        QTest::newRow("0.35 kg at 1 000 a kilo, Russian paper")
            << apricots.arg(u"kg"_s) << u"ru"_s
            << QStringList{u"Курага                          0,350        350"_s, u"  0,350 кг x 1 000"_s};
        // The language switches both the name and the unit's abbreviation; the numbers keep the
        // same format.
        QTest::newRow("the same on English paper")
            << apricots.arg(u"kg"_s) << u"en"_s
            << QStringList{u"Dried apricots                  0,350        350"_s, u"  0,350 kg x 1 000"_s};
        QTest::newRow("no unit counts as kilograms")
            << apricots.arg(QString()) << u"ru"_s
            << QStringList{u"Курага                          0,350        350"_s, u"  0,350 кг x 1 000"_s};
        // Once an item is sold by weight, a unit such as pcs does not turn it back into a count:
        // the weight line is still there, in kilograms.
        QTest::newRow("pieces count as kilograms")
            << apricots.arg(u"pcs"_s) << u"ru"_s
            << QStringList{u"Курага                          0,350        350"_s, u"  0,350 кг x 1 000"_s};
        // Grams print without decimals, and the price is per gram: 250 × 1000 = 250000 hundredths,
        // so 2 500. The name here is a plain string, which is accepted as well as an object of
        // languages.
        QTest::newRow("grams")
            << uR"({"name": "Сыр", "quantity": 250, "unitPrice": 1000, "soldByWeight": true, "unit": "g"})"_s
            << u"ru"_s
            << QStringList{u"Сыр                               250      2 500"_s, u"  250 г x 10"_s};
        // soldByWeight decides about the weight line, not unit. Without it the litres are ignored
        // and 2 × 1500000 gives 30 000.
        QTest::newRow("a unit without weighing is a count")
            << uR"({"name": "Сок", "quantity": 2, "unitPrice": 1500000, "unit": "l"})"_s << u"ru"_s
            << QStringList{u"Сок                                 2     30 000"_s};
        QTest::newRow("no quantity is one")
            << uR"({"name": "Чай", "unitPrice": 500000})"_s << u"ru"_s
            << QStringList{u"Чай                                 1      5 000"_s};
        // 0.5 × 333 = 166.5, which rounds up to 167 and prints as 1,67.
        QTest::newRow("half a portion, half a tiyin up")
            << uR"({"name": "Суп", "quantity": 0.5, "unitPrice": 333})"_s << u"ru"_s
            << QStringList{u"Суп                               0,5       1,67"_s};
        // Uzbek is asked for. The item has none and falls back to Russian, although English comes
        // first in its JSON; the first modifier has Uzbek and uses it; the second has neither, so
        // its one French entry is taken.
        QTest::newRow("a language the name lacks: Russian")
            << uR"({"name": {"en": "Tea", "ru": "Чай"}, "unitPrice": 100, "modifiers": [
                   {"name": {"uz": "Shakar", "ru": "Сахар"}}, {"name": {"fr": "Citron"}}]})"_s
            << u"uz"_s
            << QStringList{u"Чай                                 1          1"_s, u"  + Shakar"_s,
                           u"  + Citron"_s};
        QTest::newRow("a name with no entry")
            << uR"({"name": {}, "unitPrice": 100})"_s << u"ru"_s
            << QStringList{u"?                                   1          1"_s};
    }
    void items()
    {
        QFETCH(QString, item);
        QFETCH(QString, language);
        QFETCH(QStringList, lines);
        Menu menu;
        // Set on the menu, since the bill takes its language from the receipt settings there.
        menu.receiptSettings.language = language;
        const QStringList bill = TabGuestBill::lines(tabOf(oneOrder(item)), terraceTable(), &menu, 48);
        // The first rule stands above the column headings and the second below them, so the item
        // rows lie between the second and the third.
        QCOMPARE(afterRule(bill, 2, kRule), lines);
    }

    // The head: the hall and the table, when the tab was opened and its
    // number, guests and waiters, each only when known.
    void head_data()
    {
        QTest::addColumn<QString>("zone"); // "": the table has none
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QStringList>("lines");
        // The opening time and the bill number share one line, which stays as an empty line when
        // both are unknown. The lines for guests and waiters are left out altogether.
        QTest::newRow("nothing known")
            << QString() << QString()
            << QStringList{u"                                        Стол: 10"_s, u""_s};
        // The unreadable time is dropped while the number keeps its place at the right edge. The
        // number may be text, not just digits.
        QTest::newRow("a moment that does not read")
            << u"Терраса"_s << uR"(, "openedAt": "вчера", "visitNumber": "A-3")"_s
            << QStringList{u"Зал: Терраса                            Стол: 10"_s,
                           u"                                      Счёт № A-3"_s};
        // 20:00 UTC on 1 March is 01:00 on 2 March at UTC+5, so the date moves too.
        QTest::newRow("opened without milliseconds, one waiter, no guests")
            << QString() << uR"(, "openedAt": "2026-03-01T20:00:00Z", "servedBy": ["Нигора"])"_s
            << QStringList{u"                                        Стол: 10"_s,
                           u"Открыт: 02.03.2026 01:00"_s, u"Официант: Нигора"_s};
    }
    void head()
    {
        QFETCH(QString, zone);
        QFETCH(QString, rest);
        QFETCH(QStringList, lines);
        MenuTable table = terraceTable();
        // The empty string is this table's way of saying no zone; the field itself must be unset
        // for that.
        table.zone = zone.isEmpty() ? std::nullopt : std::optional(zone);
        // A null menu is allowed, and the head is then built from the tab and the table.
        const QStringList bill = TabGuestBill::lines(tabOf(oneOrder(QString(), rest)), table, nullptr, 48);
        const QStringList shown = readable(bill);
        QCOMPARE(shown.mid(1, shown.indexOf(kRule) - 1), lines);
    }

    // What is owed: the full sum before the discount, the discount, the
    // rounding where the location rounds, and the amount to pay.
    void totals_data()
    {
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<bool>("roundTotals");
        QTest::addColumn<QStringList>("lines");
        // total already has the discount taken off, so the full sum is 9000 + 1000 = 10000,
        // printed as 100, and 90 is left to pay.
        QTest::newRow("a discount") << uR"("total": 9000, "discount": 1000)"_s << false
                                    << QStringList{u"Полная сумма:                                100"_s,
                                                   u"Скидка:                                      -10"_s,
                                                   u"^B:ИТОГО К ОПЛАТЕ:                               90"_s};
        // With nothing prepaid, the lines "Внесено" and "Осталось" are absent.
        QTest::newRow("rounded without a prepayment")
            << uR"("total": 12345)"_s << true
            << QStringList{u"Полная сумма:                             123,45"_s,
                           u"Округление:                                -0,45"_s,
                           u"^B:ИТОГО К ОПЛАТЕ:                              123"_s};
        QTest::newRow("not rounded where the location does not round")
            << uR"("total": 12345, "prepaid": 2000)"_s << false
            << QStringList{u"Полная сумма:                             123,45"_s,
                           u"^B:ИТОГО К ОПЛАТЕ:                           123,45"_s,
                           u"Внесено:                                      20"_s,
                           u"Осталось:                                 103,45"_s};
        // 12345 − 2345 = 10000 has no odd hundredths, so there is no rounding line and the total
        // keeps its 45, even though the location rounds.
        QTest::newRow("a whole amount left: nothing to round")
            << uR"("total": 12345, "prepaid": 2345)"_s << true
            << QStringList{u"Полная сумма:                             123,45"_s,
                           u"^B:ИТОГО К ОПЛАТЕ:                           123,45"_s,
                           u"Внесено:                                   23,45"_s,
                           u"Осталось:                                    100"_s};
        // 10000 − 12000 = −2000: the rest is shown as a negative amount, not cut off at zero.
        QTest::newRow("paid ahead beyond the bill")
            << uR"("total": 10000, "prepaid": 12000)"_s << true
            << QStringList{u"Полная сумма:                                100"_s,
                           u"^B:ИТОГО К ОПЛАТЕ:                              100"_s,
                           u"Внесено:                                     120"_s,
                           u"Осталось:                                    -20"_s};
    }
    void totals()
    {
        QFETCH(QString, amounts);
        QFETCH(bool, roundTotals);
        QFETCH(QStringList, lines);
        Menu menu;
        menu.capabilities.roundTotals = roundTotals;
        // The tab has no orders, yet the bill still prints all three rules, which the search for
        // the third one relies on.
        const TableTab tab = tabOf(uR"({"orders": [], %1})"_s.arg(amounts));
        const QStringList bill = readable(TabGuestBill::lines(tab, terraceTable(), &menu, 48));
        // Takes one line more than expected and wants it blank, so a surplus totals line fails the
        // row instead of being cut off.
        QCOMPARE(afterRule(bill, 3, u"          Напечатан"_s).mid(0, lines.size() + 1),
                 lines + QStringList{u""_s});
    }
};

// The moc output included next needs the complete class above it.
VELK_TEST(TabGuestBillTest)
#include "tab_guest_bill_test.moc"
