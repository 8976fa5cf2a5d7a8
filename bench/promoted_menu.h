#pragma once

#include "core/json.h"
#include "core/menu/menu.h"

#include <memory>
#include <string>

namespace bench {

using velk::core::Json;
using velk::core::Menu;

// A menu of `count` products (at least 300) in 12 categories, with 20 combos
// of two products each and 10 gifts at rising thresholds: what the
// promotion engine works through on every change to an order. With
// `shelved`, the 12 categories are on the menu (the board shows their
// products) and every product has a barcode ("478" and ten digits from its
// number) for a scanner to read.
inline std::shared_ptr<const Menu> promotedMenu(int count, bool shelved = false)
{
    Json categories = Json::array();
    for (int c = 0; shelved && c < 12; ++c) {
        categories.push_back({{"id", "cat-" + std::to_string(c)},
                              {"name", {{"ru", "Раздел " + std::to_string(c)}}},
                              {"color", "#7A9A3B"}});
    }
    Json products = Json::array();
    for (int p = 0; p < count; ++p) {
        const std::string n = std::to_string(p);
        Json product{{"id", "p-" + n},
                     {"categoryId", "cat-" + std::to_string(p % 12)},
                     {"name", {{"ru", "Блюдо номер " + n}, {"en", "Dish number " + n}}},
                     {"basePrice", 1'000'000 + p * 1'000}};
        if (shelved)
            product["barcode"] = "478" + std::to_string(1'000'000'000 + p);
        products.push_back(std::move(product));
    }
    Json promotions = Json::array();
    for (int c = 0; c < 20; ++c) {
        promotions.push_back(
            {{"id", "combo-" + std::to_string(c)},
             {"name", "Комбо " + std::to_string(c)},
             {"kind", "combo"},
             {"comboProductIds", {"p-" + std::to_string(2 * c), "p-" + std::to_string(2 * c + 1)}},
             {"rewardPrice", 1'500'000},
             {"sortOrder", c}});
    }
    for (int g = 0; g < 10; ++g) {
        promotions.push_back({{"id", "gift-" + std::to_string(g)},
                              {"name", "Подарок " + std::to_string(g)},
                              {"kind", "gift"},
                              {"minSubtotal", 50'000'000 * (g + 1)},
                              {"rewardProductId", "p-" + std::to_string(100 + g)},
                              {"rewardPrice", 0},
                              {"sortOrder", 20 + g}});
    }
    return std::make_shared<const Menu>(Menu::fromJson(Json{{"currency", "UZS"},
                                                            {"categories", categories},
                                                            {"products", products},
                                                            {"promotions", promotions}}));
}

} // namespace bench
