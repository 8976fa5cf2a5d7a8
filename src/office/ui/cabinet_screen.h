#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"
#include "office/cabinet_action.h"
#include "office/cabinet_facts.h"
#include "office/tile_group.h"

#include <QList>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;

namespace velk::kit {
class BarButton;
class OfficeRefreshAction;
class OfficeSearchField;
class ScreenPlaces;
} // namespace velk::kit

namespace velk::office {

class CabinetState;
class MessagesEnvelopeButton;
class TileColumnGrid;

// The office home: the bottom of the navigation stack from a sign-in on. An
// app bar with the shift and connection chips, the language, the messages,
// refresh, support and the lock; a search over the tiles; the tile groups
// the acting user may use (the catalogue); and a footer leading to the
// orders and out of the program. Everything but the acting user, their
// personal shift, the refresh and the query is read from the offline store
// at each repaint, and the grid takes the new groups in place.
class CabinetScreen : public OfficePage
{
    Q_OBJECT
public:
    CabinetScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);
    ~CabinetScreen() override;

    const RosterUser &user() const;
    // The groups as shown, the search applied.
    QList<TileGroup> groups() const;
    TileColumnGrid *grid() const { return m_grid; }
    QLabel *nothingFound() const { return m_nothing; }
    OfficeSearchField *searchField() const { return m_search; }
    BarButton *ordersButton() const { return m_orders; }
    BarButton *exitButton() const { return m_exit; }
    OfficeRefreshAction *refreshAction() const { return m_refresh; }
    MessagesEnvelopeButton *envelope() const { return m_envelope; }

    // The footer's orders button: the cash shift, then the personal shift,
    // then where the user sells.
    QCoro::Task<> tapOrders();
    // Asks, then ends the program through its normal exit.
    QCoro::Task<> confirmClose();
    // The PIN screen over the home; whoever signs in acts here from then on.
    QCoro::Task<> lock();
    // One sync of the store, the refresh showing its progress meanwhile.
    QCoro::Task<> refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Another user acts here from now on: their tiles, personal shift and
    // messages.
    void takeOver(const RosterUser &user);
    void repaint();
    void logGroups();
    void placeEnvelope();
    CabinetFacts facts() const;
    void run(CabinetAction action, const QString &label);

    ServiceClient m_api;
    CabinetState *m_state = nullptr;
    // Who was signed in when the home was last covered by a page above it.
    std::optional<QString> m_signedInWhenCovered;
    QString m_query;
    QWidget *m_envelopePlace = nullptr;
    MessagesEnvelopeButton *m_envelope = nullptr;
    OfficeRefreshAction *m_refresh = nullptr;
    OfficeSearchField *m_search = nullptr;
    TileColumnGrid *m_grid = nullptr;
    QLabel *m_nothing = nullptr;
    BarButton *m_orders = nullptr;
    BarButton *m_exit = nullptr;
    ScreenPlaces *m_places = nullptr;
    QString m_loggedGroups;
};

} // namespace velk::office
