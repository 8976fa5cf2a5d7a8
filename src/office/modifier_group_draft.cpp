/*
 * Keeps a modifier group as its form edits it: limits as typed text, options as JSON objects
 * changed in place. The constructor copies the stored group, the setters write into the copies,
 * and fields builds the save body from them. Each option passes through optionCopy on its way in,
 * so it is an object with a `sizeMultipliers` object, and the multiplier methods rely on that.
 * Calls with an index out of range change nothing or return an empty text.
 */
#include "office/modifier_group_draft.h"

#include "core/numbers/format.h"
#include "office/stock_captions.h"

#include <QRegularExpression>

#include <cmath>

namespace velk::office {

namespace {

// The trimmed text as a whole number; `fallback` for anything else ("2.5"
// included: a fraction is not a count of picks).
qint64 wholeOr(const QString &text, qint64 fallback)
{
    bool ok = false;
    // Empty text and a number too large for qint64 also leave `ok` false, while a negative number
    // is accepted.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : fallback;
}

// A plain decimal as a person types it, a comma read as the point; none for
// anything else (no exponent, no "inf").
std::optional<double> typedDecimal(const QString &text)
{
    // Allows "5.", ".5" and "+2" but not a lone point. As commas become points first, "1,5" passes
    // and "1,5,0" does not.
    static const QRegularExpression shape(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString plain = text.trimmed().replace(u',', u'.');
    if (!shape.match(plain).hasMatch())
        return std::nullopt;
    const double value = plain.toDouble();
    // A very long run of digits fits the pattern yet overflows a double, which this check turns
    // into none.
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// The stored option with a multiplier map of its own.
Json optionCopy(const Json &stored)
{
    Json option = stored.is_object() ? stored : Json::object();
    const auto multipliers = option.find("sizeMultipliers");
    // Set even when the stored option has no usable map: multiplierText reads the key through a
    // const reference, where a missing key is undefined behaviour. A stored entry that is not an
    // object becomes an option with an empty map and no name.
    option["sizeMultipliers"] =
        multipliers != option.end() && multipliers->is_object() ? Json(*multipliers) : Json::object();
    return option;
}

} // namespace

ModifierGroupDraft::ModifierGroupDraft(std::optional<Json> group)
    : m_group(std::move(group))
{
    const Json stored = m_group && m_group->is_object() ? *m_group : Json::object();
    name = memberText(stored, "name");
    // Only a missing or null limit takes the default. The defaults, 0 and 1, match the fallbacks
    // in fields, so an untouched new group saves the limits it shows.
    minText = stored.contains("minSelect") && !stored["minSelect"].is_null() ? memberText(stored, "minSelect")
                                                                             : QStringLiteral("0");
    maxText = stored.contains("maxSelect") && !stored["maxSelect"].is_null() ? memberText(stored, "maxSelect")
                                                                             : QStringLiteral("1");
    if (const auto list = stored.find("modifiers"); list != stored.end() && list->is_array()) {
        for (const Json &entry : *list)
            m_options.append(optionCopy(entry));
    }
}

Json *ModifierGroupDraft::option(qsizetype index)
{
    // Points into m_options, so it is valid only until an option is added or removed; the setters
    // use it at once. The const methods check the range themselves.
    return index >= 0 && index < m_options.size() ? &m_options[index] : nullptr;
}

void ModifierGroupDraft::addOption()
{
    // Passes through optionCopy to get its multiplier map. With an empty name, the option is left
    // out of fields until one is typed.
    m_options.append(optionCopy(Json{{"name", ""}, {"priceDelta", 0}}));
}

void ModifierGroupDraft::removeOption(qsizetype index)
{
    if (option(index))
        m_options.removeAt(index);
}

void ModifierGroupDraft::setOptionName(qsizetype index, const QString &text)
{
    if (Json *entry = option(index))
        (*entry)["name"] = text;
}

void ModifierGroupDraft::setPriceText(qsizetype index, const QString &text)
{
    if (Json *entry = option(index))
        (*entry)["priceDelta"] = parseMoneyInput(text);
}

void ModifierGroupDraft::setComponent(qsizetype index, const QString &componentId)
{
    if (Json *entry = option(index))
        (*entry)["componentId"] = componentId;
}

void ModifierGroupDraft::clearComponent(qsizetype index)
{
    // The quantity is cleared together with the component, so none is left behind to be saved
    // without its component.
    if (Json *entry = option(index)) {
        (*entry)["componentId"] = nullptr;
        (*entry)["componentQty"] = nullptr;
    }
}

void ModifierGroupDraft::setQuantityText(qsizetype index, const QString &text)
{
    Json *entry = option(index);
    if (!entry)
        return;
    // Text that does not parse is stored as null, which quantityText shows as empty, not as 0.
    const auto quantity = parseQtyInput(text);
    (*entry)["componentQty"] = quantity ? jsonQty(*quantity) : Json(nullptr);
}

void ModifierGroupDraft::setMultiplierText(qsizetype index, const QString &sizeId, const QString &text)
{
    Json *entry = option(index);
    if (!entry)
        return;
    Json &multipliers = (*entry)["sizeMultipliers"];
    const auto value = typedDecimal(text);
    // A factor of 1 is what multiplierText shows for a missing key, so it is removed instead of
    // stored. "1,5" stores 1.5, while "1", "0", "-2" and "abc" erase the entry; erasing a key that
    // is not there does nothing.
    if (value && *value > 0 && *value != 1)
        multipliers[sizeId.toStdString()] = jsonQty(*value);
    else
        multipliers.erase(sizeId.toStdString());
}

QString ModifierGroupDraft::priceText(qsizetype index) const
{
    if (index < 0 || index >= m_options.size())
        return {};
    const Json price = m_options[index].value("priceDelta", Json());
    // A price that is missing or not a number is shown as 0, the same value fields would send for
    // it.
    return formatMoneyInput(price.is_number() ? std::llround(price.get<double>()) : 0);
}

QString ModifierGroupDraft::quantityText(qsizetype index) const
{
    if (index < 0 || index >= m_options.size())
        return {};
    const Json quantity = m_options[index].value("componentQty", Json());
    // Zero and negative quantities are shown as an empty field.
    return quantity.is_number() && quantity.get<double>() > 0 ? formatQty(quantity.get<double>()) : QString();
}

QString ModifierGroupDraft::multiplierText(qsizetype index, const QString &sizeId) const
{
    if (index < 0 || index >= m_options.size())
        return {};
    const Json &multipliers = m_options[index]["sizeMultipliers"];
    // The temporary string lives until the end of this statement, so the pointer is good for the
    // call but must not be kept.
    const QString stored = memberText(multipliers, sizeId.toStdString().c_str());
    return stored.isEmpty() ? QStringLiteral("1") : stored;
}

QString ModifierGroupDraft::componentId(qsizetype index) const
{
    return index >= 0 && index < m_options.size() ? memberText(m_options[index], "componentId") : QString();
}

bool ModifierGroupDraft::isValid() const
{
    if (name.trimmed().isEmpty())
        return false;
    // One named option is enough; a name made only of spaces does not count.
    for (const Json &entry : m_options) {
        if (!memberText(entry, "name").trimmed().isEmpty())
            return true;
    }
    return false;
}

Json ModifierGroupDraft::fields() const
{
    Json modifiers = Json::array();
    for (const Json &entry : m_options) {
        const QString optionName = memberText(entry, "name");
        // Skips the same blank names that isValid ignores, so a row added and left empty is not
        // saved.
        if (optionName.trimmed().isEmpty())
            continue;
        const Json price = entry.value("priceDelta", Json());
        // Rebuilt from five keys; any other key of the stored option is not sent. A missing
        // component or quantity goes out as null. The option's name is sent as typed, while the
        // group's name is trimmed.
        modifiers.push_back(Json{{"name", optionName},
                                 {"priceDelta", price.is_number() ? price : Json(0)},
                                 {"componentId", entry.value("componentId", Json())},
                                 {"componentQty", entry.value("componentQty", Json())},
                                 {"sizeMultipliers", entry.value("sizeMultipliers", Json::object())}});
    }
    // Limits that do not read as whole numbers fall back here: a maximum of "2.5" is saved as 1.
    return Json{{"name", name.trimmed()},
                {"minSelect", wholeOr(minText, 0)},
                {"maxSelect", wholeOr(maxText, 1)},
                {"modifiers", modifiers}};
}

} // namespace velk::office
