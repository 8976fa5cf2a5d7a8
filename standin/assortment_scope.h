#pragma once

#include "standin.h"

#include <QString>

// What a location with its own assortment sells (its `menuScoped` switch).
namespace standin::assortment {

// The switch is on in the location's settings, or in its back-office store.
bool scoped(const Json &state, const QString &locationId);
// The products assigned to the location: the list last saved, none before.
Json assignedIds(const Json &state, const QString &locationId);
// The till's products and categories of a scoped location: only assigned
// products, and only the categories holding one (with their parents, so a
// subgroup keeps its place).
void narrowSnapshot(const Json &assigned, Json &products, Json &categories);

} // namespace standin::assortment
