/*
 * Answers small yes-or-no and colour questions from a user, a menu or a table's summary row,
 * keeping no state between calls. The colours work as a pair: listBusyColor picks the background
 * and onBusy the text for it, matched through the shared kWarn.
 */
#include "floor/tables_rules.h"

#include "core/menu/menu.h"
#include "core/menu/name_map.h"
#include "core/roster_user.h"
#include "sync/lenient_json.h"

namespace velk::floor {

namespace {

const QColor kWarn(0xFF, 0xD6, 0x0A);

} // namespace

bool opensTill(const RosterUser &user)
{
    if (user.role == u"owner")
        return true;
    return user.accessTypes.isEmpty() || user.accessTypes.contains(QStringLiteral("till"));
}

bool canQueueClose(const Menu *menu)
{
    return menu && menu->capabilities.offlineCloseTab;
}

bool rowHas(const Json &row, const char *key)
{
    const Json *value = lenient::member(row, key);
    return value && !value->is_null();
}

// The first match wins: a row with both a bill request and a late `prepState` gets the bill's red.
// An unknown or missing state falls through to blue.
QColor listBusyColor(const Json &row)
{
    if (rowHas(row, "billRequestedAt"))
        return QColor(0xFF, 0x45, 0x3A);
    const std::optional<QString> prep = lenient::text(row, "prepState");
    if (prep == u"late")
        return QColor(0x8A, 0x1F, 0x1F);
    if (prep == u"warn")
        return kWarn;
    if (prep == u"ready")
        return QColor(0x30, 0xD1, 0x58);
    return QColor(0x0A, 0x84, 0xFF);
}

QString itemDisplayName(const Json &name, const QString &receiptLanguage)
{
    return NameMap::fromJson(name).text(receiptLanguage);
}

QColor onBusy(const QColor &colour)
{
    return colour == kWarn ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace velk::floor
