#pragma once

#include "control_line.h"
#include "core/menu/menu.h"
#include "core/menu/receipt_layout.h"
#include "core/order_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Menus, products and orders for the paper documents' tests.
namespace paper {

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

// A label and a value flush right on a line of `width`.
inline QString lr(const QString &left, const QString &right, int width = 48)
{
    return left + QString(std::max<qsizetype>(width - left.size() - right.size(), 1), u' ') + right;
}
// Centred as slips centre: half the free room in front, rounded down.
inline QString mid(const QString &s, int width = 48)
{
    return QString(std::max<qsizetype>((width - s.size()) / 2, 0), u' ') + s;
}
// An item row: name, quantity and amount columns of width − 18, 7 and 11.
inline QString row(const QString &name, const QString &qty, const QString &amount, int width = 48)
{
    return name.leftJustified(width - 18) + qty.rightJustified(7) + amount.rightJustified(11);
}
inline QString rule(int width = 48)
{
    return QString(width, u'-');
}

inline NameMap names(const QString &ru, const QString &en, const QString &uz = {})
{
    Json j{{"ru", ru}, {"en", en}};
    if (!uz.isEmpty())
        j["uz"] = uz;
    return NameMap::fromJson(j);
}

inline MenuProduct product(const QString &id, const QString &ru, const QString &en, qint64 price)
{
    MenuProduct p;
    p.id = id;
    p.categoryId = QStringLiteral("cat");
    p.name = names(ru, en);
    p.basePrice = price;
    return p;
}

// A line at a fixed list price.
inline OrderLine line(const MenuProduct &p, OrderLineOptions options = {})
{
    return OrderLine(p, p.basePrice, std::move(options));
}

inline Menu menuWith(const ReceiptLayout &layout,
                     std::optional<QString> locationName = QStringLiteral("Кафе Самса"))
{
    Menu menu;
    menu.receiptSettings = layout;
    menu.locationName = std::move(locationName);
    return menu;
}

// Layout switches that keep a slip short: no review QR, no codes, no footer.
inline ReceiptLayout quietLayout()
{
    ReceiptLayout layout;
    layout.showReviewQr = false;
    layout.showItemCodes = false;
    layout.footerText.clear();
    return layout;
}

inline TillOrder order(int number, const QList<OrderLine> &lines, QDateTime createdAt = {})
{
    TillOrder o(number,
                createdAt.isValid() ? createdAt : QDateTime(QDate(2026, 3, 4), QTime(11, 30), Qt::LocalTime));
    o.clientUuid = QStringLiteral("0f8c2d1e-5b7a-4c3d-9e21-7a6b5c4d3e2f");
    o.lines = lines;
    return o;
}

// A raster of `width` × `height` dots, every dot set.
inline void giveLogo(ReceiptLayout &layout, int width = 64, int height = 16)
{
    layout.width = width;
    layout.height = height;
    layout.logoBytes = QByteArray((width + 7) / 8 * height, char(0xFF));
}

// A sale with one of everything a receipt prints: codes, a modifier, a note
// over two lines, a promotion, a gift, a weighed line and a line discount.
inline TillOrder fullOrder()
{
    MenuProduct plov =
        product(QStringLiteral("p-plov"), QStringLiteral("Плов чайханский"), QStringLiteral("Plov"), 1000000);
    plov.packageCode = QStringLiteral("1372873");
    plov.ikpuCode = QStringLiteral("10202001002000000");
    const MenuProduct latte =
        product(QStringLiteral("p-latte"), QStringLiteral("Латте"), QStringLiteral("Latte"), 2500000);
    const MenuProduct tea =
        product(QStringLiteral("p-tea"), QStringLiteral("Чай зелёный"), QStringLiteral("Green tea"), 600000);
    MenuProduct cheese =
        product(QStringLiteral("p-cheese"), QStringLiteral("Сыр"), QStringLiteral("Cheese"), 1200000);
    cheese.unit = QStringLiteral("kg");
    const MenuProduct samsa =
        product(QStringLiteral("p-samsa"), QStringLiteral("Самса"), QStringLiteral("Samsa"), 300000);
    const ModifierOption onion{QStringLiteral("m-onion"),
                               names(QStringLiteral("Лук"), QStringLiteral("Onion")), 0};

    TillOrder o =
        order(17, {line(plov, {.modifiers = {onion}, .qty = 2, .note = QStringLiteral("Без\nперца")}),
                   line(latte, {.priceOverride = 2000000,
                                .promotionId = QStringLiteral("promo-coffee"),
                                .promotionName = QStringLiteral("Кофе дня")}),
                   line(tea, {.priceOverride = 0,
                              .promotionId = QStringLiteral("promo-tea"),
                              .promotionName = QStringLiteral("Чай в подарок"),
                              .promotionKind = QStringLiteral("gift")}),
                   line(cheese, {.weight = 0.45}), line(samsa, {.discountPercent = 10})});
    o.table =
        MenuTable{.id = QStringLiteral("t5"), .name = QStringLiteral("5"), .zone = QStringLiteral("Терраса")};
    return o;
}

// The layout with every part switched on: logo, header lines, promotion QR,
// VAT, codes, review QR and a footer.
inline Menu fullMenu(const QString &language = QStringLiteral("ru"))
{
    ReceiptLayout layout;
    giveLogo(layout);
    layout.legalName = QStringLiteral("ООО «Самса»");
    layout.inn = QStringLiteral("301234567");
    layout.headerText = QStringLiteral("ул. Навои, 12");
    layout.promoQrUrl = QStringLiteral("https://promo.example.test/s");
    layout.promoQrText = QStringLiteral("Скидка 5% по коду");
    layout.vatPercent = 12;
    layout.language = language;
    layout.footerText = QStringLiteral("Спасибо!");
    Menu menu = menuWith(layout);
    menu.serviceChargePercent = 10;
    return menu;
}

} // namespace paper
