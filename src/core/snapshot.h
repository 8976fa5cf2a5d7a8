#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace velk::core {

// A value tree that an edit page builds from its current state so that its
// unsaved-changes guard can tell whether anything changed. Nodes are maps
// (insertion order kept), lists and sets; leaves are null, truth values,
// whole and real numbers, text, or any other value compared by its own
// equality (a QVariant: dates, colours ...).
//
// Equality (sameSnapshot):
// - lists: same length, equal element by element, order matters;
// - sets: same size, every member of one is a member of the other;
// - maps: same number of entries, every key of one is a key of the other
//   with an equal value; entry order does not matter; a key holding null is
//   not the same as a missing key;
// - leaves: numbers by value (1 equals 1.0), text by content ("1" is not 1),
//   truth values only equal truth values; a list, a set and a map never
//   equal each other or a leaf.
class Snapshot
{
public:
    struct Null
    {
    };
    using List = std::vector<Snapshot>;
    using Map = std::vector<std::pair<QString, Snapshot>>;
    struct Set
    {
        std::vector<Snapshot> members;
    };

    Snapshot() = default; // null
    Snapshot(std::nullptr_t) {}
    Snapshot(bool value);
    Snapshot(int value);
    Snapshot(qint64 value);
    Snapshot(double value);
    Snapshot(const QString &value);
    Snapshot(const char *) = delete; // say QStringLiteral: no silent Latin-1
    Snapshot(List value);
    Snapshot(Map value);
    Snapshot(Set value);
    // Any other leaf, compared by QVariant's equality. A null QVariant is null.
    static Snapshot other(const QVariant &value);

    static Snapshot list(std::initializer_list<Snapshot> items);
    static Snapshot map(std::initializer_list<std::pair<QString, Snapshot>> entries);
    // Repeated members are kept once, in the order first given.
    static Snapshot set(std::initializer_list<Snapshot> members);
    static Snapshot set(std::vector<Snapshot> members);
    // A JSON tree as it reads: objects become maps, arrays lists.
    static Snapshot fromJson(const Json &json);

    bool isNull() const;
    bool isList() const;
    bool isSet() const;
    bool isMap() const;

    // Adds or replaces a map entry (a null snapshot becomes an empty map first).
    Snapshot &insert(const QString &key, Snapshot value);
    // Appends to a list (a null snapshot becomes an empty list first).
    Snapshot &append(Snapshot value);

    // A copy that shares nothing mutable with this one.
    Snapshot deepCopy() const;

    friend bool sameSnapshot(const Snapshot &a, const Snapshot &b);

private:
    using Value = std::variant<Null, bool, qint64, double, QString, QVariant, List, Set, Map>;
    Value m_value;
};

bool sameSnapshot(const Snapshot &a, const Snapshot &b);

} // namespace velk::core
