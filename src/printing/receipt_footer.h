#pragma once

#include "core/menu/receipt_layout.h"
#include "platform/namespaces.h"

#include <QRandomGenerator>
#include <QString>

#include <optional>

namespace velk::printing {

// The choice of the thank-you footer. In random mode the phrase is drawn
// uniformly, and a draw of the phrase printed last moves on to the next one,
// so no phrase is printed twice in a row while there are several (two
// phrases alternate strictly). One state serves every receipt and every
// layout of the run.
class ReceiptFooter
{
public:
    static ReceiptFooter &shared();

    QString choose(const ReceiptLayout &layout);

private:
    std::optional<QRandomGenerator> m_rng; // made at its first use
    std::optional<qsizetype> m_last;
};

} // namespace velk::printing
