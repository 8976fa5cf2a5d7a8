#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_report_scaffold.h"
#include "kit/screen_namespaces.h"
#include "office/office_rules.h"

#include <QString>

#include <optional>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace velk::kit {
class OfficeLoadError;
} // namespace velk::kit

namespace velk::office {

class NotificationsFeed;

// What needed attention at the organisation's locations in the last seven
// days: the alarming events, the ingredients at or below their minimum, and
// whether these alerts reach the owner through Telegram. Online only; laid
// out by the width it has (events beside low stock on a desktop).
class NotificationsScreen : public OfficeReportScaffold
{
    Q_OBJECT
public:
    NotificationsScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    NotificationsFeed *feed() const { return m_feed; }
    // What the body shows: "error", "loading" or "feed".
    QString showing() const;
    OfficeLoadError *loadError() const { return m_error; }
    // The layout class the feed view was last laid out for.
    OfficeSize layoutSize() const { return m_laidOut.value_or(OfficeSize::Desktop); }
    // Loads again, in the interface language.
    void load();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    // The feed view afresh for the current feed and width.
    void layOut();

    NotificationsFeed *m_feed = nullptr;
    QStackedWidget *m_stack = nullptr;
    OfficeLoadError *m_error = nullptr;
    QWidget *m_spinner = nullptr;
    QScrollArea *m_view = nullptr;
    QWidget *m_content = nullptr;
    std::optional<OfficeSize> m_laidOut;
};

} // namespace velk::office
