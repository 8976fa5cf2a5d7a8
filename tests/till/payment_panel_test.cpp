/*
 * Drives a PaymentPanel with written taps and checks the amounts it works out, the progress
 * records it reports and the JSON of the finished payment. A row's Opening becomes terms in
 * termsFor(); run() builds the panel, feeds it the taps and gathers what the callback and accept()
 * give, and the test compares that with the row and the panel's end state. Separate tables cover
 * quick cash, percent shares and terms taken from a menu. Amounts are in hundredths of a unit, so
 * 12345 is 123.45 units, while typed keys and quick-cash tiles count whole units.
 */
#include "test_main.h"

#include "core/menu/menu.h"
#include "till/payment/exact_percent.h"
#include "till/payment/payment_panel.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

// The dialog's settings as a row gives them; the method list is the fixed
// one of a location without a menu.
struct Opening
{
    // The sum before service charge, tip and rounding. Both percent shares are taken from this
    // figure, not from one another's result.
    qint64 due = 0;
    double percent = 0;
    bool roundTotals = false;
    // The aggregator's key, which becomes the starting payment method; left empty for a plain
    // order.
    std::optional<QString> aggregator;
};

// Terms made from a null menu carry no service charge, tips or rounding, so these are filled in
// from the row afterwards.
PaymentPanel::Terms termsFor(const Opening &opening)
{
    PaymentPanel::Terms terms = PaymentPanel::Terms::of(nullptr, std::nullopt, true);
    terms.serviceChargePercent = ExactPercent::fromDouble(opening.percent);
    // On whatever the row says; the tip still stays 0 until a "tip:" tap sets a percent.
    terms.tipsEnabled = true;
    terms.roundTotals = opening.roundTotals;
    if (opening.aggregator)
        terms.aggregator = SalesAggregator{*opening.aggregator, u"Доставка"_s};
    return terms;
}

// One record as the customer display would read it: charge, entered,
// method, paid, remaining.
QString line(const PaymentProgress &p)
{
    // Amounts stay in hundredths: 12300 paid in full in cash reads "12300 0 cash 12300 0".
    return u"%1 %2 %3 %4 %5"_s.arg(p.charge).arg(p.entered).arg(p.method).arg(p.paid).arg(p.remaining);
}

QString compact(const Json &j)
{
    // Results are compared as text, so the order of the keys counts as well as their values:
    // "method" stands before "amount" in each payment.
    return QString::fromStdString(j.dump());
}

// Taps as a cashier makes them: "7" a key, "method:card", "tip:10",
// "service:off", "cash:1000" a quick-cash tile, "accept".
struct Run
{
    QStringList progress;
    QStringList results;
    // Kept alive after the taps so that a test can still ask the panel for its end state.
    std::unique_ptr<PaymentPanel> panel;
};

// Applies the taps in order to a fresh panel. Even with no taps there is one record, because the
// constructor already reports the opening state.
Run run(const Opening &opening, const QStringList &taps)
{
    Run r;
    // That first report comes before r.panel is assigned, so the callback may touch r.progress but
    // not r.panel.
    r.panel = std::make_unique<PaymentPanel>(opening.due, termsFor(opening),
                                             [&r](const PaymentProgress &p) { r.progress.append(line(p)); });
    for (const QString &tap : taps) {
        // The part after the first colon: "1000" for "cash:1000", empty for a plain key or
        // "accept".
        const QString arg = tap.section(u':', 1);
        // accept() gives a result only when the payment is complete. A partial or refused one
        // yields an empty optional and adds nothing to the results.
        if (tap == u"accept") {
            if (auto result = r.panel->accept())
                r.results.append(compact(result->toJson()));
        } else if (tap.startsWith(u"method:")) {
            r.panel->setMethod(arg);
        } else if (tap.startsWith(u"tip:")) {
            r.panel->setTipPercent(arg.toInt());
        } else if (tap.startsWith(u"service:")) {
            r.panel->setServiceOn(arg == u"on");
        } else if (tap.startsWith(u"cash:")) {
            // Whole units, unlike the records: "cash:1000" shows up there as 100000.
            r.panel->setEntryUnits(arg.toLongLong());
        } else {
            // Whatever matched none of the words above is a key: a digit, ⌫ or C.
            r.panel->press(tap);
        }
    }
    return r;
}

