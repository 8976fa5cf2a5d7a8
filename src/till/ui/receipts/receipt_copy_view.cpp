/*
 * Shows the lines of a receipt as a slip on white paper and closes its modal with the word of the
 * button tapped. The paper sits in a scroll area whose viewport is watched by eventFilter; each
 * resize passes the free width to fit, which picks a type size and gives the slip its data again.
 * The lines and the width in characters are kept for that purpose.
 */
#include "till/ui/receipts/receipt_copy_view.h"

#include "i18n/tools_l.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/paper/slip_view.h"
#include "kit/retranslate.h"
#include "kit/theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace velk::till {

namespace {

constexpr QChar kReplay{0xe042};
// Used for the paper's layout and again in eventFilter to work out the free width, so the two stay
// in step.
constexpr int kPaperMargin = 12;

QFont slipFace(qreal points)
{
    QFont face = SlipView::defaultStyle();
    face.setPointSizeF(points);
    return face;
}

} // namespace

ReceiptCopyView::ReceiptCopyView(QStringList lines, int width, QWidget *parent)
    : QWidget(parent)
    , m_lines(std::move(lines))
    , m_width(width)
{
    setObjectName(QStringLiteral("receiptCopy"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(12);

    auto *scroll = new QScrollArea(this);
    // The paper follows the viewport's width. With the horizontal bar off, a slip wider than that
    // could not be scrolled to, which is why fit shrinks the type.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    m_paper = new QWidget;
    m_paper->setAutoFillBackground(true);
    QPalette white = m_paper->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    m_paper->setPalette(white);
    auto *paperColumn = new QVBoxLayout(m_paper);
    paperColumn->setContentsMargins(kPaperMargin, kPaperMargin, kPaperMargin, kPaperMargin);
    // No layout of its own: a logo line shows the current menu's logo.
    m_slip = new SlipView(SlipView::Data{.lines = m_lines, .width = m_width, .style = slipFace(kPointSize)},
                          m_paper);
    paperColumn->addWidget(m_slip, 0, Qt::AlignHCenter);
    paperColumn->addStretch(1);
    scroll->setWidget(m_paper);
    // The viewport is watched instead of this widget because its width already leaves out the
    // layout margins and a vertical scroll bar that takes up room.
    scroll->viewport()->installEventFilter(this);
    column->addWidget(scroll, 1);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    m_refund = new KitButton(QString(),
                             {.kind = KitButton::Kind::Outlined,
                              .label = QColor::fromRgba(palette::error),
                              .outline = QColor::fromRgba(palette::error),
                              .minHeight = 52,
                              .icon = kReplay},
                             this);
    m_refund->setObjectName(QStringLiteral("copyRefund"));
    m_print = new KitButton(QString(),
                            {.kind = KitButton::Kind::Filled,
                             .fill = QColor::fromRgba(palette::actionFill),
                             .minHeight = 52,
                             .icon = kit::icon::print},
                            this);
    m_print->setObjectName(QStringLiteral("copyPrint"));
    // Each handler keeps its own QString copy of the word. Without a Navigator around the view, a
    // tap does nothing.
    for (auto [button, word] : {std::pair{m_refund, "refund"}, std::pair{m_print, "print"}}) {
        connect(button, &QAbstractButton::clicked, this, [this, word = QString::fromLatin1(word)] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->popFromWith(this, word);
        });
        actions->addWidget(button, 1);
    }
    column->addLayout(actions);
    // The buttons are created with empty text, and this callback is the only place that writes
    // their words.
    bindTexts(this, [this] {
        m_refund->setText(toolsL().refund);
        m_print->setText(toolsL().printCopy);
    });
}

// Takes the margin off both sides: a viewport 324 wide leaves 300 for the slip. The event is
// passed on, so the scroll area still handles its own resize.
bool ReceiptCopyView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        fit(static_cast<QWidget *>(watched)->width() - 2 * kPaperMargin);
    return QWidget::eventFilter(watched, event);
}

void ReceiptCopyView::fit(int room)
{
    // The paper is `width` characters wide; a narrow panel takes smaller type
    // instead of cutting the lines or folding them.
    const qreal full = QFontMetricsF(slipFace(kPointSize)).horizontalAdvance(QString(m_width, u'0'));
    qreal points = kPointSize;
    // If the full slip is 400 wide and the room 290, 14 * 290 / 400 is 10.15, which is cut to the
    // quarter point below, 10. Rounding up could make the line too wide again. The size never goes
    // under 4, even if the slip is then wider than the room, and a room of 0 or less keeps the
    // full size.
    if (room > 0 && full > room)
        points = std::max<qreal>(4, std::floor(kPointSize * room / full * 4) / 4);
    // Quarter steps let small resizes end here: rooms of 290 and 292 both give 10. m_fitted starts
    // at 0, which no result can equal, so the first call always sets the slip.
    if (points == m_fitted)
        return;
    m_fitted = points;
    m_slip->setData({.lines = m_lines, .width = m_width, .style = slipFace(points)});
}

} // namespace velk::till
