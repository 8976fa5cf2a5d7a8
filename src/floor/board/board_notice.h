#pragma once

#include "platform/namespaces.h"

#include <QChar>
#include <QRgb>
#include <QString>

namespace velk::floor {

// A line of explanation inside a tab: an icon in its colour beside the text.
struct BoardNotice
{
    QChar icon;
    QRgb colour = 0;
    QString text;

    bool operator==(const BoardNotice &) const = default;
};

} // namespace velk::floor
