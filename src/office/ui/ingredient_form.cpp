/*
 * Edits one ingredient through an IngredientDraft: each field writes its text into the draft, and
 * the draft supplies the values and the validity the base form asks for. A prepared item also gets
 * recipe rows, where row i of the layout stands for row i of the draft's recipe. Adding, removing
 * and picking change the draft first and the widgets second, then call changed(), which updates
 * the warning and calls follow(). Rows hold their index for life, so a removal rebuilds them all.
 */
#include "office/ui/ingredient_form.h"

#include "core/numbers/grouped_decimal_input_formatter.h"
#include "i18n/ingredients_l.h"
#include "i18n/string_table.h"
#include "kit/formatted_line_edit.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/office/office_field.h"
#include "kit/office/office_form_columns.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_search_picker.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "office/stock_captions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// The input hint merely suggests a keyboard layout to on-screen keyboards; the attached formatter
// is what works on the typed text. Callers allow 3 decimals for quantities and 2 for the cost.
QLineEdit *decimalEdit(const QString &text, const QString &hint, int decimals, QWidget *parent)
{
    QLineEdit *edit = settingsLineEdit(hint, parent);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    edit->setText(text);
    FormattedLineEdit::attach(edit, std::make_shared<GroupedDecimalInputFormatter>(decimals));
    return edit;
}

} // namespace

// The base is initialised before the members, so item.has_value() is read before the item is moved
// into the draft.
IngredientForm::IngredientForm(const QString &title, std::optional<Json> item, bool prepared,
                               QList<Json> components, QWidget *parent)
    : OfficeEditorForm({.title = title,
                        .save = ingredientsL().save,
                        .remove = ingredientsL().deleteLabel,
                        .back = ingredientsL().cancel},
                       item.has_value(), parent)
    , m_draft(std::move(item), prepared)
    , m_components(std::move(components))
{
    setObjectName(QStringLiteral("ingredientForm"));
    // Covers the names given below and in recipeRow(), such as "recipeQty-0". A widget renamed
    // outside these prefixes would no longer match.
    new ScreenPlaces(this, QStringLiteral("ingredient form"), [](const QString &name) {
        return name.startsWith(u"ingredient") || name.startsWith(u"recipe") || name == u"formSave";
    });
    const IngredientsL &t = ingredientsL();
    QWidget *content = body();

    m_name = settingsLineEdit(QString(), content);
    m_name->setObjectName(QStringLiteral("ingredientName"));
    m_name->setText(m_draft.name);
    auto *nameField = new OfficeField(t.name, settingsFieldWithClear(m_name, content), content);
    m_unit = settingsLineEdit(t.unitHint, content);
    m_unit->setObjectName(QStringLiteral("ingredientUnit"));
    m_unit->setText(m_draft.unit);
    auto *unitField = new OfficeField(t.unit, settingsFieldWithClear(m_unit, content), content);
    m_minQuantity = decimalEdit(m_draft.minQuantityText, QString(), 3, content);
    m_minQuantity->setObjectName(QStringLiteral("ingredientMinimum"));
    auto *minimumField =
        new OfficeField(t.minQuantity, settingsFieldWithClear(m_minQuantity, content), content);
    m_cost = decimalEdit(m_draft.costText, QString(), 2, content);
    m_cost->setObjectName(QStringLiteral("ingredientCost"));
    auto *costField = new OfficeField(t.cost, settingsFieldWithClear(m_cost, content), content);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // For a raw ingredient m_rowsBox, m_rowsColumn and m_warning stay null, which is why the
    // methods below test them before use.
    if (m_draft.prepared()) {
        auto *recipe = new QWidget(content);
        auto *recipeColumn = new QVBoxLayout(recipe);
        recipeColumn->setContentsMargins(0, 0, 0, 0);
        recipeColumn->setSpacing(8);
        recipeColumn->addWidget(wrappedLabel(t.recipeCaption, 12, 400, palette::officeSecondary, recipe));
        // The box holds nothing but recipe rows. The add button and the warning stay outside it,
        // so rebuildRows() can empty the whole layout and positions in it equal recipe indexes.
        m_rowsBox = new QWidget(recipe);
        m_rowsColumn = new QVBoxLayout(m_rowsBox);
        m_rowsColumn->setContentsMargins(0, 0, 0, 0);
        m_rowsColumn->setSpacing(8);
        recipeColumn->addWidget(m_rowsBox);
        auto *add = new KitButton(
            t.ingredient,
            {.kind = KitButton::Kind::Text, .label = rgba(palette::actionFill), .icon = kit::icon::add},
            recipe);
        add->setObjectName(QStringLiteral("recipeAdd"));
        connect(add, &QAbstractButton::clicked, this, &IngredientForm::addRow);
        auto *addLine = new QHBoxLayout;
        addLine->addWidget(add);
        addLine->addStretch(1);
        recipeColumn->addLayout(addLine);
        m_warning = wrappedLabel(t.recipeMissing, 13, 400, palette::error, recipe);
        m_warning->setObjectName(QStringLiteral("recipeWarning"));
        recipeColumn->addWidget(m_warning);
        column->addWidget(new OfficeFormColumns({nameField, unitField, minimumField, costField}, {recipe},
                                                std::nullopt, t.recipe));
        rebuildRows();
    } else {
        column->addWidget(new OfficeFormColumns({nameField, unitField}, {costField, minimumField}));
    }

    // Connected after the fields were filled, so the draft's own text does not come back as an
    // edit.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.name = text;
        changed();
    });
    connect(m_unit, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.unit = text;
        changed();
    });
    // The text goes into the draft as it stands in the field; no number is parsed here, so a
    // half-typed value is kept too.
    connect(m_minQuantity, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.minQuantityText = text;
        changed();
    });
    connect(m_cost, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.costText = text;
        changed();
    });
    // Brings the warning and the form in line with the initial draft, since no signal has fired
    // for it.
    changed();

    // A new ingredient starts with the cursor in its name. The zero timer waits for the event
    // loop, because the form is still being constructed here; the timer is dropped if the field
    // dies first.
    if (!m_draft.item()) {
        QTimer::singleShot(0, m_name, [edit = QPointer<QLineEdit>(m_name)] {
            if (edit)
                edit->setFocus();
        });
    }
}

