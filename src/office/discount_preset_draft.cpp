/*
 * Holds a preset's form state between a stored row and the body that is sent back. The constructor
 * fills the fields through the same static readers that label a row in the list, and keeps the
 * opening value text. Saving runs the other way: the typed text is turned into a number, on which
 * both the validity check and the body rely.
 */
#include "office/discount_preset_draft.h"

#include "office/active_switch.h"
#include "office/stored_member.h"

#include "core/numbers/format.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velk::office {

DiscountPresetDraft::DiscountPresetDraft(std::optional<Json> row)
    : m_row(std::move(row))
{
    active = startsActive(m_row);
    if (!m_row)
        return;
    const Json &stored = *m_row;
    if (const Json *text = storedMember(stored, "name"); text && text->is_string())
        name = text->get<QString>();
    m_kind = kindOf(stored);
    // The kind has to be known first, since it decides how the same number is written.
    valueText = valueTextOf(stored, m_kind);
    m_openedText = valueText;
}

DiscountPresetDraft::Kind DiscountPresetDraft::kindOf(const Json &row)
{
    const Json *kind = storedMember(row, "kind");
    if (!kind || (kind->is_string() && kind->get<std::string>() == "percent"))
        return Kind::Percent;
    return Kind::Amount;
}

QString DiscountPresetDraft::kindKey(Kind kind)
{
    return kind == Kind::Amount ? QStringLiteral("amount") : QStringLiteral("percent");
}

bool DiscountPresetDraft::isActive(const Json &row)
{
    return startsActive(row);
}

qint64 DiscountPresetDraft::valueOf(const Json &row)
{
    const Json *value = storedMember(row, "value");
    if (!value || !value->is_number())
        return 0;
    if (value->is_number_float()) {
        const double real = value->get<double>();
        // llround needs a result that fits in 64 bits, so NaN, infinities and magnitudes from
        // 9.0e18 up become 0.
        return std::isfinite(real) && std::abs(real) < 9.0e18 ? std::llround(real) : 0;
    }
    // An unsigned value above the signed maximum is capped there; a plain cast would turn it
    // negative.
    return value->is_number_unsigned()
               ? qint64(std::min<quint64>(value->get<quint64>(), quint64(std::numeric_limits<qint64>::max())))
               : value->get<qint64>();
}

QString DiscountPresetDraft::valueLabel(const Json &row)
{
    const qint64 value = valueOf(row);
    return kindOf(row) == Kind::Amount ? formatMoney(value) : QString::number(value) + u'%';
}

QString DiscountPresetDraft::valueTextOf(const Json &row, Kind kind)
{
    if (!storedMember(row, "value"))
        return {};
    const qint64 value = valueOf(row);
    return kind == Kind::Amount ? formatMoney(value) : QString::number(value);
}

void DiscountPresetDraft::setKind(Kind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    valueText.clear();
}

qint64 DiscountPresetDraft::value() const
{
    if (m_kind == Kind::Percent) {
        bool ok = false;
        const qint64 percent = valueText.trimmed().toLongLong(&ok);
        return ok ? percent : 0;
    }
    // The stored kind is checked as well as the text: a preset opened as 10 percent, switched to
    // an amount and typed as 10 again matches the opening text, yet must be parsed as 10 whole
    // units, not returned as 10 minor ones.
    if (m_row && kindOf(*m_row) == Kind::Amount && storedMember(*m_row, "value") && valueText == m_openedText)
        return valueOf(*m_row);
    return parseMoneyInput(valueText);
}

bool DiscountPresetDraft::isValid() const
{
    const qint64 parsed = value();
    return !name.trimmed().isEmpty() && parsed > 0 && (m_kind == Kind::Amount || parsed <= 100);
}

Json DiscountPresetDraft::fields() const
{
    Json out = Json::object();
    out["name"] = name.trimmed();
    out["kind"] = kindKey(m_kind);
    out["value"] = value();
    out["isActive"] = active;
    return out;
}

} // namespace velk::office
