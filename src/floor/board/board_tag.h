#pragma once

#include "platform/namespaces.h"

#include <QChar>
#include <QRgb>
#include <QString>

namespace velk::floor {

// A small label of a card or a row: an icon and a text in one colour.
struct BoardTag
{
    QChar icon;
    QString text;
    QRgb colour = 0;

    bool operator==(const BoardTag &) const = default;
};

} // namespace velk::floor
