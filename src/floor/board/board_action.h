#pragma once

#include "platform/namespaces.h"

#include <QString>

#include <functional>

namespace velk::floor {

// A button of a card; without an on-tap it is drawn disabled.
struct BoardAction
{
    QString label;
    std::function<void()> onTap;
    bool primary = false;
    bool danger = false;
    // Its button's object name, by which the screen log says where it is;
    // empty for an unnamed one.
    QString name;
};

} // namespace velk::floor
