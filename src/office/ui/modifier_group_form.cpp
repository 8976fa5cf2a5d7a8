/*
 * Builds the editing page for a modifier group, with m_draft as the one place where edits live.
 * The constructor fills the fields from the draft, and the fields write their text back as it
 * changes; fields() and isValid() then read the draft, not the widgets. Option rows are tied to
 * the draft by index, which their handlers and object names carry. Removing an option or changing
 * its component therefore updates the draft first, then rebuilds the rows, then calls follow().
 * Adding an option just appends a row, since the earlier indexes still hold.
 */
#include "office/ui/modifier_group_form.h"

#include "core/numbers/format.h"
#include "core/numbers/grouped_decimal_input_formatter.h"
#include "core/numbers/money_input_formatter.h"
#include "i18n/l.h"
#include "i18n/modifiers_l.h"
#include "i18n/size_scales_l.h"
#include "i18n/string_table.h"
#include "kit/flow_layout.h"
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
#include "office/stock_components.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// The labels are handed over by position, in the order kg, g, l, ml; swapping two of them would
// show the wrong unit without any error.
QString unitText(const QString &unit)
{
    return unitLabel(unit, {l().unitKg, l().unitG, l().unitL, l().unitMl});
}

QLineEdit *numberEdit(const QString &text, const QString &hint, QWidget *parent)
{
    // The input hint only suggests a keyboard layout to the platform and rejects nothing, so the
    // draft has to cope with whatever text is typed or pasted.
    QLineEdit *edit = settingsLineEdit(hint, parent);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    edit->setText(text);
    return edit;
}

// A field with a short text of its own before or after it ("× ", "kg").
QWidget *withText(QLineEdit *edit, const QString &text, bool before, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    QLabel *label = plainLabel(text, 14, 400, palette::officeSecondary, box);
    edit->setParent(box);
    if (before)
        line->addWidget(label);
    // The stretch gives the field all the spare width, while the label keeps its natural size on
    // whichever side it stands.
    line->addWidget(edit, 1);
    if (!before)
        line->addWidget(label);
    return box;
}

} // namespace

