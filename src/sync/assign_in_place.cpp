/*
 * Overwrites one JSON tree with another by walking both in step. Objects with matching keys and
 * arrays are descended into, strings are assigned in place, and the rest falls through to one
 * plain copy. The choice is made anew at each level, so a mismatch deep down replaces just that
 * part.
 */
#include "sync/assign_in_place.h"

#include <algorithm>

namespace velk::sync {

namespace {

bool sameKeys(const Json::object_t &a, const Json::object_t &b)
{
    // Order counts too, because the caller then pairs the values by position alone.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](const auto &x, const auto &y) { return x.first == y.first; });
}

} // namespace

void assignInPlace(Json &to, const Json &from)
{
    if (&to == &from)
        return;
    if (to.type() == from.type()) {
        switch (from.type()) {
        case Json::value_t::object: {
            // An ordered object's keys are constant: only its values can be
            // written over.
            auto &target = to.get_ref<Json::object_t &>();
            const auto &source = from.get_ref<const Json::object_t &>();
            if (!sameKeys(target, source))
                break;
            auto out = target.begin();
            for (auto in = source.begin(); in != source.end(); ++in, ++out)
                assignInPlace(out->second, in->second);
            return;
        }
        case Json::value_t::array: {
            auto &target = to.get_ref<Json::array_t &>();
            const auto &source = from.get_ref<const Json::array_t &>();
            if (target.size() > source.size())
                target.erase(target.begin() + std::ptrdiff_t(source.size()), target.end());
            // With 5 target elements and 3 source ones, the cut leaves 3 and the insert adds none;
            // with 2 and 3, kept is 2 and one is appended.
            const std::size_t kept = target.size();
            for (std::size_t i = 0; i < kept; ++i)
                assignInPlace(target[i], source[i]);
            target.insert(target.end(), source.begin() + std::ptrdiff_t(kept), source.end());
            return;
        }
        case Json::value_t::string:
            to.get_ref<std::string &>() = from.get_ref<const std::string &>();
            return;
        default:
            break;
        }
    }
    to = from;
}

} // namespace velk::sync
