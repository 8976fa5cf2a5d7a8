#pragma once

#include "await.h"

#include "core/http/http.h"
#include "core/json.h"
#include "core/menu/menu.h"
#include "core/order_model.h"
#include "core/service/service_client.h"
#include "core/service/sign_in_requests.h"
#include "standin.h"

#include <QString>

#include <memory>

using namespace velk::core;

// This process as a till of the stand-in's location, and the menu the
// stand-in serves it, as the till screen's tests start.
inline std::shared_ptr<const velk::core::Menu> signInDemoTill(standin::StandIn &service,
                                                              const QString &location)
{
    using namespace velk;
    velkHttp().identity().setBase(service.baseUrl());
    velkHttp().identity().setToken(service.issueToken(location));
    const MenuFetch fetched =
        velktest::await(SignInRequests(ServiceClient(location)).fetchMenuRaw(std::nullopt));
    return std::make_shared<Menu>(Menu::fromJson(json::parse(fetched.body.value_or(QByteArray()))));
}

// The menu's product; the test stops when the menu has no such product.
inline const velk::core::MenuProduct &menuProduct(const velk::core::Menu &menu, const QString &productId)
{
    for (const velk::core::MenuProduct &product : menu.products) {
        if (product.id == productId)
            return product;
    }
    qFatal("no product %s", qPrintable(productId));
}

// A plain line of the menu's product at its list price.
inline velk::core::OrderLine menuLine(const velk::core::Menu &menu, const QString &productId)
{
    const velk::core::MenuProduct &product = menuProduct(menu, productId);
    return velk::core::OrderLine(product, product.basePrice);
}
