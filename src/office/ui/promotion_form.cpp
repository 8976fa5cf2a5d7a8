/*
 * Builds the editing page of one promotion and keeps a PromotionDraft in step with it. An edit, be
 * it typed text, the switch, a picked product or a tapped chip, is written to m_draft and then
 * followed by follow(), so fields() and isValid() read the draft and not the widgets. The kind
 * decides what is on show: setKind() stores it and showKind() redraws whatever depends on it. One
 * chip list serves two kinds, as a combo's products or a suggestion's triggers, while the draft
 * holds the two id lists apart.
 */
#include "office/ui/promotion_form.h"

#include "core/numbers/money_input_formatter.h"
#include "i18n/promotions_l.h"
#include "i18n/string_table.h"
#include "kit/formatted_line_edit.h"
#include "kit/office/office_chip_flow.h"
#include "kit/office/office_field.h"
#include "kit/office/office_form_card.h"
#include "kit/office/office_form_columns.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_search_picker.h"
#include "kit/office/office_segments.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toggle_switch.h"
#include "office/ui/menu_product_options.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

using Kind = PromotionDraft::Kind;

// There is no default case, so a compiler that warns about unhandled enum values points here when
// a kind is added. Suggest leaves by break, which lets the last return serve it and close the
// function.
QString kindCaptionOf(Kind kind)
{
    const PromotionsL &t = promotionsL();
    switch (kind) {
    case Kind::Gift:
        return t.giftHint;
    case Kind::Combo:
        return t.comboHint;
    case Kind::Suggest:
        break;
    }
    return t.suggestionHint;
}

// The text goes in here, before the constructor connects textChanged, so filling the field does
// not count as an edit. The digits hint only steers an on-screen keyboard and rejects nothing by
// itself.
QLineEdit *moneyEdit(const QString &text, const QString &hint, const QString &name, QWidget *parent)
{
    QLineEdit *edit = settingsLineEdit(hint, parent);
    edit->setObjectName(name);
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    edit->setText(text);
    FormattedLineEdit::attach(edit, std::make_shared<MoneyInputFormatter>());
    return edit;
}

} // namespace

// The order matters: widgets are filled from the draft, then connected, and only then do
// showKind() and follow() run once for the starting state. The product options are read once, and
// the picker and the chips share that list.
PromotionForm::PromotionForm(const QString &title, std::optional<Json> row, QWidget *parent)
    : OfficeEditorForm({.title = title,
                        .save = promotionsL().save,
                        .remove = promotionsL().remove,
                        .back = promotionsL().cancel},
                       row.has_value(), parent)
    , m_draft(std::move(row))
    , m_products(menuProductOptions())
{
    setObjectName(QStringLiteral("promotionForm"));
    // The names are compared with object names as plain text, so renaming one of the fields below
    // means changing it here too.
    new ScreenPlaces(this, QStringLiteral("promotion form"), [](const QString &name) {
        return name == u"promotionName" || name == u"formSave" || name == u"promotionProduct" ||
               name == u"promotionMinSubtotal" || name == u"promotionRewardPrice";
    });
    const PromotionsL &t = promotionsL();
    QWidget *content = body();

    m_name = settingsLineEdit(QString(), content);
    m_name->setObjectName(QStringLiteral("promotionName"));
    m_name->setText(m_draft.name);
    auto *nameField = new OfficeField(t.name, settingsFieldWithClear(m_name, content), content);

    m_kind = new OfficeSegments(
        {{QVariant(int(Kind::Gift)), t.gift},
         {QVariant(int(Kind::Combo)), t.combo},
         {QVariant(int(Kind::Suggest)), t.suggestion}},
        QVariant(int(m_draft.kind)), [this](const QVariant &chosen) { setKind(Kind(chosen.toInt())); },
        content);
    m_kind->setObjectName(QStringLiteral("promotionKind"));
    auto *kindBox = new QWidget(content);
    auto *kindColumn = new QVBoxLayout(kindBox);
    kindColumn->setContentsMargins(0, 0, 0, 0);
    kindColumn->setSpacing(6);
    m_kind->setParent(kindBox);
    kindColumn->addWidget(m_kind);
    m_kindCaption = wrappedLabel(QString(), 12, 400, palette::officeSecondary, kindBox);
    kindColumn->addWidget(m_kindCaption);
    auto *kindField = new OfficeField(t.kind, kindBox, content);

    m_active = new ToggleSwitch(m_draft.active);
    m_active->setObjectName(QStringLiteral("promotionActive"));
    QWidget *activeRow = settingsSwitchRow(t.active, m_active, content);

    m_minSubtotal =
        moneyEdit(m_draft.minSubtotalText, t.optional, QStringLiteral("promotionMinSubtotal"), content);
    m_minSubtotalField =
        new OfficeField(t.minSubtotal, settingsFieldWithClear(m_minSubtotal, content), content);

    // The callbacks hold a guarded pointer, so one that runs after the form is gone does nothing.
    QPointer<PromotionForm> self(this);
    // An empty id becomes a null QVariant, meaning nothing is picked, and not a choice whose value
    // is the empty string.
    m_product = new OfficeSearchPicker(
        m_draft.rewardProductId.isEmpty() ? QVariant() : QVariant(m_draft.rewardProductId), m_products,
        [self](const QVariant &picked) {
            if (self)
                self->pickProduct(picked.toString());
        },
        t.rewardProduct, content);
    m_product->setObjectName(QStringLiteral("promotionProduct"));
    m_productField = new OfficeField(t.rewardProduct, m_product, content);

    m_rewardPrice =
        moneyEdit(m_draft.rewardPriceText, t.freeHint, QStringLiteral("promotionRewardPrice"), content);
    m_rewardPriceField =
        new OfficeField(t.rewardPrice, settingsFieldWithClear(m_rewardPrice, content), content);

    m_chipsTitle = plainLabel(QString(), 13, 600, palette::officeText, content);
    m_triggersHint = wrappedLabel(t.triggersHint, 12, 400, palette::officeSecondary, content);
    // The search field is made before the chips, so its callback also checks m_chips, which is
    // still null at this point.
    m_search = new OfficeSearchField(
        [self](const QString &query) {
            if (self && self->m_chips)
                self->m_chips->setQuery(query);
        },
        std::nullopt, false, content);
    m_search->setObjectName(QStringLiteral("promotionChipSearch"));
    m_chips = new OfficeChipFlow(
        [self](const QString &productId) {
            if (self)
                self->toggleChip(productId);
        },
        content);
    m_chips->setObjectName(QStringLiteral("promotionChips"));
    m_chips->setOptions(m_products);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    m_columns = new OfficeFormColumns(
        {nameField, kindField, activeRow, m_minSubtotalField, m_productField, m_rewardPriceField},
        {m_chipsTitle, m_triggersHint, m_search, m_chips});
    column->addWidget(m_columns);

    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.name = text;
        follow();
    });
    connect(m_active, &QAbstractButton::toggled, this, [this](bool on) {
        m_draft.active = on;
        follow();
    });
    connect(m_minSubtotal, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.minSubtotalText = text;
        follow();
    });
    connect(m_rewardPrice, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.rewardPriceText = text;
        follow();
    });
    // The chips have their options by now but no selection; showKind() gives them the ids of the
    // draft's kind.
    showKind();
    follow();

    // Only a new promotion puts the cursor in the name. The zero timer waits for the event loop,
    // since the form is still being built here and a widget that is not shown cannot take focus
    // yet.
    if (!m_draft.row()) {
        QTimer::singleShot(0, m_name, [edit = QPointer<QLineEdit>(m_name)] {
            if (edit)
                edit->setFocus();
        });
    }
}

