/*
 * Runs the callback once directly, then on each language change.
 */
#include "kit/retranslate.h"

#include "i18n/current_language.h"

namespace velk::kit {

void bindTexts(QObject *owner, std::function<void()> retranslate)
{
    // Must precede the connect, which moves the callback away.
    retranslate();
    QObject::connect(&CurrentLanguage::instance(), &CurrentLanguage::changed, owner,
                     [retranslate = std::move(retranslate)] { retranslate(); });
}

} // namespace velk::kit
