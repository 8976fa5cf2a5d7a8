/*
 * Draws one timesheet entry as a tappable row and passes its taps on to the callbacks it was
 * given. The constructor builds the widgets once from the line, so a changed entry needs a new
 * row. setBusy is what connects and disconnects the taps, both on the row and on its buttons.
 */
#include "office/ui/attendance_row.h"

#include "i18n/attendance_l.h"
#include "kit/icons.h"
#include "kit/office/office_icon_button.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velk::office {

AttendanceRow::AttendanceRow(const AttendanceLine &line, Actions actions, QWidget *parent)
    : PressInk(nullptr, parent)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("attendanceRow"));
    const AttendanceL &t = attendanceL();
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 10, 8, 10);
    row->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = plainLabel(line.name, 15, 700, palette::officeText, content);
    m_name->setObjectName(QStringLiteral("attendanceName"));
    texts->addWidget(m_name);
    m_position = plainLabel(line.position, 12, 400, palette::officeSecondary, content);
    m_position->setObjectName(QStringLiteral("attendancePosition"));
    m_position->setVisible(!line.position.isEmpty());
    texts->addWidget(m_position);
    m_times = plainLabel(line.times(t.notClosedYet), 14, 500,
                         line.open() ? palette::accent : palette::officeSecondary, content);
    m_times->setObjectName(QStringLiteral("attendanceTimes"));
    texts->addWidget(m_times);
    row->addLayout(texts, 1);
    if (line.open()) {
        auto *close = new OfficeIconButton(icon::check, 22, rgba(palette::accent), 20, content);
        close->setObjectName(QStringLiteral("attendanceCloseNow"));
        close->setToolTip(t.closeNowTooltip);
        // The button shows only an icon, so the accessible name is what a screen reader has to
        // say.
        close->setAccessibleName(t.closeNowTooltip);
        connect(close, &QAbstractButton::clicked, this, [this] {
            if (m_actions.closeNow)
                m_actions.closeNow();
        });
        m_close = close;
        row->addWidget(close);
    }
    auto *remove = new OfficeIconButton(icon::deleteOutline, 22, rgba(palette::error), 20, content);
    remove->setObjectName(QStringLiteral("attendanceDelete"));
    remove->setToolTip(t.deleteAction);
    remove->setAccessibleName(t.deleteAction);
    connect(remove, &QAbstractButton::clicked, this, [this] {
        if (m_actions.remove)
            m_actions.remove();
    });
    m_delete = remove;
    row->addWidget(remove);
    setContent(content);
    // PressInk was built with no action, so this call is what first makes the row tappable. It
    // comes last because setBusy uses m_delete without a null test.
    setBusy(false);
}

// An empty function takes the row's tap away, and m_actions.edit stays stored so that it can be
// put back. m_close is null for a closed entry, hence its test.
void AttendanceRow::setBusy(bool busy)
{
    setOnTap(busy ? std::function<void()>() : m_actions.edit);
    if (m_close)
        m_close->setEnabled(!busy);
    m_delete->setEnabled(!busy);
}

} // namespace velk::office
