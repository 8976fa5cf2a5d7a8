#pragma once

#include "await.h"

#include "core/http.h"
#include "core/json.h"
#include "core/menu.h"
#include "core/order_model.h"
#include "core/service_client.h"
#include "core/sign_in_requests.h"
#include "standin.h"

#include <QString>

#include <memory>

// This process as a till of the stand-in's location, and the menu the
// stand-in serves it, as the till screen's tests start.
inline std::shared_ptr<const velk::Menu> signInDemoTill(standin::StandIn &service, const QString &location)
{
    using namespace velk;
    velkHttp().identity().setBase(service.baseUrl());
    velkHttp().identity().setToken(service.issueToken(location));
    const MenuFetch fetched =
        velktest::await(SignInRequests(ServiceClient(location)).fetchMenuRaw(std::nullopt));
    return std::make_shared<Menu>(Menu::fromJson(json::parse(fetched.body.value_or(QByteArray()))));
}

// The menu's product; the test stops when the menu has no such product.
inline const velk::MenuProduct &menuProduct(const velk::Menu &menu, const QString &productId)
{
    for (const velk::MenuProduct &product : menu.products) {
        if (product.id == productId)
            return product;
    }
    qFatal("no product %s", qPrintable(productId));
}

// A plain line of the menu's product at its list price.
inline velk::OrderLine menuLine(const velk::Menu &menu, const QString &productId)
{
    const velk::MenuProduct &product = menuProduct(menu, productId);
    return velk::OrderLine(product, product.basePrice);
}
