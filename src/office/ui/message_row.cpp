/*
 * Paints one message as a row of fixed height, with no child widgets. setMessage replaces the held
 * TillMessage and asks for a repaint, and paintEvent works out colours, fonts and positions from
 * it each time. Positions are written for left to right and mirrored by one helper. The base class
 * paints last, over the finished row.
 */
#include "office/ui/message_row.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/theme.h"

#include <QPainter>
#include <QStyle>

namespace velk::office {

namespace {

constexpr QRgb kImportant = 0xFFFFD60A;
constexpr QRgb kDot = 0xFF0071E3;
constexpr int kHeight = 68;
constexpr int kPadding = 16;
constexpr int kIcon = 22;
constexpr int kDotSize = 9;

} // namespace

MessageRow::MessageRow(bool officeLook, QWidget *parent)
    : PressInk(nullptr, parent)
    , m_officeLook(officeLook)
{
    setFixedHeight(kHeight);
}

void MessageRow::setMessage(TillMessage message)
{
    m_message = std::move(message);
    // The title is painted and not held by a label, so assistive tools learn it only from the
    // accessible name.
    setAccessibleName(m_message.title);
    update();
}

QSize MessageRow::sizeHint() const
{
    // Only the width is a proposal; the height is already fixed in the constructor.
    return {400, kHeight};
}

void MessageRow::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before PressInk::paintEvent runs, as a widget can have
        // only one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Qt::LayoutDirection direction = layoutDirection();
        // Mirrors a rectangle within the row when the layout runs right to left: in a row 400 wide
        // the icon moves from x 16 to 400 - 16 - 22 = 362.
        const auto visual = [&](const QRect &logical) {
            return QStyle::visualRect(direction, rect(), logical);
        };
        const QColor text = rgba(m_officeLook ? palette::officeText : palette::tillText);
        const QColor secondary = rgba(m_officeLook ? palette::officeSecondary : palette::tillSecondary);

        painter.setFont(iconFont(kIcon));
        painter.setPen(m_message.important ? rgba(kImportant) : secondary);
        painter.drawText(visual(QRect(kPadding, 0, kIcon, height())), Qt::AlignCenter,
                         QString(m_message.important ? kit::icon::priorityHigh : kit::icon::mail));

        // The text begins at 16 + 22 + 14 = 52 and ends 37 before the far edge, so a row 400 wide
        // leaves it 311. The dot's room is kept for read messages too, so the text does not shift
        // when one is read.
        const int start = kPadding + kIcon + 14;
        const int end = width() - kPadding - kDotSize - 12;
        // AlignAbsolute keeps Qt from swapping left and right by the painter's direction, which
        // runOf changes for each text. Both lines so stay on the row's leading side, whatever
        // their script.
        const Qt::Alignment along =
            (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
        // Each text runs in its own script's direction (its ellipsis at its end).
        const auto runOf = [&painter](const QString &text) {
            painter.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        };
        const QFont title = kit::font(15, m_message.read ? 400 : 700);
        painter.setFont(title);
        painter.setPen(m_message.important ? rgba(kImportant) : text);
        // In a row narrower than 89 the end lies before the start; max keeps the width at 0 then.
        const QString shownTitle =
            QFontMetrics(title).elidedText(m_message.title, Qt::ElideRight, std::max(0, end - start));
        runOf(m_message.title);
        painter.drawText(visual(QRect(start, 12, end - start, 22)), int(along | Qt::AlignVCenter),
                         shownTitle);

        const QFont detailFont = kit::font(13);
        painter.setFont(detailFont);
        painter.setPen(secondary);
        const QString detail =
            QFontMetrics(detailFont)
                .elidedText(m_message.detailLine(), Qt::ElideRight, std::max(0, end - start));
        runOf(detail);
        painter.drawText(visual(QRect(start, 36, end - start, 20)), int(along | Qt::AlignVCenter), detail);

        if (!m_message.read) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(rgba(kDot));
            painter.drawEllipse(
                visual(QRect(width() - kPadding - kDotSize, (height() - kDotSize) / 2, kDotSize, kDotSize)));
        }
    }
    PressInk::paintEvent(event);
}

} // namespace velk::office
