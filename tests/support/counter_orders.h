#pragma once

#include "standin.h"

#include <QDateTime>
#include <QString>

#include <string>

// A counter order (at no table) of the demo location at the stand-in, as the
// till leaves it: one dish, its status, paid or not. Returns the stored row,
// which the test may change further (its status, say) before the next read.
inline standin::Json &placeCounterOrder(standin::StandIn &service, const std::string &id, int number,
                                        const std::string &status, bool paid,
                                        const std::string &location = "loc-center")
{
    const std::string now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    standin::Json order{{"id", id},
                        {"locationId", location},
                        {"number", number},
                        {"status", status},
                        {"paid", paid},
                        {"total", 25000},
                        {"tableId", nullptr},
                        {"cashierId", "u-cashier"},
                        {"createdAt", now},
                        {"lines", standin::Json::array({{{"id", id + "-1"},
                                                         {"productId", "p-plov"},
                                                         {"quantity", 1},
                                                         {"unitPrice", 25000},
                                                         {"status", status == "ready" ? "ready" : "new"}}})}};
    if (paid)
        order["paidAt"] = now;
    standin::Json &orders = service.state()["orders"];
    if (!orders.is_array())
        orders = standin::Json::array();
    orders.push_back(std::move(order));
    return orders.back();
}

// The stored order with this id at the stand-in, or nullptr.
inline standin::Json *standInOrder(standin::StandIn &service, const std::string &id)
{
    for (standin::Json &order : service.state()["orders"])
        if (order.value("id", std::string()) == id)
            return &order;
    return nullptr;
}
