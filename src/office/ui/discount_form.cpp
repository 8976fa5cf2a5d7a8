/*
 * Edits one discount preset through a draft: each input writes its new state into m_draft and then
 * calls follow(), and the base form reads the result back through fields() and isValid(). The
 * value input's formatting rule reads the same draft, so the kind, the text and the formatting
 * hang on one shared state. A change of kind goes through setKind(), which updates the draft first
 * and then brings the widgets in line with it.
 */
#include "office/ui/discount_form.h"

#include "core/numbers/digits_input_rule.h"
#include "core/numbers/money_input_formatter.h"
#include "i18n/discounts_l.h"
#include "i18n/string_table.h"
#include "kit/formatted_line_edit.h"
#include "kit/office/office_field.h"
#include "kit/office/office_form_columns.h"
#include "kit/office/office_segments.h"
#include "kit/office/settings_controls.h"
#include "kit/screen_places.h"
#include "kit/toggle_switch.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

using Kind = DiscountPresetDraft::Kind;

// One field for both kinds: whole money units grouped as typed for an
// amount, bare digits for a percentage.
class DiscountValueRule final : public EditRule
{
public:
    explicit DiscountValueRule(const DiscountPresetDraft &draft)
        : m_draft(draft)
    {}

    // The kind is read on each edit, so the one rule attached at construction serves both kinds
    // and needs no replacing when the kind switches.
    EditResult edit(const QString &text, int caret) const override
    {
        if (m_draft.kind() == Kind::Amount)
            return m_money.edit(text, caret);
        return m_digits.edit(text, caret);
    }

private:
    // A reference, not a copy: a kind set later in the form's draft counts from the next edit on.
    // The rule must not be used once that draft is gone.
    const DiscountPresetDraft &m_draft;
    MoneyInputFormatter m_money;
    DigitsInputRule m_digits;
};

QString valueLabel(Kind kind)
{
    return kind == Kind::Amount ? discountsL().amountField : discountsL().percentField;
}

} // namespace

// The base class is initialised before m_draft, so row.has_value() is read while `row` still holds
// its value; the move comes after.
DiscountForm::DiscountForm(const QString &title, std::optional<Json> row, QWidget *parent)
    : OfficeEditorForm({.title = title,
                        .save = discountsL().save,
                        .remove = discountsL().deleteLabel,
                        .back = discountsL().cancel},
                       row.has_value(), parent)
    , m_draft(std::move(row))
{
    setObjectName(QStringLiteral("discountForm"));
    // Widgets are picked by object name here, so renaming one of them means changing this list as
    // well.
    new ScreenPlaces(this, QStringLiteral("discount form"), [](const QString &name) {
        return name == u"discountName" || name == u"discountValue" || name == u"formSave";
    });
    const DiscountsL &t = discountsL();
    QWidget *content = body();

    m_name = settingsLineEdit(QString(), content);
    m_name->setObjectName(QStringLiteral("discountName"));
    m_name->setText(m_draft.name);
    auto *nameField = new OfficeField(t.name, settingsFieldWithClear(m_name, content), content);

    // The kind travels as an int inside a QVariant and is cast back on a choice, so the option
    // values must stay those of the enum.
    m_kind = new OfficeSegments(
        {{QVariant(int(Kind::Percent)), t.percent}, {QVariant(int(Kind::Amount)), t.amount}},
        QVariant(int(m_draft.kind())), [this](const QVariant &chosen) { setKind(Kind(chosen.toInt())); },
        content);
    m_kind->setObjectName(QStringLiteral("discountKind"));
    auto *kindField = new OfficeField(t.kind, m_kind, content);

    m_value = settingsLineEdit(QString(), content);
    m_value->setObjectName(QStringLiteral("discountValue"));
    m_value->setInputMethodHints(Qt::ImhDigitsOnly);
    m_value->setText(m_draft.valueText);
    FormattedLineEdit::attach(m_value, std::make_shared<DiscountValueRule>(m_draft));
    m_valueField =
        new OfficeField(valueLabel(m_draft.kind()), settingsFieldWithClear(m_value, content), content);

    m_active = new ToggleSwitch(m_draft.active);
    m_active->setObjectName(QStringLiteral("discountActive"));
    QWidget *activeRow = settingsSwitchRow(t.active, m_active, content);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new OfficeFormColumns({nameField, kindField, m_valueField, activeRow}, {}));

    // Connected after the texts are filled in, so the initial values do not run these handlers;
    // the follow() after them does that work once.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.name = text;
        follow();
    });
    connect(m_value, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.valueText = text;
        follow();
    });
    connect(m_active, &QAbstractButton::toggled, this, [this](bool on) {
        m_draft.active = on;
        follow();
    });
    follow();

    // Focus for a new preset waits for the next turn of the event loop, after this constructor has
    // returned.
    if (!m_draft.row()) {
        QTimer::singleShot(0, m_name, [edit = QPointer<QLineEdit>(m_name)] {
            if (edit)
                edit->setFocus();
        });
    }
}

// The draft changes first because the label, the text and the formatting rule are all taken from
// it afterwards.
void DiscountForm::setKind(DiscountPresetDraft::Kind kind)
{
    m_draft.setKind(kind);
    m_kind->setSelected(QVariant(int(kind)));
    m_valueField->setLabel(valueLabel(kind));
    m_value->setText(m_draft.valueText);
    // QLineEdit sends textChanged only when the text really differs, so an unchanged value would
    // otherwise leave the form's state behind the new kind.
    follow();
}

// The question names the preset as the name field now reads, unsaved typing included: a preset
// stored as "A" and retyped to "B" is asked about as "B".
ConfirmRequest DiscountForm::deleteQuestion() const
{
    const DiscountsL &t = discountsL();
    return {.title = fmt(t.deleteTitle, {{QStringLiteral("name"), m_name->text()}}),
            .message = t.deleteMessage,
            .confirmLabel = t.deleteLabel,
            .cancelLabel = t.cancel};
}

} // namespace velk::office
