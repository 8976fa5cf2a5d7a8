#pragma once

#include "core/json.h"
#include "floor/board/board_card.h"
#include "platform/namespaces.h"

#include <functional>

namespace velk::floor {

class OrderRowText;

// The deliveries tab's card of one delivery: its colour and tags by its
// state and payment, the promised time when it parses, the address, the
// customer, the courier and the items, the amount and what was paid ahead,
// and the moves its state allows.
class DeliveryCards
{
public:
    // What the card's buttons do.
    struct Taps
    {
        std::function<void()> sendOut;
        std::function<void()> delivered;
        std::function<void()> pay;
    };

    explicit DeliveryCards(const OrderRowText &text)
        : m_text(text)
    {}

    BoardCard card(const Json &delivery, Taps taps) const;

private:
    const OrderRowText &m_text;
};

} // namespace velk::floor