QStringList taps(const QString &text)
{
    // Splitting an empty string would give a list with one empty string, which run() would then
    // press as a key.
    return text.isEmpty() ? QStringList() : text.split(u' ');
}

} // namespace

// Lets Opening travel through a test table column. The macro specialises a Qt template, so it has
// to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Opening)

class PaymentPanelTest : public QObject
{
    Q_OBJECT

private slots:
    // The amounts, the payments and every progress record of a run of taps.
    void payments_data()
    {
        // The columns must keep the order in which the rows stream their values, and their names
        // and types must match the QFETCH lines of payments().
        QTest::addColumn<Opening>("opening");
        QTest::addColumn<QString>("tapped");
        QTest::addColumn<QList<qint64>>("amounts"); // service charge, tip, rounding, charge
        QTest::addColumn<bool>("canAccept");
        QTest::addColumn<QStringList>("progress");
        QTest::addColumn<QStringList>("results");
        using A = QList<qint64>;

        // Rounding drops what is below 100: 12345 − 45 = 12300. While nothing is typed, the
        // entered figure equals all that remains.
        QTest::newRow("rounding takes the cents off")
            << Opening{12345, 0, true} << u""_s << A{0, 0, 45, 12300} << true
            << QStringList{u"12300 12300 cash 0 12300"_s} << QStringList{};
        // The share is 1234.5, or 12.345 units, and goes to the nearest whole unit: 1200. The
        // charge is 12345 + 1200 = 13545 and keeps its cents, as roundTotals is off.
        QTest::newRow("10 % of 12 345 is 12 units")
            << Opening{12345, 10} << u""_s << A{1200, 0, 0, 13545} << true
            << QStringList{u"13545 13545 cash 0 13545"_s} << QStringList{};
        // 14.95 units become 15; cutting the fraction off would give 14.
        QTest::newRow("10 % of 14 950 is 15 units")
            << Opening{14950, 10} << u""_s << A{1500, 0, 0, 16450} << true
            << QStringList{u"16450 16450 cash 0 16450"_s} << QStringList{};
        // 12.5 % of 1200 is 150, exactly 1.5 units, which becomes 2 units or 200.
        QTest::newRow("12.5 % of 1 200: a half unit rounds up")
            << Opening{1200, 12.5} << u""_s << A{200, 0, 0, 1400} << true
            << QStringList{u"1400 1400 cash 0 1400"_s} << QStringList{};
        QTest::newRow("7.7 % of 50 000: 38.5 units as written")
            << Opening{50000, 7.7} << u""_s << A{3900, 0, 0, 53900} << true
            << QStringList{u"53900 53900 cash 0 53900"_s} << QStringList{};
        // The opening record still includes the 1200 of service. Switching it off brings the
        // charge back to 12345 and is reported at once.
        QTest::newRow("service switched off")
            << Opening{12345, 10} << u"service:off"_s << A{0, 0, 0, 12345} << true
            << QStringList{u"13545 13545 cash 0 13545"_s, u"12345 12345 cash 0 12345"_s} << QStringList{};
        // The tip is 15 % of 12345, 18.52 units, so 1900; counted on 13545 with service it would
        // be 2000. Rounding comes last: 12345 + 1200 + 1900 = 15445, less 45 is 15400.
        QTest::newRow("rounding with service and a tip")
            << Opening{12345, 10, true} << u"tip:15 accept"_s << A{1200, 1900, 45, 15400} << false
            << QStringList{u"13500 13500 cash 0 13500"_s, u"15400 15400 cash 0 15400"_s,
                           u"15400 0 cash 15400 0"_s}
            << QStringList{
                   uR"({"change":0,"payments":[{"method":"cash","amount":15400}],"rounding":45,"serviceCharge":1200,"tip":1900})"_s};
        // Accepting an empty entry pays all that remains. Afterwards both entered and remaining
        // are 0 and canAccept() is false.
        QTest::newRow("the whole amount without change")
            << Opening{12345, 0, true} << u"accept"_s << A{0, 0, 45, 12300} << false
            << QStringList{u"12300 12300 cash 0 12300"_s, u"12300 0 cash 12300 0"_s}
            << QStringList{
                   uR"({"change":0,"payments":[{"method":"cash","amount":12300}],"rounding":45,"serviceCharge":0,"tip":0})"_s};
        // The keys build 2, 20, 200 units, recorded as 200, 2000, 20000. The payment is booked as
        // 12300, not as the 20000 handed over; the other 7700 is change.
        QTest::newRow("cash 200 on 12 300 gives 77 back")
            << Opening{12345, 0, true} << u"2 0 0 accept"_s << A{0, 0, 45, 12300} << false
            << QStringList{u"12300 12300 cash 0 12300"_s, u"12300 200 cash 0 12300"_s,
                           u"12300 2000 cash 0 12300"_s, u"12300 20000 cash 0 12300"_s,
                           u"12300 0 cash 12300 0"_s}
            << QStringList{
                   uR"({"change":7700,"payments":[{"method":"cash","amount":12300}],"rounding":45,"serviceCharge":0,"tip":0})"_s};
        // The first accept takes 5000 and empties the entry, so entered falls back to the
        // remaining 7300. The second turns 20000 into a payment of 7300 and 12700 of change.
        QTest::newRow("partial 50, then cash 200")
            << Opening{12345, 0, true} << u"5 0 accept 2 0 0 accept"_s << A{0, 0, 45, 12300} << false
            << QStringList{u"12300 12300 cash 0 12300"_s,   u"12300 500 cash 0 12300"_s,
                           u"12300 5000 cash 0 12300"_s,    u"12300 7300 cash 5000 7300"_s,
                           u"12300 200 cash 5000 7300"_s,   u"12300 2000 cash 5000 7300"_s,
                           u"12300 20000 cash 5000 7300"_s, u"12300 0 cash 12300 0"_s}
            << QStringList{
                   uR"({"change":12700,"payments":[{"method":"cash","amount":5000},{"method":"cash","amount":7300}],"rounding":45,"serviceCharge":0,"tip":0})"_s};
        // The records show the typed 20000 uncut; only the payment is brought down to 12300.
        // Change exists for cash alone in these rows.
        QTest::newRow("non-cash above what remains is cut, no change")
            << Opening{12345, 0, true} << u"method:card_terminal 2 0 0 accept"_s << A{0, 0, 45, 12300}
            << false
            << QStringList{u"12300 12300 cash 0 12300"_s,          u"12300 12300 card_terminal 0 12300"_s,
                           u"12300 200 card_terminal 0 12300"_s,   u"12300 2000 card_terminal 0 12300"_s,
                           u"12300 20000 card_terminal 0 12300"_s, u"12300 0 card_terminal 12300 0"_s}
            << QStringList{
                   uR"({"change":0,"payments":[{"method":"card_terminal","amount":12300}],"rounding":45,"serviceCharge":0,"tip":0})"_s};
        // Changing the method sends a record though no amount moves. Each payment keeps the method
        // it was made with.
        QTest::newRow("split over two methods")
            << Opening{10000} << u"4 0 accept method:payme accept"_s << A{0, 0, 0, 10000} << false
            << QStringList{u"10000 10000 cash 0 10000"_s,   u"10000 400 cash 0 10000"_s,
                           u"10000 4000 cash 0 10000"_s,    u"10000 6000 cash 4000 6000"_s,
                           u"10000 6000 payme 4000 6000"_s, u"10000 0 payme 10000 0"_s}
            << QStringList{
                   uR"({"change":0,"payments":[{"method":"cash","amount":4000},{"method":"payme","amount":6000}],"rounding":0,"serviceCharge":0,"tip":0})"_s};
        // A typed 0 differs from an empty entry: entered is 0 instead of 12300. Accepting it takes
        // no money and sends neither a record nor a result.
        QTest::newRow("a lone 0 keeps the button off")
            << Opening{12345, 0, true} << u"0 accept"_s << A{0, 0, 45, 12300} << false
            << QStringList{u"12300 12300 cash 0 12300"_s, u"12300 0 cash 0 12300"_s} << QStringList{};
        // The 5 replaces the leading zero, giving 5 units or 500.
        QTest::newRow("keys 0 then 5 give 5")
            << Opening{12345} << u"0 5"_s << A{0, 0, 0, 12345} << true
            << QStringList{u"12345 12345 cash 0 12345"_s, u"12345 0 cash 0 12345"_s,
                           u"12345 500 cash 0 12345"_s}
            << QStringList{};
        // Nine digits are the limit. The tenth leaves the entry as it was but still sends a
        // record, which is why the last two are the same.
        QTest::newRow("a tenth digit is ignored")
            << Opening{12345} << u"1 2 3 4 5 6 7 8 9 9"_s << A{0, 0, 0, 12345} << true
            << QStringList{u"12345 12345 cash 0 12345"_s,      u"12345 100 cash 0 12345"_s,
                           u"12345 1200 cash 0 12345"_s,       u"12345 12300 cash 0 12345"_s,
                           u"12345 123400 cash 0 12345"_s,     u"12345 1234500 cash 0 12345"_s,
                           u"12345 12345600 cash 0 12345"_s,   u"12345 123456700 cash 0 12345"_s,
                           u"12345 1234567800 cash 0 12345"_s, u"12345 12345678900 cash 0 12345"_s,
                           u"12345 12345678900 cash 0 12345"_s}
            << QStringList{};
        // A digit is added to the tile's figure, 1000 then 10005 units, and ⌫ takes it off again.
        // C empties the entry, so entered is the whole remaining sum once more.
        QTest::newRow("quick cash, backspace, clear")
            << Opening{12345} << u"cash:1000 5 ⌫ C"_s << A{0, 0, 0, 12345} << true
            << QStringList{u"12345 12345 cash 0 12345"_s, u"12345 100000 cash 0 12345"_s,
                           u"12345 1000500 cash 0 12345"_s, u"12345 100000 cash 0 12345"_s,
                           u"12345 12345 cash 0 12345"_s}
            << QStringList{};
        // With 5000 taken, service:off and tip:10 change nothing and send no record, while the
        // method may still be switched. 8545 remains, so there is no result yet.
        QTest::newRow("extras are locked once money was taken")
            << Opening{12345, 10} << u"5 0 accept service:off tip:10 method:payme"_s << A{1200, 0, 0, 13545}
            << true
            << QStringList{u"13545 13545 cash 0 13545"_s, u"13545 500 cash 0 13545"_s,
                           u"13545 5000 cash 0 13545"_s, u"13545 8545 cash 5000 8545"_s,
                           u"13545 8545 payme 5000 8545"_s}
            << QStringList{};
        // With 45 rounded off a due of 45 the charge is 0, yet one accept finishes with a cash
        // payment of 0. It sends no further record.
        QTest::newRow("everything rounded away: one payment of nothing")
            << Opening{45, 0, true} << u"accept"_s << A{0, 0, 45, 0} << false
            << QStringList{u"0 0 cash 0 0"_s}
            << QStringList{
                   uR"({"change":0,"payments":[{"method":"cash","amount":0}],"rounding":45,"serviceCharge":0,"tip":0})"_s};
        // The typed 5 units are recorded as 500, but they are neither booked as paid nor returned
        // as change.
        QTest::newRow("rounded away with a figure typed: still nothing owed")
            << Opening{45, 0, true} << u"5 accept"_s << A{0, 0, 45, 0} << false
            << QStringList{u"0 0 cash 0 0"_s, u"0 500 cash 0 0"_s}
            << QStringList{
                   uR"({"change":0,"payments":[{"method":"cash","amount":0}],"rounding":45,"serviceCharge":0,"tip":0})"_s};
        // The first accept completes the payment; the later taps add no record and no second
        // result.
        QTest::newRow("taps after the last payment change nothing")
            << Opening{10000} << u"accept accept 5 method:payme accept"_s << A{0, 0, 0, 10000} << false
            << QStringList{u"10000 10000 cash 0 10000"_s, u"10000 0 cash 10000 0"_s}
            << QStringList{
                   uR"({"change":0,"payments":[{"method":"cash","amount":10000}],"rounding":0,"serviceCharge":0,"tip":0})"_s};
        // The first record already names "wolt", so the method is set before any tap.
        QTest::newRow("an aggregator's order starts on its key")
            << Opening{10000, 0, false, u"wolt"_s} << u"accept"_s << A{0, 0, 0, 10000} << false
            << QStringList{u"10000 10000 wolt 0 10000"_s, u"10000 0 wolt 10000 0"_s}
            << QStringList{
                   uR"({"change":0,"payments":[{"method":"wolt","amount":10000}],"rounding":0,"serviceCharge":0,"tip":0})"_s};
    }
    void payments()
    {
        QFETCH(Opening, opening);
        QFETCH(QString, tapped);
        QFETCH(QList<qint64>, amounts);
        QFETCH(bool, canAccept);
        QFETCH(QStringList, progress);
        QFETCH(QStringList, results);

        const Run r = run(opening, taps(tapped));
        const PaymentPanel &panel = *r.panel;
        // The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        QCOMPARE((QList<qint64>{panel.serviceCharge(), panel.tip(), panel.rounding(), panel.charge()}),
                 amounts);
        // Read after the last tap, so it is false in the rows that ended in a finished payment.
        QCOMPARE(panel.canAccept(), canAccept);
        QCOMPARE(r.progress, progress);
        QCOMPARE(r.results, results);
        // The panel counts as done exactly when a result came out.
        QCOMPARE(panel.isDone(), !results.isEmpty());
    }

    void acceptLabel_data()
    {
        // Due 12345 with rounding on leaves 12300 to pay in each row; the entry is typed but never
        // accepted.
        QTest::addColumn<QString>("tapped");
        QTest::addColumn<bool>("partial");
        QTest::addColumn<qint64>("changePreview");
        QTest::newRow("empty entry proposes the rest") << u""_s << false << 0LL;
        // 5000 is less than 12300, so accepting would leave a rest.
        QTest::newRow("50 of 123 is partial") << u"5 0"_s << true << 0LL;
        QTest::newRow("exactly what remains") << u"1 2 3"_s << false << 0LL;
        // 20000 − 12300 = 7700, known before the payment is accepted.
        QTest::newRow("cash above what remains shows the change") << u"2 0 0"_s << false << 7700LL;
        QTest::newRow("no change shown for a card") << u"method:card_terminal 2 0 0"_s << false << 0LL;
        // 0 is below 12300 and so counts as partial, although accept() would refuse it.
        QTest::newRow("a lone zero is partial") << u"0"_s << true << 0LL;
    }
    void acceptLabel()
    {
        QFETCH(QString, tapped);
        QFETCH(bool, partial);
        QFETCH(qint64, changePreview);
        const Run r = run(Opening{12345, 0, true}, taps(tapped));
        QCOMPARE(r.panel->isPartial(), partial);
        QCOMPARE(r.panel->changePreview(), changePreview);
    }

    void quickCash_data()
    {
        // The remaining sum is in hundredths, the offered amounts in whole units.
        QTest::addColumn<qint64>("remaining");
        QTest::addColumn<QList<qint64>>("amounts");
        // Each offer is the remaining sum raised to a multiple of a note, and at most four are
        // kept: 123 goes up to 1000, 5000, 10000 and 50000.
        QTest::newRow("123: four notes, the fifth dropped")
            << 12345LL << QList<qint64>{1000, 5000, 10000, 50000};
        // 5000 is already a multiple of 1000 and 5000, so these would only repeat the exact sum.
        QTest::newRow("5 000: notes it already is are left out")
            << 500000LL << QList<qint64>{10000, 50000, 100000};
        QTest::newRow("nothing remains: none") << 0LL << QList<qint64>{};
        QTest::newRow("a multiple of every note: none") << 10000000LL << QList<qint64>{};
        // 12345 units go up to 13000, 15000, 20000 and 50000, one for each note.
        QTest::newRow("above 12 345") << 1234500LL << QList<qint64>{13000, 15000, 20000, 50000};
        // 45000 raised to a multiple of 10000 and of 50000 is 50000 both times, so it is listed
        // once.
        QTest::newRow("a repeated value keeps its first place") << 4500000LL << QList<qint64>{50000, 100000};
        QTest::newRow("below one unit") << 99LL << QList<qint64>{};
    }
    void quickCash()
    {
        QFETCH(qint64, remaining);
        QFETCH(QList<qint64>, amounts);
        QCOMPARE(PaymentPanel::quickCashFor(remaining), amounts);
    }

    // The percent reads as written, and its share rounds on that.
    void exactPercent_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<qint64>("share");
        QTest::newRow("whole") << 10.0 << u"10"_s << 12345LL << 1200LL;
        QTest::newRow("a half unit up") << 12.5 << u"12.5"_s << 1200LL << 200LL;
        QTest::newRow("38.5 units") << 7.7 << u"7.7"_s << 50000LL << 3900LL;
        // The nearest double to 1.15 lies slightly below it. Worked on the written digits the
        // share is 1150, exactly 11.5 units, and rounds up to 12.
        QTest::newRow("a half that binary would round down") << 1.15 << u"1.15"_s << 100000LL << 1200LL;
        // −1.5 units become −2, so a negative amount mirrors the positive one.
        QTest::newRow("negative amount, half away from zero") << 12.5 << u"12.5"_s << -1200LL << -200LL;
        // 0.1 % of 49900 is 49.9, or 0.499 units, which rounds to nothing.
        QTest::newRow("below a half unit") << 0.1 << u"0.1"_s << 49900LL << 0LL;
        // The text keeps all the digits needed to get the same double back; the tiny excess does
        // not move the share from 30 units.
        QTest::newRow("the sum of tenths") << 0.1 + 0.2 << u"0.30000000000000004"_s << 1000000LL << 3000LL;
        QTest::newRow("no percent") << 0.0 << u"0"_s << 12345LL << 0LL;
        // A negative percent is turned into 0 when it is read in, so no share can lower the
        // charge.
        QTest::newRow("negative is none") << -5.0 << u"0"_s << 12345LL << 0LL;
        QTest::newRow("not a number is none") << qQNaN() << u"0"_s << 12345LL << 0LL;
        // Multiplying this amount by 100 in 64 bits would pass the qint64 limit of about 9.22e18,
        // yet the share must come back whole.
        QTest::newRow("huge amount does not overflow")
            << 100.0 << u"100"_s << 9'000'000'000'000'000'000LL << 9'000'000'000'000'000'000LL;
    }
    void exactPercent()
    {
        QFETCH(double, percent);
        QFETCH(QString, text);
        QFETCH(qint64, amount);
        QFETCH(qint64, share);
        const ExactPercent p = ExactPercent::fromDouble(percent);
        QCOMPARE(p.text(), text);
        QCOMPARE(p.wholeUnitsOf(amount), share);
    }

    // Service charge and tips come with the menu, only for a plain order.
    void termsFromMenu_data()
    {
        QTest::addColumn<bool>("withMenu");
        QTest::addColumn<bool>("extras");
        QTest::addColumn<bool>("aggregator");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<bool>("tips");
        QTest::addColumn<bool>("rounding");
        // Rounding follows the menu alone: switching extras off or adding an aggregator removes
        // service and tips but leaves it on.
        QTest::newRow("menu, extras") << true << true << false << u"12.5"_s << true << true;
        QTest::newRow("extras off") << true << false << false << u"0"_s << false << true;
        QTest::newRow("aggregator") << true << true << true << u"0"_s << false << true;
        QTest::newRow("no menu") << false << true << false << u"0"_s << false << false;
    }
    void termsFromMenu()
    {
        QFETCH(bool, withMenu);
        QFETCH(bool, extras);
        QFETCH(bool, aggregator);
        QFETCH(QString, percent);
        QFETCH(bool, tips);
        QFETCH(bool, rounding);
        // Filled in for each row, though the "no menu" row does not hand it over; there the terms
        // must show none of these values.
        auto menu = std::make_shared<Menu>();
        menu->serviceChargePercent = 12.5;
        menu->capabilities.tipsEnabled = true;
        menu->capabilities.roundTotals = true;
        menu->paymentMethods = {
            {u"cash"_s, u"Наличные"_s}, {u"wolt"_s, u"Wolt"_s}, {u"uzcard"_s, u"Uzcard"_s}};
        const auto terms = PaymentPanel::Terms::of(
            withMenu ? menu : nullptr,
            aggregator ? std::optional(SalesAggregator{u"wolt"_s, u"Wolt"_s}) : std::nullopt, extras);
        QCOMPARE(terms.serviceChargePercent.text(), percent);
        QCOMPARE(terms.tipsEnabled, tips);
        QCOMPARE(terms.roundTotals, rounding);

        const PaymentPanel panel(10000, terms);
        // Service starts switched on just when the terms carry a percent above 0.
        QCOMPARE(panel.serviceOn(), percent != u"0");
        if (aggregator) {
            // Its key leads and is not offered twice.
            QCOMPARE(panel.method(), u"wolt"_s);
            // The menu lists wolt second; it moves to the front and the others keep their order.
            QCOMPARE(panel.methodKeys(), (QStringList{u"wolt"_s, u"cash"_s, u"uzcard"_s}));
        } else {
            // The same start with the menu, where cash is listed first, and without one.
            QCOMPARE(panel.method(), u"cash"_s);
        }
    }
};

VELK_TEST(PaymentPanelTest)
#include "payment_panel_test.moc"
