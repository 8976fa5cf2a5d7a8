/*
 * Lays out a made-up sale so that a receipt layout can be seen without a real order. It fills a
 * slip from top to bottom in the order of the paper, using the same venue and footer helpers from
 * SaleReceipt, with the layout's switches deciding which optional lines appear. The totals are
 * computed from the sample items, so the figures agree with each other.
 */
#include "printing/layout_preview.h"

#include "core/menu/menu.h"
#include "core/menu/receipt_layout.h"
#include "i18n/l.h"
#include "i18n/receipt_labels.h"
#include "platform/clock.h"
#include "printing/receipt_printer.h"
#include "printing/sale_receipt.h"
#include "printing/slip.h"

namespace velk::printing {

namespace {

// The price is for one piece, in minor units: 7300000 is 73 000. The name points to a string
// literal, which lives as long as the program, so copies of the struct stay valid.
struct SampleItem
{
    const char16_t *name;
    qint64 qty;
    qint64 price;
};

// Any language other than uz and en gets the Russian names. Quantities and prices are the same in
// each set, so the total is 12900000 in every language.
QList<SampleItem> sampleItems(const QString &language)
{
    if (language == u"uz")
        return {{u"Margarita pitsa", 1, 7300000}, {u"Kapuchino", 2, 2500000}, {u"Qora choy", 1, 600000}};
    if (language == u"en")
        return {{u"Margherita pizza", 1, 7300000}, {u"Cappuccino", 2, 2500000}, {u"Black tea", 1, 600000}};
    return {{u"Пицца Маргарита", 1, 7300000}, {u"Капучино", 2, 2500000}, {u"Чай чёрный", 1, 600000}};
}

// The sample cashier's first name, in the script of the language.
QString sampleCashier(const QString &language)
{
    return language == u"ru" ? QStringLiteral("Алишер") : QStringLiteral("Alisher");
}

} // namespace

QStringList LayoutPreview::lines(const ReceiptLayout &layout, const Menu *menu)
{
    const ReceiptLabels &c = receiptLabels(layout.language);
    const QString orderNumber = QStringLiteral("№ 57");
    const auto money = [](qint64 minor) { return ReceiptPrinter::receiptMoney(minor); };
    const QString vatShown = SaleReceipt::percentText(layout.vatPercent);

    Slip slip;
    slip.width = kWidth;
    slip.language = layout.language;

    // The sample name stands in when there is no menu, no location name or an empty one.
    const bool named = menu && menu->locationName && !menu->locationName->isEmpty();
    SaleReceipt::venue(slip, layout, named ? *menu->locationName : QStringLiteral("Velk"), true);

    slip.title(c.title);
    if (layout.showOrderNumber)
        slip.big(orderNumber);
    // The order number appears exactly once: large above this line when the layout asks for it,
    // otherwise here on the right.
    slip.pair(c.orderTime + QStringLiteral(": ") +
                  ReceiptPrinter::dateTime(Clock::instance().now().toLocalTime()),
              layout.showOrderNumber ? QString() : c.order + u' ' + orderNumber);
    if (layout.showCashier)
        slip.text(c.cashier + QStringLiteral(": ") + sampleCashier(layout.language));
    slip.itemsHead(c.product, c.qty, c.sum);
    qint64 total = 0;
    for (const SampleItem &item : sampleItems(layout.language)) {
        const qint64 amount = item.qty * item.price;
        total += amount;
        slip.item(QString::fromUtf16(item.name).toUpper(), QString::number(item.qty), money(amount));
        // The tax is shown as a part of the amount and is not added to the total. A rate of 0
        // leaves out these lines and the total one below.
        if (layout.vatPercent > 0)
            slip.pair(QStringLiteral("  ") + c.vat + u' ' + vatShown + u'%',
                      money(ReceiptPrinter::vatIncluded(amount, layout.vatPercent)));
        if (layout.showItemCodes) {
            slip.pair(QStringLiteral("  ") + c.packageCode, QStringLiteral("1372873"));
            slip.pair(QStringLiteral("  ") + c.ikpu, QStringLiteral("10202001002000000"));
        }
    }
    slip.rule();
    slip.pair(c.toPay + u':', money(total), true);
    // Worked out from the whole total, not by adding up the item lines.
    if (layout.vatPercent > 0)
        slip.pair(c.totalVat + u' ' + vatShown + QStringLiteral("%:"),
                  money(ReceiptPrinter::vatIncluded(total, layout.vatPercent)));
    slip.rule();
    slip.text(c.payments + u':');
    slip.detail(l(layout.language).cash, money(total));

    // In random mode the preview takes the first phrase, so it stays the same on every redraw.
    // With no phrases it falls back to the fixed text, as first() needs a non-empty list.
    const bool firstPhrase = layout.footerMode == u"random" && !layout.footerPhrases.isEmpty();
    SaleReceipt::footer(slip, firstPhrase ? layout.footerPhrases.first() : layout.footerText);
    return slip.lines;
}

} // namespace velk::printing
