#pragma once

#include "core/json.h"
#include "floor/board/board_card.h"
#include "platform/namespaces.h"

#include <functional>

namespace velk::floor {

class OrderRowText;

// The banquets tab's card of one banquet: blue on its own day, its start,
// guest and table, the guests, today and opened tags, the phone, note and
// pre-order, the pre-order's total and the prepayment, and while no till has
// opened it, opening it at the till or cancelling it.
class BanquetCards
{
public:
    struct Taps
    {
        std::function<void()> open;
        std::function<void()> cancel;
    };

    explicit BanquetCards(const OrderRowText &text)
        : m_text(text)
    {}

    BoardCard card(const Json &banquet, Taps taps) const;
    // Starts on the device's current calendar day; false when the start
    // does not parse.
    bool isToday(const Json &banquet) const;
    static bool isOpened(const Json &banquet);

private:
    const OrderRowText &m_text;
};

} // namespace velk::floor
