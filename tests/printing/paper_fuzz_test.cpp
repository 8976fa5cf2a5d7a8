/*
 * Builds random menus, layouts, orders and payments and runs them through the receipt builders and
 * the encoder, failing on an exception or an empty result. The helpers nest: texts, money and
 * numbers feed lines and layouts, lines feed orders, and the test joins them round by round. They
 * share one generator by reference, so adding, removing or reordering a draw changes every value
 * after it for a given seed.
 */
#include "paper_fixture.h"
#include "test_main.h"

#include "printing/printer_exception.h"
#include "printing/receipt_printer.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <exception>
#include <limits>

using namespace velk;
using namespace velk::core;
using namespace velk::printing;
using namespace paper;
using namespace Qt::StringLiterals;

namespace {

// Texts a person or a service might put anywhere: empty, blank, line breaks,
// control characters, letters outside the printer's code page, very long.
QString anyText(QRandomGenerator &rng)
{
    // "%1" and "{n}" look like placeholders, so they show up if a text is used as a format string
    // instead of being inserted as plain data.
    static const QStringList pieces = {u""_s,
                                       u" "_s,
                                       u"Плов"_s,
                                       u"Margherita pizza"_s,
                                       u"Qora choy"_s,
                                       u"\n"_s,
                                       u"\r\n"_s,
                                       u"\t"_s,
                                       u"\x1b@"_s,
                                       u"\x01QR:x"_s,
                                       u"😀"_s,
                                       u"«ё»"_s,
                                       u"ʻ’"_s,
                                       u"№"_s,
                                       u"\u00a0"_s,
                                       u"Очень длинное название блюда без единого переноса"_s,
                                       QString(70, u'Ж'),
                                       u"%1"_s,
                                       u"{n}"_s};
    QString out;
    // Zero to four pieces: a fifth of the texts get none, and the longest is four times the
    // 70-letter piece, 280 characters.
    const int n = int(rng.bounded(5));
    for (int i = 0; i < n; ++i)
        out += pieces[rng.bounded(int(pieces.size()))];
    return out;
}

// Every value in the list is evaluated before one is chosen, so a draw written inside it advances
// the generator even when another value wins. Repeating a value raises its odds. The list must not
// be empty.
template <typename T> T pick(QRandomGenerator &rng, std::initializer_list<T> values)
{
    return *(values.begin() + rng.bounded(int(values.size())));
}

// Holds both ends of qint64: doubling the maximum or negating the minimum no longer fits the type,
// so amounts have to survive arithmetic at the limits.
qint64 anyMoney(QRandomGenerator &rng)
{
    return pick<qint64>(rng,
                        {0, 1, 50, 99, 100, 12345, 1234500, 5600000, -100, -1, qint64(rng.bounded(100000000)),
                         std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()});
}

// NaN compares false with every number, so a check like x < 0 || x > 100 lets it through, and
// 1e300 is far outside what an integer can hold.
double anyNumber(QRandomGenerator &rng)
{
    return pick<double>(rng, {0.0, 1.0, 0.333, 0.45, 2.5, 12.0, 12.5, -3.0, 1e9, 1e300, -1e300,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(), rng.generateDouble() * 100});
}

// Nullopt and a present but empty text are different inputs, and both occur.
std::optional<QString> maybeText(QRandomGenerator &rng)
{
    return rng.bounded(2) ? std::optional(anyText(rng)) : std::nullopt;
}

ReceiptLayout anyLayout(QRandomGenerator &rng)
{
    ReceiptLayout layout;
    layout.showLogo = rng.bounded(2);
    layout.showName = rng.bounded(2);
    // A width of 385 is not a multiple of 8: each row takes (385 + 7) / 8 = 49 bytes, with 7 bits
    // of the last one unused.
    if (rng.bounded(2))
        giveLogo(layout, pick<int>(rng, {8, 64, 385, 576}), pick<int>(rng, {1, 16, 200}));
    if (rng.bounded(4) == 0)
        layout.logoBytes.chop(1); // a short raster counts as none
    layout.headerText = anyText(rng);
    layout.legalName = anyText(rng);
    layout.inn = anyText(rng);
    layout.showOrderNumber = rng.bounded(2);
    layout.showCashier = rng.bounded(2);
    layout.promoQrUrl = rng.bounded(2) ? u"https://promo.example.test/"_s + anyText(rng) : QString();
    layout.promoQrText = anyText(rng);
    layout.footerText = anyText(rng);
    layout.footerMode = pick<QString>(rng, {u"single"_s, u"random"_s, u"other"_s});
    for (int i = int(rng.bounded(4)); i > 0; --i)
        layout.footerPhrases.append(anyText(rng));
    // Product names are made here with ru and en only, so the other choices ask for a language the
    // name has no entry for.
    layout.language = pick<QString>(rng, {u"ru"_s, u"uz"_s, u"en"_s, u"fr"_s, u""_s});
    layout.vatPercent = anyNumber(rng);
    layout.showItemCodes = rng.bounded(2);
    layout.showReviewQr = rng.bounded(2);
    return layout;
}

OrderLine anyLine(QRandomGenerator &rng)
{
    // Five ids for up to seven lines, so an order often repeats an id while name, unit and price
    // differ.
    MenuProduct p =
        product(u"p-"_s + QString::number(rng.bounded(5)), anyText(rng), anyText(rng), anyMoney(rng));
    p.unit = pick<QString>(rng, {u"pcs"_s, u"kg"_s, u"g"_s, u"l"_s, u"ml"_s, u""_s, u"шт"_s});
    p.packageCode = maybeText(rng);
    p.ikpuCode = maybeText(rng);
    OrderLineOptions o;
    if (rng.bounded(3) == 0)
        o.variant = ProductVariant{u"v"_s, names(anyText(rng), anyText(rng)), anyMoney(rng)};
    for (int i = int(rng.bounded(3)); i > 0; --i)
        o.modifiers.append(ModifierOption{u"m"_s, names(anyText(rng), anyText(rng)), anyMoney(rng)});
    o.qty = pick<int>(rng, {1, 2, 0, -1, 1000000, std::numeric_limits<int>::max()});
    // Drawn apart from the unit: a "pcs" product may carry a weight and a "kg" one may have none.
    if (rng.bounded(3) == 0)
        o.weight = anyNumber(rng);
    o.guest = pick<int>(rng, {1, 2, 3, 0, -4, std::numeric_limits<int>::max()});
    o.note = maybeText(rng);
    // All such lines share one mixId, so an order may hold a lone half, a pair or more.
    if (rng.bounded(4) == 0)
        o.mixId = u"mix-1"_s; // a half of a half-and-half
    if (rng.bounded(3) == 0)
        o.priceOverride = anyMoney(rng);
    o.discountPercent = pick<int>(rng, {0, 0, 10, 100, 150, -5});
    // Kind and price are independent, so a "gift" may still have a price and lines with the same
    // promotion id may disagree on its name.
    if (rng.bounded(3) == 0) {
        o.promotionId = u"promo-"_s + QString::number(rng.bounded(3));
        o.promotionName = maybeText(rng);
        o.promotionKind = pick<QString>(rng, {u"gift"_s, u"combo"_s, u""_s});
    }
    return line(p, std::move(o));
}

TillOrder anyOrder(QRandomGenerator &rng)
{
    QList<OrderLine> lines;
    for (int i = int(rng.bounded(8)); i > 0; --i)
        lines.append(anyLine(rng));
    // Numbers run from -10 to 99989. No creation time is passed, so order() uses its fixed one and
    // the clock plays no part.
    TillOrder o = order(int(rng.bounded(100000)) - 10, lines);
    o.guests = pick<int>(rng, {1, 4, 0, -2});
    if (rng.bounded(2))
        o.table = MenuTable{.id = u"t"_s, .name = anyText(rng), .zone = maybeText(rng)};
    // Percent and fixed amount are drawn separately, so an order can carry both discounts.
    o.discountPercent = pick<int>(rng, {0, 10, 100, 250, -10});
    if (rng.bounded(3) == 0)
        o.discountAmount = anyMoney(rng);
    if (rng.bounded(3) == 0)
        o.guestName = anyText(rng);
    o.prepaid = anyMoney(rng);
    if (rng.bounded(5) == 0)
        o.clientUuid = anyText(rng);
    return o;
}

// Nothing here is matched to the order: payments, zero to three of them, need not add up to its
// total.
CheckAmounts anyAmounts(QRandomGenerator &rng)
{
    CheckAmounts a{.bonusUsed = anyMoney(rng),
                   .change = anyMoney(rng),
                   .rounding = anyMoney(rng),
                   .serviceCharge = anyMoney(rng),
                   .tip = anyMoney(rng)};
    for (int i = int(rng.bounded(4)); i > 0; --i)
        a.payments.append({pick<QString>(rng, {u"cash"_s, u"card_terminal"_s, u"prepayment"_s, u"payme"_s,
                                               u""_s, anyText(rng)}),
                           anyMoney(rng)});
    return a;
}

} // namespace

