#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_records_page.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;

namespace velk::kit {
class KitButton;
} // namespace velk::kit

namespace velk::office {

class EditorList;

// The delivery platforms whose orders the till rings up: each with its
// label, commission and whether the till offers it, plus the service's
// presets for a quick start. Every change is written at once; the till's
// snapshot is then synced, and awaited, before the list loads again, so the
// till's channel row holds the change when the page shows it.
class AggregatorsScreen : public OfficeRecordsPage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "settings.manage";

    AggregatorsScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    EditorList *list() const { return m_list; }
    QList<Json> aggregators() const;
    QList<Json> presets() const;
    QList<KitButton *> presetButtons() const { return m_presetButtons; }

    // The dialog for a stored row (`index` in the list), for a preset
    // (`preset` in the presets), or for a new aggregator with neither; then
    // the one write it asks for.
    QCoro::Task<> openForm(std::optional<qsizetype> index, std::optional<qsizetype> preset = std::nullopt);

protected:
    void fillRows() override;

private:
    void refresh();
    void placePresets();

    ServiceClient m_api;
    EditorList *m_list = nullptr;
    QWidget *m_presetBox = nullptr;
    QList<KitButton *> m_presetButtons;
    Json m_shownPresets = Json::array();
};

} // namespace velk::office
