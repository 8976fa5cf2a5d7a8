#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>

#include <optional>

namespace velk::sync {

// A table's last known tab as a lookup hands it over: the list cache's own
// list, shared rather than copied (a busy location has a tab per table, each
// with every order's items), or a tab of the caller's.
class KnownTab
{
public:
    KnownTab() = default;
    KnownTab(std::nullopt_t) {}
    // Implicit: a lookup may answer with a tab of its own.
    KnownTab(std::optional<Json> tab)
        : m_own(std::move(tab))
    {}
    // The tab is the list's first element; an empty list knows none.
    static KnownTab firstOf(QList<Json> list)
    {
        KnownTab known;
        known.m_list = std::move(list);
        return known;
    }

    // Good while this handle lives; nullptr when no tab is known.
    const Json *get() const
    {
        if (m_own)
            return &*m_own;
        return m_list.isEmpty() ? nullptr : &m_list.constFirst();
    }

private:
    std::optional<Json> m_own;
    QList<Json> m_list;
};

} // namespace velk::sync
