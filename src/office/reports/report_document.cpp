#include "office/reports/report_document.h"

#include <cstring>

namespace velk::office {

namespace {

using core::Json;

namespace packing {

// MessagePack, the form the parts are packed in: read back without a text
// lexer, each text made in one piece. Lists and objects are written with a four-byte
// count filled in when they close, as a text reader only learns it then.
namespace pack {
constexpr unsigned char kNull = 0xc0, kFalse = 0xc2, kTrue = 0xc3;
constexpr unsigned char kUint8 = 0xcc, kUint16 = 0xcd, kUint32 = 0xce, kUint64 = 0xcf;
constexpr unsigned char kInt8 = 0xd0, kInt16 = 0xd1, kInt32 = 0xd2, kInt64 = 0xd3;
constexpr unsigned char kFloat64 = 0xcb;
constexpr unsigned char kStr8 = 0xd9, kStr16 = 0xda, kStr32 = 0xdb;
constexpr unsigned char kArray32 = 0xdd, kMap32 = 0xdf;
} // namespace pack

void putBigEndian(std::string &out, quint64 value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xff));
}

void putUnsigned(std::string &out, quint64 value)
{
    // The tree reader gives back an unsigned number for these forms, as it
    // does for a number of the text without a sign.
    if (value < 0x80) {
        out.push_back(char(value));
    } else if (value <= 0xff) {
        out.push_back(char(pack::kUint8));
        putBigEndian(out, value, 1);
    } else if (value <= 0xffff) {
        out.push_back(char(pack::kUint16));
        putBigEndian(out, value, 2);
    } else if (value <= 0xffffffffULL) {
        out.push_back(char(pack::kUint32));
        putBigEndian(out, value, 4);
    } else {
        out.push_back(char(pack::kUint64));
        putBigEndian(out, value, 8);
    }
}

void putSigned(std::string &out, qint64 value)
{
    if (value >= 0) {
        // A signed number of the tree stays signed when read back.
        out.push_back(char(pack::kInt64));
        putBigEndian(out, quint64(value), 8);
    } else if (value >= -32) {
        out.push_back(char(quint8(value)));
    } else if (value >= -128) {
        out.push_back(char(pack::kInt8));
        putBigEndian(out, quint64(value), 1);
    } else if (value >= -32768) {
        out.push_back(char(pack::kInt16));
        putBigEndian(out, quint64(value), 2);
    } else if (value >= -2147483648LL) {
        out.push_back(char(pack::kInt32));
        putBigEndian(out, quint64(value), 4);
    } else {
        out.push_back(char(pack::kInt64));
        putBigEndian(out, quint64(value), 8);
    }
}

void putFloat(std::string &out, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    out.push_back(char(pack::kFloat64));
    putBigEndian(out, bits, 8);
}

void putString(std::string &out, const std::string &text)
{
    const quint64 size = text.size();
    if (size < 32) {
        out.push_back(char(0xa0 | size));
    } else if (size <= 0xff) {
        out.push_back(char(pack::kStr8));
        putBigEndian(out, size, 1);
    } else if (size <= 0xffff) {
        out.push_back(char(pack::kStr16));
        putBigEndian(out, size, 2);
    } else {
        out.push_back(char(pack::kStr32));
        putBigEndian(out, size, 4);
    }
    out.append(text);
}

// Reads the text of a document event by event, straight into packed parts:
// no tree of the whole is ever built. The root must be an object; its
// members are parts, and so are the members of "extended" when that is an
// object. A member named twice keeps its last value, as the tree reader
// keeps it.
class Packer
{
public:
    struct Packed
    {
        std::string key;
        // Where its bytes stand in `bytes`.
        std::size_t begin = 0;
        std::size_t end = 0;
        bool extendedObject = false; // "extended" as an object: its members are in `extended`
    };
    explicit Packer(std::size_t expected) { bytes.reserve(expected); }

    // Every part's bytes, one after the other: a part is written whole
    // before the next begins.
    std::string bytes;
    std::vector<Packed> members;
    std::optional<std::vector<Packed>> extended;
    bool notObject = false;
    bool tooDeep = false;
    std::string failure;

