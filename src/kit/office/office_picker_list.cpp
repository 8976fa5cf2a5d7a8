/*
 * Draws a filtered list of options by arithmetic, without a widget for each row. m_shown maps a
 * shown place to an index in m_options; filter() rebuilds it, and painting, sizing and hit testing
 * all read it. They also share one step, the row height plus 1 for the divider, so a change to it
 * must reach all of them. A pick reports the index in the full list, not the place among the shown
 * rows.
 */
#include "kit/office/office_picker_list.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace velk::kit {

OfficePickerList::OfficePickerList(QList<OfficeOption> options, int selectedIndex,
                                   std::function<void(int option)> onPick, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_selected(selectedIndex)
    , m_onPick(std::move(onPick))
{
    setObjectName(QStringLiteral("pickerList"));
    setFont(kit::font(15));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A blank query fills m_shown with every option; without this call the list would start with
    // no rows.
    filter(QString());
}

void OfficePickerList::filter(const QString &query)
{
    const QString folded = query.trimmed().toLower();
    m_shown.clear();
    if (folded.isEmpty()) {
        m_shown.resize(m_options.size());
        // With no search the mapping is the identity: three options give 0, 1, 2.
        std::iota(m_shown.begin(), m_shown.end(), 0);
    } else {
        // Folded at the first search, not when the dialog opens.
        if (m_folded.isEmpty() && !m_options.isEmpty()) {
            m_folded.reserve(m_options.size());
            for (const OfficeOption &option : std::as_const(m_options))
                m_folded.append(option.label.toLower());
        }
        // m_folded has the order and length of m_options, so i is the option's own index.
        for (int i = 0; i < m_folded.size(); ++i) {
            if (m_folded[i].contains(folded))
                m_shown.append(i);
        }
    }
    // The pressed place belonged to the old rows; kept, it could pick a different option on
    // release.
    m_pressed = -1;
    // The size hint follows the number of shown rows, so the layout has to ask again.
    updateGeometry();
    update();
}

QStringList OfficePickerList::shownLabels() const
{
    QStringList labels;
    labels.reserve(m_shown.size());
    for (const int option : m_shown)
        labels.append(m_options[option].label);
    return labels;
}

int OfficePickerList::rowHeight() const
{
    // 0 means not measured yet. A font 20 high gives 2 * 16 + 20 = 52; a font lower than the check
    // counts as 18.
    if (!m_rowHeight)
        m_rowHeight = 2 * kPadding + std::max(QFontMetrics(font()).height(), kCheck);
    return m_rowHeight;
}

QRect OfficePickerList::rowRect(int shownIndex) const
{
    // Each row below a divider of 1, the first excepted.
    return {0, shownIndex * (rowHeight() + 1), width(), rowHeight()};
}

int OfficePickerList::rowAt(int y) const
{
    // Division rounds towards zero, so a y of -5 would otherwise land on row 0.
    if (y < 0)
        return -1;
    // The divider counts to the row above it: with rows of 50 the step is 51, so y 50 is row 0 and
    // y 51 is row 1.
    const int index = y / (rowHeight() + 1);
    return index < m_shown.size() ? index : -1;
}

QSize OfficePickerList::sizeHint() const
{
    const int rows = int(m_shown.size());
    // Three rows of 50 take 150 plus 2 dividers, 152; the test keeps an empty list at 0 instead of
    // -1.
    return {0, rows ? rows * rowHeight() + (rows - 1) : 0};
}

QSize OfficePickerList::minimumSizeHint() const
{
    return sizeHint();
}

void OfficePickerList::paintEvent(QPaintEvent *event)
{
    if (m_shown.isEmpty())
        return;
    QPainter painter(this);
    const int step = rowHeight() + 1;
    // With a step of 51, an exposed strip from y 100 to 260 paints rows 1 to 5, cut to the rows
    // there are.
    const int first = std::max(0, event->rect().top() / step);
    const int last = std::min(int(m_shown.size()) - 1, event->rect().bottom() / step);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QFont plain = font();
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    const QFont check = iconFont(kCheck);
    for (int i = first; i <= last; ++i) {
        const int top = i * step;
        if (i > 0)
            painter.fillRect(QRect(0, top - 1, width(), 1), rgba(palette::officeOutline));
        const QRect row(0, top, width(), rowHeight());
        if (i == m_pressed)
            painter.fillRect(row, pressOverlay().first);
        const int option = m_shown[i];
        const bool selected = option == m_selected;
        QRect text = row.adjusted(kPadding, 0, -kPadding, 0);
        if (selected) {
            // right() is the last pixel inside, hence the + 1: at a width of 300 the text ends at
            // 283 and the check covers 266 to 283.
            const QRect mark = rtl ? QRect(text.left(), row.top(), kCheck, row.height())
                                   : QRect(text.right() - kCheck + 1, row.top(), kCheck, row.height());
            painter.setFont(check);
            painter.setPen(rgba(palette::accent));
            painter.drawText(mark, Qt::AlignCenter, QString(kit::icon::check));
            // Takes the check and a gap of 8 out of the text's room, so a long label is elided
            // before it reaches the mark.
            text = rtl ? text.adjusted(kCheck + 8, 0, 0, 0) : text.adjusted(0, 0, -kCheck - 8, 0);
        }
        painter.setFont(selected ? bold : plain);
        painter.setPen(rgba(palette::officeText));
        const QString &label = m_options[option].label;
        const QString shown = painter.fontMetrics().elidedText(label, Qt::ElideRight, text.width());
        painter.drawText(text,
                         Qt::AlignVCenter | Qt::TextSingleLine | (rtl ? Qt::AlignRight : Qt::AlignLeft) |
                             (label.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight),
                         shown);
    }
}

void OfficePickerList::mousePressEvent(QMouseEvent *event)
{
    // Another button, or a press below the last row, leaves -1, and the release then picks
    // nothing.
    m_pressed = event->button() == Qt::LeftButton ? rowAt(event->position().toPoint().y()) : -1;
    update();
}

void OfficePickerList::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressed;
    m_pressed = -1;
    update();
    // Dragging off the row cancels the pick. With m_shown holding 2, 5, 7, a release on row 1
    // reports option 5. The callback comes last, so nothing here touches the list after it.
    if (pressed >= 0 && pressed == rowAt(event->position().toPoint().y()) && m_onPick)
        m_onPick(m_shown[pressed]);
}

void OfficePickerList::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Marks the cached height as stale; rowHeight() measures the new font at its next use.
        m_rowHeight = 0;
        updateGeometry();
    }
}

} // namespace velk::kit
