#pragma once

#include "standin.h"

#include <QString>

#include <string>

// A busy floor at the stand-in: `count` tables at the location, each with one
// open round of two lines, so the summary lists every one of them and each
// has a tab to fetch. Ids "busy-<i>".
inline void addOpenTables(standin::StandIn &service, const QString &locationId, int count)
{
    const std::string location = locationId.toStdString();
    standin::Json &tables = service.state()["tables"];
    standin::Json &orders = service.state()["orders"];
    for (int i = 0; i < count; ++i) {
        const std::string id = "busy-" + std::to_string(i);
        tables.push_back(
            {{"id", id}, {"locationId", location}, {"name", std::to_string(i + 1)}, {"seats", 4}});
        orders.push_back(
            {{"id", "ord-" + id},
             {"clientUuid", "00000000-0000-4000-8000-" + std::string(12 - std::to_string(i).size(), '0') +
                                std::to_string(i)},
             {"locationId", location},
             {"tableId", id},
             {"guestCount", 2},
             {"number", 1000 + i},
             {"status", "new"},
             {"paid", false},
             {"subtotal", 6300000},
             {"discount", 0},
             {"total", 6300000},
             {"lines", standin::Json::array({{{"id", "line-a-" + id},
                                              {"productId", "p-latte"},
                                              {"quantity", 1},
                                              {"unitPrice", 2800000},
                                              {"guest", 1}},
                                             {{"id", "line-b-" + id},
                                              {"productId", "p-plov"},
                                              {"quantity", 1},
                                              {"unitPrice", 3500000},
                                              {"guest", 2}}})}});
    }
}
