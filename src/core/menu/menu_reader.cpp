#include "core/menu/menu_reader.h"

#include "core/menu/record_reading.h"
#include "core/menu/shared_texts.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velk::core {

namespace {

// Builds the tree as the library's own parser does (a repeated key keeps
// its first place and takes the last value), but hands each element of the
// top-level "products" list to MenuProduct as soon as it is whole and drops
// it from the tree.
class SnapshotSax
{
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Json root;
    QList<MenuProduct> products;
    // The first product of the wrong shape. Told only at the end: a later
    // "products" key replaces the list, and the fault with it.
    std::optional<JsonShapeError> productFault;
    std::string failure; // why the text is not JSON

    bool null() { return place(nullptr); }
    bool boolean(bool value) { return place(value); }
    bool number_integer(number_integer_t value) { return place(value); }
    bool number_unsigned(number_unsigned_t value) { return place(value); }
    bool number_float(number_float_t value, const string_t &) { return place(value); }
    bool string(string_t &value) { return place(std::move(value)); }
    bool binary(binary_t &value) { return place(Json::binary(std::move(value))); }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(string_t &name)
    {
        Json &object = *m_open.back();
        // A repeated "products" replaces the list, as a repeated key does.
        m_productsNext = m_open.size() == 1 && name == "products";
        if (m_productsNext) {
            products.clear();
            productFault.reset();
        }
        m_slot = &object[name];
        return true;
    }

    bool parse_error(std::size_t, const std::string &, const Json::exception &error)
    {
        failure = error.what();
        return false;
    }

private:
    template <typename Value> Json *put(Value &&value)
    {
        if (m_open.empty()) {
            root = Json(std::forward<Value>(value));
            return &root;
        }
        Json &parent = *m_open.back();
        if (parent.is_array()) {
            parent.emplace_back(std::forward<Value>(value));
            return &parent.back();
        }
        *m_slot = Json(std::forward<Value>(value));
        return m_slot;
    }

    template <typename Value> bool place(Value &&value)
    {
        put(std::forward<Value>(value));
        takeProductIfWhole();
        return true;
    }

    bool open(Json empty)
    {
        if (int(m_open.size()) >= json::kMaxNesting) {
            failure = "JSON nested deeper than " + std::to_string(json::kMaxNesting) + " levels";
            return false;
        }
        const bool isProducts = m_productsNext && m_open.size() == 1 && empty.is_array();
        m_productsNext = false;
        Json *made = put(std::move(empty));
        m_open.push_back(made);
        if (isProducts) {
            m_products = made;
            m_index = 0;
        }
        return true;
    }

    bool close()
    {
        if (m_open.back() == m_products)
            m_products = nullptr;
        m_open.pop_back();
        takeProductIfWhole();
        return true;
    }

    // After a value was completed: when it is an element of the products
    // list, it becomes a product and leaves the tree.
    void takeProductIfWhole()
    {
        if (!m_products || m_open.back() != m_products)
            return;
        Json &element = m_products->back();
        if (!productFault) {
            try {
                try {
                    products.append(MenuProduct::fromJson(json::reqObject(element, "products"), m_shared));
                } catch (const JsonShapeError &error) {
                    records::rethrowAt("products", m_index, error);
                }
            } catch (const JsonShapeError &placed) {
                productFault = placed;
            }
        }
        m_products->get_ref<Json::array_t &>().pop_back();
        ++m_index;
    }

    std::vector<Json *> m_open; // the objects and arrays not closed yet, outermost first
    Json *m_slot = nullptr;     // where the value after a key goes
    bool m_productsNext = false;
    Json *m_products = nullptr; // the top-level products list while it is read
    qsizetype m_index = 0;
    SharedTexts m_shared;
};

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
    SnapshotSax sax;
    // Room for the products at once: grown step by step, the list would
    // leave up to half its room unused, and hold two copies while it moves.
    sax.products.reserve(countOf(text, R"("basePrice")"));
    if (!Json::sax_parse(text.begin(), text.end(), &sax))
        throw JsonFormatError(sax.failure.empty() ? std::string("not JSON") : sax.failure);
    // The rest of the snapshot is small; the products list in it is empty now.
    Menu menu = Menu::fromJson(sax.root);
    if (sax.productFault)
        throw *sax.productFault;
    menu.products = std::move(sax.products);
    if (menu.products.capacity() > menu.products.size() + menu.products.size() / 8)
        menu.products.squeeze(); // the count was far off
    menu.indexProducts();
    return menu;
}

} // namespace velk::core
