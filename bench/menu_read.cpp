// Reading a large menu snapshot into Menu, against the bare JSON parse of the
// same bytes, measured in one run. Prints both times and their ratio.

#include "bench_stats.h"
#include "core/http.h"
#include "core/json.h"
#include "core/menu.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace velk;

namespace {

constexpr int kProducts = 10'000;
constexpr int kCategories = 200;
constexpr int kRounds = 15;

// A snapshot shaped like a large chain's: three-language names, pictures,
// fiscal codes, and variants or modifier groups on part of the products.
std::string snapshot()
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
        categories.push_back(
            {{"id", "cat-" + n},
             {"name", {{"ru", "Категория " + n}, {"uz", "Kategoriya " + n}, {"en", "Category " + n}}},
             {"color", "#E11D48"},
             {"parentId", c < 20 ? Json() : Json("cat-" + std::to_string(c % 20))}});
    }
    j["categories"] = categories;
    Json products = Json::array();
    for (int p = 0; p < kProducts; ++p) {
        const std::string n = std::to_string(p);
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
        products.push_back(std::move(product));
    }
    j["products"] = products;
    Json tables = Json::array();
    for (int t = 0; t < 60; ++t)
        tables.push_back(
            {{"id", "t-" + std::to_string(t)}, {"name", std::to_string(t + 1)}, {"x", t * 10}, {"y", 40}});
    j["tables"] = tables;
    j["stopListProductIds"] = {"p-1", "p-2", "p-3"};
    j["priceRules"] = {
        {{"id", "happy"}, {"startMinute", 900}, {"endMinute", 1080}, {"prices", {{"p-1", 900000}}}}};
    j["receiptSettings"] = {{"footerText", "Спасибо!"}, {"vatPercent", 12}};
    return j.dump();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    velkHttp().identity().setBase(QStringLiteral("https://api.velk.uz"));
    const std::string bytes = snapshot();

    std::vector<double> parseMs;
    std::vector<double> readMs;
    qsizetype products = 0;
    QElapsedTimer timer;
    // Interleaved rounds, so both measurements see the same machine state.
    // Freeing the documents is left out of both times.
    for (int round = 0; round < kRounds; ++round) {
        timer.start();
        const Json bare = Json::parse(bytes);
        parseMs.push_back(timer.nsecsElapsed() / 1e6);

        timer.start();
        const Json doc = Json::parse(bytes);
        const Menu menu = Menu::fromJson(doc);
        readMs.push_back(timer.nsecsElapsed() / 1e6);
        products = menu.products.size() + (bare.is_object() ? 0 : 1);
    }

    const double parse = bench::median(parseMs);
    const double read = bench::median(readMs);
    std::printf("snapshot: %lld products, %.2f MB\n", static_cast<long long>(products), bytes.size() / 1e6);
    std::printf("bare ordered_json parse: %.1f ms (median of %d)\n", parse, kRounds);
    std::printf("parse + Menu read:       %.1f ms (median of %d)\n", read, kRounds);
    std::printf("ratio: %.2fx (target <= 1.50x)\n", read / parse);
    return 0;
}
