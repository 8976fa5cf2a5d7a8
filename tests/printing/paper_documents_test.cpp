/*
 * Builds slips with ReceiptPrinter and compares their lines with what should be on paper. Small
 * cases are rows of a build function, the lines it must yield and texts it must not; full slips
 * are held against files, and VAT, weight lines and the footer choice are called directly. Amounts
 * are whole numbers of hundredths, so 2500000 prints as "25 000" and 50 as "0,50". The build
 * functions run inside the test slot, after init has fixed the clock and the base address, while
 * the expected lines are made earlier from the constants below, so these must agree with init.
 */
#include "paper_fixture.h"
#include "test_main.h"
#include "test_paths.h"

#include "core/http/http.h"
#include "platform/clock.h"
#include "printing/receipt_printer.h"

#include <QFile>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::printing;
using namespace paper;

using Build = std::function<QStringList()>;
// Lets a build function be stored in a test data column and fetched back. It has to stand at
// global scope, ahead of the first use of the type as a column.
Q_DECLARE_METATYPE(Build)

namespace {

const QString kBase = QStringLiteral("https://pos.example.test");
// The reference that the fixture's orders print in the review QR, as base address, "/r/" and this
// value.
const QString kUuid = QStringLiteral("0f8c2d1e-5b7a-4c3d-9e21-7a6b5c4d3e2f");
// The same moment as the one set in init, in the form the slips print it; change them together.
const QString kNow = QStringLiteral("04.03.2026 12:00");

const MenuProduct kLatte =
    product(QStringLiteral("p-latte"), QStringLiteral("Латте"), QStringLiteral("Latte"), 2500000);
const MenuProduct kPlov =
    product(QStringLiteral("p-plov"), QStringLiteral("Плов"), QStringLiteral("Plov"), 1000000);

// The false argument asks for a sale receipt. Without amounts the slip has no payments, tip,
// change or service charge to print.
QStringList sale(const TillOrder &o, const Menu &menu, const CheckAmounts &amounts = {}, int width = 48)
{
    return ReceiptPrinter::buildCheck(QStringLiteral("Дилноза"), o, false, width, amounts, &menu);
}

// Only the bonus is passed in. The service charge, rounding and prepayment on a bill are worked
// out from the order and the menu, which the bill rows below check.
QStringList bill(const TillOrder &o, const Menu &menu, qint64 bonusUsed = 0)
{
    return ReceiptPrinter::buildCheck(QStringLiteral("Дилноза"), o, true, 48, {.bonusUsed = bonusUsed},
                                      &menu);
}

CheckAmounts paidInCash(qint64 amount)
{
    return {.payments = {{QStringLiteral("cash"), amount}}};
}

CheckAmounts fullAmounts()
{
    // Gives every optional amount a value so that each has its line on the full receipt: 1 000 of
    // bonus, 350,50 of change, payments of 50 000 and 20 000, 0,50 of rounding, 6 000 of service
    // and 1 000 of tip.
    return {.bonusUsed = 100000,
            .change = 35050,
            .payments = {{QStringLiteral("cash"), 5000000}, {QStringLiteral("card_terminal"), 2000000}},
            .rounding = 50,
            .serviceCharge = 600000,
            .tip = 100000};
}

QStringList readGolden(const QString &name)
{
    QFile file(velktest::besideProgram(VELK_TEST_DATA "/") + name);
    // The file name becomes the only line, so the failed comparison says which file is missing.
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("missing ") + name};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Each line in the file ends with a line break, so splitting "A\nB\n" gives "A", "B" and an
    // empty piece. Dropping that last piece restores the two lines; a slip that ends with a blank
    // line keeps it.
    lines.removeLast();
    for (QString &line : lines) {
        // Only a "^" in first place stands for the control mark; one further along the line is
        // plain text.
        if (line.startsWith(u'^'))
            line[0] = QChar(0x01);
    }
    return lines;
}

void writeGolden(const QString &name, const QStringList &lines)
{
    QFile file(velktest::besideProgram(VELK_TEST_DATA "/") + name);
    // When the file can't be opened nothing is written, and the comparison that follows runs
    // against whatever is there.
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (QString line : lines) {
        // The mirror of readGolden: the mark becomes "^", and a line break follows every line, the
        // last one included, which readGolden counts on.
        if (line.startsWith(QChar(0x01)))
            line[0] = u'^';
        file.write(line.toUtf8() + '\n');
    }
}

// Where `run` starts in `lines` as one unbroken stretch; -1 when it is not there.
qsizetype indexOfRun(const QStringList &lines, const QStringList &run)
{
    // The bound keeps a run longer than the slip from being compared at all, giving -1. An empty
    // run matches at 0, so a row with one would check only its absent texts.
    for (qsizetype at = 0; at + run.size() <= lines.size(); ++at) {
        if (lines.mid(at, run.size()) == run)
            return at;
    }
    return -1;
}

} // namespace

class PaperDocumentsTest : public QObject
{
    Q_OBJECT

private:
    TestClock m_clock;

private Q_SLOTS:
    void init()
    {
        // Noon is set in local time and then converted, so slips show 12:00 in whatever time zone
        // the test runs.
        m_clock.setNow(QDateTime(QDate(2026, 3, 4), QTime(12, 0), Qt::LocalTime).toUTC());
        Clock::setInstance(&m_clock);
        velkHttp().identity().setBase(kBase);
    }

    // The clock belongs to the test object, so the shared pointer to it is taken back after each
    // row.
    void cleanup() { Clock::setInstance(nullptr); }

