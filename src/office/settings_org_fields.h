#pragma once

#include "core/json.h"
#include "core/snapshot.h"
#include "platform/namespaces.h"

#include <QString>
#include <QStringList>

namespace velk::office {

// The organisation part of the settings page: what it reads from the
// organisation settings and writes back on save.
struct SettingsOrgFields
{
    QString name;
    QString logo;
    // Kept as read: a code outside the offered ones is written back unchanged.
    QString currency = QStringLiteral("UZS");
    QString serviceCharge;
    QString bonusPercent;
    QString bonusMax;
    bool alertsOn = true;
    QString chatId;
    QString alertDiscount;

    // The currencies offered, in their order.
    static const QStringList &currencies();

    static SettingsOrgFields fromJson(const Json &settings);
    // The fields of the save, in their order (without `userId`).
    Json toJson() const;
    // Nine values, in the order of the fields.
    Snapshot snapshot() const;
};

} // namespace velk::office
