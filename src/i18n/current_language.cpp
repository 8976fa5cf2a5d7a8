/*
 * Holds the process-wide language code, created on first use.
 */
#include "i18n/current_language.h"

namespace velk::i18n {

CurrentLanguage &CurrentLanguage::instance()
{
    static CurrentLanguage language;
    return language;
}

void CurrentLanguage::setCode(const QString &code)
{
    if (code == m_code)
        return;
    // Stored before the signal, so slots that read code() get the new value.
    m_code = code;
    Q_EMIT changed(code);
}

} // namespace velk::i18n
