#pragma once

#include "kit/screen_namespaces.h"
#include "till/bar/till_bar_button.h"

#include <QChar>

namespace velk::till {

// The bottom bar's glyphs of the icon font, by action.
inline QChar tillBarGlyph(TillBarButton::Action action)
{
    using A = TillBarButton::Action;
    switch (action) {
    case A::Check:
        return QChar(0xef6e); // long receipt
    case A::Orders:
        return QChar(0xe896); // list
    case A::Tables:
        return QChar(0xeac6); // restaurant table
    case A::Parked:
        return QChar(0xe98b); // bookmarks
    case A::Priority:
        return QChar(0xea0b); // bolt
    case A::Kitchen:
        return QChar(0xe7d3); // soup pot
    case A::Prepay:
        return QChar(0xe2eb); // piggy bank
    case A::Delivery:
        return QChar(0xea72); // scooter
    case A::Banquet:
        return QChar(0xea65); // celebration
    case A::PreCheck:
        return QChar(0xe8b0); // receipt
    case A::Reprint:
        return QChar(0xe8ad); // printer
    case A::Tools:
        return QChar(0xe869); // wrench
    case A::More:
        return QChar(0xe5d3); // three dots
    }
    return QChar(0xe5d3);
}

inline constexpr QChar kTillBackGlyph{0xe5cb}; // chevron

} // namespace velk::till
