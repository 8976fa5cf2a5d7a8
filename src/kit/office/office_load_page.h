#pragma once

#include "kit/office/office_page.h"
#include "platform/namespaces.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QAbstractButton;
class QShowEvent;
class QStackedWidget;

namespace velk::kit {

class BarButton;
class OfficeAppBar;
class OfficeLoadError;
class UnsavedGuard;

struct OfficeLoadPageOptions
{
    QString title;
    // Starts a load: when the page is first shown, and from the refresh button.
    std::function<void()> load;
    // The page's own actions, before refresh and the lock.
    QList<QWidget *> actions;
    QString refreshName; // the refresh button's object name
    // The user the page acts for (the lock lets only this user's PIN on).
    std::optional<QString> userId;
    // None: the main table's back text.
    std::optional<QString> backLabel;
    // The footer's back; none: leave().
    std::function<void()> onBack;
    // The page's commands at the footer's end.
    QList<QWidget *> footerActions;
    // The whole page stands inside an unsaved-changes guard (guard()), which
    // the page gives its snapshot and save action.
    bool guarded = false;
};

// An office page that shows what it loads: the app bar (the page's actions,
// refresh, the lock), a body that shows one state at a time (the spinner
// while there is nothing to show yet, a failure or message panel, the page's
// list), and the footer with the way back. Its first load starts when it is
// first shown.
class OfficeLoadPage : public OfficePage
{
    Q_OBJECT
public:
    explicit OfficeLoadPage(OfficeLoadPageOptions options, QWidget *parent = nullptr);

    // The state shown: "loading", or the name a state was added under.
    QString showing() const;
    OfficeAppBar *appBar() const { return m_title; }
    QAbstractButton *refreshButton() const { return m_refresh; }
    BarButton *backButton() const { return m_back; }
    // With `guarded`: the guard around the page; none otherwise.
    UnsavedGuard *guard() const { return m_guard; }

protected:
    void showEvent(QShowEvent *event) override;

    // A state of the body, that showing() names `name`.
    void addState(const QString &name, QWidget *state);
    void showState(QWidget *state);
    void showLoading();
    // The panel with the text, made anew for a new text: a wrapped message
    // set into a shown panel keeps the height of the one before. It offers
    // `retry` where there is one. The panel keeps its state's name.
    void showPanel(OfficeLoadError *&panel, const QString &text, const std::function<void()> &retry);
    // The same with the page's own load as the retry, where one is offered.
    void showFailure(OfficeLoadError *&panel, const QString &text, bool offerRetry);
    QStackedWidget *body() const { return m_stack; }

private:
    std::function<void()> m_load;
    bool m_loadedOnce = false;
    OfficeAppBar *m_title = nullptr;
    QAbstractButton *m_refresh = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    QHash<QWidget *, QString> m_names;
    BarButton *m_back = nullptr;
    UnsavedGuard *m_guard = nullptr;
};

} // namespace velk::kit
