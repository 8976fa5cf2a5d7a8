#pragma once

#include "kit/office/office_page.h"
#include "platform/namespaces.h"

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace velk::kit {

class OfficeAppBar;
class OfficeRefreshAction;

struct OfficeReportSettings
{
    QString title;
    std::function<void()> onRefresh; // none: no refresh button
    bool refreshing = false;
    QString refreshTooltip;
    QList<QWidget *> trailing;
    // The user the page acts for: only their PIN carries the page on after
    // its lock. None: the user signed in when the page is built.
    std::optional<QString> userId;
};

// The frame of a report page: app bar (refresh, lock), the body, and the
// footer whose back closes the page directly.
class OfficeReportScaffold : public OfficePage
{
    Q_OBJECT
public:
    OfficeReportScaffold(OfficeReportSettings settings, QWidget *body, QWidget *parent = nullptr);
    void setRefreshing(bool refreshing);
    // The title and the refresh tooltip again, in another language.
    void setTitles(const QString &title, const QString &refreshTooltip);
    QAbstractButton *refreshButton() const;
    QWidget *refreshSpinner() const;
    // The body given at construction, for the page to fill.
    QWidget *body() const { return m_body; }

private:
    QWidget *m_body = nullptr;
    OfficeRefreshAction *m_refresh = nullptr;
    OfficeAppBar *m_bar = nullptr;
};

} // namespace velk::kit