    bool null()
    {
        if (!value())
            return false;
        bytes.push_back(char(pack::kNull));
        return true;
    }
    bool boolean(bool v)
    {
        if (!value())
            return false;
        bytes.push_back(char(v ? pack::kTrue : pack::kFalse));
        return true;
    }
    bool number_integer(Json::number_integer_t v)
    {
        if (!value())
            return false;
        putSigned(bytes, v);
        return true;
    }
    bool number_unsigned(Json::number_unsigned_t v)
    {
        if (!value())
            return false;
        putUnsigned(bytes, v);
        return true;
    }
    bool number_float(Json::number_float_t v, const Json::string_t &)
    {
        if (!value())
            return false;
        putFloat(bytes, v);
        return true;
    }
    bool string(Json::string_t &v)
    {
        if (!value())
            return false;
        putString(bytes, v);
        return true;
    }
    bool binary(Json::binary_t &)
    {
        // The text form has no binary values.
        return false;
    }
    bool start_object(std::size_t)
    {
        if (!open())
            return false;
        if (m_depth == 1) {
            // The root.
            return true;
        }
        if (m_depth == 2 && !m_inExtended && m_key == "extended") {
            close();
            slot(members, m_key).extendedObject = true;
            extended.emplace();
            m_inExtended = true;
            return true;
        }
        if (!value())
            return false;
        startContainer(pack::kMap32);
        return true;
    }
    bool key(Json::string_t &v)
    {
        if (m_open.empty()) {
            m_key = std::move(v);
            return true;
        }
        ++m_open.back().count;
        putString(bytes, v);
        return true;
    }
    bool end_object()
    {
        --m_depth;
        if (!m_open.empty()) {
            endContainer();
        } else {
            // The end of "extended" or of the document.
            close();
            if (m_inExtended && m_depth == 1)
                m_inExtended = false;
        }
        return true;
    }
    bool start_array(std::size_t)
    {
        if (!open())
            return false;
        if (m_depth == 1) {
            notObject = true;
            return false;
        }
        if (!value())
            return false;
        startContainer(pack::kArray32);
        return true;
    }
    bool end_array()
    {
        --m_depth;
        endContainer();
        return true;
    }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &error)
    {
        failure = error.what();
        return false;
    }

private:
    struct Open
    {
        std::size_t at = 0; // where its count goes
        quint32 count = 0;
        bool isArray = false;
    };

    // Counts one more level; refuses past the tree reader's limit.
    bool open()
    {
        if (++m_depth > core::json::kMaxNesting) {
            tooDeep = true;
            return false;
        }
        return true;
    }

    // Where a value goes: a new part at the top of the document or of
    // "extended", else the part being written (one more element of the
    // list it stands in).
    bool value()
    {
        if (m_depth == 0) {
            notObject = true;
            return false;
        }
        if (m_open.empty()) {
            close();
            std::vector<Packed> &into = m_inExtended ? *extended : members;
            Packed &part = slot(into, m_key);
            if (!m_inExtended && part.extendedObject) {
                // "extended" again, now as anything but an object: a member.
                part.extendedObject = false;
                extended.reset();
            }
            part.begin = bytes.size();
            m_writing = {&into, std::size_t(&part - into.data())};
            return true;
        }
        if (m_open.back().isArray)
            ++m_open.back().count;
        return true;
    }

    // The part of that name where it first stood: a member named twice
    // keeps its place and its last value, as in the tree reader (the bytes
    // of the first are left unread).
    Packed &slot(std::vector<Packed> &parts, const std::string &key)
    {
        for (Packed &part : parts) {
            if (part.key == key)
                return part;
        }
        parts.push_back({key, 0, 0, false});
        return parts.back();
    }

    // The part being written ends here.
    void close()
    {
        if (m_writing.first)
            (*m_writing.first)[m_writing.second].end = bytes.size();
        m_writing = {};
    }

    void startContainer(unsigned char mark)
    {
        bytes.push_back(char(mark));
        m_open.push_back({bytes.size(), 0, mark == pack::kArray32});
        bytes.append(4, '\0');
    }

    void endContainer()
    {
        const Open done = m_open.back();
        m_open.pop_back();
        for (int i = 0; i < 4; ++i)
            bytes[done.at + i] = char((done.count >> ((3 - i) * 8)) & 0xff);
    }

    int m_depth = 0;
    bool m_inExtended = false;
    std::string m_key;
    // The part being written: its list and place in it.
    std::pair<std::vector<Packed> *, std::size_t> m_writing{nullptr, 0};
    std::vector<Open> m_open;
};

