/*
 * Draws a small pill with a dot and, on a wide enough window, a short text, both read from the
 * StoreStatus at the moment they are needed. Status changes, language changes, window resizes and
 * showing the chip all end in refresh(), which renews the accessible name, the log, the layout and
 * the picture. shownText() decides between the two forms for sizeHint() and paintEvent() alike, so
 * the two must go on adding up the same margins.
 */
#include "kit/shift_status_chip.h"

#include "core/store_status.h"
#include "i18n/attendance_l.h"
#include "i18n/current_language.h"
#include "kit/fonts.h"
#include "kit/screen_log.h"
#include "kit/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace velk::kit {

namespace {

constexpr int kChipHeight = 24;
constexpr int kDot = 7;
constexpr int kChipGap = 6;
constexpr int kWideSide = 10;
constexpr int kNarrowSide = 6;
constexpr QRgb kGrey = 0xFF8E8E93;

// Used both for measuring and for drawing; with two different fonts the text would no longer fit
// the width that sizeHint() asked for.
QFont chipFont()
{
    return font(12, 600);
}

} // namespace

// Keeps a reference to `status`, which therefore has to outlive the chip.
ShiftStatusChip::ShiftStatusChip(const StoreStatus &status, bool light, int textFromWidth, QWidget *parent)
    : QWidget(parent)
    , m_status(status)
    , m_light(light)
    , m_textFromWidth(textFromWidth)
{
    setObjectName(QStringLiteral("shiftStatusChip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&status, &StoreStatus::changed, this, &ShiftStatusChip::refresh);
    connect(&CurrentLanguage::instance(), &CurrentLanguage::changed, this, &ShiftStatusChip::refresh);
    refresh();
}

bool ShiftStatusChip::isOpen() const
{
    return m_status.shiftOpen();
}

// The limit itself counts as wide: with 420, a window of 420 shows the text and one of 419 only
// the dot. Without a parent, window() is the chip itself.
bool ShiftStatusChip::wide() const
{
    return window()->width() >= m_textFromWidth;
}

QString ShiftStatusChip::shownText() const
{
    if (!wide())
        return {};
    return isOpen() ? attendanceL().shiftOpenChip : attendanceL().shiftClosedChip;
}

void ShiftStatusChip::refresh()
{
    // Names the state even on a narrow window, where only the dot's colour tells it on screen.
    setAccessibleName(isOpen() ? attendanceL().shiftOpenChip : attendanceL().shiftClosedChip);
    // Each change in the screen log: the end-to-end roads see the bar there.
    if (m_loggedOpen != isOpen()) {
        // An empty optional differs from both true and false, so the first refresh logs as well;
        // later ones, such as a resize, stay silent until the state flips.
        m_loggedOpen = isOpen();
        qCInfo(lcScreen).noquote() << "shift chip:" << (isOpen() ? "open" : "closed");
    }
    // The text may have appeared, gone or changed its length, so the layout has to ask for the
    // size again.
    updateGeometry();
    update();
}

void ShiftStatusChip::showEvent(QShowEvent *event)
{
    // The window decides whether the text fits; follow its width.
    if (m_watchedWindow != window()) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        if (m_watchedWindow != this)
            m_watchedWindow->installEventFilter(this);
    }
    refresh();
    QWidget::showEvent(event);
}

bool ShiftStatusChip::eventFilter(QObject *watched, QEvent *event)
{
    // The base result is returned, so the window still gets its own resize event.
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        refresh();
    return QWidget::eventFilter(watched, event);
}

QSize ShiftStatusChip::sizeHint() const
{
    const QString text = shownText();
    // The dot alone takes 6 + 7 + 6 = 19 px.
    if (text.isEmpty())
        return {kNarrowSide + kDot + kNarrowSide, kChipHeight};
    // A text 100 px wide gives 10 + 7 + 6 + 100 + 10 = 133 px.
    return {kWideSide + kDot + kChipGap + QFontMetrics(chipFont()).horizontalAdvance(text) + kWideSide,
            kChipHeight};
}

void ShiftStatusChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(m_light ? palette::officeSurface : palette::tillSurface));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);

    const QString text = shownText();
    const int side = text.isEmpty() ? kNarrowSide : kWideSide;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Right to left, the dot moves to the other end: 133 - 10 - 7 = 116.
    const qreal dotX = rtl ? width() - side - kDot : side;
    p.setBrush(rgba(isOpen() ? palette::success : kGrey));
    p.drawEllipse(QRectF(dotX, (height() - kDot) / 2.0, kDot, kDot));
    if (text.isEmpty())
        return;
    p.setPen(rgba(kGrey));
    p.setFont(chipFont());
    // What the margins, the dot and the gap leave: 133 - 33 = 100 px, from x = 23, or from x = 10
    // when the dot stands on the right.
    const QRect textBox =
        rtl ? QRect(side, 0, width() - 2 * side - kDot - kChipGap, height())
            : QRect(side + kDot + kChipGap, 0, width() - 2 * side - kDot - kChipGap, height());
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, text);
}

} // namespace velk::kit
