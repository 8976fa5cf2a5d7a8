#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// JSON compared as its text: a JSON value converts to too many kinds for QCOMPARE.
inline QString jsonText(const nlohmann::ordered_json &value)
{
    return QString::fromStdString(value.dump());
}
