#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_load_page.h"
#include "kit/screen_namespaces.h"
#include "office/purchase_forecast.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;

namespace velk::kit {
class OfficeListBody;
class OfficeListPanel;
class OfficeLoadError;
} // namespace velk::kit

namespace velk::office {

// What to buy: the service's suggestion per stock item (how long its stock
// lasts, its use a day, the quantity and its estimated cost) with the total
// of the items shown that are bought, searchable by name. Read only, online
// only; it loads once when opened.
class ForecastScreen : public OfficeLoadPage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "stock.manage";

    ForecastScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    QCoro::Task<> load();
    void setQuery(const QString &query);

    const std::optional<PurchaseForecast> &forecast() const { return m_forecast; }
    OfficeLoadError *loadError() const { return m_error; }
    OfficeListBody *listBody() const { return m_list; }
    OfficeListPanel *panel() const { return m_panel; }
    QLabel *introLabel() const { return m_intro; }
    QLabel *nothingLabel() const { return m_nothing; }
    // The items shown by their place in the answer.
    const QList<int> &shown() const { return m_shown; }
    // The total shown under the rows; none while it is not.
    std::optional<QString> totalText() const;

private:
    void refresh();
    void fill();

    ServiceClient m_api;
    RosterUser m_user;
    std::optional<PurchaseForecast> m_forecast;
    std::optional<QString> m_errorText;
    QString m_query;
    QList<QString> m_names; // lower case, for the search
    QList<int> m_shown;
    quint64 m_generation = 0;
    OfficeLoadError *m_error = nullptr;
    OfficeListBody *m_list = nullptr;
    OfficeListPanel *m_panel = nullptr;
    QLabel *m_intro = nullptr;
    QLabel *m_nothing = nullptr;
};

} // namespace velk::office
