/*
 * Builds trees of values and compares them by content. The constructors, the factories and
 * fromJson create nodes, insert and append grow them, and sameSnapshot walks two trees side by
 * side, recursing through containers and settling leaves by kind. Building a set uses that same
 * comparison to drop duplicates, so a change to equality also changes what a set holds.
 */
#include "core/snapshot.h"

#include <cmath>

namespace velk::core {

Snapshot::Snapshot(bool value)
    : m_value(value)
{}
// Widened so that an int and a qint64 are stored as the same alternative.
Snapshot::Snapshot(int value)
    : m_value(qint64(value))
{}
Snapshot::Snapshot(qint64 value)
    : m_value(value)
{}
Snapshot::Snapshot(double value)
    : m_value(value)
{}
Snapshot::Snapshot(const QString &value)
    : m_value(value)
{}
Snapshot::Snapshot(List value)
    : m_value(std::move(value))
{}
Snapshot::Snapshot(Map value)
    : m_value(std::move(value))
{}
Snapshot::Snapshot(Set value)
    : m_value(Set{})
{
    // Through set(): a set holds each member once.
    *this = set(std::move(value.members));
}

Snapshot Snapshot::other(const QVariant &value)
{
    Snapshot s;
    // A null variant leaves s at its default, so it equals Snapshot() instead of forming a second
    // kind of null.
    if (!value.isNull())
        s.m_value = value;
    return s;
}

Snapshot Snapshot::list(std::initializer_list<Snapshot> items)
{
    return Snapshot(List(items));
}

Snapshot Snapshot::map(std::initializer_list<std::pair<QString, Snapshot>> entries)
{
    Snapshot s{Map{}};
    // Going through insert, a repeated key keeps its first position and takes its last value: a=1,
    // b=2, a=3 becomes a=3, b=2.
    for (const auto &[key, value] : entries)
        s.insert(key, value);
    return s;
}

Snapshot Snapshot::set(std::initializer_list<Snapshot> members)
{
    return set(std::vector<Snapshot>(members));
}

Snapshot Snapshot::set(std::vector<Snapshot> members)
{
    Set unique;
    // Each candidate is compared with the members already kept, which is quadratic but needs
    // neither hashing nor ordering. From 1, 1.0 and 2, the real 1.0 matches the whole 1, so 1 and
    // 2 remain.
    for (Snapshot &member : members) {
        bool seen = false;
        for (const Snapshot &kept : unique.members)
            seen = seen || sameSnapshot(kept, member);
        if (!seen)
            unique.members.push_back(std::move(member));
    }
    // The value is assigned directly because the Set constructor calls this function; going
    // through it would recurse without end.
    Snapshot s;
    s.m_value = std::move(unique);
    return s;
}

Snapshot Snapshot::fromJson(const Json &json)
{
    switch (json.type()) {
    case Json::value_t::object: {
        Snapshot s{Map{}};
        for (auto it = json.begin(); it != json.end(); ++it)
            s.insert(QString::fromStdString(it.key()), fromJson(it.value()));
        return s;
    }
    case Json::value_t::array: {
        List items;
        for (const Json &item : json)
            items.push_back(fromJson(item));
        return Snapshot(std::move(items));
    }
    case Json::value_t::string:
        return Snapshot(QString::fromStdString(json.get<std::string>()));
    case Json::value_t::boolean:
        return Snapshot(json.get<bool>());
    case Json::value_t::number_integer:
        return Snapshot(json.get<qint64>());
    case Json::value_t::number_unsigned: {
        const auto value = json.get<std::uint64_t>();
        // The JSON library parses non-negative integers as unsigned, so a plain 5 comes this way.
        // Values up to the largest qint64 stay exact; larger ones become reals and may lose their
        // low digits.
        if (value <= std::uint64_t(std::numeric_limits<qint64>::max()))
            return Snapshot(qint64(value));
        return Snapshot(double(value));
    }
    case Json::value_t::number_float:
        return Snapshot(json.get<double>());
    // JSON null ends up here, and so do binary and discarded values.
    default:
        return Snapshot();
    }
}

bool Snapshot::isNull() const
{
    return std::holds_alternative<Null>(m_value);
}
bool Snapshot::isList() const
{
    return std::holds_alternative<List>(m_value);
}
bool Snapshot::isSet() const
{
    return std::holds_alternative<Set>(m_value);
}
bool Snapshot::isMap() const
{
    return std::holds_alternative<Map>(m_value);
}

Snapshot &Snapshot::insert(const QString &key, Snapshot value)
{
    if (isNull())
        m_value = Map{};
    // std::get throws std::bad_variant_access if the node already holds something other than a
    // map.
    Map &entries = std::get<Map>(m_value);
    for (auto &[existing, old] : entries) {
        if (existing == key) {
            old = std::move(value);
            return *this;
        }
    }
    entries.emplace_back(key, std::move(value));
    return *this;
}

Snapshot &Snapshot::append(Snapshot value)
{
    if (isNull())
        m_value = List{};
    std::get<List>(m_value).push_back(std::move(value));
    return *this;
}

Snapshot Snapshot::deepCopy() const
{
    // Every node holds its children by value, so a copy is already deep; the
    // leaves (QString, QVariant) are immutable values with copy-on-write.
    return *this;
}

namespace {

// Numbers compare by value, whole against real included. A real that is not
// a whole number never equals a whole one; NaN equals NaN, so a field left at
// NaN does not make a page look edited forever.
bool sameNumber(qint64 whole, double real)
{
    // NaN and the infinities are ruled out here, before the range check and the cast.
    if (!std::isfinite(real) || std::trunc(real) != real)
        return false;
    // The bounds are -2^63 and 2^63, both exact as doubles. The upper one is excluded because it
    // is one past the largest qint64, and casting a real outside the range is undefined.
    if (real < -9223372036854775808.0 || real >= 9223372036854775808.0)
        return false;
    // The real is cast, not the whole number: 9007199254740993 turned into a double would round to
    // 9007199254740992 and match it falsely.
    return qint64(real) == whole;
}

bool sameReal(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

bool sameSnapshot(const Snapshot &a, const Snapshot &b)
{
    using List = Snapshot::List;
    using Map = Snapshot::Map;
    using Set = Snapshot::Set;
    const auto &x = a.m_value;
    const auto &y = b.m_value;

    if (const auto *l = std::get_if<List>(&x)) {
        const auto *r = std::get_if<List>(&y);
        if (!r || l->size() != r->size())
            return false;
        for (size_t i = 0; i < l->size(); ++i) {
            if (!sameSnapshot((*l)[i], (*r)[i]))
                return false;
        }
        return true;
    }
    if (const auto *l = std::get_if<Set>(&x)) {
        const auto *r = std::get_if<Set>(&y);
        if (!r || l->members.size() != r->members.size())
            return false;
        // Looking in one direction is enough because the sizes are equal and set() keeps members
        // distinct.
        for (const Snapshot &member : l->members) {
            bool found = false;
            for (const Snapshot &other : r->members)
                found = found || sameSnapshot(member, other);
            if (!found)
                return false;
        }
        return true;
    }
    if (const auto *l = std::get_if<Map>(&x)) {
        const auto *r = std::get_if<Map>(&y);
        if (!r || l->size() != r->size())
            return false;
        for (const auto &[key, value] : *l) {
            bool found = false;
            for (const auto &[otherKey, otherValue] : *r) {
                if (otherKey == key) {
                    // The first entry with this key decides, which relies on keys being unique, as
                    // insert() keeps them.
                    found = sameSnapshot(value, otherValue);
                    break;
                }
            }
            if (!found)
                return false;
        }
        return true;
    }

    // Leaves.
    if (const auto *l = std::get_if<qint64>(&x)) {
        if (const auto *r = std::get_if<qint64>(&y))
            return *l == *r;
        if (const auto *r = std::get_if<double>(&y))
            return sameNumber(*l, *r);
        return false;
    }
    if (const auto *l = std::get_if<double>(&x)) {
        if (const auto *r = std::get_if<double>(&y))
            return sameReal(*l, *r);
        if (const auto *r = std::get_if<qint64>(&y))
            return sameNumber(*r, *l);
        return false;
    }
    // Whole and real numbers had to be handled before this test, since 1 and 1.0 sit in different
    // alternatives. Past it both sides hold the same alternative, so the std::get calls below
    // cannot throw.
    if (x.index() != y.index())
        return false;
    if (std::holds_alternative<Snapshot::Null>(x))
        return true;
    if (const auto *l = std::get_if<bool>(&x))
        return *l == std::get<bool>(y);
    if (const auto *l = std::get_if<QString>(&x))
        return *l == std::get<QString>(y);
    if (const auto *l = std::get_if<QVariant>(&x))
        return *l == std::get<QVariant>(y);
    return false;
}

} // namespace velk::core