// Serves both the segments' callback and a direct call, so it sets the segments as well as the
// draft.
void PromotionForm::setKind(PromotionDraft::Kind kind)
{
    // The hidden fields keep what they hold; the body leaves them out.
    m_draft.kind = kind;
    m_kind->setSelected(QVariant(int(kind)));
    showKind();
    follow();
}

void PromotionForm::pickProduct(const QString &productId)
{
    m_draft.rewardProductId = productId;
    m_product->setSelected(productId);
    follow();
}

// What a chip means depends on the kind: for Combo it joins or leaves the products, for Suggest
// the triggers. Gift has no chips and returns before anything changes.
void PromotionForm::toggleChip(const QString &productId)
{
    if (m_draft.kind == Kind::Combo)
        m_draft.toggleCombo(productId);
    else if (m_draft.kind == Kind::Suggest)
        m_draft.toggleTrigger(productId);
    else
        return;
    // The selection is read back from the draft, so the chips show what it holds after the toggle.
    m_chips->setSelected(m_draft.kind == Kind::Combo ? m_draft.comboIds() : m_draft.triggerIds());
    follow();
}

// Gift shows the order amount and the product, Combo the set price and its chips, Suggest the
// product, the hint and its chips. Everything is set on each call, so it can run after any change
// of kind without knowing the previous one.
void PromotionForm::showKind()
{
    const PromotionsL &t = promotionsL();
    const Kind kind = m_draft.kind;
    m_kindCaption->setText(kindCaptionOf(kind));
    m_minSubtotalField->setVisible(kind == Kind::Gift);
    m_productField->setVisible(kind != Kind::Combo);
    m_rewardPriceField->setVisible(kind == Kind::Combo);
    m_chipsTitle->setText(kind == Kind::Combo ? t.comboProducts : t.triggers);
    m_triggersHint->setVisible(kind == Kind::Suggest);
    m_chips->setSelected(kind == Kind::Combo ? m_draft.comboIds() : m_draft.triggerIds());
    m_columns->rightCard()->setVisible(kind != Kind::Gift);
    // The layout request is posted, not sent, so the columns handle it after all the visibility
    // changes above. Qt owns the posted event and deletes it.
    QCoreApplication::postEvent(m_columns, new QEvent(QEvent::LayoutRequest));
}

// The question uses the name in the field, not the stored one: after an unsaved change from Lunch
// to Brunch it asks about Brunch.
ConfirmRequest PromotionForm::deleteQuestion() const
{
    const PromotionsL &t = promotionsL();
    return {.title = fmt(t.deleteQuestion, {{QStringLiteral("name"), m_name->text()}}),
            .message = t.deleteDetail,
            .confirmLabel = t.remove,
            .cancelLabel = t.cancel};
}

} // namespace velk::office
