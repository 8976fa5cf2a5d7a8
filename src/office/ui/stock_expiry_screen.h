#pragma once

#include "core/roster_user.h"
#include "core/service/stock_requests.h"
#include "kit/office/office_load_page.h"
#include "kit/screen_namespaces.h"
#include "office/expiry_batch.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;

namespace velk::kit {
class OfficeChoiceChips;
class OfficeDividedPanel;
class OfficeListBody;
class OfficeLoadError;
} // namespace velk::kit

namespace velk::office {

class ExpiryBatchRow;

// The batches received with a best-before day that are still in stock and
// expire within the chosen horizon (or have expired), each with its
// write-off. The service decides what is left of each batch and how many
// days remain; the page picks the horizon and words the rows.
class StockExpiryScreen : public OfficeLoadPage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "stock.manage";
    static inline const QList<int> kHorizons{3, 7, 14, 30};

    StockExpiryScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    QCoro::Task<> load();
    void setHorizon(int days);
    // The write-off dialog of the batch at `index`, then its request.
    QCoro::Task<> writeOff(int index);

    int horizon() const { return m_horizon; }
    bool isLoading() const { return m_loading; }
    const std::optional<QList<ExpiryBatch>> &batches() const { return m_batches; }
    OfficeLoadError *loadError() const { return m_error; }
    OfficeChoiceChips *horizonChips() const { return m_chips; }
    QLabel *emptyLabel() const { return m_empty; }
    const QList<ExpiryBatchRow *> &rows() const { return m_rows; }

private:
    void refresh();

    StockRequests m_api;
    RosterUser m_user;
    int m_horizon = 7;
    std::optional<QList<ExpiryBatch>> m_batches;
    std::optional<QString> m_errorText;
    bool m_loading = false;
    quint64 m_generation = 0;

    OfficeLoadError *m_error = nullptr;
    OfficeListBody *m_list = nullptr;
    OfficeChoiceChips *m_chips = nullptr;
    OfficeDividedPanel *m_panel = nullptr;
    QLabel *m_empty = nullptr;
    QList<ExpiryBatchRow *> m_rows;
};

} // namespace velk::office
