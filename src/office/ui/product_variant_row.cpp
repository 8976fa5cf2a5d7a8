/*
 * Edits one size of a product in either of two forms: a free variant with a typed name and a
 * remove button, or a size of a scale with a tick box. Which form it is depends on m_freeKey and
 * stays fixed from construction. Fields write straight into the draft's variant, found anew
 * through variantKey on each edit, while sync works the other way and shows the ticks, the visible
 * parts and the size's own recipe. Typing does not repaint; ticking, removing and changes to the
 * recipe's rows or components do.
 */
#include "office/ui/product_variant_row.h"

#include "core/numbers/format.h"
#include "core/numbers/money_input_formatter.h"
#include "i18n/products_l.h"
#include "i18n/size_scales_l.h"
#include "i18n/string_table.h"
#include "kit/formatted_line_edit.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/office/office_check_row.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "office/product_draft.h"
#include "office/stock_captions.h"
#include "office/ui/keyed_rows.h"
#include "office/ui/product_recipe_line.h"
#include "office/ui/product_recipe_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// Fixed widths line the columns up from row to row; the name or tick box takes the space that is
// left.
constexpr int kPriceWidth = 130;
constexpr int kMultiplierWidth = 90;
constexpr int kVariantRemoveWidth = 48;
constexpr int kRecipeIndent = 24;

} // namespace

// The key must not be 0: build and variantKey read 0 as the sign of a scale row.
ProductVariantRow::ProductVariantRow(ProductDraft &draft, quint64 variantKey, std::function<void()> repaint,
                                     QWidget *parent)
    : QWidget(parent)
    , m_draft(draft)
    , m_repaint(std::move(repaint))
    , m_freeKey(variantKey)
{
    build();
}

// Leaves m_freeKey unset; the row then stands for the size itself, which may or may not have a
// variant in the draft.
ProductVariantRow::ProductVariantRow(ProductDraft &draft, Json size, std::function<void()> repaint,
                                     QWidget *parent)
    : QWidget(parent)
    , m_draft(draft)
    , m_repaint(std::move(repaint))
    , m_size(std::move(size))
{
    build();
}

void ProductVariantRow::build()
{
    const SizeScalesL &s = sizeScalesL();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *line = new QHBoxLayout;
    line->setSpacing(8);

    if (m_freeKey) {
        m_name = settingsLineEdit(s.sizeNameHint, this);
        // Set before the handler is connected: the handler uses m_recipeCaption, which is created
        // further down.
        if (const ProductVariantDraft *variant = m_draft.sizes().variant(m_freeKey))
            m_name->setText(variant->name);
        line->addWidget(settingsFieldWithClear(m_name, this), 1);
        connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (ProductVariantDraft *variant = m_draft.sizes().variant(m_freeKey))
                variant->name = text;
            // The caption is updated here because typing a name asks for no repaint that would
            // bring it up to date.
            m_recipeCaption->setText(fmt(sizeScalesL().recipeFor, {{QStringLiteral("size"), text}}));
        });
    } else {
        m_check = new OfficeCheckRow(memberText(m_size, "name"), false, this);
        m_check->setGreyWhenUnchecked(true);
        line->addWidget(m_check, 1);
        connect(m_check, &QAbstractButton::clicked, this, [this] {
            // The new state is the opposite of what the draft holds, not of what the box shows,
            // since a button may have switched its own mark before clicked arrives. The repaint
            // then sets the box from the draft.
            m_draft.toggleSize(m_size, !ticked());
            m_repaint();
        });
    }

    m_price = settingsLineEdit(s.price, this);
    m_price->setInputMethodHints(Qt::ImhDigitsOnly);
    FormattedLineEdit::attach(m_price, std::make_shared<MoneyInputFormatter>());
    m_price->setFixedWidth(kPriceWidth);
    line->addWidget(m_price);

    m_multiplierBox = new QWidget(this);
    auto *multiplierLine = new QHBoxLayout(m_multiplierBox);
    multiplierLine->setContentsMargins(0, 0, 0, 0);
    multiplierLine->setSpacing(4);
    multiplierLine->addWidget(
        plainLabel(QStringLiteral("× "), 14, 400, palette::officeSecondary, m_multiplierBox));
    m_multiplier = settingsLineEdit(QStringLiteral("1"), m_multiplierBox);
    m_multiplier->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    multiplierLine->addWidget(m_multiplier, 1);
    m_multiplierBox->setFixedWidth(kMultiplierWidth);
    line->addWidget(m_multiplierBox);

    if (m_freeKey) {
        m_remove = new OfficeIconButton(kit::icon::close, 18, rgba(palette::officeSecondary), 18, this);
        m_remove->setFixedWidth(kVariantRemoveWidth);
        line->addWidget(m_remove);
        connect(m_remove, &QAbstractButton::clicked, this, [this] {
            // The draft loses the variant first, so the repaint no longer finds its key and the
            // row can go.
            m_draft.sizes().removeVariant(m_freeKey);
            m_repaint();
        });
    } else {
        // A scale's size goes by unticking: the remove button's place stays
        // empty so the columns line up.
        m_gap = new QWidget(this);
        m_gap->setFixedWidth(kVariantRemoveWidth);
        line->addWidget(m_gap);
    }
    column->addLayout(line);

    m_recipeBox = new QWidget(this);
    auto *recipe = new QVBoxLayout(m_recipeBox);
    recipe->setContentsMargins(kRecipeIndent, 0, 0, 0);
    recipe->setSpacing(6);
    m_recipeCaption = wrappedLabel(QString(), 12, 400, palette::officeSecondary, m_recipeBox);
    recipe->addWidget(m_recipeCaption);
    auto *lines = new QWidget(m_recipeBox);
    m_recipeColumn = new QVBoxLayout(lines);
    m_recipeColumn->setContentsMargins(0, 0, 0, 0);
    m_recipeColumn->setSpacing(6);
    recipe->addWidget(lines);
    m_recipeAdd = new KitButton(
        productsL().component,
        {.kind = KitButton::Kind::Text, .label = rgba(palette::actionFill), .icon = kit::icon::add},
        m_recipeBox);
    auto *addLine = new QHBoxLayout;
    addLine->addWidget(m_recipeAdd);
    addLine->addStretch(1);
    recipe->addLayout(addLine);
    column->addWidget(m_recipeBox);

    // Both read the field's own text: a keystroke its formatter corrects is
    // reported again, after the corrected text, with what was typed.
    connect(m_price, &QLineEdit::textChanged, this, [this] {
        if (ProductVariantDraft *variant = m_draft.sizes().variant(variantKey()))
            variant->fullPrice = parseMoneyInput(m_price->text());
    });
    connect(m_multiplier, &QLineEdit::textChanged, this, [this] {
        if (ProductVariantDraft *variant = m_draft.sizes().variant(variantKey()))
            variant->setMultiplierText(m_multiplier->text());
    });
    connect(m_recipeAdd, &QAbstractButton::clicked, this, [this] {
        // The list can be missing, for instance when the size has no variant; then nothing is
        // added and nothing repaints.
        if (QList<RecipeRow> *rows = m_draft.recipeRows(variantKey())) {
            rows->append(RecipeRow::blank());
            m_repaint();
        }
    });
}

