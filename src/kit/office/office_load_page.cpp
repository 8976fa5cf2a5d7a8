/*
 * Lays out app bar, body stack and footer, and runs the page's load function. A load starts from
 * the first show, the refresh button or a failure panel's retry; starting one does not itself
 * change the state shown, which is switched through the show methods. States are registered with
 * addState first, so that showing() can name the one in front, and a replaced panel hands its name
 * on.
 */
#include "kit/office/office_load_page.h"

#include "kit/icons.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_spinner.h"
#include "kit/theme.h"
#include "kit/unsaved_guard.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::kit {

OfficeLoadPage::OfficeLoadPage(OfficeLoadPageOptions options, QWidget *parent)
    : OfficePage(parent)
    , m_load(std::move(options.load))
{
    // Without a guard the column is laid on the page itself; with one it goes on an inner widget,
    // since a widget holds a single layout and the guard's already takes this one.
    QWidget *page = this;
    if (options.guarded) {
        page = new QWidget;
        m_guard = new UnsavedGuard({}, {}, page, this);
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(m_guard);
    }
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *reload = new OfficeIconButton(kit::icon::refresh, 24, rgba(palette::officeText), 20);
    reload->setObjectName(options.refreshName);
    connect(reload, &QAbstractButton::clicked, this, [this] { m_load(); });
    m_refresh = reload;
    QList<QWidget *> actions = options.actions;
    actions << m_refresh << officeLockAction({.light = true, .userId = options.userId});
    m_title = officeAppBar(options.title, {.actions = actions, .light = true});
    column->addWidget(m_title);

    m_stack = new QStackedWidget(page);
    m_loading = officeLoading(m_stack);
    // The first widget added to a stack becomes current, so the spinner shows until another state
    // is chosen.
    m_stack->addWidget(m_loading);
    column->addWidget(m_stack, 1);

    std::function<void()> back = options.onBack ? std::move(options.onBack) : [this] { leave(); };
    OfficeFooterBar *footer = officeFooterBar(
        std::move(back), {.backLabel = options.backLabel, .trailing = options.footerActions, .light = true});
    m_back = footer->backButton();
    column->addWidget(footer);
}

QString OfficeLoadPage::showing() const
{
    // The spinner is never put in m_names, so it falls to the default.
    return m_names.value(m_stack->currentWidget(), QStringLiteral("loading"));
}

void OfficeLoadPage::addState(const QString &name, QWidget *state)
{
    m_names.insert(state, name);
    m_stack->addWidget(state);
}

void OfficeLoadPage::showState(QWidget *state)
{
    m_stack->setCurrentWidget(state);
}

void OfficeLoadPage::showLoading()
{
    m_stack->setCurrentWidget(m_loading);
}

void OfficeLoadPage::showPanel(OfficeLoadError *&panel, const QString &text,
                               const std::function<void()> &retry)
{
    // Only the text is compared: with the same text the panel keeps the retry it was built with.
    if (panel->message() != text) {
        auto *fresh = new OfficeLoadError(text, retry, m_stack);
        fresh->setObjectName(panel->objectName());
        // take also drops the old key, so no entry is left for a deleted widget.
        m_names.insert(fresh, m_names.take(panel));
        m_stack->insertWidget(m_stack->indexOf(panel), fresh);
        m_stack->removeWidget(panel);
        panel->deleteLater();
        panel = fresh;
    }
    m_stack->setCurrentWidget(panel);
}

void OfficeLoadPage::showFailure(OfficeLoadError *&panel, const QString &text, bool offerRetry)
{
    showPanel(panel, text, offerRetry ? m_load : std::function<void()>());
}

void OfficeLoadPage::showEvent(QShowEvent *event)
{
    OfficePage::showEvent(event);
    if (m_loadedOnce)
        return;
    // Set before the call, so a show event during the load does not start a second one.
    m_loadedOnce = true;
    m_load();
}

} // namespace velk::kit