quint64 getBigEndian(const char *&at, int bytes)
{
    quint64 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | quint8(*at++);
    return value;
}

Json unpackValue(const char *&at);

// A text of `size` bytes, made in one piece.
std::string unpackText(const char *&at, std::size_t size)
{
    std::string text(at, size);
    at += size;
    return text;
}

// One value of the packed form, as the tree reader gives it: the numbers
// of each form the kind they were, an object's member named twice kept
// where it first stood with its last value. Only the forms the packer
// writes come here, from bytes it wrote; nesting is bounded by the read.
Json unpackValue(const char *&at)
{
    const quint8 mark = quint8(*at++);
    if (mark < 0x80)
        return Json(Json::number_unsigned_t(mark));
    if (mark >= 0xe0)
        return Json(Json::number_integer_t(qint8(mark)));
    if ((mark & 0xe0) == 0xa0)
        return Json(unpackText(at, mark & 0x1f));
    switch (mark) {
    case pack::kNull:
        return Json();
    case pack::kFalse:
        return Json(false);
    case pack::kTrue:
        return Json(true);
    case pack::kUint8:
        return Json(Json::number_unsigned_t(getBigEndian(at, 1)));
    case pack::kUint16:
        return Json(Json::number_unsigned_t(getBigEndian(at, 2)));
    case pack::kUint32:
        return Json(Json::number_unsigned_t(getBigEndian(at, 4)));
    case pack::kUint64:
        return Json(Json::number_unsigned_t(getBigEndian(at, 8)));
    case pack::kInt8:
        return Json(Json::number_integer_t(qint8(getBigEndian(at, 1))));
    case pack::kInt16:
        return Json(Json::number_integer_t(qint16(getBigEndian(at, 2))));
    case pack::kInt32:
        return Json(Json::number_integer_t(qint32(getBigEndian(at, 4))));
    case pack::kInt64:
        return Json(Json::number_integer_t(qint64(getBigEndian(at, 8))));
    case pack::kFloat64: {
        const quint64 bits = getBigEndian(at, 8);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return Json(value);
    }
    case pack::kStr8:
        return Json(unpackText(at, getBigEndian(at, 1)));
    case pack::kStr16:
        return Json(unpackText(at, getBigEndian(at, 2)));
    case pack::kStr32:
        return Json(unpackText(at, getBigEndian(at, 4)));
    case pack::kArray32: {
        const std::size_t count = getBigEndian(at, 4);
        Json list = Json::array();
        auto &elements = list.get_ref<Json::array_t &>();
        elements.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            elements.push_back(unpackValue(at));
        return list;
    }
    case pack::kMap32: {
        const std::size_t count = getBigEndian(at, 4);
        Json object = Json::object();
        auto &members = object.get_ref<Json::object_t &>();
        members.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const quint8 keyMark = quint8(*at++);
            std::size_t size = 0;
            if ((keyMark & 0xe0) == 0xa0)
                size = keyMark & 0x1f;
            else if (keyMark == pack::kStr8)
                size = getBigEndian(at, 1);
            else if (keyMark == pack::kStr16)
                size = getBigEndian(at, 2);
            else
                size = getBigEndian(at, 4);
            std::string key = unpackText(at, size);
            Json value = unpackValue(at);
            const auto [place, added] = members.emplace(key, std::move(value));
            if (!added)
                place->second = std::move(value);
        }
        return object;
    }
    default:
        throw core::JsonFormatError("a packed report part is damaged");
    }
}

Json unpack(const std::string &bytes, std::size_t begin, std::size_t end)
{
    if (begin == end)
        return Json();
    const char *at = bytes.data() + begin;
    return unpackValue(at);
}

// A value of a tree packed as the text reader packs it.
void packTree(const Json &value, std::string &out)
{
    switch (value.type()) {
    case Json::value_t::object:
        out.push_back(char(pack::kMap32));
        putBigEndian(out, value.size(), 4);
        for (const auto &[key, member] : value.items()) {
            putString(out, key);
            packTree(member, out);
        }
        return;
    case Json::value_t::array:
        out.push_back(char(pack::kArray32));
        putBigEndian(out, value.size(), 4);
        for (const Json &element : value)
            packTree(element, out);
        return;
    case Json::value_t::string:
        putString(out, value.get_ref<const std::string &>());
        return;
    case Json::value_t::boolean:
        out.push_back(char(value.get<bool>() ? pack::kTrue : pack::kFalse));
        return;
    case Json::value_t::number_integer:
        putSigned(out, value.get<Json::number_integer_t>());
        return;
    case Json::value_t::number_unsigned:
        putUnsigned(out, value.get<Json::number_unsigned_t>());
        return;
    case Json::value_t::number_float:
        putFloat(out, value.get<double>());
        return;
    default:
        // Null, and what no text holds (binary, discarded).
        out.push_back(char(pack::kNull));
        return;
    }
}

} // namespace packing

} // namespace

