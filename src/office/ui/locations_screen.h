#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/pairing_code_result.h"
#include "core/service/service_client.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QStackedWidget;
class QVBoxLayout;

namespace velk::kit {
class BarButton;
class OfficeAppBar;
class OfficeLoadError;
} // namespace velk::kit

namespace velk::office {

class LocationsPage;

// The office page of the organisation's locations: add one, rename it or
// change its address, delete it, and issue the one-time code with which a
// new till pairs with a location. Works online only.
class LocationsScreen : public OfficePage
{
    Q_OBJECT
public:
    static constexpr int kDialogWidth = 480;

    LocationsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);
    ~LocationsScreen() override;

    LocationsPage *page() const { return m_page; }
    BarButton *addButton() const { return m_add; }

    // The edit dialog of a location (none: a new one), then the write.
    QCoro::Task<> edit(std::optional<Json> row);
    // The code for a new till at the row's location, in its dialog.
    QCoro::Task<> pairTill(Json row);
    // The code's dialog alone (the gallery shows it too).
    static QCoro::Task<> showCode(QWidget *context, QString locationName, PairingCodeResult code);

private:
    QCoro::Task<> remove(QWidget *dialog, Json row);
    void refresh();
    void load();

    LocationsPage *m_page = nullptr;
    OfficeAppBar *m_title = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loading = nullptr;
    OfficeLoadError *m_errorPanel = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_rows = nullptr;
    BarButton *m_add = nullptr;
};

} // namespace velk::office
