#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::i18n {
struct PromotionsL;
}

namespace velk::office {

// A promotion as its form edits it. Each kind asks for its own fields; a
// field the chosen kind hides keeps its value (it is back when the user
// returns to its kind) but is never sent.
class PromotionDraft
{
public:
    enum class Kind { Gift, Combo, Suggest };

    // From the stored promotion; none for a new one.
    explicit PromotionDraft(std::optional<Json> row = std::nullopt);

    // The stored kind as the form reads it: absent is a gift, "combo" a
    // combo, any other value a suggestion (as the list labels it).
    static Kind kindOf(const Json &row);
    static QString kindKey(Kind kind);
    // The list's label of a stored kind: exactly "gift" a gift, exactly
    // "combo" a combo, anything else a suggestion.
    static QString kindLabel(const Json &row, const PromotionsL &texts);

    QString name;
    Kind kind = Kind::Gift;
    bool active = true;
    // The two amounts as their fields show them: whole units, grouped.
    QString minSubtotalText;
    QString rewardPriceText;
    QString rewardProductId;

    // The products in the order they were switched on.
    const QStringList &triggerIds() const { return m_triggerIds; }
    const QStringList &comboIds() const { return m_comboIds; }
    // Switching on appends the product, switching off removes it.
    void toggleTrigger(const QString &productId);
    void toggleCombo(const QString &productId);

    // A name; a product for a gift or a suggestion; one product in a combo.
    bool isValid() const;
    // The save body without `id`, and what the unsaved-changes guard
    // compares: name, kind, isActive, minSubtotal, triggerProductIds,
    // rewardProductId, rewardPrice, comboProductIds, each kind sending only
    // its own. The amounts are read back from their fields: empty is none,
    // "0" is 0.
    Json fields() const;

    const std::optional<Json> &row() const { return m_row; }

private:
    std::optional<Json> m_row;
    QStringList m_triggerIds;
    QStringList m_comboIds;
};

} // namespace velk::office
