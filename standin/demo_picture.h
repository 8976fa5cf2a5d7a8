#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace standin {

// The demo menu's product and category pictures, drawn by code when asked for
// (no image files ship with the stand-in): a small PNG per known name, a soft
// two-colour background with a plain figure on it. The stand-in serves them
// under /uploads/menu/.
class DemoPicture
{
public:
    // The names the stand-in can serve, such as "latte.png".
    static QStringList names();
    // The PNG bytes of a known name; empty for any other.
    static QByteArray png(const QString &name);
};

} // namespace standin
