#pragma once

#include "floor/floor_plan.h"

#include <QMetaType>

// Column types of the floor tests, declared once: the tests build four to a
// unit.
Q_DECLARE_METATYPE(velk::floor::TableState)
Q_DECLARE_METATYPE(velk::floor::DecorStyle)
