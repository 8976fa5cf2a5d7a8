#include "kit/office/office_report_scaffold.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_spinner.h"
#include "kit/theme.h"

#include <QBoxLayout>

namespace velk::kit {

OfficeReportScaffold::OfficeReportScaffold(OfficeReportSettings settings, QWidget *body, QWidget *parent)
    : OfficePage(parent)
{
    applyTheme(this, officeLightTheme(themeOf(parent)));
    QList<QWidget *> actions;
    if (settings.onRefresh) {
        auto *holder = new QWidget;
        auto *stack = new QHBoxLayout(holder);
        stack->setContentsMargins(0, 0, 0, 0);
        auto *button =
            new OfficeIconButton(kit::icon::refresh, 24, rgba(palette::officeSecondary), 20, holder);
        button->setObjectName(QStringLiteral("reportRefresh"));
        button->setToolTip(settings.refreshTooltip);
        connect(button, &QAbstractButton::clicked, button, settings.onRefresh);
        m_refresh = button;
        m_spinner = new OfficeSpinner(palette::officeSecondary, 16, 2, holder);
        m_spinner->setFixedSize(40, 40);
        stack->addWidget(m_refresh);
        stack->addWidget(m_spinner);
        actions.append(holder);
    }
    actions.append(officeLockAction({.light = true, .userId = settings.userId}));
    auto *lockSpace = new QWidget;
    lockSpace->setFixedWidth(12);
    actions.append(lockSpace);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(officeAppBar(settings.title, {.actions = actions, .light = true}));
    if (body) {
        body->setParent(this);
        column->addWidget(body, 1);
    } else {
        column->addStretch(1);
    }
    column->addWidget(officeFooterBar(
        [this] {
            if (Navigator *nav = Navigator::of(this))
                nav->popFrom(this);
        },
        {.trailing = settings.trailing, .light = true}));
    setRefreshing(settings.refreshing);
}

void OfficeReportScaffold::setRefreshing(bool refreshing)
{
    if (!m_refresh)
        return;
    m_refresh->setVisible(!refreshing);
    m_refresh->setEnabled(!refreshing);
    m_spinner->setVisible(refreshing);
}

} // namespace velk::kit
