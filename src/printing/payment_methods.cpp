/*
 * Decides which payment methods are offered, which one is the default and what each is called. The
 * default is picked from the same key list that is offered, so the two cannot disagree. Names come
 * from the menu where it has its own, and otherwise from a small built-in table in the caller's
 * language.
 */
#include "printing/payment_methods.h"

#include <optional>

namespace velk::printing {

namespace {

struct BuiltInMethod
{
    QString label;
    // The names the service stores for a method nobody renamed, in any
    // language; compared exactly.
    QStringList defaultLabels;
};

// A key outside the table gives nullopt. Prepayment has no default labels, so a menu method with
// that key shows the menu's label as it is.
std::optional<BuiltInMethod> builtInMethod(const L &t, const QString &key)
{
    if (key == u"cash")
        return BuiltInMethod{t.cash,
                             {QStringLiteral("Наличные"), QStringLiteral("Naqd"), QStringLiteral("Cash")}};
    if (key == u"card_terminal")
        return BuiltInMethod{t.card,
                             {QStringLiteral("Карта"), QStringLiteral("Karta"), QStringLiteral("Card")}};
    if (key == u"payme")
        return BuiltInMethod{QStringLiteral("Payme"), {QStringLiteral("Payme")}};
    if (key == u"click")
        return BuiltInMethod{QStringLiteral("Click"), {QStringLiteral("Click")}};
    if (key == u"prepayment")
        return BuiltInMethod{t.prepayment, {}};
    return std::nullopt;
}

} // namespace

QStringList activePaymentMethodKeys(const Menu *menu)
{
    if (!menu || menu->paymentMethods.isEmpty())
        return {QStringLiteral("cash"), QStringLiteral("card_terminal"), QStringLiteral("payme"),
                QStringLiteral("click")};
    QStringList keys;
    keys.reserve(menu->paymentMethods.size());
    for (const PaymentMethodOption &method : menu->paymentMethods)
        keys.append(method.key);
    return keys;
}

// A menu listing payme and then click, without cash, gives payme.
QString defaultPaymentMethodKey(const Menu *menu)
{
    const QStringList keys = activePaymentMethodKeys(menu);
    const QString cash = QStringLiteral("cash");
    if (keys.isEmpty() || keys.contains(cash))
        return cash;
    return keys.first();
}

QString paymentMethodLabel(const L &t, const QString &key, const Menu *menu)
{
    const std::optional<BuiltInMethod> builtIn = builtInMethod(t, key);
    if (menu) {
        // Aggregators are checked first, so their label wins even over a payment method with the
        // same key.
        for (const SalesAggregator &aggregator : menu->aggregators) {
            if (aggregator.key == key)
                return aggregator.label;
        }
        for (const PaymentMethodOption &method : menu->paymentMethods) {
            if (method.key != key)
                continue;
            // A stored default name is passed over in favour of the translated one: card_terminal
            // saved as "Карта" reads as t.card, while "Bank card" is shown unchanged in every
            // language. The match is exact, so "cash" in lower case counts as a renamed method.
            if (builtIn && builtIn->defaultLabels.contains(method.label))
                break;
            return method.label;
        }
    }
    return builtIn ? builtIn->label : key;
}

} // namespace velk::printing
