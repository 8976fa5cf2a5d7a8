/*
 * Builds a JSON tree from the parser's events, while the elements of one top-level list go to a
 * callback and leave the tree. read() starts the parser, which calls the event methods: scalars
 * pass through place(), objects and arrays through open() and close(), and put() decides where a
 * value lands. An element counts as complete after place() or close(), so both end in
 * takeIfWhole(). The first failure returns false, which stops the parser and makes read() throw.
 */
#include "core/json_list_sax.h"

#include <utility>

namespace velk::core {

JsonListSax::JsonListSax(std::string key, std::function<void(Json &, qsizetype)> take,
                         std::function<void()> restart, BareList bare)
    : m_key(std::move(key))
    , m_bare(bare)
    , m_take(std::move(take))
    , m_restart(std::move(restart))
{}

void JsonListSax::read(QByteArrayView text)
{
    if (!Json::sax_parse(text.begin(), text.end(), this))
        throw JsonFormatError(m_failure.empty() ? std::string("not JSON") : m_failure);
}

bool JsonListSax::null()
{
    return place(nullptr);
}

bool JsonListSax::boolean(bool value)
{
    return place(value);
}

bool JsonListSax::number_integer(number_integer_t value)
{
    return place(value);
}

bool JsonListSax::number_unsigned(number_unsigned_t value)
{
    return place(value);
}

bool JsonListSax::number_float(number_float_t value, const string_t &)
{
    return place(value);
}

bool JsonListSax::string(string_t &value)
{
    return place(std::move(value));
}

bool JsonListSax::binary(binary_t &value)
{
    return place(Json::binary(std::move(value)));
}

bool JsonListSax::start_object(std::size_t)
{
    return open(Json::object());
}

bool JsonListSax::start_array(std::size_t)
{
    return open(Json::array());
}

bool JsonListSax::end_object()
{
    return close();
}

bool JsonListSax::end_array()
{
    return close();
}

bool JsonListSax::key(string_t &name)
{
    Json &object = *m_open.back();
    // A repeated key of the list replaces it, as a repeated key does.
    m_listNext = m_open.size() == 1 && name == m_key;
    if (m_listNext)
        m_restart();
    // Finds the key or adds it with null, so a repeated key keeps its position. The pointer holds
    // until this object gets another key, and the value arrives before that.
    m_slot = &object[name];
    return true;
}

bool JsonListSax::parse_error(std::size_t, const std::string &, const Json::exception &error)
{
    m_failure = error.what();
    return false;
}

Json *JsonListSax::put(Json value)
{
    if (m_open.empty()) {
        root = std::move(value);
        return &root;
    }
    Json &parent = *m_open.back();
    if (parent.is_array()) {
        parent.emplace_back(std::move(value));
        return &parent.back();
    }
    *m_slot = std::move(value);
    return m_slot;
}

bool JsonListSax::place(Json value)
{
    put(std::move(value));
    takeIfWhole();
    return true;
}

bool JsonListSax::open(Json empty)
{
    // Checked before put(), so a refused container never enters the tree.
    if (int(m_open.size()) >= json::kMaxNesting) {
        m_failure = "JSON nested deeper than " + std::to_string(json::kMaxNesting) + " levels";
        return false;
    }
    // Decided before the push: size 1 here means directly inside the outermost container, and
    // empty means the whole document.
    const bool isList = empty.is_array() &&
                        ((m_listNext && m_open.size() == 1) || (m_bare == BareList::Taken && m_open.empty()));
    m_listNext = false;
    Json *made = put(std::move(empty));
    m_open.push_back(made);
    if (isList) {
        m_list = made;
        m_index = 0;
    }
    return true;
}

bool JsonListSax::close()
{
    // Cleared before takeIfWhole(), or the list's own end would pass for the end of an element.
    if (m_open.back() == m_list)
        m_list = nullptr;
    m_open.pop_back();
    takeIfWhole();
    return true;
}

// After a value was completed: when it is an element of the list, it is
// taken and leaves the tree.
void JsonListSax::takeIfWhole()
{
    // In [[1,2],3] the 1 and 2 are skipped, because the inner array is innermost then. Its end
    // gives index 0, and 3 gives index 1. The null test comes first because m_open is empty once
    // the outermost container has closed.
    if (!m_list || m_open.back() != m_list)
        return;
    m_take(m_list->back(), m_index);
    m_list->get_ref<Json::array_t &>().pop_back();
    ++m_index;
}

} // namespace velk::core
