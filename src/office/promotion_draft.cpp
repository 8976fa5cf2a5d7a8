/*
 * Turns a stored promotion into editable form values and those values back into the body to save.
 * The constructor reads the row once into texts and id lists; the form then changes these, and
 * fields() builds the body from them alone, without looking at the kept row again. The kind
 * decides what goes into the body: fields() writes null or an empty array for what another kind
 * owns, while the draft itself keeps the hidden values.
 */
#include "office/promotion_draft.h"

#include "core/numbers/format.h"
#include "i18n/promotions_l.h"
#include "office/active_switch.h"
#include "office/stock_captions.h"
#include "office/stored_member.h"

#include <cmath>

namespace velk::office {

namespace {

// A stored amount as its field starts: whole units, rounded; empty when none.
QString amountText(const Json &row, const char *key)
{
    const Json *value = storedMember(row, key);
    if (!value || !value->is_number())
        return {};
    // Rounded to a whole minor unit before formatting, halves away from zero: a stored 1250.5 goes
    // to formatMoney as 1251.
    return formatMoney(qint64(std::llround(value->get<double>())));
}

QStringList idsOf(const Json &row, const char *key)
{
    QStringList ids;
    if (const Json *list = storedMember(row, key); list && list->is_array()) {
        for (const Json &id : *list) {
            const QString text = jsonText(id);
            // Ids must be unique here, because toggle() removes one occurrence at a time: a
            // product listed twice would stay on after being switched off. A stored a, b, a is
            // read as a, b.
            if (!text.isEmpty() && !ids.contains(text))
                ids.append(text);
        }
    }
    return ids;
}

Json amountOf(const QString &text)
{
    // A field of spaces counts as empty as well; null keeps "no amount" apart from an amount of
    // zero.
    return text.trimmed().isEmpty() ? Json() : Json(parseMoneyInput(text));
}

Json listOf(const QStringList &ids)
{
    // Made an array up front, so that no ids gives [] and not null.
    Json out = Json::array();
    for (const QString &id : ids)
        out.push_back(id);
    return out;
}

void toggle(QStringList &ids, const QString &id)
{
    // removeOne() both looks for the id and removes it. Switching a off and on again in a, b
    // leaves b, a, so fields() then differs from where it began.
    if (!ids.removeOne(id))
        ids.append(id);
}

} // namespace

PromotionDraft::PromotionDraft(std::optional<Json> row)
    : m_row(std::move(row))
{
    // Reads m_row, since the parameter has been moved from by now. Set before the early return, so
    // a new promotion gets its switch from startsActive() too.
    active = startsActive(m_row);
    if (!m_row)
        return;
    const Json &stored = *m_row;
    if (const Json *text = storedMember(stored, "name"); text && text->is_string())
        name = text->get<QString>();
    kind = kindOf(stored);
    minSubtotalText = amountText(stored, "minSubtotal");
    rewardPriceText = amountText(stored, "rewardPrice");
    rewardProductId = memberText(stored, "rewardProductId");
    m_triggerIds = idsOf(stored, "triggerProductIds");
    m_comboIds = idsOf(stored, "comboProductIds");
}

PromotionDraft::Kind PromotionDraft::kindOf(const Json &row)
{
    const Json *stored = storedMember(row, "kind");
    if (!stored || (stored->is_string() && stored->get<std::string>() == "gift"))
        return Kind::Gift;
    if (stored->is_string() && stored->get<std::string>() == "combo")
        return Kind::Combo;
    return Kind::Suggest;
}

QString PromotionDraft::kindKey(Kind kind)
{
    switch (kind) {
    case Kind::Gift:
        return QStringLiteral("gift");
    case Kind::Combo:
        return QStringLiteral("combo");
    case Kind::Suggest:
        // Leaves the switch for the shared return; with no default case, a compiler can warn when
        // a new kind is not handled.
        break;
    }
    return QStringLiteral("suggest");
}

QString PromotionDraft::kindLabel(const Json &row, const PromotionsL &texts)
{
    const Json *stored = storedMember(row, "kind");
    const std::string kind = stored && stored->is_string() ? stored->get<std::string>() : std::string();
    if (kind == "gift")
        return texts.gift;
    if (kind == "combo")
        return texts.combo;
    return texts.suggestion;
}

void PromotionDraft::toggleTrigger(const QString &productId)
{
    toggle(m_triggerIds, productId);
}

void PromotionDraft::toggleCombo(const QString &productId)
{
    toggle(m_comboIds, productId);
}

bool PromotionDraft::isValid() const
{
    if (name.trimmed().isEmpty())
        return false;
    // A combo does not look at the reward product, and the other kinds do not look at the combo
    // list. Amounts and triggers are not checked: a gift without a minimum is valid and sends
    // null.
    if (kind == Kind::Combo)
        return !m_comboIds.isEmpty();
    return !rewardProductId.isEmpty();
}

Json PromotionDraft::fields() const
{
    const bool gift = kind == Kind::Gift;
    const bool combo = kind == Kind::Combo;
    const bool suggest = kind == Kind::Suggest;
    const Json reward = !combo && !rewardProductId.isEmpty() ? Json(rewardProductId) : Json();
    // Each key is present for each kind, so bodies compare key by key. Switching a gift with a
    // minimum to a combo sends minSubtotal as null and leaves its text in the draft.
    return Json{{"name", name.trimmed()},
                {"kind", kindKey(kind)},
                {"isActive", active},
                {"minSubtotal", gift ? amountOf(minSubtotalText) : Json()},
                {"triggerProductIds", suggest ? listOf(m_triggerIds) : Json::array()},
                {"rewardProductId", reward},
                {"rewardPrice", combo ? amountOf(rewardPriceText) : Json()},
                {"comboProductIds", combo ? listOf(m_comboIds) : Json::array()}};
}

} // namespace velk::office
