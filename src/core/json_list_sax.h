#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QtGlobal>

#include <functional>
#include <string>
#include <vector>

namespace velk::core {

// Reads JSON text as the library's own parser does (a repeated key keeps its
// first place and takes the last value), but hands each element of one
// top-level list to `take` as soon as it is whole and drops it from the tree:
// a long list never stands in memory as a tree beside what is made of it.
// The rest of the document stays in `root`, the list there empty.
class JsonListSax
{
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // Whether a list that is the whole document is the one taken too, for
    // answers that come either as the list alone or wrapped under its key.
    enum class BareList { Kept, Taken };

    // `take` gets each element and its place in the list; `restart` is told
    // when a repeated key replaces the list (what was taken is void then).
    JsonListSax(std::string key, std::function<void(Json &element, qsizetype index)> take,
                std::function<void()> restart, BareList bare = BareList::Kept);

    // Reads `text` whole; throws JsonFormatError for text that is not JSON
    // or nests deeper than json::kMaxNesting. What `take` throws passes.
    void read(QByteArrayView text);

    Json root;

    bool null();
    bool boolean(bool value);
    bool number_integer(number_integer_t value);
    bool number_unsigned(number_unsigned_t value);
    bool number_float(number_float_t value, const string_t &text);
    bool string(string_t &value);
    bool binary(binary_t &value);
    bool start_object(std::size_t);
    bool start_array(std::size_t);
    bool end_object();
    bool end_array();
    bool key(string_t &name);
    bool parse_error(std::size_t, const std::string &, const Json::exception &error);

private:
    Json *put(Json value);
    bool place(Json value);
    bool open(Json empty);
    bool close();
    void takeIfWhole();

    std::string m_key;
    BareList m_bare;
    std::function<void(Json &, qsizetype)> m_take;
    std::function<void()> m_restart;
    std::string m_failure;
    std::vector<Json *> m_open; // the objects and arrays not closed yet, outermost first
    Json *m_slot = nullptr;     // where the value after a key goes
    bool m_listNext = false;
    Json *m_list = nullptr; // the top-level list while it is read
    qsizetype m_index = 0;
};

} // namespace velk::core
