/*
 * Puts a refresh button and a progress circle side by side in one row and keeps exactly one of
 * them visible, so the circle seems to take the button's place.
 */
#include "kit/office/office_refresh_action.h"

#include "kit/icons.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_spinner.h"
#include "kit/theme.h"

#include <QHBoxLayout>

namespace velk::kit {

OfficeRefreshAction::OfficeRefreshAction(std::function<void()> onRefresh, const QString &tooltip,
                                         QWidget *parent)
    : QWidget(parent)
{
    auto *stack = new QHBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    m_button = new OfficeIconButton(kit::icon::refresh, 24, rgba(palette::officeSecondary), 20, this);
    m_button->setToolTip(tooltip);
    connect(m_button, &QAbstractButton::clicked, this, std::move(onRefresh));
    auto *spinner = new OfficeSpinner(palette::officeSecondary, 16, 2, this);
    spinner->setFixedSize(40, 40);
    m_spinner = spinner;
    stack->addWidget(m_button);
    stack->addWidget(m_spinner);
    // Without this first call both widgets would show together.
    setRefreshing(false);
}

// Disabling matters beyond hiding: click() on a disabled button does nothing, so a call through
// button() starts no second refresh.
void OfficeRefreshAction::setRefreshing(bool refreshing)
{
    m_button->setVisible(!refreshing);
    m_button->setEnabled(!refreshing);
    m_spinner->setVisible(refreshing);
}

void OfficeRefreshAction::setToolTipText(const QString &tooltip)
{
    m_button->setToolTip(tooltip);
}

} // namespace velk::kit