// The base class is built before the members, so it learns whether there is a stored group before
// m_draft takes the group over.
ModifierGroupForm::ModifierGroupForm(const QString &title, std::optional<Json> group, QList<Json> sizeScales,
                                     QList<Json> components, QWidget *parent)
    : OfficeEditorForm({.title = title,
                        .save = modifiersL().save,
                        .remove = modifiersL().deleteLabel,
                        .back = modifiersL().cancel},
                       group.has_value(), parent)
    , m_draft(std::move(group))
    , m_sizeScales(std::move(sizeScales))
    , m_components(std::move(components))
{
    setObjectName(QStringLiteral("modifierGroupForm"));
    // The prefix "option" covers the controls of all option rows, such as optionName-0 or
    // optionQty-2. Renaming these objects drops them from the reported places.
    new ScreenPlaces(this, QStringLiteral("modifier form"), [](const QString &name) {
        return name == u"groupName" || name == u"formSave" || name == u"modifierAdd" ||
               name.startsWith(u"option");
    });
    const ModifiersL &t = modifiersL();
    QWidget *content = body();

    m_name = settingsLineEdit(QString(), content);
    m_name->setObjectName(QStringLiteral("groupName"));
    m_name->setText(m_draft.name);
    auto *nameField = new OfficeField(t.groupName, settingsFieldWithClear(m_name, content), content);

    m_min = numberEdit(m_draft.minText, QString(), content);
    m_min->setObjectName(QStringLiteral("groupMin"));
    m_max = numberEdit(m_draft.maxText, QString(), content);
    m_max->setObjectName(QStringLiteral("groupMax"));
    auto *limits = new QWidget(content);
    auto *limitsLine = new QHBoxLayout(limits);
    limitsLine->setContentsMargins(0, 0, 0, 0);
    limitsLine->setSpacing(12);
    limitsLine->addWidget(new OfficeField(t.minSelect, settingsFieldWithClear(m_min, limits), limits), 1);
    limitsLine->addWidget(new OfficeField(t.maxSelect, settingsFieldWithClear(m_max, limits), limits), 1);

    m_optionsBox = new QWidget(content);
    m_optionsColumn = new QVBoxLayout(m_optionsBox);
    m_optionsColumn->setContentsMargins(0, 0, 0, 0);
    m_optionsColumn->setSpacing(12);
    auto *add = new KitButton(
        t.option, {.kind = KitButton::Kind::Text, .label = rgba(palette::actionFill), .icon = kit::icon::add},
        content);
    add->setObjectName(QStringLiteral("modifierAdd"));
    connect(add, &QAbstractButton::clicked, this, &ModifierGroupForm::addOption);
    auto *addLine = new QWidget(content);
    auto *addRow = new QHBoxLayout(addLine);
    addRow->setContentsMargins(0, 0, 0, 0);
    addRow->addWidget(add);
    addRow->addStretch(1);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        new OfficeFormColumns({nameField, limits}, {m_optionsBox, addLine}, std::nullopt, t.options));

    // Connected after the stored name was set, so filling the field does not count as an edit.
    // Unlike the limits, a new name calls follow() at once.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.name = text;
        follow();
    });
    // The limits count only when saving: no repaint.
    connect(m_min, &QLineEdit::textChanged, this, [this](const QString &text) { m_draft.minText = text; });
    connect(m_max, &QLineEdit::textChanged, this, [this](const QString &text) { m_draft.maxText = text; });
    // The option rows come from the draft as well, so this one call serves a stored group with
    // options and a new one alike.
    rebuildOptions();
    follow();

    // A new group starts with the cursor in its name. The focus waits for the next turn of the
    // event loop, when the page has had a chance to be put in place, and the pointer check covers
    // a page closed before then.
    if (!m_draft.group()) {
        QTimer::singleShot(0, m_name, [edit = QPointer<QLineEdit>(m_name)] {
            if (edit)
                edit->setFocus();
        });
    }
}

// Goes by the layout and not by the children of m_optionsBox: rows replaced by rebuildOptions()
// stay children until their deferred deletion, but have already left the layout.
QList<QWidget *> ModifierGroupForm::optionRows() const
{
    QList<QWidget *> rows;
    for (int i = 0; i < m_optionsColumn->count(); ++i) {
        if (QWidget *row = m_optionsColumn->itemAt(i)->widget())
            rows.append(row);
    }
    return rows;
}

// Relies on the draft putting the new option last. With two options present the new one gets index
// 2, and rows 0 and 1 keep their widgets and handlers.
void ModifierGroupForm::addOption()
{
    m_draft.addOption();
    const qsizetype index = m_draft.options().size() - 1;
    QWidget *row = optionRow(index);
    m_optionsColumn->addWidget(row);
    // Searched inside the new row, because a removed row still waiting for deletion can carry the
    // same object name elsewhere in the box.
    if (auto *name = row->findChild<QLineEdit *>(QStringLiteral("optionName-%1").arg(index)))
        name->setFocus();
    follow();
}

// The options after the removed one move up by one, but their handlers captured the old index.
// After removing 1 out of 0, 1, 2, the last row would still write to index 2, which no longer
// exists; hence the rebuild.
void ModifierGroupForm::removeOption(qsizetype index)
{
    m_draft.removeOption(index);
    rebuildOptions();
    follow();
}

// The unit text, the enabled state of quantity and clear button, and the presence of the size
// multipliers all depend on the component, so the rows are built again instead of being patched.
void ModifierGroupForm::pickComponent(qsizetype index, const QString &componentId)
{
    m_draft.setComponent(index, componentId);
    rebuildOptions();
    follow();
}

