#pragma once

#include "report_receipt.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace standin {

class StandIn;

// The receipts the reports are built from, and the report document of a
// period as the service answers it.
class ReportReceipts
{
public:
    void clear() { m_receipts.clear(); }
    void add(ReportReceipt receipt) { m_receipts.push_back(std::move(receipt)); }
    // A paid order of the state, with its cashier's name and its channel.
    void addOrder(const StandIn &service, const nlohmann::ordered_json &order);
    // Paid receipts of the location over the 40 days before yesterday: tips,
    // discounts, a promotion and aggregator orders among them.
    void seedHistory(const StandIn &service, const QString &locationId, qint64 todayStartMs);
    std::size_t size() const { return m_receipts.size(); }

    // The document of [fromMs, toMs) (every receipt without bounds); with
    // `extended`, the overview against the period before of the same length
    // and the employees' extra figures.
    nlohmann::ordered_json document(const StandIn &service, const QString &locationId,
                                    std::optional<qint64> fromMs, std::optional<qint64> toMs,
                                    bool extended) const;

private:
    std::vector<ReportReceipt> m_receipts;
};

} // namespace standin