// Random orders and layouts through every document builder: a sale that the
// service took must never end the program at its receipt.
class PaperFuzzTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyDocumentBuildsAndEncodes()
    {
        // A fresh seed each run widens coverage over time. To replay a failure, put the reported
        // seed here; C++ leaves the evaluation order of function arguments open, so another
        // compiler may draw different values from it.
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator rng(seed);
        for (int round = 0; round < 400; ++round) {
            const ReceiptLayout layout = anyLayout(rng);
            Menu menu = menuWith(layout, maybeText(rng));
            menu.serviceChargePercent = anyNumber(rng);
            menu.capabilities.roundTotals = rng.bounded(2);
            // One round in six has no menu, yet previewLines and encode still receive the layout.
            const Menu *menuOrNone = rng.bounded(6) == 0 ? nullptr : &menu;
            const int width = pick<int>(rng, {32, 48, 42, 1, 17, 80});
            const TillOrder o = anyOrder(rng);
            QList<ReturnItem> items;
            for (int i = int(rng.bounded(4)); i > 0; --i)
                items.append({anyText(rng), anyMoney(rng), anyNumber(rng)});
            const QString where = u"seed %1, round %2"_s.arg(seed).arg(round);
            try {
                const QList<QStringList> slips = {
                    ReceiptPrinter::buildCheck(anyText(rng), o, false, width, anyAmounts(rng), menuOrNone),
                    ReceiptPrinter::buildCheck(anyText(rng), o, true, width, anyAmounts(rng), menuOrNone),
                    ReceiptPrinter::buildReturnSlip(anyText(rng), items, anyText(rng), maybeText(rng),
                                                    rng.bounded(2), width, menuOrNone),
                    ReceiptPrinter::previewLines(layout, menuOrNone)};
                // Even an order without lines must give a slip with text and bytes. QVERIFY2
                // returns from the test, so the first failure ends the run.
                for (const QStringList &slip : slips) {
                    QVERIFY2(!slip.isEmpty(), qPrintable(where));
                    QVERIFY2(!ReceiptPrinter::encode(slip, &layout).isEmpty(), qPrintable(where));
                }
            } catch (const PrinterException &e) {
                QFAIL(qPrintable(where + u": "_s + e.message()));
            } catch (const std::exception &e) {
                QFAIL(qPrintable(where + u": "_s + QString::fromUtf8(e.what())));
            }
        }
    }
};

// Q_OBJECT is used in a .cpp, so the generated .moc has to be included after the class, or its
// meta-object code is missing at link time.
VELK_TEST(PaperFuzzTest)
#include "paper_fuzz_test.moc"