    // One row per case: the slip must hold `run` as one unbroken stretch
    // (or be exactly `run` when `whole`), and no line may contain any text
    // of `absent`.
    void documents_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QStringList>("run");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<bool>("whole");

        // Most rows give only a build function and a run; by default no text is forbidden and the
        // run may sit in the middle of the slip.
        const auto add = [](const char *name, Build build, QStringList run, QStringList absent = {},
                            bool whole = false) { QTest::newRow(name) << build << run << absent << whole; };

        // ---- sale receipt ----

        add(
            "sale: a plain order has no subtotal block",
            [] {
                // A default layout, compared as a whole slip. The forbidden text is "Сумма:" with
                // its colon, the subtotal caption; the column heading "Сумма" has none and stays
                // allowed.
                ReceiptLayout layout;
                return sale(order(17, {line(kLatte)}), menuWith(layout), paidInCash(2500000));
            },
            {big(QStringLiteral("Кафе Самса")),
             QString(),
             bold(mid(QStringLiteral("ЧЕК ПРОДАЖИ"))),
             big(QStringLiteral("№ 17")),
             QStringLiteral("Время: ") + kNow,
             QStringLiteral("Кассир: Дилноза"),
             rule(),
             row(QStringLiteral("Наименование"), QStringLiteral("Кол-во"), QStringLiteral("Сумма")),
             rule(),
             row(QStringLiteral("Латте"), QStringLiteral("1"), QStringLiteral("25 000")),
             rule(),
             bold(lr(QStringLiteral("ИТОГО К ОПЛАТЕ:"), QStringLiteral("25 000"))),
             rule(),
             QStringLiteral("Оплата:"),
             lr(QStringLiteral("  Наличные"), QStringLiteral("25 000")),
             QString(),
             qr(kBase + QStringLiteral("/r/") + kUuid),
             mid(QStringLiteral("Оцените визит")),
             QString(),
             mid(QStringLiteral("Спасибо!"))},
            {QStringLiteral("Сумма:")}, true);