// Walks the layout rather than the box's children: rows awaiting deletion are still children but
// have already left the layout. Without a recipe the list is empty.
QList<QWidget *> IngredientForm::recipeRows() const
{
    QList<QWidget *> rows;
    for (int i = 0; m_rowsColumn && i < m_rowsColumn->count(); ++i) {
        if (QWidget *row = m_rowsColumn->itemAt(i)->widget())
            rows.append(row);
    }
    return rows;
}

// Reads the draft to decide on the warning, so callers must have updated the draft before calling.
void IngredientForm::changed()
{
    if (m_warning)
        m_warning->setVisible(!m_draft.hasComponent());
    follow();
}

void IngredientForm::addRow()
{
    if (!m_rowsColumn)
        return;
    m_draft.addRow();
    // The row just added is the last one: with two rows before, the size is now 3 and the new
    // widget gets index 2. Existing rows keep their indexes and need no rebuild.
    m_rowsColumn->addWidget(recipeRow(m_draft.recipe().size() - 1));
    changed();
}

void IngredientForm::removeRow(qsizetype index)
{
    m_draft.removeRow(index);
    // Removing row 1 of three turns row 2 into row 1, but its handlers and object names would
    // still say 2. Rebuilding gives each row its new index.
    rebuildRows();
    changed();
}

void IngredientForm::pickComponent(qsizetype index, const QString &componentId)
{
    m_draft.setComponent(index, componentId);
    // value() yields null for an index beyond the rows, so then no widget is touched. Setting the
    // picker here also makes a choice made from code visible.
    if (QWidget *row = recipeRows().value(index)) {
        if (auto *picker = row->findChild<OfficeSearchPicker *>())
            picker->setSelected(componentId);
    }
    changed();
}

void IngredientForm::rebuildRows()
{
    if (!m_rowsColumn)
        return;
    // takeAt() passes ownership of the layout item but not of its widget, so the two are disposed
    // of separately.
    while (QLayoutItem *item = m_rowsColumn->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            // The row remains a child of the box until the event loop deletes it; hidden, it does
            // not show among the new rows.
            row->hide();
            // Deletion must wait, since this can run inside the click handler of the row's own
            // remove button.
            row->deleteLater();
        }
        delete item;
    }
    for (qsizetype i = 0; i < m_draft.recipe().size(); ++i)
        m_rowsColumn->addWidget(recipeRow(i));
}

// The index must already exist in the draft, which supplies the chosen component and the quantity.
// It is fixed in the handlers and names from here on.
QWidget *IngredientForm::recipeRow(qsizetype index)
{
    const IngredientsL &t = ingredientsL();
    QList<OfficeOption> options;
    for (const Json &component : m_components)
        options.append({memberText(component, "id"), memberText(component, "name")});
    const QString chosen = m_draft.componentId(index);
    auto *row = new QWidget(m_rowsBox);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // The picker's callback is a plain function, not a Qt connection, so it needs its own guard
    // against a destroyed form.
    QPointer<IngredientForm> self(this);
    auto *picker = new OfficeSearchPicker(
        chosen.isEmpty() ? QVariant() : QVariant(chosen), options,
        [self, index](const QVariant &picked) {
            if (self)
                self->pickComponent(index, picked.toString());
        },
        t.ingredient, row);
    picker->setObjectName(QStringLiteral("recipeComponent-%1").arg(index));
    QLineEdit *quantity = decimalEdit(m_draft.quantityText(index), t.quantity, 3, row);
    quantity->setObjectName(QStringLiteral("recipeQty-%1").arg(index));
    QWidget *quantityField = settingsFieldWithClear(quantity, row);
    quantityField->setFixedWidth(110);
    auto *remove = new OfficeIconButton(kit::icon::close, 18, rgba(palette::officeSecondary), 18, row);
    remove->setObjectName(QStringLiteral("recipeRemove-%1").arg(index));
    line->addWidget(picker, 1);
    line->addWidget(quantityField);
    line->addWidget(remove);
    // Skips changed(), so typing a quantity leaves the warning's visibility as it was.
    connect(quantity, &QLineEdit::textChanged, this, [this, index](const QString &text) {
        m_draft.setQuantityText(index, text);
        follow();
    });
    connect(remove, &QAbstractButton::clicked, this, [this, index] { removeRow(index); });
    return row;
}

ConfirmRequest IngredientForm::deleteQuestion() const
{
    const IngredientsL &t = ingredientsL();
    // Takes the name from the field, so an unsaved rename already appears in the question.
    return {.title = fmt(t.deleteTitle, {{QStringLiteral("name"), m_name->text()}}),
            .message = t.deleteMessage,
            .confirmLabel = t.deleteLabel,
            .cancelLabel = t.cancel};
}

} // namespace velk::office
