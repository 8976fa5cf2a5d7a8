/*
 * Builds a menu of a chosen size as one JSON document and returns it as text, which the benchmarks
 * write to disk, parse or serve as an answer's body. Every id, name and price comes from loop
 * indexes, so equal counts give equal bytes and runs can be compared. Only the product list grows
 * with the count; categories, tables and settings keep their size.
 */
#pragma once

#include "core/json.h"

#include <string>

using namespace velk::platform;
using namespace velk::core;

// The menu benchmarks read, write and show.
namespace bench {

using velk::core::Json;

// Product indexes are taken modulo this, so it must stay above zero.
inline constexpr int kCategories = 200;

// A snapshot shaped like a large chain's: three-language names, pictures,
// fiscal codes, and variants or modifier groups on part of the products.
inline std::string menuSnapshot(int count)
{
    Json j = Json::object();
    j["currency"] = "сум";
    j["locationName"] = "Бенчмарк";
    j["organizationId"] = "org-bench";
    j["loginCoverImage"] = "/uploads/covers/bench.jpg";
    j["capabilities"] = {{"tableService", true}, {"kdsEnabled", true}, {"roundTotals", true}};
    Json categories = Json::array();
    for (int c = 0; c < kCategories; ++c) {
        const std::string n = std::to_string(c);
        // Two levels: the first 20 have a null parent, the rest hang under one of them, so cat-57
        // goes under cat-17.
        categories.push_back(
            {{"id", "cat-" + n},
             {"name", {{"ru", "Категория " + n}, {"uz", "Kategoriya " + n}, {"en", "Category " + n}}},
             {"color", "#E11D48"},
             {"parentId", c < 20 ? Json() : Json("cat-" + std::to_string(c % 20))}});
    }
    j["categories"] = categories;
    Json products = Json::array();
    for (int p = 0; p < count; ++p) {
        const std::string n = std::to_string(p);
        // Products go round the categories: p-457 lands in cat-57. The price stays an int, 5 999
        // 900 for the last of 50 000.
        Json product = {
            {"id", "p-" + n},
            {"categoryId", "cat-" + std::to_string(p % kCategories)},
            {"name", {{"ru", "Блюдо номер " + n}, {"uz", "Taom raqami " + n}, {"en", "Dish number " + n}}},
            {"basePrice", 1'000'000 + p * 100},
            {"image", "/uploads/products/p-" + n + ".jpg"},
            {"ikpuCode", "10202001001000000"},
            {"packageCode", "1511519"},
            {"barcode", "478000" + std::to_string(1'000'000 + p)},
            {"soldByWeight", p % 10 == 0},
            {"unit", p % 10 == 0 ? "kg" : "pcs"},
            {"station", "Горячий цех"},
            {"type", "dish"},
        };
        // Products that miss this test or the next lack the key altogether; p-12 passes both, p-5
        // neither.
        if (p % 3 == 0) {
            product["variants"] = {
                {{"id", "v-s-" + n}, {"name", {{"ru", "Малая"}, {"en", "Small"}}}, {"priceDelta", 0}},
                {{"id", "v-l-" + n}, {"name", {{"ru", "Большая"}, {"en", "Large"}}}, {"priceDelta", 500000}}};
        }
        if (p % 4 == 0) {
            product["modifierGroups"] = {
                {{"id", "mg-" + n},
                 {"name", {{"ru", "Добавки"}, {"uz", "Qo'shimchalar"}}},
                 {"minSelect", 0},
                 {"maxSelect", 2},
                 {"modifiers",
                  {{{"id", "m-a-" + n}, {"name", {{"ru", "Сыр"}}}, {"priceDelta", 200000}},
                   {{"id", "m-b-" + n}, {"name", {{"ru", "Соус"}}}, {"priceDelta", 100000}}}}}};
        }
        // Moved, as a copy would duplicate the whole nested object for each product.
        products.push_back(std::move(product));
    }
    j["products"] = std::move(products);
    Json tables = Json::array();
    for (int t = 0; t < 60; ++t)
        tables.push_back(
            {{"id", "t-" + std::to_string(t)}, {"name", std::to_string(t + 1)}, {"x", t * 10}, {"y", 40}});
    j["tables"] = tables;
    // Fixed ids: they match products only when count is at least 4.
    j["stopListProductIds"] = {"p-1", "p-2", "p-3"};
    j["priceRules"] = {
        {{"id", "happy"}, {"startMinute", 900}, {"endMinute", 1080}, {"prices", {{"p-1", 900000}}}}};
    j["receiptSettings"] = {{"footerText", "Спасибо!"}, {"vatPercent", 12}};
    return j.dump();
}

} // namespace bench
