/*
 * Shows one line of a return and passes its edits to the draft. Buttons and fields call the draft
 * with the line's key, and the row changes no figure by itself; new values come back through
 * setLine(). The key, not a position, ties the row to its line, so lines may come and go around
 * it. fitTo() moves the total between two layouts according to the width, against a limit measured
 * once in the constructor.
 */
#include "till/ui/returns/return_line_row.h"

#include "core/numbers/format.h"
#include "core/numbers/money_input_formatter.h"
#include "i18n/returns_l.h"
#include "kit/formatted_line_edit.h"
#include "kit/icons.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace velk::till {

namespace {

constexpr QChar kMinusGlyph{0xe15b};
constexpr QChar kPlusGlyph{0xe145};

QAbstractButton *stepButton(QChar glyph, QWidget *parent)
{
    return new OfficeIconButton(glyph, 22, rgba(palette::officeText), 20, parent);
}

// Sets a field's text only when it differs, so that typing is not undone.
void setFieldText(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

} // namespace

ReturnLineRow::ReturnLineRow(ReturnDraft *draft, int key, QWidget *parent)
    : QWidget(parent)
    , m_draft(draft)
    , m_key(key)
{
    setObjectName(QStringLiteral("returnLine"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);

    auto *head = m_head = new QHBoxLayout;
    m_name = wrappedLabel(QString(), 16, 600, palette::officeText, this);
    m_name->setObjectName(QStringLiteral("returnLineName"));
    head->addWidget(m_name, 1);
    m_delete = new OfficeIconButton(kit::icon::deleteOutline, 22, rgba(palette::error), 20, this);
    m_delete->setObjectName(QStringLiteral("returnLineDelete"));
    connect(m_delete, &QAbstractButton::clicked, this, [this] { m_draft->remove(m_key); });
    head->addWidget(m_delete, 0, Qt::AlignTop);
    column->addLayout(head);

    // The grid has captions in row 0 and controls in row 1. Its columns are minus, quantity, plus,
    // an 8 pixel gap, price and total; the last one stretches.
    auto *fields = m_fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(4);
    m_qtyCaption = settingsCaption(this);
    m_priceCaption = settingsCaption(this);
    fields->addWidget(m_qtyCaption, 0, 1);
    fields->addWidget(m_priceCaption, 0, 4);

    m_minus = stepButton(kMinusGlyph, this);
    m_minus->setObjectName(QStringLiteral("returnLineMinus"));
    connect(m_minus, &QAbstractButton::clicked, this, [this] { m_draft->decrement(m_key); });
    fields->addWidget(m_minus, 1, 0);

    m_qty = settingsLineEdit(QString(), this);
    m_qty->setObjectName(QStringLiteral("returnLineQty"));
    // Limits the characters and not the form: "1,5" passes, but so do "1.,2" and an empty field,
    // so the draft must cope with text that is not a number.
    m_qty->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), m_qty));
    m_qty->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_qty->setFixedWidth(96);
    // textEdited reports the user's typing but not setText, so values written by setLine() do not
    // come back to the draft as edits.
    connect(m_qty, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_draft->typeQty(m_key, text); });
    fields->addWidget(m_qty, 1, 1);

    m_plus = stepButton(kPlusGlyph, this);
    m_plus->setObjectName(QStringLiteral("returnLinePlus"));
    connect(m_plus, &QAbstractButton::clicked, this, [this] { m_draft->increment(m_key); });
    fields->addWidget(m_plus, 1, 2);
    fields->setColumnMinimumWidth(3, 8);

    m_price = settingsLineEdit(QString(), this);
    m_price->setObjectName(QStringLiteral("returnLinePrice"));
    m_price->setInputMethodHints(Qt::ImhDigitsOnly);
    m_price->setMinimumWidth(110);
    // The formatter sits between the field and the draft: price edits are taken from its edited
    // signal, not from the line edit itself.
    auto *money = FormattedLineEdit::attach(m_price, std::make_shared<MoneyInputFormatter>());
    connect(money, &FormattedLineEdit::edited, this,
            [this](const QString &text) { m_draft->typePrice(m_key, text); });
    fields->addWidget(m_price, 1, 4);

    m_total = plainLabel(QString(), 16, 600, palette::officeText, this);
    m_total->setObjectName(QStringLiteral("returnLineTotal"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setMinimumWidth(90);
    fields->addWidget(m_total, 1, 5);
    fields->setColumnStretch(5, 1);
    column->addLayout(fields);
    // The captions need their texts before the measurement below, because their widths count
    // towards it.
    retranslate();
    // Measured while the total is still in the grid, where it counts with at least its 90 pixel
    // minimum. Measured after a move to the head it would come out smaller, and fitTo() would then
    // put the total back where it does not fit.
    m_oneRowWidth = minimumSizeHint().width();
}

void ReturnLineRow::fitTo(int width)
{
    // If the limit came out as 480, a width of 479 moves the total up and 480 keeps it in the
    // grid. When the side does not change, nothing is done, so this may be called on every resize.
    const bool inHead = width < m_oneRowWidth;
    if (inHead == m_totalInHead)
        return;
    m_totalInHead = inHead;
    if (inHead) {
        m_fields->removeWidget(m_total);
        // Position 1 lies between the name at 0 and the delete button. The label leaves the old
        // layout first, since a widget may sit in one layout at a time; it stays a child of the
        // row throughout.
        m_head->insertWidget(1, m_total);
    } else {
        m_head->removeWidget(m_total);
        m_fields->addWidget(m_total, 1, 5);
    }
}

void ReturnLineRow::retranslate()
{
    const ReturnsL &t = returnsL();
    m_qtyCaption->setText(t.qty);
    m_priceCaption->setText(t.price);
    m_delete->setToolTip(t.removeLine);
}

// Called again for each change of the draft, so it must not disturb a field in use: the fields
// receive the line's text as it stands, and an equal text is not written again, which would send
// the caret to the end.
void ReturnLineRow::setLine(const ReturnLine &line, bool busy)
{
    m_name->setText(line.product.label());
    setFieldText(m_qty, line.qtyText);
    setFieldText(m_price, line.priceText);
    m_total->setText(formatMoney(line.total()));
    m_minus->setEnabled(!busy && ReturnDraft::canDecrement(line));
    m_plus->setEnabled(!busy);
    m_delete->setEnabled(!busy);
    // The fields turn read-only rather than disabled while busy, so they keep the focus but accept
    // no typing.
    m_qty->setReadOnly(busy);
    m_price->setReadOnly(busy);
}

void ReturnLineRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedFill(painter, this, palette::officeSurface, 12);
}

} // namespace velk::till
