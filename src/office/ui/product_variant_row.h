#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace velk::kit {
class KitButton;
class OfficeCheckRow;
class OfficeIconButton;
} // namespace velk::kit

namespace velk::office {

class ProductDraft;
class ProductRecipeLine;

// One line of the product form's sizes: a free variant (its name, price,
// multiplier and remove button) or a size of the chosen scale (ticked or
// not, and when ticked its price and multiplier). With the per-size switch
// a dish's line shows the size's own recipe under it in place of the
// multiplier. The fields live as long as the line: typing in them changes
// the draft and repaints nothing.
class ProductVariantRow : public QWidget
{
    Q_OBJECT
public:
    // A free variant's line.
    ProductVariantRow(ProductDraft &draft, quint64 variantKey, std::function<void()> repaint,
                      QWidget *parent = nullptr);
    // A scale size's line.
    ProductVariantRow(ProductDraft &draft, Json size, std::function<void()> repaint,
                      QWidget *parent = nullptr);

    // Shows the draft's variant of this line.
    void sync();
    void setPlace(qsizetype index);

    QLineEdit *nameEdit() const { return m_name; }
    kit::OfficeCheckRow *check() const { return m_check; }
    QLineEdit *priceEdit() const { return m_price; }
    QLineEdit *multiplierEdit() const { return m_multiplier; }
    QWidget *multiplierField() const { return m_multiplierBox; }
    kit::OfficeIconButton *removeButton() const { return m_remove; }
    QLabel *recipeCaption() const { return m_recipeCaption; }
    kit::KitButton *recipeAddButton() const { return m_recipeAdd; }
    QList<ProductRecipeLine *> recipeLines() const;
    bool ticked() const;

private:
    void build();
    // The variant the line stands for, none for an unticked size.
    quint64 variantKey() const;
    void showVariantValues();

    ProductDraft &m_draft;
    std::function<void()> m_repaint;
    quint64 m_freeKey = 0;
    Json m_size;
    quint64 m_shownKey = 0;
    qsizetype m_place = 0;

    QLineEdit *m_name = nullptr;
    kit::OfficeCheckRow *m_check = nullptr;
    QLineEdit *m_price = nullptr;
    QWidget *m_multiplierBox = nullptr;
    QLineEdit *m_multiplier = nullptr;
    kit::OfficeIconButton *m_remove = nullptr;
    QWidget *m_gap = nullptr;
    QWidget *m_recipeBox = nullptr;
    QLabel *m_recipeCaption = nullptr;
    QVBoxLayout *m_recipeColumn = nullptr;
    QHash<quint64, QPointer<ProductRecipeLine>> m_recipeLines;
    kit::KitButton *m_recipeAdd = nullptr;
};

} // namespace velk::office
