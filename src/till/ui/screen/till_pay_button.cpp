/*
 * Shows the pay caption over the amount due and runs the callback it was last given. setData
 * brings amount and callback, setBounds the width cap and the narrower padding; both ask for a new
 * layout when the size may change. The bar calls setBounds before payWidth, whose answer depends
 * on the cap. If the layout still gives less room than the text needs, paintEvent shrinks the
 * fonts.
 */
#include "till/ui/screen/till_pay_button.h"

#include "core/numbers/format.h"
#include "core/numbers/money_text.h"
#include "i18n/l.h"
#include "kit/fonts.h"
#include "kit/theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velk::till {

namespace {

constexpr int kMinHeight = 56;

QFont captionFont()
{
    QFont font = kit::font(14, 700);
    // The spacing is in pixels and does not shrink with the font when paintEvent scales the
    // caption.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    return font;
}

QFont amountFont()
{
    QFont font = kit::font(20, 800);
    return font;
}

} // namespace

TillPayButton::TillPayButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("tillPay"));
    setCursor(Qt::PointingHandCursor);
    // Connected once; the callback is read at the tap, so setData can replace it without
    // reconnecting.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
}

void TillPayButton::setData(qint64 due, const QString &currency, std::function<void()> onTap)
{
    const QString amount = formatMoneyWithCurrency(due, currency);
    // True for any changed text, also a shorter one. The layout is asked again only then, while
    // the repaint below also covers a changed callback.
    const bool grew = amount != m_amount;
    m_amount = amount;
    m_onTap = std::move(onTap);
    setEnabled(bool(m_onTap));
    setAccessibleName(l().payButton + u' ' + m_amount);
    if (grew)
        updateGeometry();
    update();
}

void TillPayButton::setBounds(std::optional<int> maxWidth, bool slotted)
{
    // The bar calls this on every relayout, so unchanged bounds must not cause another layout
    // pass.
    if (maxWidth == m_maxWidth && slotted == m_slotted)
        return;
    m_maxWidth = maxWidth;
    m_slotted = slotted;
    updateGeometry();
    update();
}

// The width the bar reserves when counting its buttons: the amount, 22 of padding on each side and
// 4 to spare. An amount 101.3 wide gives 102 + 48 = 150, or 140 under a cap of 140.
int TillPayButton::payWidth() const
{
    const int wanted = int(std::ceil(QFontMetricsF(amountFont()).horizontalAdvance(m_amount))) + 44 + 4;
    return m_maxWidth ? std::min(wanted, *m_maxWidth) : wanted;
}

QSize TillPayButton::sizeHint() const
{
    // The same paddings as in paintEvent; if they differed, the text would be shrunk at its own
    // preferred width or sit too loosely.
    const int side = m_slotted ? 12 : 22;
    const qreal text = std::max(QFontMetricsF(amountFont()).horizontalAdvance(m_amount),
                                QFontMetricsF(captionFont()).horizontalAdvance(l().payButton));
    // The wider of the two lines decides: 101.3 gives 102 + 44 = 146, or 126 when slotted.
    int width = int(std::ceil(text)) + 2 * side;
    if (m_maxWidth)
        width = std::min(width, *m_maxWidth);
    return {width, kMinHeight};
}

void TillPayButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill =
        isActive() ? kit::rgba(kit::palette::actionFill) : kit::rgba(kit::palette::tillOutline);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDown() ? fill.darker(115) : fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    const int side = m_slotted ? 12 : 22;
    // At least 1, so the factor below stays positive on a very narrow button.
    const qreal room = std::max(1, width() - 2 * side);
    QFont caption = captionFont();
    QFont amount = amountFont();
    const qreal widest = std::max(QFontMetricsF(amount).horizontalAdvance(m_amount),
                                  QFontMetricsF(caption).horizontalAdvance(l().payButton));
    // Both lines shrink together, so the caption keeps its size beside the
    // amount.
    if (widest > room) {
        // Room for 96 and a widest line of 128 give 0.75: the amount goes from 20 to 15 and the
        // caption from 14 to int(10.5) = 10. The lower limits of 6 and 8 win over fitting on a
        // very narrow button.
        const qreal factor = room / widest;
        caption.setPixelSize(std::max(6, int(caption.pixelSize() * factor)));
        amount.setPixelSize(std::max(8, int(amount.pixelSize() * factor)));
    }
    const QColor text = isActive() ? QColor(Qt::white) : kit::rgba(kit::palette::tillDisabled);
    painter.setPen(text);
    // Measured after the shrinking, so the pair is centred by the heights really drawn.
    const qreal captionHeight = QFontMetricsF(caption).height();
    const qreal amountHeight = QFontMetricsF(amount).height();
    const qreal top = (height() - captionHeight - amountHeight) / 2;
    painter.setFont(caption);
    painter.drawText(QRectF(0, top, width(), captionHeight), Qt::AlignCenter, l().payButton);
    painter.setFont(amount);
    painter.drawText(QRectF(0, top + captionHeight, width(), amountHeight), Qt::AlignCenter, m_amount);
}

} // namespace velk::till