quint64 ProductVariantRow::variantKey() const
{
    // A free row's key never changes. A scale row asks the draft which variant stands for its
    // size, and 0 means the size is unticked.
    if (m_freeKey)
        return m_freeKey;
    const ProductVariantDraft *variant = m_draft.sizes().variantOfSize(memberText(m_size, "id"));
    return variant ? variant->key : 0;
}

bool ProductVariantRow::ticked() const
{
    // A free row counts as ticked throughout, since its own key is not 0.
    return variantKey() != 0;
}

// A line takes its variant's values when it first shows it (a size ticked
// again is a new variant); after that its fields hold what is typed.
void ProductVariantRow::showVariantValues()
{
    const quint64 key = variantKey();
    // Still the same variant: leave the fields alone, or a repaint would overwrite text being
    // typed, such as a half-entered multiplier.
    if (key == m_shownKey)
        return;
    // Recorded even when it is 0. A size shown with key 5, unticked and ticked again as key 6 goes
    // 5, 0, 6, and the fields are filled afresh for 6.
    m_shownKey = key;
    const ProductVariantDraft *variant = key ? m_draft.sizes().variant(key) : nullptr;
    if (!variant)
        return;
    // Without the blockers setText would run the handlers from build and write the formatted text
    // back over the variant's values.
    const QSignalBlocker quietPrice(m_price);
    const QSignalBlocker quietMultiplier(m_multiplier);
    m_price->setText(formatMoneyInput(variant->fullPrice));
    m_multiplier->setText(ProductVariantDraft::trimNum(variant->recipeMultiplier));
}

QList<ProductRecipeLine *> ProductVariantRow::recipeLines() const
{
    QList<ProductRecipeLine *> out;
    // Read from the layout to get the lines in the order shown; the hash m_recipeLines has none.
    for (int i = 0; i < m_recipeColumn->count(); ++i) {
        if (auto *line = qobject_cast<ProductRecipeLine *>(m_recipeColumn->itemAt(i)->widget()))
            out.append(line);
    }
    return out;
}

