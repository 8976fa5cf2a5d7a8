/*
 * Edits the draft's recipe through a list of component lines and shows what a portion costs. Data
 * runs in a circle: a line's callback changes the draft, then calls m_repaint, and sync reads the
 * draft back into the widgets. Lines are matched to recipe rows by row key, not by position, so
 * adding or removing one row leaves the others' widgets alone. The constructor creates no lines
 * and no cost text, so sync has to run before the section shows the draft.
 */
#include "office/ui/product_recipe_section.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "i18n/l.h"
#include "i18n/products_l.h"
#include "i18n/string_table.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "office/product_draft.h"
#include "office/stock_captions.h"
#include "office/ui/keyed_rows.h"
#include "office/ui/product_recipe_line.h"
#include "sync/offline_store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// Empty while the store has no menu; sync trims the space this would leave after the amount.
QString currency()
{
    const auto menu = OfflineStore::instance().menu();
    return menu ? menu->currency : QString();
}

} // namespace

// The draft is held by reference and must outlive the section. The repaint function is called
// without a check, so it must not be empty.
ProductRecipeSection::ProductRecipeSection(ProductDraft &draft, std::function<void()> repaint,
                                           QWidget *parent)
    : QWidget(parent)
    , m_draft(draft)
    , m_repaint(std::move(repaint))
{
    const ProductsL &t = productsL();
    setObjectName(QStringLiteral("productRecipe"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(wrappedLabel(t.recipeTitle, 12, 400, palette::officeSecondary, this));
    column->addWidget(wrappedLabel(t.recipeHint, 12, 400, palette::officeSecondary, this));
    m_empty = wrappedLabel(t.noComponents, 12, 400, palette::officeSecondary, this);
    m_empty->setObjectName(QStringLiteral("productRecipeEmpty"));
    column->addWidget(m_empty);
    auto *lines = new QWidget(this);
    m_linesColumn = new QVBoxLayout(lines);
    m_linesColumn->setContentsMargins(0, 0, 0, 0);
    m_linesColumn->setSpacing(8);
    column->addWidget(lines);
    m_add = new KitButton(
        t.component,
        {.kind = KitButton::Kind::Text, .label = rgba(palette::actionFill), .icon = kit::icon::add}, this);
    m_add->setObjectName(QStringLiteral("productRecipeAdd"));
    auto *addLine = new QHBoxLayout;
    addLine->addWidget(m_add);
    addLine->addStretch(1);
    column->addLayout(addLine);
    m_cost = plainLabel(QString(), 14, 600, palette::officeText, this);
    m_cost->setObjectName(QStringLiteral("productRecipeCost"));
    column->addWidget(m_cost);

    connect(m_add, &QAbstractButton::clicked, this, [this] {
        // Only the draft gets the new row here; its widget is made when sync meets a key that has
        // no line yet.
        m_draft.recipeRows()->append(RecipeRow::blank());
        m_repaint();
    });
}

QList<OfficeOption> ProductRecipeSection::componentOptions(const ProductDraft &draft)
{
    QList<OfficeOption> options;
    for (const Json &component : draft.components()) {
        // The id is the option's value and the text is for reading: a component "Flour" measured
        // in kilograms reads like "Flour (kg)".
        options.append({memberText(component, "id"), memberText(component, "name") + QStringLiteral(" (") +
                                                         componentUnit(draft, memberText(component, "id")) +
                                                         u')'});
    }
    return options;
}

QString ProductRecipeSection::componentUnit(const ProductDraft &draft, const QString &componentId)
{
    // A line with nothing chosen yet has an empty id and skips the lookup. An id the draft no
    // longer knows ends the same way, with an empty unit.
    const Json *component = componentId.isEmpty() ? nullptr : draft.component(componentId);
    if (!component)
        return QString();
    return unitLabel(memberText(*component, "unit"), {l().unitKg, l().unitG, l().unitL, l().unitMl});
}

QList<ProductRecipeLine *> ProductRecipeSection::lines() const
{
    QList<ProductRecipeLine *> out;
    // Walks the layout because it holds the lines from top to bottom, while the m_lines hash has
    // no order.
    for (int i = 0; i < m_linesColumn->count(); ++i) {
        if (auto *line = qobject_cast<ProductRecipeLine *>(m_linesColumn->itemAt(i)->widget()))
            out.append(line);
    }
    return out;
}

void ProductRecipeSection::sync()
{
    const ProductsL &t = productsL();
    const QList<RecipeRow> &rows = m_draft.recipe();
    const bool noComponents = m_draft.components().isEmpty();
    // The hint needs both lists empty: rows whose components are gone stay on screen and can still
    // be removed, though no new row can be added.
    m_empty->setVisible(noComponents && rows.isEmpty());
    m_add->setVisible(!noComponents);

    QList<quint64> keys;
    for (const RecipeRow &row : rows)
        keys.append(row.key);
    // The callbacks capture the row's key, not a pointer to it, because adding or removing rows
    // can move the list's elements. Each call finds the row again and does nothing if it has gone.
    syncKeyedRows(m_linesColumn, 0, m_lines, keys, [this](quint64 key) {
        const RecipeRow *row = findRecipeRow(*m_draft.recipeRows(), key);
        ProductRecipeLine::Actions actions{
            .picked =
                [this, key](const QString &id) {
                    if (RecipeRow *line = findRecipeRow(*m_draft.recipeRows(), key)) {
                        line->componentId = id;
                        m_repaint();
                    }
                },
            .typed =
                [this, key](const QString &text) {
                    if (RecipeRow *line = findRecipeRow(*m_draft.recipeRows(), key)) {
                        line->setQuantityText(text);
                        // The portion cost depends on the quantity, so every change of text
                        // repaints. The field keeps its cursor and text, as setRow leaves the
                        // quantity alone.
                        m_repaint();
                    }
                },
            .removed =
                [this, key] {
                    m_draft.recipeRows()->removeIf([key](const RecipeRow &line) { return line.key == key; });
                    m_repaint();
                },
        };
        return new ProductRecipeLine(*row, std::move(actions), m_linesColumn->parentWidget());
    });
    // Built once for the whole pass, since every line offers the same components.
    const QList<OfficeOption> options = componentOptions(m_draft);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Relies on syncKeyedRows above having put a line into m_lines for each key; this loop
        // must stay after it.
        ProductRecipeLine *line = m_lines.value(rows[i].key);
        line->setRow(rows[i], options, componentUnit(m_draft, rows[i].componentId));
        line->setPlace(QStringLiteral("productRecipe"), i);
    }

    const Decimal cost = m_draft.recipeCost();
    const QString amount = (formatMoneyExact(cost.roundedWhole()) + u' ' + currency()).trimmed();
    m_cost->setText(fmt(t.portionCost, {{QStringLiteral("cost"), amount}}));
    // Tests the exact cost, not the rounded one in the text: a cost of 0.3 keeps the line visible
    // whatever it rounds to.
    m_cost->setVisible(cost > Decimal());
}

} // namespace velk::office
