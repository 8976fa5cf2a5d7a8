#include "core/menu/menu_reader.h"

#include "core/json_list_sax.h"
#include "core/menu/record_reading.h"
#include "core/menu/shared_texts.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velk::core {

namespace {

// How often `needle` stands in `text`: a guess at the count of products, each
// of which has one price.
qsizetype countOf(QByteArrayView text, std::string_view needle)
{
    const std::string_view haystack(text.data(), size_t(text.size()));
    qsizetype count = 0;
    for (size_t at = haystack.find(needle); at != std::string_view::npos; at = haystack.find(needle, at + 1))
        ++count;
    return count;
}

} // namespace

Menu MenuReader::read(QByteArrayView text)
{
    QList<MenuProduct> products;
    // The first product of the wrong shape. Told only at the end: a later
    // "products" key replaces the list, and the fault with it.
    std::optional<JsonShapeError> productFault;
    SharedTexts shared;
    // Room for the products at once: grown step by step, the list would
    // leave up to half its room unused, and hold two copies while it moves.
    products.reserve(countOf(text, R"("basePrice")"));
    JsonListSax sax(
        "products",
        [&](Json &element, qsizetype index) {
            if (productFault)
                return;
            try {
                try {
                    products.append(MenuProduct::fromJson(json::reqObject(element, "products"), shared));
                } catch (const JsonShapeError &error) {
                    records::rethrowAt("products", index, error);
                }
            } catch (const JsonShapeError &placed) {
                productFault = placed;
            }
        },
        [&] {
            products.clear();
            productFault.reset();
        });
    sax.read(text);
    // The rest of the snapshot is small; the products list in it is empty now.
    Menu menu = Menu::fromJson(sax.root);
    if (productFault)
        throw *productFault;
    menu.products = std::move(products);
    if (menu.products.capacity() > menu.products.size() + menu.products.size() / 8)
        menu.products.squeeze(); // the count was far off
    menu.indexProducts();
    return menu;
}

} // namespace velk::core
