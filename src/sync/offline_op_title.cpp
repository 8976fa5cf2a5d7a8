/*
 * Picks an outbox entry's title by its kind, in the language asked for, and fills in the item's
 * name, the guest or the number where the title takes one. An absent field leaves its place empty
 * and the title is still made; only the kind decides whether there is one.
 */
#include "sync/offline_op_title.h"

#include "core/menu/name_map.h"
#include "i18n/offline_ops_l.h"
#include "i18n/string_table.h"
#include "sync/lenient_json.h"
#include "sync/outbox_entries.h"

namespace velk::sync {

namespace {

namespace k = outbox::kind;

// The moved item's name: the language's text, else the Russian one, else the
// first; a name that is no map is taken as text.
QString itemName(const Json &entry, const QString &language)
{
    const Json *item = lenient::member(entry, "item");
    const Json *name = item ? lenient::member(*item, "name") : nullptr;
    if (!name)
        return {};
    return NameMap::fromJson(*name).text(language);
}

QString asText(const Json &entry, const char *key)
{
    const Json *value = lenient::member(entry, key);
    // Taken through toText rather than lenient::text, so a value that is not a string is converted
    // instead of reading as absent.
    return value ? json::toText(*value) : QString();
}

} // namespace

std::optional<QString> offlineOpTitle(const Json &entry, const QString &language)
{
    const std::string *kind = lenient::textRef(entry, "_kind");
    if (!kind)
        return std::nullopt;
    const OfflineOpsL &t = offlineOpsL(language);
    if (*kind == k::moveItem)
        return fmt(t.titleMove, {{QStringLiteral("item"), itemName(entry, language)}});
    if (*kind == k::merge)
        return t.titleMerge;
    if (*kind == k::payGuest)
        return fmt(t.titleGuestPayment, {{QStringLiteral("n"), asText(entry, "guest")}});
    if (*kind == k::cancelOrder)
        return t.titleCancel;
    if (*kind == k::refund)
        return fmt(t.titleRefund, {{QStringLiteral("n"), asText(entry, "number")}});
    if (*kind == k::openShift)
        return t.titleOpenShift;
    if (*kind == k::closeShift)
        return t.titleCloseShift;
    // A kind without a branch above ends like an entry with no kind at all: no title, which the
    // caller has to handle.
    return std::nullopt;
}

} // namespace velk::sync
