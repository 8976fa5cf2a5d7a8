#pragma once

#include "core/menu/menu_sales.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <functional>
#include <optional>

namespace velk::till {

// What the order panel's controls call: operations of the till, each
// called without waiting for it. An empty one leaves its control inert.
struct OrderPanelActions
{
    std::function<void(const MenuPromotion &)> applyPromotion;
    std::function<void(const QString &lineId)> tapLine;
    std::function<void(int guest)> selectGuest;
    std::function<void(int guest)> removeGuest;
    std::function<void()> addGuest;
    std::function<void()> guestCount;
    std::function<void()> pickCourse;
    std::function<void()> pickTable;
    std::function<void()> loyalty;
    std::function<void()> mix;
    std::function<void()> hold;
    std::function<void(const std::optional<QString> &key)> setChannel;
    std::function<void()> discount;
    std::function<void()> clearOrder;
    std::function<void()> inc;
    std::function<void()> dec;
    std::function<void()> setQty;
    std::function<void()> split;
    std::function<void()> lineMenu;
    std::function<void()> deleteLine;
};

} // namespace velk::till
