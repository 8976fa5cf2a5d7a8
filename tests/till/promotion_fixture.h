#pragma once

#include "core/json.h"
#include "core/menu/menu.h"
#include "core/menu/menu_product.h"
#include "core/menu/menu_sales.h"
#include "core/menu/pricing_context.h"
#include "core/order_model.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <memory>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

// Orders written as short texts, one token per line, so that a table row
// shows the lines that go in and the lines that come out:
//
//   "A*4@80#aab"  product A, qty 4, price override 80, promotion aab
//   "A*1/g2"      a plain-looking piece of guest 2
//
// Flags after "/": g2 (guest 2), note, mod, var, course, disc, half (a half
// portion), weigh (a weighed line). The kind of a promotion line is the kind
// of the fixture promotion with that id.
namespace promofixture {

// A: 100, B: 50, C: 40, Z and Y: free, W: weighed, G: the gift product.
inline QList<MenuProduct> products()
{
    QList<MenuProduct> out;
    const auto add = [&](const char *id, qint64 price, bool weighed = false) {
        Json j{{"id", id},
               {"categoryId", "cat"},
               {"name", {{"ru", std::string("Товар ") + id}, {"en", std::string("Item ") + id}}},
               {"basePrice", price}};
        if (weighed)
            j["soldByWeight"] = true;
        out.append(MenuProduct::fromJson(j));
    };
    add("A", 100);
    add("B", 50);
    add("C", 40);
    add("Z", 0);
    add("Y", 0);
    add("W", 100, true);
    add("G", 500);
    return out;
}

inline QList<MenuPromotion> promotions(const char *json)
{
    QList<MenuPromotion> out;
    for (const Json &j : json::parse(QByteArray(json)))
        out.append(MenuPromotion::fromJson(j));
    return out;
}

inline std::shared_ptr<Menu> menu(const QList<MenuPromotion> &promos = {})
{
    auto m = std::make_shared<Menu>();
    m->products = products();
    m->promotions = promos;
    m->indexProducts();
    return m;
}

// List prices, no rule: what a line costs does not depend on the moment.
inline PricingContext pricing(const std::shared_ptr<Menu> &m = menu())
{
    return {.menu = m, .at = QDateTime(QDate(2026, 3, 4), QTime(12, 0))};
}

inline OrderLine parseLine(const QString &token, const QList<MenuPromotion> &promos)
{
    static const QRegularExpression shape(QStringLiteral(R"(^(\w+)\*(\d+)(?:@(\d+))?(?:#(\w+))?$)"));
    const QStringList parts = token.split(u'/');
    const auto m = shape.match(parts.first());
    Q_ASSERT_X(m.hasMatch(), "parseLine", qPrintable(token));
    MenuProduct product;
    for (const MenuProduct &p : products()) {
        if (p.id == m.captured(1))
            product = p;
    }
    OrderLineOptions o;
    o.qty = m.captured(2).toInt();
    if (!m.captured(3).isEmpty())
        o.priceOverride = m.captured(3).toLongLong();
    if (!m.captured(4).isEmpty()) {
        o.promotionId = m.captured(4);
        for (const MenuPromotion &p : promos) {
            if (p.id == *o.promotionId) {
                o.promotionName = p.name;
                o.promotionKind = p.kind;
            }
        }
    }
    for (const QString &flag : parts.mid(1)) {
        if (flag == u"g2")
            o.guest = 2;
        else if (flag == u"note")
            o.note = QStringLiteral("без лука");
        else if (flag == u"mod")
            o.modifiers.append(ModifierOption{QStringLiteral("m1"), {}, 0});
        else if (flag == u"var")
            o.variant = ProductVariant{QStringLiteral("v1"), {}, 0};
        else if (flag == u"course")
            o.course = 2;
        else if (flag == u"disc")
            o.discountPercent = 10;
        else if (flag == u"half")
            o.portion = 0.5;
        else if (flag == u"weigh")
            o.weight = 0.5;
        else
            Q_ASSERT_X(false, "parseLine", qPrintable(flag));
    }
    return OrderLine(product, product.basePrice, o);
}

inline TillOrder order(const QStringList &tokens, const QList<MenuPromotion> &promos = {})
{
    TillOrder o(1, QDateTime(QDate(2026, 3, 4), QTime(12, 0)));
    for (const QString &token : tokens)
        o.lines.append(parseLine(token, promos));
    return o;
}

inline QString render(const OrderLine &line)
{
    QString out = line.product.id + u'*' + QString::number(line.qty);
    if (line.priceOverride)
        out += u'@' + QString::number(*line.priceOverride);
    if (line.promotionId)
        out += u'#' + *line.promotionId;
    if (line.guest == 2)
        out += u"/g2";
    if (line.note)
        out += u"/note";
    if (!line.modifiers.isEmpty())
        out += u"/mod";
    if (line.variant)
        out += u"/var";
    if (line.course)
        out += u"/course";
    if (line.discountPercent)
        out += u"/disc";
    if (line.portion != 1.0)
        out += u"/half";
    if (line.weight)
        out += u"/weigh";
    return out;
}

inline QStringList render(const TillOrder &o)
{
    QStringList out;
    for (const OrderLine &line : o.lines)
        out.append(render(line));
    return out;
}

inline QStringList sorted(const QSet<QString> &set)
{
    QStringList out(set.cbegin(), set.cend());
    out.sort();
    return out;
}

} // namespace promofixture