        add("sale: a discount given as a percentage names it",
            [] {
                // 10 % of 1 000 000 is 100 000, printed as -1 000, which leaves 9 000. The
                // subtotal line appears because the total now differs from it.
                TillOrder o = order(17, {line(kPlov)});
                o.discountPercent = 10;
                return sale(o, menuWith(quietLayout()), paidInCash(900000));
            },
            {lr(QStringLiteral("Сумма:"), QStringLiteral("10 000")),
             lr(QStringLiteral("Скидка 10%:"), QStringLiteral("-1 000")),
             bold(lr(QStringLiteral("ИТОГО К ОПЛАТЕ:"), QStringLiteral("9 000")))});
        add("sale: a discount given as an amount is only Скидка:",
            [] {
                // The percentage and the amount give the same 100 000 here, so only the caption
                // can show which one was used: a set amount wins, and the percentage isn't named.
                TillOrder o = order(17, {line(kPlov)});
                o.discountPercent = 10;
                o.discountAmount = 100000;
                return sale(o, menuWith(quietLayout()), paidInCash(900000));
            },
            {lr(QStringLiteral("Сумма:"), QStringLiteral("10 000")),
             lr(QStringLiteral("Скидка:"), QStringLiteral("-1 000"))},
            {QStringLiteral("Скидка 10%")});
        // 1 000 000 less 50 is 999 950, printed as 9 999,50. The fraction is printed only when
        // there is one.
        add("sale: rounding is printed and subtracted",
            [] { return sale(order(17, {line(kPlov)}), menuWith(quietLayout()), {.rounding = 50}); },
            {lr(QStringLiteral("Округление:"), QStringLiteral("-0,50")),
             bold(lr(QStringLiteral("ИТОГО К ОПЛАТЕ:"), QStringLiteral("9 999,50")))});
        // Subtracting -50 adds it: 1 000 050, printed as 10 000,50. The run starts with the rule
        // to show that no line comes between it and the total.
        add("sale: rounding below 0 prints no line but is still subtracted",
            [] { return sale(order(17, {line(kPlov)}), menuWith(quietLayout()), {.rounding = -50}); },
            {rule(), bold(lr(QStringLiteral("ИТОГО К ОПЛАТЕ:"), QStringLiteral("10 000,50")))},
            {QStringLiteral("Округление")});
        // On a sale receipt the prepayment is one of the payments and leaves the total at 10 000.
        // The guest bill rows below deduct it instead.
        add("sale: a fully prepaid order lists the prepayment",
            [] {
                TillOrder o = order(17, {line(kPlov)});
                o.prepaid = 1000000;
                return sale(o, menuWith(quietLayout()),
                            {.payments = {{QStringLiteral("prepayment"), 1000000}}});
            },
            {bold(lr(QStringLiteral("ИТОГО К ОПЛАТЕ:"), QStringLiteral("10 000"))), rule(),
             QStringLiteral("Оплата:"), lr(QStringLiteral("  Предоплата"), QStringLiteral("10 000"))});
        // The price already contains the VAT, so its share is 5 600 000 × 12 / 112 = 600 000,
        // printed as 6 000 both under the item and under the total.
        add("sale: VAT of 12 % on 5 600 000 is 6 000",
            [] {
                ReceiptLayout layout = quietLayout();
                layout.vatPercent = 12;
                const MenuProduct p =
                    product(QStringLiteral("p-set"), QStringLiteral("Сет"), QStringLiteral("Set"), 5600000);
                return sale(order(17, {line(p)}), menuWith(layout), paidInCash(5600000));
            },
            {row(QStringLiteral("Сет"), QStringLiteral("1"), QStringLiteral("56 000")),
             lr(QStringLiteral("  в т.ч. НДС 12%"), QStringLiteral("6 000")), rule(),
             bold(lr(QStringLiteral("ИТОГО К ОПЛАТЕ:"), QStringLiteral("56 000"))),
             lr(QStringLiteral("в т.ч. НДС 12%:"), QStringLiteral("6 000"))});
        add("sale: the order number on prints it big and leaves the time line bare",
            [] { return sale(order(17, {line(kPlov)}), menuWith(quietLayout())); },
            {bold(mid(QStringLiteral("ЧЕК ПРОДАЖИ"))), big(QStringLiteral("№ 17")),
             QStringLiteral("Время: ") + kNow});
        // The forbidden text includes the tag, so it rules out the large number line and nothing
        // else.
        add("sale: the order number off ends the time line with the order's name",
            [] {
                ReceiptLayout layout = quietLayout();
                layout.showOrderNumber = false;
                return sale(order(17, {line(kPlov)}), menuWith(layout));
            },
            {bold(mid(QStringLiteral("ЧЕК ПРОДАЖИ"))),
             lr(QStringLiteral("Время: ") + kNow, QStringLiteral("Заказ 17"))},
            {QStringLiteral("BIG:№")});
        // The slip is cut to its first line and compared whole, so a blank line ahead of the title
        // would fail too.
        add(
            "sale: a venue with nothing to show starts at the title",
            [] { return sale(order(17, {line(kPlov)}), menuWith(quietLayout(), std::nullopt)).mid(0, 1); },
            {bold(mid(QStringLiteral("ЧЕК ПРОДАЖИ")))}, {}, true);
        add(
            "sale: a 30-character name without a logo wraps at 24 into big lines",
            [] {
                // Large letters take two columns, so a 48-column line holds 24 of them. "Чайхана
                // Лаззат у" has 16 letters and spaces, and adding " Большого" would make 25, so
                // the word moves to the second line.
                const QString name = QStringLiteral("Чайхана Лаззат у Большого базара");
                return sale(order(17, {line(kPlov)}), menuWith(quietLayout(), name)).mid(0, 3);
            },
            {big(QStringLiteral("Чайхана Лаззат у")), big(QStringLiteral("Большого базара")), QString()}, {},
            true);
        add(
            "sale: with a logo the name is bold and centred under it",
            [] {
                ReceiptLayout layout = fullMenu().receiptSettings;
                // The empty line is dropped and the spaces around the phone number are trimmed, so
                // three pieces of header text give two centred lines.
                layout.headerText = QStringLiteral("ул. Навои, 12\n\n  Тел. 71 200-00-00  ");
                return sale(order(17, {line(kPlov)}), menuWith(layout)).mid(0, 9);
            },
            {control(QStringLiteral("LOGO")), bold(mid(QStringLiteral("Кафе Самса"))),
             mid(QStringLiteral("ООО «Самса»")), mid(QStringLiteral("ИНН 301234567")),
             mid(QStringLiteral("ул. Навои, 12")), mid(QStringLiteral("Тел. 71 200-00-00")),
             qr(QStringLiteral("https://promo.example.test/s")), mid(QStringLiteral("Скидка 5% по коду")),
             QString()},
            {}, true);
        add(
            "sale: a legal name equal to the location name is not repeated",
            [] {
                // The legal name repeats the venue's name, and the promo caption has no address to
                // go with it. The title right after the blank line shows that neither is printed.
                ReceiptLayout layout = quietLayout();
                layout.legalName = QStringLiteral("Кафе Самса");
                layout.promoQrText = QStringLiteral("Без кода не печатается");
                return sale(order(17, {line(kPlov)}), menuWith(layout)).mid(0, 3);
            },
            {big(QStringLiteral("Кафе Самса")), QString(), bold(mid(QStringLiteral("ЧЕК ПРОДАЖИ")))}, {},
            true);
        add("sale: the review QR carries the base address and the order's reference",
            [] {
                ReceiptLayout layout = quietLayout();
                layout.showReviewQr = true;
                return sale(order(17, {line(kPlov)}), menuWith(layout), paidInCash(1000000));
            },
            {lr(QStringLiteral("  Наличные"), QStringLiteral("10 000")), QString(),
             qr(kBase + QStringLiteral("/r/") + kUuid), mid(QStringLiteral("Оцените визит"))});
        add("sale: table and hall",
            [] {
                // The zone goes on the left and the table on the right of one line directly below
                // the number.
                TillOrder o = order(17, {line(kPlov)});
                o.table = MenuTable{.id = QStringLiteral("t5"),
                                    .name = QStringLiteral("5"),
                                    .zone = QStringLiteral("Терраса")};
                return sale(o, menuWith(quietLayout()));
            },
            {big(QStringLiteral("№ 17")), lr(QStringLiteral("Зал: Терраса"), QStringLiteral("Стол: 5"))});
        add("sale: service with a whole percent, tip and change",
            [] {
                // 1 000 000 + 100 000 of service + 50 000 of tip is 1 150 000, the same as 1 200
                // 000 paid less 50 000 of change. The receipt takes the service charge from the
                // amounts; the menu's percentage supplies the caption.
                Menu menu = menuWith(quietLayout());
                menu.serviceChargePercent = 10;
                CheckAmounts amounts = paidInCash(1200000);
                amounts.serviceCharge = 100000;
                amounts.tip = 50000;
                amounts.change = 50000;
                return sale(order(17, {line(kPlov)}), menu, amounts);
            },
            {lr(QStringLiteral("Обслуживание 10%:"), QStringLiteral("1 000")),
             lr(QStringLiteral("Чаевые:"), QStringLiteral("500")),
             bold(lr(QStringLiteral("ИТОГО К ОПЛАТЕ:"), QStringLiteral("11 500"))), rule(),
             QStringLiteral("Оплата:"), lr(QStringLiteral("  Наличные"), QStringLiteral("12 000")),
             lr(QStringLiteral("  Сдача"), QStringLiteral("500"))});
        add("sale: a service percent with a fraction keeps it",
            [] {
                // 12.5 % of 1 000 000 is the 125 000 passed in. The rate keeps a point in the
                // caption, while amounts use a comma.
                Menu menu = menuWith(quietLayout());
                menu.serviceChargePercent = 12.5;
                return sale(order(17, {line(kPlov)}), menu, {.serviceCharge = 125000});
            },
            {lr(QStringLiteral("Обслуживание 12.5%:"), QStringLiteral("1 250"))});
        add("sale: Uzbek captions and payment names",
            [] {
                // The language changes the captions and the name of the payment method, so "cash"
                // prints as Naqd.
                ReceiptLayout layout = quietLayout();
                layout.language = QStringLiteral("uz");
                return sale(order(17, {line(kPlov)}), menuWith(layout), paidInCash(1000000));
            },
            {bold(lr(QStringLiteral("JAMI TO'LOV:"), QStringLiteral("10 000"))), rule(),
             QStringLiteral("To'lov:"), lr(QStringLiteral("  Naqd"), QStringLiteral("10 000"))});