// Brings the row in line with the draft and is safe to repeat, as the price and multiplier are
// refilled only for a new variant. setPlace should run first, because the recipe lines are named
// after m_place.
void ProductVariantRow::sync()
{
    showVariantValues();
    const quint64 key = variantKey();
    const ProductVariantDraft *variant = key ? m_draft.sizes().variant(key) : nullptr;
    const bool perSize = m_draft.isDish() && m_draft.sizes().recipePerSize();
    // Only scale rows have a tick box; in a free row m_check is null.
    if (m_check) {
        const QSignalBlocker quiet(m_check);
        m_check->setChecked(variant != nullptr);
    }
    m_price->setVisible(variant != nullptr);
    // Multiplier and own recipe exclude each other: one scales the shared recipe for this size,
    // the other replaces it. An unticked size shows neither, and no price.
    m_multiplierBox->setVisible(variant != nullptr && !perSize);
    m_recipeBox->setVisible(variant != nullptr && perSize);
    if (!variant || !perSize) {
        QList<quint64> none;
        // An empty key list removes the recipe lines left from an earlier state. With no keys
        // there is no line to create, so the factory has nothing to return.
        syncKeyedRows(m_recipeColumn, 0, m_recipeLines, none, [](quint64) { return nullptr; });
        return;
    }

    // Needed here as well as in the name handler: a scale row has no name field, and a free row's
    // caption is still empty until something is typed.
    m_recipeCaption->setText(fmt(sizeScalesL().recipeFor, {{QStringLiteral("size"), variant->name}}));
    QList<quint64> keys;
    for (const RecipeRow &row : variant->recipe)
        keys.append(row.key);
    // Both keys are captured by value, the variant's and the recipe row's, and looked up again on
    // each call. Pointers would not survive changes to the lists, and recipeRows can return null
    // once the variant is gone.
    syncKeyedRows(m_recipeColumn, 0, m_recipeLines, keys, [this, key](quint64 rowKey) {
        const RecipeRow *row = findRecipeRow(*m_draft.recipeRows(key), rowKey);
        ProductRecipeLine::Actions actions{
            .picked =
                [this, key, rowKey](const QString &id) {
                    QList<RecipeRow> *rows = m_draft.recipeRows(key);
                    if (RecipeRow *line = rows ? findRecipeRow(*rows, rowKey) : nullptr) {
                        line->componentId = id;
                        // A different component can change the unit behind the quantity, so this
                        // edit repaints where typing does not.
                        m_repaint();
                    }
                },
            // A size's own quantity changes no cost line: nothing repaints.
            .typed =
                [this, key, rowKey](const QString &text) {
                    QList<RecipeRow> *rows = m_draft.recipeRows(key);
                    if (RecipeRow *line = rows ? findRecipeRow(*rows, rowKey) : nullptr)
                        line->setQuantityText(text);
                },
            .removed =
                [this, key, rowKey] {
                    if (QList<RecipeRow> *rows = m_draft.recipeRows(key)) {
                        rows->removeIf([rowKey](const RecipeRow &line) { return line.key == rowKey; });
                        m_repaint();
                    }
                },
        };
        return new ProductRecipeLine(*row, std::move(actions), m_recipeColumn->parentWidget());
    });
    // Taken from the recipe section so that a size's own recipe offers the same components under
    // the same labels as the shared one.
    const QList<OfficeOption> options = ProductRecipeSection::componentOptions(m_draft);
    for (qsizetype i = 0; i < variant->recipe.size(); ++i) {
        const RecipeRow &row = variant->recipe[i];
        ProductRecipeLine *line = m_recipeLines.value(row.key);
        line->setRow(row, options, ProductRecipeSection::componentUnit(m_draft, row.componentId));
        // Two positions go into the name: the first recipe line of the size at place 2 becomes
        // "productSize2RecipeLine-0".
        line->setPlace(QStringLiteral("productSize%1Recipe").arg(m_place), i);
    }
}

void ProductVariantRow::setPlace(qsizetype index)
{
    m_place = index;
    setObjectName(QStringLiteral("productSize-%1").arg(index));
    // The name field and the remove button exist in free rows and the tick box in scale rows, so
    // these are checked; the other widgets are built for both.
    if (m_name)
        m_name->setObjectName(QStringLiteral("productSizeName-%1").arg(index));
    if (m_check)
        m_check->setObjectName(QStringLiteral("productSizeCheck-%1").arg(index));
    m_price->setObjectName(QStringLiteral("productSizePrice-%1").arg(index));
    m_multiplier->setObjectName(QStringLiteral("productSizeMultiplier-%1").arg(index));
    if (m_remove)
        m_remove->setObjectName(QStringLiteral("productSizeRemove-%1").arg(index));
    m_recipeAdd->setObjectName(QStringLiteral("productSize%1RecipeAdd").arg(index));
}

} // namespace velk::office
