#pragma once

#include "core/menu/menu.h"
#include "i18n/l.h"
#include "platform/namespaces.h"

#include <QString>
#include <QStringList>

namespace velk::printing {

// The one source of payment method keys and of the names shown for them, on
// screens and on paper alike, each over the menu its caller holds (null when
// none is loaded).

// The keys the till offers: the menu's methods in menu order, or the fixed
// cash, card_terminal, payme, click when there is no menu or it lists none.
QStringList activePaymentMethodKeys(const Menu *menu);

// The key a payment takes when nobody picks one: cash when offered, else the
// first key offered.
QString defaultPaymentMethodKey(const Menu *menu);

// The name of a key in the language of `t`: an aggregator's name first; a
// method the location renamed keeps its own name in every language, while
// one still under a default name reads in the language of `t`; any other
// key reads as itself.
QString paymentMethodLabel(const L &t, const QString &key, const Menu *menu);

} // namespace velk::printing
