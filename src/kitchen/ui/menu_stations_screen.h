#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"
#include "kitchen/station_group.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace velk::kit {
class OfficeLoadError;
} // namespace velk::kit

namespace velk::kitchen {

// Which products go to which kitchen station: a card per station with its
// products' names, and one for those without a station. Read only: a
// product's station is set in its own card, which the page's hint says.
// Loads the list on every opening.
class MenuStationsScreen : public OfficePage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "menu.manage";

    MenuStationsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    // "loading", "error", "empty" or "list".
    QString showing() const;
    OfficeLoadError *loadError() const { return m_error; }
    QLabel *emptyLabel() const { return m_empty; }
    const QList<StationGroup> &groups() const { return m_groups; }
    // The cards shown, each a heading and its chips.
    QList<QWidget *> cards() const { return m_cards; }

    QCoro::Task<> load();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showError(const QString &text);
    void showProducts(const QList<Json> &products);

    ServiceClient m_api;
    RosterUser m_user;
    bool m_loadedOnce = false;
    // Only the answer of the latest load is shown.
    quint64 m_generation = 0;
    QList<StationGroup> m_groups;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    OfficeLoadError *m_error = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
    QList<QWidget *> m_cards;
};

} // namespace velk::kitchen
