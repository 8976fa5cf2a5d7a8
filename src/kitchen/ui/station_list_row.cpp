/*
 * Builds one clickable row of the station list, fills it with a station's texts and tints it while
 * it is pressed. The constructor makes the child widgets once, and setData then rewrites their
 * texts, visibility and enabled state, so a row can be filled again. Clicks on the arrows leave as
 * moveRequested, while a click elsewhere is the row's own clicked signal. The row never changes
 * its own position.
 */
#include "kitchen/ui/station_list_row.h"

#include "kit/icons.h"
#include "kit/office/office_icon_button.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace velk::kitchen {

StationListRow::StationListRow(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("stationRow"));
    setCursor(Qt::PointingHandCursor);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(8, 10, 16, 10);
    line->setSpacing(8);

    const QColor arrowColour = rgba(palette::officeText);
    m_up = new OfficeIconButton(kit::icon::expandLess, 24, arrowColour, 18, this);
    m_up->setObjectName(QStringLiteral("stationUp"));
    m_down = new OfficeIconButton(kit::icon::expandMore, 24, arrowColour, 18, this);
    m_down->setObjectName(QStringLiteral("stationDown"));
    // The delta is a step in the list: -1 towards the start, 1 towards the end. Whoever is
    // connected does the move and fills the rows again.
    connect(m_up, &QAbstractButton::clicked, this, [this] { emit moveRequested(-1); });
    connect(m_down, &QAbstractButton::clicked, this, [this] { emit moveRequested(1); });
    line->addWidget(m_up);
    line->addWidget(m_down);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = plainLabel(QString(), 15, 600, palette::officeText, this);
    m_name->setObjectName(QStringLiteral("stationName"));
    m_name->setWordWrap(true);
    texts->addWidget(m_name);
    m_badges = wrappedLabel(QString(), 12, 400, palette::officeSecondary, this);
    m_badges->setObjectName(QStringLiteral("stationBadges"));
    texts->addWidget(m_badges);
    // Stretch 1 gives the texts all spare width, which pushes the printer and the chevron to the
    // end of the row.
    line->addLayout(texts, 1);

    m_printer = plainLabel(QString(), 14, 400, palette::officeSecondary, this);
    m_printer->setObjectName(QStringLiteral("stationPrinter"));
    line->addWidget(m_printer);
    // The chevron points where the page goes, the end of the line: a
    // mirrored character, which a right-to-left row turns round itself.
    m_chevron = plainLabel(QStringLiteral("›"), 20, 400, palette::officeSecondary, this);
    line->addWidget(m_chevron);
    // Presses on the labels must count as presses on the row, so that its pressed state and click
    // work over the text too.
    for (QLabel *label : {m_name, m_badges, m_printer, m_chevron})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StationListRow::setData(const StationRow &row, bool arrows, bool first, bool last, bool busy)
{
    m_up->setVisible(arrows);
    m_down->setVisible(arrows);
    // In a list of three, the first row has only its down arrow on, the middle row both, the last
    // only its up arrow.
    m_up->setEnabled(!first && !busy);
    m_down->setEnabled(!last && !busy);
    m_name->setText(row.name);
    m_badges->setText(row.badges);
    m_badges->setVisible(!row.badges.isEmpty());
    m_printer->setText(row.printer);
    // Disabling the row disables its children as well. Enabling it again does not revive an arrow
    // that was turned off by itself above.
    setEnabled(!busy);
    update();
}

QString StationListRow::name() const
{
    return m_name->text();
}

QString StationListRow::badges() const
{
    // isVisibleTo asks whether the badges would show if the row did, so the answer is right before
    // the row is on screen.
    return m_badges->isVisibleTo(this) ? m_badges->text() : QString();
}

QString StationListRow::printer() const
{
    return m_printer->text();
}

QSize StationListRow::sizeHint() const
{
    return layout()->sizeHint();
}

void StationListRow::paintEvent(QPaintEvent *)
{
    // The row paints before its children, so the faint white tint (alpha 16 of 255) lies under the
    // texts.
    if (!isDown())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 255, 255, 16));
}

} // namespace velk::kitchen