// The counterpart of pickComponent(): the rebuilt row has its quantity and clear button disabled
// and no size multipliers.
void ModifierGroupForm::clearComponent(qsizetype index)
{
    m_draft.clearComponent(index);
    rebuildOptions();
    follow();
}

void ModifierGroupForm::rebuildOptions()
{
    // takeAt() hands over the layout item but not its widget, so the two are disposed of
    // separately.
    while (QLayoutItem *item = m_optionsColumn->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            // Hidden at once, so the old row does not show beside its replacement. Deletion is
            // deferred because the call may come from a button or picker inside this very row,
            // whose handler still has to return.
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    for (qsizetype i = 0; i < m_draft.options().size(); ++i)
        m_optionsColumn->addWidget(optionRow(i));
}

// Builds the row for one option from the draft. The index is captured by value in the handlers, so
// a row is valid only while its option keeps its place.
QWidget *ModifierGroupForm::optionRow(qsizetype index)
{
    const ModifiersL &t = modifiersL();
    auto *row = new QWidget(m_optionsBox);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *line = new QWidget(row);
    auto *fields = new QHBoxLayout(line);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(8);
    QLineEdit *name = settingsLineEdit(t.optionName, line);
    name->setObjectName(QStringLiteral("optionName-%1").arg(index));
    name->setText(memberText(m_draft.options()[index], "name"));
    name->setCursorPosition(int(name->text().size()));
    QLineEdit *price = numberEdit(m_draft.priceText(index), t.priceDelta, line);
    price->setObjectName(QStringLiteral("optionPrice-%1").arg(index));
    // Replaces the hint numberEdit() has set, so a price asks for a digits-only keyboard.
    price->setInputMethodHints(Qt::ImhDigitsOnly);
    FormattedLineEdit::attach(price, std::make_shared<MoneyInputFormatter>());
    auto *remove = new OfficeIconButton(kit::icon::close, 18, rgba(palette::officeSecondary), 18, line);
    remove->setObjectName(QStringLiteral("optionRemove-%1").arg(index));
    fields->addWidget(settingsFieldWithClear(name, line), 3);
    fields->addWidget(settingsFieldWithClear(price, line), 2);
    fields->addWidget(remove);
    column->addWidget(line);

    // The texts are already in place when the handlers are connected, so building a row does not
    // write back into the draft.
    connect(name, &QLineEdit::textChanged, this, [this, index](const QString &text) {
        m_draft.setOptionName(index, text);
        follow();
    });
    connect(price, &QLineEdit::textChanged, this,
            [this, index](const QString &text) { m_draft.setPriceText(index, text); });
    connect(remove, &QAbstractButton::clicked, this, [this, index] { removeOption(index); });

    if (!m_components.isEmpty()) {
        column->addWidget(componentLine(index, row));
        // The multipliers scale the component's write-off, so without a chosen component there is
        // nothing for them to act on.
        if (!m_draft.componentId(index).isEmpty() && !m_sizeScales.isEmpty())
            column->addWidget(sizeMultipliers(index, row));
    }
    return row;
}

// Builds the picker, quantity and clear button for one option. The names in the list carry their
// unit, for example "Flour (kg)", and the chosen component's unit is repeated behind the quantity.
QWidget *ModifierGroupForm::componentLine(qsizetype index, QWidget *parent)
{
    const ModifiersL &t = modifiersL();
    const QString chosen = m_draft.componentId(index);
    QList<OfficeOption> options;
    QString chosenUnit;
    for (const Json &component : m_components) {
        const QString id = memberText(component, "id");
        const QString unit = unitText(memberText(component, "unit"));
        options.append({id, memberText(component, "name") + QStringLiteral(" (") + unit + u')'});
        // If the chosen id is not in the loaded list, chosenUnit stays empty and the quantity
        // stands without a unit.
        if (!chosen.isEmpty() && id == chosen)
            chosenUnit = unit;
    }
    auto *line = new QWidget(parent);
    auto *fields = new QHBoxLayout(line);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(8);
    // The picker takes a plain callback, not a signal connection that Qt would cut when the form
    // goes, so the callback checks for itself that the form still exists.
    QPointer<ModifierGroupForm> self(this);
    auto *picker = new OfficeSearchPicker(
        chosen.isEmpty() ? QVariant() : QVariant(chosen), options,
        [self, index](const QVariant &picked) {
            if (self)
                self->pickComponent(index, picked.toString());
        },
        t.component, line);
    picker->setObjectName(QStringLiteral("optionComponent-%1").arg(index));
    QLineEdit *quantity = numberEdit(m_draft.quantityText(index), t.componentQty, line);
    quantity->setObjectName(QStringLiteral("optionQty-%1").arg(index));
    FormattedLineEdit::attach(quantity, std::make_shared<GroupedDecimalInputFormatter>(3));
    // A quantity means nothing without a component, so it stays closed until one is picked and the
    // row is rebuilt.
    quantity->setEnabled(!chosen.isEmpty());
    QWidget *quantityBox = withText(quantity, chosenUnit, false, line);
    quantityBox->setFixedWidth(130);
    auto *clear = new OfficeIconButton(kit::icon::close, 18, rgba(palette::officeSecondary), 18, line);
    clear->setObjectName(QStringLiteral("optionClear-%1").arg(index));
    clear->setEnabled(!chosen.isEmpty());
    fields->addWidget(picker, 1);
    fields->addWidget(quantityBox);
    fields->addWidget(clear);
    connect(quantity, &QLineEdit::textChanged, this,
            [this, index](const QString &text) { m_draft.setQuantityText(index, text); });
    connect(clear, &QAbstractButton::clicked, this, [this, index] { clearComponent(index); });
    return line;
}

// One line per size scale, with a factor field per size. The factors are stored in the draft by
// size id, so the order of scales and sizes on the page does not matter to them.
QWidget *ModifierGroupForm::sizeMultipliers(qsizetype index, QWidget *parent)
{
    const SizeScalesL &s = sizeScalesL();
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(wrappedLabel(s.usageBySize + QStringLiteral(". ") + s.usageHint, 12, 400,
                                   palette::officeSecondary, box));
    for (const Json &scale : m_sizeScales) {
        auto *line = new QWidget(box);
        auto *flow = new FlowLayout(line, 8);
        flow->addWidget(plainLabel(memberText(scale, "name"), 13, 600, palette::officeText, line));
        // A scale without sizes still gets its line, holding just its name.
        for (const Json &size : objectsOf(scale.value("sizes", Json()))) {
            const QString sizeId = memberText(size, "id");
            flow->addWidget(plainLabel(memberText(size, "name"), 13, 400, palette::officeSecondary, line));
            QLineEdit *factor = numberEdit(m_draft.multiplierText(index, sizeId), QString(), line);
            // Option 0 and size id "s1" give optionMultiplier-0-s1. The index goes in first: being
            // a number, it cannot bring in a place marker for the second arg() to fill by mistake.
            factor->setObjectName(QStringLiteral("optionMultiplier-%1-%2").arg(index).arg(sizeId));
            factor->setFixedWidth(76);
            flow->addWidget(withText(factor, QStringLiteral("× "), true, line));
            connect(factor, &QLineEdit::textChanged, this, [this, index, sizeId](const QString &text) {
                m_draft.setMultiplierText(index, sizeId, text);
            });
        }
        column->addWidget(line);
    }
    return box;
}

// Names the group as it is typed now, which may differ from the stored name if the edit has not
// been saved.
ConfirmRequest ModifierGroupForm::deleteQuestion() const
{
    const ModifiersL &t = modifiersL();
    return {.title = fmt(t.deleteTitle, {{QStringLiteral("name"), m_name->text()}}),
            .message = t.deleteMessage,
            .confirmLabel = t.deleteLabel,
            .cancelLabel = t.cancel};
}

} // namespace velk::office
