/*
 * Supplies the preset reasons and trims the choice, so blanks around a typed reason do not reach
 * the result.
 */
#include "kitchen/display/kds_reason_choice.h"

#include "i18n/floor_l.h"

namespace velk::kitchen {

QStringList KdsReasonChoice::presets()
{
    const FloorL &t = floorL();
    return {t.reasonChangedMind, t.reasonCashierError, t.reasonNoIngredient};
}

QString KdsReasonChoice::result() const
{
    const QString trimmed = m_choice.trimmed();
    return trimmed.isEmpty() ? floorL().noReason : trimmed;
}

} // namespace velk::kitchen
