/*
 * Picks a receipt's footer text, remembering the last random phrase across calls through one
 * shared object.
 */
#include "printing/receipt_footer.h"

namespace velk::printing {

ReceiptFooter &ReceiptFooter::shared()
{
    static ReceiptFooter footer;
    return footer;
}

QString ReceiptFooter::choose(const ReceiptLayout &layout)
{
    const QStringList &phrases = layout.footerPhrases;
    if (layout.footerMode != u"random" || phrases.isEmpty())
        return layout.footerText;
    qsizetype index = 0;
    if (phrases.size() > 1) {
        if (!m_rng)
            m_rng.emplace(QRandomGenerator::securelySeeded());
        index = qsizetype(m_rng->bounded(quint32(phrases.size())));
        // With three phrases, drawing 2 right after 2 gives (2 + 1) % 3 = 0. Before the first
        // choice m_last is empty and equals no index.
        if (index == m_last)
            index = (index + 1) % phrases.size();
    }
    m_last = index;
    return phrases[index];
}

} // namespace velk::printing