        // ---- guest bill ----

        add("bill: one guest prints no headings and no guests line",
            [] {
                // Neither the order nor its lines name a guest. The full amount is printed even
                // though it equals the total, unlike the sale receipt's subtotal.
                return bill(order(17, {line(kPlov), line(kLatte)}), menuWith(quietLayout()));
            },
            {row(QStringLiteral("Плов"), QStringLiteral("1"), QStringLiteral("10 000")),
             row(QStringLiteral("Латте"), QStringLiteral("1"), QStringLiteral("25 000")), rule(),
             lr(QStringLiteral("Полная сумма:"), QStringLiteral("35 000")),
             bold(lr(QStringLiteral("ИТОГО К ОПЛАТЕ:"), QStringLiteral("35 000")))},
            {QStringLiteral("Гость"), QStringLiteral("Гостей")});
        add("bill: guests 3 and 1 print under Гость 1 then Гость 3",
            [] {
                // The lines are entered with guest 3 first and come out sorted by guest. The order
                // says four guests, but only the two who have lines get a heading.
                TillOrder o = order(17, {line(kLatte, {.guest = 3}), line(kPlov, {.guest = 1})});
                o.guests = 4;
                return bill(o, menuWith(quietLayout()));
            },
            {QStringLiteral("Гостей: 4"), QStringLiteral("Кассир: Дилноза"), rule(),
             row(QStringLiteral("Наименование"), QStringLiteral("Кол-во"), QStringLiteral("Сумма")), rule(),
             QStringLiteral("Гость 1"),
             row(QStringLiteral("Плов"), QStringLiteral("1"), QStringLiteral("10 000")),
             QStringLiteral("Гость 3"),
             row(QStringLiteral("Латте"), QStringLiteral("1"), QStringLiteral("25 000"))});
        add(
            "bill: the whole bill with the service charge of 10 % on 1 234 500",
            [] {
                // 10 % of 1 234 500 is 123 450, which is rounded to whole units as 123 500 and
                // printed as 1 235. The total is 1 234 500 + 123 500 = 1 358 000, or 13 580.
                Menu menu = menuWith(quietLayout());
                menu.serviceChargePercent = 10;
                const MenuProduct p =
                    product(QStringLiteral("p-set"), QStringLiteral("Сет"), QStringLiteral("Set"), 1234500);
                return bill(order(17, {line(p)}), menu);
            },
            {big(QStringLiteral("Кафе Самса")), QString(), bold(mid(QStringLiteral("ГОСТЕВОЙ СЧЁТ"))),
             lr(QStringLiteral("Открыт: 04.03.2026 11:30"), QStringLiteral("Заказ 17")),
             QStringLiteral("Кассир: Дилноза"), rule(),
             row(QStringLiteral("Наименование"), QStringLiteral("Кол-во"), QStringLiteral("Сумма")), rule(),
             row(QStringLiteral("Сет"), QStringLiteral("1"), QStringLiteral("12 345")), rule(),
             lr(QStringLiteral("Полная сумма:"), QStringLiteral("12 345")),
             lr(QStringLiteral("Обслуживание 10%:"), QStringLiteral("1 235")),
             bold(lr(QStringLiteral("ИТОГО К ОПЛАТЕ:"), QStringLiteral("13 580"))), QString(),
             mid(QStringLiteral("Напечатан: ") + kNow), mid(QStringLiteral("Не является фискальным чеком")),
             QString(), mid(QStringLiteral("СПАСИБО! ЖДЁМ ВАС СНОВА!"))},
            {}, true);
        add("bill: rounding of 0,50 leaves 13 580 to pay",
            [] {
                // With rounding switched on for the location, the last 50 of 1 358 050 comes off
                // and is shown on a line of its own.
                Menu menu = menuWith(quietLayout());
                menu.capabilities.roundTotals = true;
                const MenuProduct p =
                    product(QStringLiteral("p-set"), QStringLiteral("Сет"), QStringLiteral("Set"), 1358050);
                return bill(order(17, {line(p)}), menu);
            },
            {lr(QStringLiteral("Полная сумма:"), QStringLiteral("13 580,50")),
             lr(QStringLiteral("Округление:"), QStringLiteral("-0,50")),
             bold(lr(QStringLiteral("ИТОГО К ОПЛАТЕ:"), QStringLiteral("13 580")))});
        add("bill: without the location's rounding nothing is rounded",
            [] {
                // The same price as in the row above with the switch left alone, so the 0,50 stays
                // in the total and no rounding line is printed.
                const MenuProduct p =
                    product(QStringLiteral("p-set"), QStringLiteral("Сет"), QStringLiteral("Set"), 1358050);
                return bill(order(17, {line(p)}), menuWith(quietLayout()));
            },
            {bold(lr(QStringLiteral("ИТОГО К ОПЛАТЕ:"), QStringLiteral("13 580,50")))},
            {QStringLiteral("Округление")});
        add("bill: a banquet prepayment of 5 000 is deducted",
            [] {
                // A prepaid order with a guest name is headed as that guest's banquet, in the
                // place where the order's name stands otherwise.
                TillOrder o = order(17, {line(kLatte)});
                o.prepaid = 500000;
                o.guestName = QStringLiteral("Азиз");
                return bill(o, menuWith(quietLayout()));
            },
            {lr(QStringLiteral("Открыт: 04.03.2026 11:30"), QStringLiteral("Банкет: Азиз")),
             QStringLiteral("Кассир: Дилноза")});
        add("bill: the prepayment line",
            [] {
                // 2 500 000 less 500 000 leaves 2 000 000, printed as 20 000.
                TillOrder o = order(17, {line(kLatte)});
                o.prepaid = 500000;
                return bill(o, menuWith(quietLayout()));
            },
            {lr(QStringLiteral("Предоплата банкета:"), QStringLiteral("-5 000")),
             bold(lr(QStringLiteral("ИТОГО К ОПЛАТЕ:"), QStringLiteral("20 000")))});
        add("bill: a prepayment beyond the total is held at the total",
            [] {
                // Of the 5 000 000 prepaid only the 1 000 000 owed is deducted, so the total stops
                // at 0 and doesn't go negative. Nothing is left to charge service on, so the 10 %
                // gives no line.
                TillOrder o = order(17, {line(kPlov)});
                o.prepaid = 5000000;
                Menu menu = menuWith(quietLayout());
                menu.serviceChargePercent = 10;
                return bill(o, menu);
            },
            {lr(QStringLiteral("Предоплата банкета:"), QStringLiteral("-10 000")),
             bold(lr(QStringLiteral("ИТОГО К ОПЛАТЕ:"), QStringLiteral("0")))},
            {QStringLiteral("Обслуживание")});
        add("bill: bonus and an order discount",
            [] {
                // The discount of 100 000 and the bonus of 20 000 are both taken from 1 000 000,
                // leaving 880 000, printed as 8 800.
                TillOrder o = order(17, {line(kPlov)});
                o.discountPercent = 10;
                return bill(o, menuWith(quietLayout()), 20000);
            },
            {lr(QStringLiteral("Полная сумма:"), QStringLiteral("10 000")),
             lr(QStringLiteral("Скидка 10%:"), QStringLiteral("-1 000")),
             lr(QStringLiteral("Бонусами:"), QStringLiteral("-200")),
             bold(lr(QStringLiteral("ИТОГО К ОПЛАТЕ:"), QStringLiteral("8 800")))});
        add("bill: English captions and names, the thank-you stays Russian",
            [] {
                // The item's name follows the language along with the captions, while the order's
                // name "Заказ 17" and the closing thanks are the same in each language.
                ReceiptLayout layout = quietLayout();
                layout.language = QStringLiteral("en");
                return bill(order(17, {line(kPlov)}), menuWith(layout));
            },
            {bold(mid(QStringLiteral("GUEST BILL"))),
             lr(QStringLiteral("Opened: 04.03.2026 11:30"), QStringLiteral("Заказ 17")),
             QStringLiteral("Cashier: Дилноза"), rule(),
             row(QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("Amount")), rule(),
             row(QStringLiteral("Plov"), QStringLiteral("1"), QStringLiteral("10 000")), rule(),
             lr(QStringLiteral("Subtotal:"), QStringLiteral("10 000")),
             bold(lr(QStringLiteral("TOTAL DUE:"), QStringLiteral("10 000"))), QString(),
             mid(QStringLiteral("Printed: ") + kNow), mid(QStringLiteral("Not a fiscal receipt")), QString(),
             mid(QStringLiteral("СПАСИБО! ЖДЁМ ВАС СНОВА!"))});

