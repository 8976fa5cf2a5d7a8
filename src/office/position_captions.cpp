/*
 * Gives access types and permission keys their display labels and composes the summary line of a
 * position. One table pairs each permission key with a label field; both the list of known keys
 * and the label lookup walk it, so a new permission needs only one new entry there. Unknown types
 * and keys come back unchanged.
 */
#include "office/position_captions.h"

#include "i18n/permission_labels.h"
#include "i18n/positions_l.h"
#include "i18n/string_table.h"
#include "office/stock_captions.h"

#include <iterator>

namespace velk::office {

namespace {

// Ties a key to a field of the label set rather than to a text. The text is fetched only when
// permissionLabel asks for it, so the table itself holds nothing that depends on the language.
struct LabelledPermission
{
    const char *key;
    // A pointer to member: it needs a PermissionLabels object to yield a text.
    QString PermissionLabels::*label;
};

// The keys in the order the labels' table holds them.
const LabelledPermission kPermissions[] = {
    {"menu.manage", &PermissionLabels::menuManage},
    {"pricing.manage", &PermissionLabels::pricingManage},
    {"promotions.manage", &PermissionLabels::promotionsManage},
    {"stock.manage", &PermissionLabels::stockManage},
    {"suppliers.manage", &PermissionLabels::suppliersManage},
    {"expenses.manage", &PermissionLabels::expensesManage},
    {"payroll.manage", &PermissionLabels::payrollManage},
    {"reports.view", &PermissionLabels::reportsView},
    {"staff.manage", &PermissionLabels::staffManage},
    {"locations.manage", &PermissionLabels::locationsManage},
    {"floor.manage", &PermissionLabels::floorManage},
    {"settings.manage", &PermissionLabels::settingsManage},
    {"org.delete", &PermissionLabels::orgDelete},
    {"guests.view", &PermissionLabels::guestsView},
    {"stoplist.manage", &PermissionLabels::stoplistManage},
    {"order.discount", &PermissionLabels::orderDiscount},
    {"order.refund", &PermissionLabels::orderRefund},
    {"order.cancel", &PermissionLabels::orderCancel},
    {"order.edit_after_precheck", &PermissionLabels::orderEditAfterPrecheck},
    {"order.move_merge", &PermissionLabels::orderMoveMerge},
    {"order.pay", &PermissionLabels::orderPay},
    {"order.pay_to_waiter", &PermissionLabels::orderPayToWaiter},
    {"shift.manage", &PermissionLabels::shiftManage},
    {"shift.accept", &PermissionLabels::shiftAccept},
    {"cash.manage", &PermissionLabels::cashManage},
    {"device.exit", &PermissionLabels::deviceExit},
};

} // namespace

QString accessLabel(const PositionsL &texts, const QString &type)
{
    if (type == u"office")
        return texts.officeAccess;
    if (type == u"till")
        return texts.tillAccess;
    if (type == u"kds")
        return QStringLiteral("KDS");
    if (type == u"waiter")
        return texts.waiterAccess;
    return type;
}

const QStringList &labelledPermissions()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The order is that of the table.
    static const QStringList keys = [] {
        QStringList out;
        for (const LabelledPermission &permission : kPermissions)
            out.append(QLatin1String(permission.key));
        return out;
    }();
    return keys;
}

QString permissionLabel(const QString &key)
{
    for (const LabelledPermission &permission : kPermissions) {
        // The current label set is read anew on each match, so nothing here keeps a text from an
        // earlier language.
        if (key == QLatin1String(permission.key))
            return permissionLabels().*permission.label;
    }
    return key;
}

QString positionRowLine(const Json &position, const PositionsL &texts)
{
    QStringList labels;
    qsizetype count = 0;
    if (position.is_object()) {
        // The presence check has to come before the indexing, because reading an absent key of a
        // const JSON object is undefined.
        if (position.contains("accessTypes") && position["accessTypes"].is_array()) {
            for (const Json &type : position["accessTypes"])
                labels.append(accessLabel(texts, jsonText(type)));
        }
        // Counts the stored entries as they are, including keys that have no label. A position
        // without this list, or a value that is no object, counts 0.
        if (position.contains("permissions") && position["permissions"].is_array())
            count = qsizetype(position["permissions"].size());
    }
    return labels.join(QStringLiteral(", ")) + QStringLiteral(" · ") +
           fmt(texts.permissionCount, {{QStringLiteral("count"), QString::number(count)}});
}

} // namespace velk::office
