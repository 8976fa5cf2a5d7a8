#pragma once

#include "core/json.h"
#include "kit/office/office_editor_form.h"
#include "kit/office/office_option.h"
#include "kit/screen_namespaces.h"
#include "office/promotion_draft.h"

#include <QList>

#include <optional>

class QLabel;
class QLineEdit;

namespace velk::kit {
class OfficeChipFlow;
class OfficeField;
class OfficeFormColumns;
class OfficeSearchField;
class OfficeSearchPicker;
class OfficeSegments;
class ToggleSwitch;
} // namespace velk::kit

namespace velk::office {

// The form page of one promotion: name, kind and the active switch, then
// what the kind asks for — a gift's order amount and product, a combo's set
// price and products, a suggestion's product and triggers. The products of
// a combo or the triggers are chips over the whole menu under one search.
// It closes with the promotion's fields or its delete.
class PromotionForm : public OfficeEditorForm
{
    Q_OBJECT
public:
    // `row`: the stored promotion, none for a new one.
    PromotionForm(const QString &title, std::optional<Json> row, QWidget *parent = nullptr);

    const PromotionDraft &draft() const { return m_draft; }
    QLineEdit *nameEdit() const { return m_name; }
    OfficeSegments *kindChoice() const { return m_kind; }
    QLabel *kindCaption() const { return m_kindCaption; }
    ToggleSwitch *activeSwitch() const { return m_active; }
    QLineEdit *minSubtotalEdit() const { return m_minSubtotal; }
    QLineEdit *rewardPriceEdit() const { return m_rewardPrice; }
    OfficeSearchPicker *productPicker() const { return m_product; }
    OfficeSearchField *chipSearch() const { return m_search; }
    OfficeChipFlow *chips() const { return m_chips; }
    OfficeField *minSubtotalField() const { return m_minSubtotalField; }
    OfficeField *rewardPriceField() const { return m_rewardPriceField; }
    OfficeField *productField() const { return m_productField; }

    void setKind(PromotionDraft::Kind kind);
    void pickProduct(const QString &productId);
    // A chip of the shown list (the triggers or the combo) switched.
    void toggleChip(const QString &productId);

protected:
    Json fields() const override { return m_draft.fields(); }
    bool isValid() const override { return m_draft.isValid(); }
    ConfirmRequest deleteQuestion() const override;

private:
    void showKind();

    PromotionDraft m_draft;
    QList<OfficeOption> m_products;
    QLineEdit *m_name = nullptr;
    OfficeSegments *m_kind = nullptr;
    QLabel *m_kindCaption = nullptr;
    ToggleSwitch *m_active = nullptr;
    QLineEdit *m_minSubtotal = nullptr;
    QLineEdit *m_rewardPrice = nullptr;
    OfficeField *m_minSubtotalField = nullptr;
    OfficeField *m_rewardPriceField = nullptr;
    OfficeField *m_productField = nullptr;
    OfficeSearchPicker *m_product = nullptr;
    QLabel *m_chipsTitle = nullptr;
    QLabel *m_triggersHint = nullptr;
    OfficeSearchField *m_search = nullptr;
    OfficeChipFlow *m_chips = nullptr;
    OfficeFormColumns *m_columns = nullptr;
};

} // namespace velk::office
