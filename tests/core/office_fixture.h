#pragma once

#include "standin.h"
#include "test_paths.h"

#include <QFile>
#include <QString>

// The back-office rows every request test starts from (data/office_store.json):
// the stand-in's store for the location and the organisation, and a shift
// open at the location.
namespace officefixture {

inline const QString kLocation = QStringLiteral("loc-center");
inline const QString kOwner = QStringLiteral("u-owner");
inline const QString kCashier = QStringLiteral("u-cashier");
inline const QString kPrefix = QStringLiteral("/api/pos/loc-center");

// A path of the location's own routes.
inline QString pos(const char *rest)
{
    return kPrefix + QString::fromUtf8(rest);
}

inline bool seed(standin::StandIn &service)
{
    QFile file(velktest::besideProgram(VELK_TEST_DATA "/office_store.json"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    auto store = standin::Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (store.is_discarded())
        return false;
    service.state()["store"] = store;
    // A shift open at the location: a payout from the till needs one.
    service.state()["shifts"] = standin::Json::array({{{"id", "shift-open"},
                                                       {"locationId", kLocation.toStdString()},
                                                       {"status", "open"},
                                                       {"openingCash", 0},
                                                       {"cashOps", standin::Json::array()}}});
    return true;
}

} // namespace officefixture
