#pragma once

#include "floor/floor_plan.h"

#include <QMetaType>

// Column types of the floor tests, declared once: the tests build four to a
// unit.
Q_DECLARE_METATYPE(velk::TableState)
Q_DECLARE_METATYPE(velk::DecorStyle)
