/*
 * The constructor builds the page from top to bottom in one column: the bar, a status strip if
 * there is a subtitle, the tiles and the footer. Only the scroll area stretches, so the other
 * parts keep their height while the tiles scroll. Widgets made without a parent get one when they
 * are added to a layout or set on the scroll area, and m_cells merely lists cells that the page's
 * widget tree owns.
 */
#include "office/ui/group_detail_screen.h"

#include "kit/fonts.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_lock_action.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "office/ui/group_tile_cell.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// A plain child widget shows its parent's background unless it fills its own; the fill takes the
// palette's Window colour.
QWidget *filled(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, colour);
    widget->setPalette(colours);
    return widget;
}

} // namespace

GroupDetailScreen::GroupDetailScreen(TileGroup group, bool light, QWidget *parent)
    : OfficePage(parent)
    , m_group(std::move(group))
{
    setObjectName(QStringLiteral("groupPage"));
    if (light)
        applyTheme(this, officeLightTheme(themeOf(this)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = filled(new QWidget, rgba(m_group.colour));
    bar->setFixedHeight(OfficeAppBar::kToolbarHeight);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 0, 8, 0);
    barRow->addWidget(plainLabel(m_group.title, 18, 600, 0xFFFFFFFF, bar), 1);
    barRow->addWidget(officeLockAction({.light = light}));
    column->addWidget(bar);

    if (m_group.subtitle && !m_group.subtitle->isEmpty()) {
        QColor tint = rgba(m_group.colour);
        // At 12% opacity the page's background shows through, so the text keeps the theme's
        // ordinary colour and not the bar's white.
        tint.setAlphaF(0.12);
        auto *strip = filled(new QWidget, tint);
        auto *stripRow = new QVBoxLayout(strip);
        stripRow->setContentsMargins(16, 10, 16, 10);
        QLabel *status =
            wrappedLabel(*m_group.subtitle, 14, 400, light ? palette::officeText : palette::tillText, strip);
        status->setObjectName(QStringLiteral("groupStatus"));
        stripRow->addWidget(status);
        column->addWidget(strip);
    }

    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (qsizetype i = 0; i < m_group.tiles.size(); ++i) {
        // A divider goes before every tile but the first: three tiles get two.
        if (i > 0) {
            auto *divider =
                filled(new QWidget(list), rgba(light ? palette::officeOutline : palette::tillOutline));
            divider->setFixedHeight(1);
            rows->addWidget(divider);
        }
        auto *cell = new GroupTileCell(false, light, list);
        cell->setTile(m_group.tiles[i]);
        rows->addWidget(cell);
        m_cells.append(cell);
    }
    // The list is stretched to the viewport's height, and this takes what a few tiles leave over,
    // keeping them at the top.
    rows->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(list);
    scroll->viewport()->setAutoFillBackground(false);
    // This has to follow setWidget(), which turns the background fill on for the widget it is
    // given.
    list->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    column->addWidget(officeFooterBar([this] { leave(); }, {.light = light}));
}

} // namespace velk::office