ReportDocument ReportDocument::read(QByteArrayView bytes)
{
    // Packed, a document takes about what its text does.
    packing::Packer packer{std::size_t(bytes.size())};
    const bool read = Json::sax_parse(bytes.begin(), bytes.end(), &packer);
    if (packer.tooDeep)
        throw core::JsonFormatError("JSON nested deeper than " + std::to_string(core::json::kMaxNesting) +
                                    " levels");
    if (packer.notObject)
        throw core::JsonShapeError("the report document is not an object");
    if (!read)
        throw core::JsonFormatError(packer.failure.empty() ? std::string("not JSON") : packer.failure);
    const auto take = [](std::vector<packing::Packer::Packed> &from) {
        std::vector<Part> parts;
        parts.reserve(from.size());
        for (packing::Packer::Packed &part : from)
            parts.push_back({std::move(part.key), part.begin, part.end, part.extendedObject});
        return parts;
    };
    ReportDocument document;
    // Room was made for the whole text at once. Packed, the document takes
    // a little less: the room left is never written (pages never touched
    // take no memory), while a copy to the exact size would leave a freed
    // buffer of the text's size behind in the allocator. Only a text of
    // many blanks leaves enough room to be worth the copy.
    if (packer.bytes.capacity() - packer.bytes.size() > packer.bytes.size() / 4)
        packer.bytes.shrink_to_fit();
    document.m_packed = std::move(packer.bytes);
    document.m_members = take(packer.members);
    if (packer.extended)
        document.m_extended = take(*packer.extended);
    return document;
}

ReportDocument ReportDocument::of(const Json &tree)
{
    if (!tree.is_object())
        throw core::JsonShapeError("the report document is not an object");
    ReportDocument document;
    const auto pack = [&document](const std::string &key, const Json &value) {
        const std::size_t begin = document.m_packed.size();
        packing::packTree(value, document.m_packed);
        return Part{key, begin, document.m_packed.size(), false};
    };
    for (const auto &[key, value] : tree.items()) {
        if (key == "extended" && value.is_object()) {
            document.m_members.push_back({key, 0, 0, true});
            document.m_extended.emplace();
            for (const auto &[inner, part] : value.items())
                document.m_extended->push_back(pack(inner, part));
            continue;
        }
        document.m_members.push_back(pack(key, value));
    }
    return document;
}

const ReportDocument::Part *ReportDocument::find(const std::vector<Part> &parts, const char *key)
{
    for (const Part &part : parts) {
        if (part.key == key)
            return &part;
    }
    return nullptr;
}

Json ReportDocument::open(const Part &part) const
{
    return packing::unpack(m_packed, part.begin, part.end);
}

Json ReportDocument::tree(const Parts &parts) const
{
    Json out = Json::object();
    for (const char *key : parts.members) {
        if (const Part *part = find(m_members, key); part && !part->extendedObject)
            out[part->key] = open(*part);
    }
    if (parts.extended.isEmpty())
        return out;
    if (m_extended) {
        Json &extended = out["extended"] = Json::object();
        for (const char *key : parts.extended) {
            if (const Part *part = find(*m_extended, key))
                extended[part->key] = open(*part);
        }
    } else if (const Part *part = find(m_members, "extended")) {
        out["extended"] = open(*part);
    }
    return out;
}

Json ReportDocument::whole() const
{
    Json out = Json::object();
    for (const Part &member : m_members) {
        if (!member.extendedObject) {
            out[member.key] = open(member);
            continue;
        }
        Json &extended = out[member.key] = Json::object();
        for (const Part &part : *m_extended)
            extended[part.key] = open(part);
    }
    return out;
}

qsizetype ReportDocument::packedSize() const
{
    return qsizetype(m_packed.size());
}

} // namespace velk::office
