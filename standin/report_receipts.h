#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace standin {

class StandIn;

// One paid receipt as the reports read it: a flat record, not an order's
// JSON tree, so a year of them is held and summed quickly.
struct ReportReceipt
{
    QString locationId;
    qint64 closedAtMs = 0;
    qint64 total = 0; // paid, after the discount
    qint64 discount = 0;
    qint64 tips = 0;
    int guests = 1;
    QString channel = QStringLiteral("pos"); // "pos" or an aggregator's key
    QString staffName;
    QList<QPair<QString, qint64>> payments; // method, amount
    QString promotion;                      // none when empty
    int promotionQuantity = 0;
    qint64 promotionRevenue = 0;
};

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
