#pragma once

#include "core/json.h"
#include "floor/board/board_card.h"
#include "platform/namespaces.h"

namespace velk::floor {

class OrderRowText;

// The orders tab's cards of the outbox: a refused entry (without its buttons,
// which the board adds for the entry's clientUuid) and a money entry still
// waiting to be sent.
class OutboxCards
{
public:
    explicit OutboxCards(const OrderRowText &text)
        : m_text(text)
    {}

    BoardCard rejected(const Json &entry) const;
    BoardCard pending(const Json &entry) const;

private:
    QString amountOf(const Json &entry, const char *key) const;

    const OrderRowText &m_text;
};

} // namespace velk::floor
