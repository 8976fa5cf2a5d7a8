/*
 * Builds one editable recipe row and passes each edit to the callbacks in Actions, keeping no
 * recipe data of its own. The constructor takes the starting choice and quantity from the row;
 * later setRow refreshes the picker and unit, and setPlace renames the widgets for their position.
 * What an edit means for the recipe is left to the owner that supplied the callbacks.
 */
#include "office/ui/product_recipe_line.h"

#include "core/numbers/grouped_decimal_input_formatter.h"
#include "i18n/products_l.h"
#include "kit/formatted_line_edit.h"
#include "kit/icons.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_search_picker.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace velk::office {

namespace {

constexpr int kQuantityWidth = 160;
constexpr int kRemoveWidth = 48;

} // namespace

ProductRecipeLine::ProductRecipeLine(const RecipeRow &row, Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    const ProductsL &t = productsL();
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // The picker holds a plain callback, not a connection that ends with the receiver, so the
    // callback checks that the line still exists.
    QPointer<ProductRecipeLine> self(this);
    m_picker = new OfficeSearchPicker(
        row.componentId.isEmpty() ? QVariant() : QVariant(row.componentId), {},
        [self](const QVariant &picked) {
            // An action may be left empty: calling an empty std::function would throw
            // std::bad_function_call.
            if (self && self->m_actions.picked)
                self->m_actions.picked(picked.toString());
        },
        t.component, this);

    auto *quantityBox = new QWidget(this);
    auto *quantityLine = new QHBoxLayout(quantityBox);
    quantityLine->setContentsMargins(0, 0, 0, 0);
    quantityLine->setSpacing(4);
    m_quantity = settingsLineEdit(t.quantity, quantityBox);
    m_quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Filled before textChanged is connected below, so the starting text is not reported as typed.
    m_quantity->setText(row.quantityText);
    FormattedLineEdit::attach(m_quantity, std::make_shared<GroupedDecimalInputFormatter>(3));
    m_unit = plainLabel(QString(), 14, 400, palette::officeSecondary, quantityBox);
    quantityLine->addWidget(m_quantity, 1);
    quantityLine->addWidget(m_unit);
    quantityBox->setFixedWidth(kQuantityWidth);

    m_remove = new OfficeIconButton(kit::icon::close, 18, rgba(palette::officeSecondary), 18, this);
    m_remove->setFixedWidth(kRemoveWidth);
    line->addWidget(m_picker, 1);
    line->addWidget(quantityBox);
    line->addWidget(m_remove);

    // The field's own text, not the signal's: a keystroke the formatter
    // refuses (a fourth decimal) is reported after the corrected text.
    connect(m_quantity, &QLineEdit::textChanged, this, [this] {
        if (m_actions.typed)
            m_actions.typed(m_quantity->text());
    });
    connect(m_remove, &QAbstractButton::clicked, this, [this] {
        if (m_actions.removed)
            m_actions.removed();
    });
}

void ProductRecipeLine::setRow(const RecipeRow &row, const QList<OfficeOption> &options, const QString &unit)
{
    m_picker->setOptions(options);
    m_picker->setSelected(row.componentId.isEmpty() ? QVariant() : QVariant(row.componentId));
    m_unit->setText(unit);
    // The box around field and unit has a fixed width, so hiding an empty unit widens the field
    // and leaves the columns in place.
    m_unit->setVisible(!unit.isEmpty());
}

void ProductRecipeLine::setPlace(const QString &prefix, qsizetype index)
{
    // Names follow the current position: prefix "productRecipe" and index 2 give
    // "productRecipeLine-2". They must be set again when a removal shifts the lines.
    setObjectName(QStringLiteral("%1Line-%2").arg(prefix).arg(index));
    m_picker->setObjectName(QStringLiteral("%1Component-%2").arg(prefix).arg(index));
    m_quantity->setObjectName(QStringLiteral("%1Qty-%2").arg(prefix).arg(index));
    m_remove->setObjectName(QStringLiteral("%1Remove-%2").arg(prefix).arg(index));
}

} // namespace velk::office
