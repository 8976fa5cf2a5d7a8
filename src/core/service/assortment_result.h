#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QStringList>

namespace velk::core {

// The location's assortment: every category and product of the organisation,
// and which products this location sells. All three keys are required.
struct AssortmentResult
{
    Json categories = Json::array(); // list of objects
    Json products = Json::array();   // list of objects
    QStringList assignedIds;         // products assigned to this location

    static AssortmentResult fromJson(const Json &answer);
};

} // namespace velk::core