        // ---- return slip ----

        add(
            "return: 0.333 of 1 234 500 is 4 110,89",
            [] {
                // 1 234 500 × 0.333 is 411 088.5, rounded up to 411 089. With 1 000 000 and 450
                // 000 for the other lines the sum is 1 861 089, printed as 18 610,89. Quantities
                // lose their trailing zeros, so 2.0 prints as 2 and 1.5 as 1,5. With no menu the
                // captions are Russian and the slip starts at its title.
                return ReceiptPrinter::buildReturnSlip(QStringLiteral("Дилноза"),
                                                       {{QStringLiteral("Сыр"), 1234500, 0.333},
                                                        {QStringLiteral("Вода"), 500000, 2.0},
                                                        {QStringLiteral("Хлеб"), 300000, 1.5}},
                                                       QStringLiteral("cash"), QStringLiteral("Брак"), true,
                                                       48, nullptr);
            },
            {bold(mid(QStringLiteral("ВОЗВРАТ"))), QStringLiteral("Время: ") + kNow,
             QStringLiteral("Кассир: Дилноза"), rule(),
             row(QStringLiteral("Наименование"), QStringLiteral("Кол-во"), QStringLiteral("Сумма")), rule(),
             row(QStringLiteral("Сыр"), QStringLiteral("0,333"), QStringLiteral("4 110,89")),
             row(QStringLiteral("Вода"), QStringLiteral("2"), QStringLiteral("10 000")),
             row(QStringLiteral("Хлеб"), QStringLiteral("1,5"), QStringLiteral("4 500")), rule(),
             bold(lr(QStringLiteral("ВОЗВРАЩЕНО:"), QStringLiteral("18 610,89"))),
             lr(QStringLiteral("Способ:"), QStringLiteral("Наличные")), QStringLiteral("Причина: Брак"),
             QStringLiteral("Товары возвращены на склад")},
            {}, true);
        add("return: no reason and not restocked print neither line",
            [] {
                // 100 hundredths print as a bare 1. The reason is an empty string here and absent
                // in the next row; neither prints a line.
                return ReceiptPrinter::buildReturnSlip(
                    QStringLiteral("Дилноза"), {{QStringLiteral("Сыр"), 100, 1}},
                    QStringLiteral("card_terminal"), QString(), false, 48, nullptr);
            },
            {bold(lr(QStringLiteral("ВОЗВРАЩЕНО:"), QStringLiteral("1")))},
            {QStringLiteral("Причина"), QStringLiteral("склад")});
        add("return: cash in Uzbek is Naqd",
            [] {
                // This slip is 32 columns wide, so the bold total is put together from a 32-column
                // line with the mark and "B:" in front.
                ReceiptLayout layout = quietLayout();
                layout.language = QStringLiteral("uz");
                layout.showCashier = false;
                const Menu menu = menuWith(layout);
                return ReceiptPrinter::buildReturnSlip(
                    QStringLiteral("Дилноза"), {{QStringLiteral("Non"), 300000, 1}}, QStringLiteral("cash"),
                    std::nullopt, false, 32, &menu);
            },
            {lr(QStringLiteral("QAYTARILDI:"), QStringLiteral("3 000"), 32)
                 .prepend(QChar(0x01) + QStringLiteral("B:")),
             lr(QStringLiteral("To'lov turi:"), QStringLiteral("Naqd"), 32)},
            {QStringLiteral("Kassir")});

