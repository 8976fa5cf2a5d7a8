/*
 * Builds the light frame around a report: a bar on top, the given body in the middle and a footer
 * below. The constructor does the assembly; the other methods pass new titles or the refreshing
 * state on to the bar and the refresh action it kept. Without an onRefresh callback there is no
 * refresh action, and these methods allow for that.
 */
#include "kit/office/office_report_scaffold.h"

#include "kit/fonts.h"
#include "kit/navigator.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_refresh_action.h"
#include "kit/theme.h"

#include <QBoxLayout>

namespace velk::kit {

OfficeReportScaffold::OfficeReportScaffold(OfficeReportSettings settings, QWidget *body, QWidget *parent)
    : OfficePage(parent)
    , m_body(body)
{
    applyTheme(this, officeLightTheme(themeOf(parent)));
    QList<QWidget *> actions;
    if (settings.onRefresh) {
        m_refresh = new OfficeRefreshAction(settings.onRefresh, settings.refreshTooltip);
        m_refresh->button()->setObjectName(QStringLiteral("reportRefresh"));
        actions.append(m_refresh);
    }
    actions.append(officeLockAction({.light = true, .userId = settings.userId}));
    auto *lockSpace = new QWidget;
    lockSpace->setFixedWidth(12);
    actions.append(lockSpace);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = officeAppBar(settings.title, {.actions = actions, .light = true});
    column->addWidget(m_bar);
    // The body takes the spare height; without one a stretch takes it, so the footer stays at the
    // bottom either way.
    if (body) {
        body->setParent(this);
        column->addWidget(body, 1);
    } else {
        column->addStretch(1);
    }
    column->addWidget(officeFooterBar(
        [this] {
            // Looked up at the tap, so the page need not be inside a navigator while it is built;
            // outside one, back does nothing.
            if (Navigator *nav = Navigator::of(this))
                nav->popFrom(this);
        },
        {.trailing = settings.trailing, .light = true}));
    setRefreshing(settings.refreshing);
}

QAbstractButton *OfficeReportScaffold::refreshButton() const
{
    // Null when the report was built without onRefresh, so callers must check.
    return m_refresh ? m_refresh->button() : nullptr;
}

QWidget *OfficeReportScaffold::refreshSpinner() const
{
    return m_refresh ? m_refresh->spinner() : nullptr;
}

void OfficeReportScaffold::setTitles(const QString &title, const QString &refreshTooltip)
{
    m_bar->setTitle(title);
    if (m_refresh)
        m_refresh->setToolTipText(refreshTooltip);
}

void OfficeReportScaffold::setRefreshing(bool refreshing)
{
    if (m_refresh)
        m_refresh->setRefreshing(refreshing);
}

} // namespace velk::kit
