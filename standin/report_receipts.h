#pragma once

#include "report_loss.h"
#include "report_receipt.h"

#include <QString>
#include <QStringList>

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
    void clear()
    {
        m_receipts.clear();
        m_losses.clear();
    }
    void add(ReportReceipt receipt) { m_receipts.push_back(std::move(receipt)); }
    void addLoss(ReportLoss loss) { m_losses.push_back(std::move(loss)); }
    // An order cancelled by `userId` (none: by the device) with its reason.
    void addCancellation(const StandIn &service, const nlohmann::ordered_json &order, const QString &userId);
    // A line deleted from an order; after the kitchen once its kitchen state
    // moved on from "new".
    void addDeletion(const StandIn &service, const nlohmann::ordered_json &order,
                     const nlohmann::ordered_json &line, const QString &userId);
    // A refund of a receipt, or a return without one (no order).
    void addRefund(const StandIn &service, const nlohmann::ordered_json *order,
                   const nlohmann::ordered_json &refund, qint64 amount);
    // A paid order of the state, with its cashier's name and its channel.
    void addOrder(const StandIn &service, const nlohmann::ordered_json &order);
    // Paid receipts of the location over the 40 days before yesterday: tips,
    // discounts, a promotion and aggregator orders among them.
    void seedHistory(const StandIn &service, const QString &locationId, qint64 todayStartMs);
    std::size_t size() const { return m_receipts.size(); }
    const std::vector<ReportReceipt> &receipts() const { return m_receipts; }
    const std::vector<ReportLoss> &losses() const { return m_losses; }

    // The document of [fromMs, toMs) (every receipt without bounds): the
    // sales and the products with their margin and class; with `extended`,
    // the overview against the period before of the same length, the
    // employees' extra figures, sales by hour, weekday and day of the
    // business clock, the categories, the discounts and the losses.
    nlohmann::ordered_json document(const StandIn &service, const QString &locationId,
                                    std::optional<qint64> fromMs, std::optional<qint64> toMs,
                                    bool extended) const;

private:
    // Two cancellations (one without a reason), an item deleted after the
    // kitchen and a weighed one, a refund and a return without a receipt,
    // over the days before yesterday.
    void seedLosses(const QString &locationId, const QStringList &names, qint64 todayStartMs);
    // The losses of the location in [fromMs, toMs).
    nlohmann::ordered_json losses(const QString &locationId, std::optional<qint64> fromMs,
                                  std::optional<qint64> toMs) const;

    std::vector<ReportReceipt> m_receipts;
    std::vector<ReportLoss> m_losses;
};

} // namespace standin