        // ---- layout preview ----

        add("preview: English with VAT 12",
            [] {
                // The preview is 42 columns wide and prints sample items. VAT is rounded for each:
                // 7 300 000 gives 782 143, 5 000 000 gives 535 714 and 600 000 gives 64 286. These
                // add up to 1 382 143, the same as the VAT on the whole 12 900 000, so the printed
                // lines agree with the total.
                ReceiptLayout layout = quietLayout();
                layout.language = QStringLiteral("en");
                layout.vatPercent = 12;
                return ReceiptPrinter::previewLines(layout, nullptr);
            },
            {row(QStringLiteral("MARGHERITA PIZZA"), QStringLiteral("1"), QStringLiteral("73 000"), 42),
             lr(QStringLiteral("  incl. VAT 12%"), QStringLiteral("7 821,43"), 42),
             row(QStringLiteral("CAPPUCCINO"), QStringLiteral("2"), QStringLiteral("50 000"), 42),
             lr(QStringLiteral("  incl. VAT 12%"), QStringLiteral("5 357,14"), 42),
             row(QStringLiteral("BLACK TEA"), QStringLiteral("1"), QStringLiteral("6 000"), 42),
             lr(QStringLiteral("  incl. VAT 12%"), QStringLiteral("642,86"), 42), rule(42),
             bold(lr(QStringLiteral("TOTAL DUE:"), QStringLiteral("129 000"), 42)),
             lr(QStringLiteral("incl. VAT 12%:"), QStringLiteral("13 821,43"), 42), rule(42),
             QStringLiteral("Payment:"), lr(QStringLiteral("  Cash"), QStringLiteral("129 000"), 42)});
        add("preview: the order number off moves № 57 to the time line",
            [] {
                // Without a menu the venue's name is Velk. The sample order's number moves to the
                // time line as it does on a sale receipt.
                ReceiptLayout layout = quietLayout();
                layout.showOrderNumber = false;
                return ReceiptPrinter::previewLines(layout, nullptr);
            },
            {big(QStringLiteral("Velk")), QString(), bold(mid(QStringLiteral("ЧЕК ПРОДАЖИ"), 42)),
             lr(QStringLiteral("Время: ") + kNow, QStringLiteral("Заказ № 57"), 42)},
            {QStringLiteral("BIG:№")});
        add("preview: codes under every item, the first phrase in random mode",
            [] {
                // The preview takes the first phrase in random mode, so it looks the same each
                // time it is drawn. A default layout prints the review QR on a sale, but here no
                // QR line may appear.
                ReceiptLayout layout;
                layout.language = QStringLiteral("uz");
                layout.footerMode = QStringLiteral("random");
                layout.footerPhrases = {QStringLiteral("Rahmat!"), QStringLiteral("Yana keling!")};
                const Menu menu = menuWith(layout, QStringLiteral("Lazzat"));
                return ReceiptPrinter::previewLines(layout, &menu);
            },
            {row(QStringLiteral("QORA CHOY"), QStringLiteral("1"), QStringLiteral("6 000"), 42),
             lr(QStringLiteral("  Qadoqlash kodi"), QStringLiteral("1372873"), 42),
             lr(QStringLiteral("  MXIK"), QStringLiteral("10202001002000000"), 42), rule(42),
             bold(lr(QStringLiteral("JAMI TO'LOV:"), QStringLiteral("129 000"), 42)), rule(42),
             QStringLiteral("To'lov:"), lr(QStringLiteral("  Naqd"), QStringLiteral("129 000"), 42),
             QString(), mid(QStringLiteral("Rahmat!"), 42)},
            {QStringLiteral("QR:"), QStringLiteral("Yana")});
        add(
            "preview: show name off without a raster still shows the name",
            [] {
                // With no logo to stand in for it, the name is printed although the layout turns
                // it off, so the slip still says whose it is.
                ReceiptLayout layout = quietLayout();
                layout.showName = false;
                return ReceiptPrinter::previewLines(layout, nullptr).mid(0, 1);
            },
            {big(QStringLiteral("Velk"))}, {}, true);
    }

    void vatIncluded_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<double>("percent");
        QTest::addColumn<qint64>("vat");
        // The amount contains the VAT, so the share is amount × rate / (100 + rate): 112 000 × 12
        // / 112 = 12 000.
        QTest::newRow("112 000 at 12") << qint64(112000) << 12.0 << qint64(12000);
        QTest::newRow("10 000 at 12 rounds 1 071.43 down") << qint64(10000) << 12.0 << qint64(1071);
        // 12 950 × 12 / 112 is exactly 1 387.5 and gives 1388; the negative amount mirrors it as
        // -1388, so a refund cancels a sale to the last hundredth.
        QTest::newRow("half a unit rounds away from zero") << qint64(12950) << 12.0 << qint64(1388);
        QTest::newRow("a negative amount rounds away from zero") << qint64(-12950) << 12.0 << qint64(-1388);
        QTest::newRow("a rate with a fraction") << qint64(107500) << 7.5 << qint64(7500);
        // A rate of zero, below zero or not a number means there is no VAT to show, so the result
        // is 0 and no division takes place on a bad rate.
        QTest::newRow("rate 0") << qint64(112000) << 0.0 << qint64(0);
        QTest::newRow("a negative rate") << qint64(112000) << -12.0 << qint64(0);
        QTest::newRow("a rate that is no number") << qint64(112000) << qQNaN() << qint64(0);
        // Multiplying this amount by 12 would overflow 64 bits, and a double can't hold its 19
        // digits. The exact share is 988 218 432 520 154 550.75, so the expected value also checks
        // that no digits are lost.
        QTest::newRow("the largest amount stays in range")
            << std::numeric_limits<qint64>::max() << 12.0 << qint64(988218432520154551);
    }

    void vatIncluded()
    {
        QFETCH(qint64, amount);
        QFETCH(double, percent);
        QFETCH(qint64, vat);
        QCOMPARE(ReceiptPrinter::vatIncluded(amount, percent), vat);
    }

    void weightDetail_data()
    {
        // The weight, the hand-set price and the expected text are optionals, so "not given" stays
        // distinct from zero or an empty string.
        QTest::addColumn<QString>("unit");
        QTest::addColumn<std::optional<double>>("weight");
        QTest::addColumn<std::optional<qint64>>("priceOverride");
        QTest::addColumn<QString>("language");
        QTest::addColumn<std::optional<QString>>("detail");
        // Kilograms are printed with three decimals and a comma, so 0.45 becomes 0,450; the gram
        // row prints a whole number.
        const std::optional<double> w = 0.45;
        QTest::newRow("kg in Russian") << "kg" << w << std::optional<qint64>() << "ru"
                                       << std::optional<QString>(u"0,450 кг x 12 000"_qs);
        QTest::newRow("kg in English") << "kg" << w << std::optional<qint64>() << "en"
                                       << std::optional<QString>(u"0,450 kg x 12 000"_qs);
        QTest::newRow("kg in Uzbek") << "kg" << w << std::optional<qint64>() << "uz"
                                     << std::optional<QString>(u"0,450 kg x 12 000"_qs);
        // A weight on a product counted in pieces is still shown in kilograms.
        QTest::newRow("pieces are sold by the kilogram") << "pcs" << w << std::optional<qint64>() << "ru"
                                                         << std::optional<QString>(u"0,450 кг x 12 000"_qs);
        QTest::newRow("grams") << "g" << std::optional<double>(250) << std::optional<qint64>() << "ru"
                               << std::optional<QString>(u"250 г x 12 000"_qs);
        QTest::newRow("the price set by hand") << "kg" << w << std::optional<qint64>(1000000) << "ru"
                                               << std::optional<QString>(u"0,450 кг x 10 000"_qs);
        // Without a weight the line is sold by count, and the result is no text at all, not an
        // empty one.
        QTest::newRow("a counted line has none")
            << "kg" << std::optional<double>() << std::optional<qint64>() << "ru" << std::optional<QString>();
    }

    void weightDetail()
    {
        QFETCH(QString, unit);
        QFETCH(std::optional<double>, weight);
        QFETCH(std::optional<qint64>, priceOverride);
        QFETCH(QString, language);
        QFETCH(std::optional<QString>, detail);
        // The price of 1 200 000 is the 12 000 in the expected texts; the row with a price set by
        // hand shows that 1 000 000 takes its place.
        MenuProduct p = product(u"p"_qs, u"Сыр"_qs, u"Cheese"_qs, 1200000);
        p.unit = unit;
        QCOMPARE(ReceiptPrinter::weightDetail(line(p, {.weight = weight, .priceOverride = priceOverride}),
                                              language),
                 detail);
    }

    // Two phrases alternate over ten receipts, whatever the generator draws;
    // three never repeat one twice in a row; without phrases, or in single
    // mode, the footer text.
    void footerChoice()
    {
        // The quiet layout leaves the footer as the last line of the slip, which is how it is read
        // back below.
        ReceiptLayout layout = quietLayout();
        layout.footerMode = u"random"_qs;
        layout.footerText = u"Спасибо!"_qs;
        layout.footerPhrases = {u"Ждём снова"_qs, u"Хорошего дня"_qs};
        const Menu menu = menuWith(layout);
        QStringList footers;
        for (int i = 0; i < 10; ++i)
            footers.append(sale(order(i + 1, {line(kPlov)}), menu).last().trimmed());
        // With two phrases and no repeats the next one is forced, so the result doesn't depend on
        // the random draw. This holds only if the last choice is remembered from one receipt to
        // the next.
        for (int i = 1; i < 10; ++i)
            QVERIFY2(footers[i] != footers[i - 1], qPrintable(footers.join(u", ")));
        QVERIFY(layout.footerPhrases.contains(footers[0]));

        // With three phrases there is a real choice, so 200 draws are made to give a repeat a good
        // chance to show.
        layout.footerPhrases.append(u"До встречи"_qs);
        QString last = ReceiptPrinter::footerFor(layout);
        for (int i = 0; i < 200; ++i) {
            const QString next = ReceiptPrinter::footerFor(layout);
            QVERIFY(next != last);
            last = next;
        }

        // A single phrase has nothing to alternate with, so the rule against repeats gives way and
        // the phrase is printed each time.
        layout.footerPhrases = {u"Одна"_qs};
        QCOMPARE(ReceiptPrinter::footerFor(layout), u"Одна"_qs);
        QCOMPARE(ReceiptPrinter::footerFor(layout), u"Одна"_qs);
        // Random mode with an empty list falls back to the footer text.
        layout.footerPhrases.clear();
        QCOMPARE(ReceiptPrinter::footerFor(layout), u"Спасибо!"_qs);
        layout.footerPhrases = {u"Ждём снова"_qs, u"Хорошего дня"_qs};
        // The phrases are back in the list but the mode is now single, so they are ignored.
        layout.footerMode = u"single"_qs;
        QCOMPARE(ReceiptPrinter::footerFor(layout), u"Спасибо!"_qs);
    }

    // Whole documents with every part printed, against slips kept as files
    // (one line per slip line, "^" for the control mark).
    void wholeDocuments_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("golden");
        for (int width : {48, 32}) {
            // The width is captured by value because the function runs after this loop has ended.
            // It also picks the file, full_sale_receipt_48.txt or full_sale_receipt_32.txt.
            QTest::addRow("sale receipt at %d", width)
                << Build([width] { return sale(fullOrder(), fullMenu(), fullAmounts(), width); })
                << QStringLiteral("full_sale_receipt_%1.txt").arg(width);
        }
        // There is one width here because bill() prints at 48 columns. The 100 000 is the same
        // bonus as on the full sale receipt.
        QTest::newRow("guest bill") << Build([] { return bill(fullOrder(), fullMenu(), 100000); })
                                    << QStringLiteral("full_guest_bill_48.txt");
    }

    void wholeDocuments()
    {
        QFETCH(Build, build);
        QFETCH(QString, golden);
        QStringList lines = build();
        // With the variable set, the file is replaced by the slip just built and then read back,
        // so that run checks only that the lines survive the file. Set it to accept a deliberate
        // change, then look through the changed files.
        if (qEnvironmentVariableIsSet("VELK_WRITE_GOLDEN"))
            writeGolden(golden, lines);
        QCOMPARE(lines, readGolden(golden));
    }

    void documents()
    {
        QFETCH(Build, build);
        QFETCH(QStringList, run);
        QFETCH(QStringList, absent);
        QFETCH(bool, whole);
        // The slip is built here and not in the data function, because the clock and base address
        // are set between the two.
        const QStringList lines = build();
        // A whole comparison also catches extra or missing lines. Otherwise the run must be
        // unbroken, so a line slipped in between two expected ones fails, and the full slip is
        // printed with the failure.
        if (whole)
            QCOMPARE(lines, run);
        else
            QVERIFY2(indexOfRun(lines, run) >= 0, qPrintable(lines.join(u'\n')));
        // Forbidden texts are looked for as parts of a line, case included, so a short one can
        // also hit inside a longer word; the rows choose texts specific enough to avoid that.
        for (const QString &text : absent) {
            for (const QString &printed : lines)
                QVERIFY2(!printed.contains(text), qPrintable(text + QStringLiteral(" in ") + printed));
        }
    }
};

VELK_TEST(PaperDocumentsTest)
#include "paper_documents_test.moc"
