/*
 * Lays out a dialog's two or three buttons by hand, without a QLayout, in an arrangement that
 * depends on the width. The constructor makes and connects the buttons; Qt then asks
 * heightForWidth for the height, and each resize has place set the geometry. Both rely on
 * rowHeight and the same threshold, so a change to the arrangement in one must be made in the
 * other, or buttons will be cut off or leave a gap.
 */
#include "kit/office_dialog_button_row.h"

#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/theme.h"

namespace velk::kit {

namespace {

constexpr int kGap = 12;

KitButton::Look officeLook(KitButton::Kind kind, QRgb label, QRgb outlineOrFill)
{
    KitButton::Look look{.kind = kind,
                         .label = QColor::fromRgba(label),
                         .radius = 12,
                         .minHeight = 52,
                         .sidePadding = 8,
                         .fontPx = 16,
                         .fontWeight = 600};
    if (kind == KitButton::Kind::Filled)
        look.fill = QColor::fromRgba(outlineOrFill);
    else
        look.outline = QColor::fromRgba(outlineOrFill);
    return look;
}

} // namespace

OfficeDialogButtonRow::OfficeDialogButtonRow(const OfficeDialogActions &actions, QWidget *parent)
    : QWidget(parent)
{
    if (actions.deleteLabel) {
        m_delete = new KitButton(*actions.deleteLabel,
                                 officeLook(KitButton::Kind::Outlined, palette::error, palette::error), this);
        m_delete->setObjectName(QStringLiteral("dialogDelete"));
        m_delete->setEnabled(bool(actions.onDelete));
        if (actions.onDelete)
            connect(m_delete, &QAbstractButton::clicked, this, actions.onDelete);
    }
    m_cancel = new KitButton(
        actions.cancelLabel,
        officeLook(KitButton::Kind::Outlined, palette::officeText, palette::officeOutline), this);
    m_cancel->setObjectName(QStringLiteral("dialogCancel"));
    if (actions.onCancel) {
        connect(m_cancel, &QAbstractButton::clicked, this, actions.onCancel);
    } else {
        // The check lets a click through only while this row is in the top route, so a cancel
        // underneath another open page can't pop that page.
        connect(m_cancel, &QAbstractButton::clicked, this, [this] {
            if (Navigator *nav = Navigator::of(this); nav && nav->isInTopRoute(this))
                nav->maybePop();
        });
    }
    m_save = new KitButton(actions.saveLabel,
                           officeLook(KitButton::Kind::Filled, 0xFFFFFFFF, palette::actionFill), this);
    m_save->setObjectName(QStringLiteral("dialogSave"));
    m_save->setEnabled(bool(actions.onSave));
    if (actions.onSave)
        connect(m_save, &QAbstractButton::clicked, this, actions.onSave);

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Layouts consult heightForWidth only when the size policy carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int OfficeDialogButtonRow::rowHeight(const QList<KitButton *> &buttons, int width) const
{
    // The list must not be empty, as its size is the divisor. Three buttons in 420 get (420 - 24)
    // / 3 = 132 each; the one that is tallest at that width sets the height for the whole row.
    const int each = (width - kGap * int(buttons.size() - 1)) / int(buttons.size());
    int height = 0;
    for (KitButton *button : buttons)
        height = std::max(height, button->heightForWidth(each));
    return height;
}

int OfficeDialogButtonRow::heightForWidth(int width) const
{
    if (!m_delete)
        return rowHeight({m_cancel, m_save}, width);
    if (width >= kOneRowWidth)
        return rowHeight({m_delete, m_cancel, m_save}, width);
    return m_delete->heightForWidth(width) + kGap + rowHeight({m_cancel, m_save}, width);
}

QSize OfficeDialogButtonRow::sizeHint() const
{
    return {kOneRowWidth, heightForWidth(kOneRowWidth)};
}

QSize OfficeDialogButtonRow::minimumSizeHint() const
{
    // A minimum width of 0 lets the row shrink below 420, where the stacked arrangement takes
    // over.
    return {0, heightForWidth(0)};
}

void OfficeDialogButtonRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void OfficeDialogButtonRow::place()
{
    const int width = this->width();
    auto layRow = [&](QList<KitButton *> buttons, int top) {
        const int height = rowHeight(buttons, width);
        const int each = (width - kGap * int(buttons.size() - 1)) / int(buttons.size());
        // Buttons are placed from the left edge, so right-to-left needs the order turned round;
        // the list is taken by value for that.
        if (layoutDirection() == Qt::RightToLeft)
            std::reverse(buttons.begin(), buttons.end());
        int x = 0;
        for (KitButton *button : buttons) {
            button->setGeometry(x, top, each, height);
            x += each + kGap;
        }
        return height;
    };
    if (!m_delete) {
        layRow({m_cancel, m_save}, 0);
    } else if (width >= kOneRowWidth) {
        layRow({m_delete, m_cancel, m_save}, 0);
    } else {
        // At 300 wide with buttons 52 tall, delete fills 0 to 52 and the other two start at 64,
        // each 144 wide; the total of 116 is what heightForWidth gives.
        const int deleteHeight = m_delete->heightForWidth(width);
        m_delete->setGeometry(0, 0, width, deleteHeight);
        layRow({m_cancel, m_save}, deleteHeight + kGap);
    }
}

QWidget *officeDialogButtons(QWidget *parent, const OfficeDialogActions &actions)
{
    return new OfficeDialogButtonRow(actions, parent);
}

} // namespace velk::kit
