/*
 * Maps one location's offline data to preference keys and reads it back, with missing or mistyped
 * values coming out as absent or empty. Nothing is cached here: reads and writes go through to the
 * preferences, the journal or the outbox database under the location's id. The readers look only
 * at the current keys, so moveEarlierKeys() has to run before readBack() for values of the earlier
 * layout to be found. Both moves, that one and openOutbox(), write the new copy before they remove
 * the old.
 */
#include "sync/store_storage.h"

#include "platform/prefs.h"
#include "sync/json_lists.h"
#include "sync/menu_file.h"
#include "sync/outbox_journal.h"
#include "sync/sync_log.h"

#include <QUrl>

namespace velk::sync {

StoreStorage::StoreStorage(Prefs &prefs, QString locationId)
    : m_prefs(prefs)
    , m_locationId(std::move(locationId))
{}

// The dot is named explicitly because percent-encoding leaves it alone by default: "L1.x" with
// "menu" gives "velk.offline.L1%2Ex.menu". An empty name gives the location's prefix, ending in a
// dot.
QString StoreStorage::keyFor(const QString &locationId, const QString &name)
{
    return QStringLiteral("velk.offline.") +
           QString::fromLatin1(QUrl::toPercentEncoding(locationId, {}, ".")) + u'.' + name;
}

void StoreStorage::moveEarlierKeys() const
{
    const QString earlier = QStringLiteral("velk.offline.") + m_locationId + u'.';
    // The two prefixes are equal when encoding changes nothing, as for "L1". An id such as "L.1"
    // becomes "L%2E1", and its values have to move.
    if (earlier == keyFor(m_locationId, {}))
        return;
    static const QSet<QString> names = {
        QStringLiteral("menu"),         QStringLiteral("menuEtag"),     QStringLiteral("syncedAt"),
        QStringLiteral("shift"),        QStringLiteral("messages"),     QStringLiteral("messagesUser"),
        QStringLiteral("pendingReads"), QStringLiteral("activeOrders"), QStringLiteral("tables"),
        QStringLiteral("outbox"),       QStringLiteral("rejected"),     QStringLiteral("delivered"),
        QStringLiteral("pins"),         QStringLiteral("pinTries")};
    int moved = 0;
    for (const QString &old : m_prefs.keys(earlier)) {
        const QString name = old.mid(earlier.size());
        // The earlier prefix of "a.b" also begins the keys of "a.b.c". Of
        // "velk.offline.a.b.c.menu" the name left is "c.menu", which is not in the set, so the
        // other location keeps its value.
        if (!names.contains(name) && !name.startsWith(QStringLiteral("list.")))
            continue;
        const auto value = m_prefs.value(old);
        // Written before the old key goes: a crash in between leaves both,
        // and the next start moves it again.
        if (value && !m_prefs.set(key(name), *value))
            continue;
        m_prefs.remove(old);
        ++moved;
    }
    if (moved > 0)
        qCInfo(lcSync).noquote() << "StoreStorage: moved" << moved << "values to the location's keys";
}

QString StoreStorage::menuPath() const
{
    return m_prefs.isPersistent() ? MenuFile::pathFor(m_prefs.path(), m_locationId) : QString();
}

std::optional<QByteArray> StoreStorage::earlierMenu() const
{
    const auto stored = m_prefs.value(key(QStringLiteral("menu")));
    if (!stored)
        return std::nullopt;
    if (!stored->is_string()) {
        forgetEarlierMenu(); // never readable as a menu
        return std::nullopt;
    }
    // The reference points into `stored`, which ends with this method, so the bytes are copied
    // into the result.
    const std::string &text = stored->get_ref<const std::string &>();
    return QByteArray(text.data(), qsizetype(text.size()));
}

void StoreStorage::forgetEarlierMenu() const
{
    m_prefs.remove(key(QStringLiteral("menu")));
}

const QStringList &StoreStorage::preloadedLists()
{
    // Built once and kept for the life of the program, so the returned reference stays valid.
    static const QStringList names = {QStringLiteral("deliveries"), QStringLiteral("banquets"),
                                      QStringLiteral("holds"), QStringLiteral("roster")};
    return names;
}

OutboxQueues StoreStorage::earlierQueues() const
{
    // The preference copy, unless the journal is at least as new.
    OutboxQueues fromPrefs;
    // Without a stored outbox the generation keeps its initial value, and that is what the
    // journal's is compared with below.
    if (const auto outbox = m_prefs.value(key(QStringLiteral("outbox"))))
        OutboxQueues::readOutboxPreference(*outbox, fromPrefs.outbox, fromPrefs.generation);
    if (const auto rejected = m_prefs.value(key(QStringLiteral("rejected"))))
        fromPrefs.rejected = jsonlist::objects(*rejected);
    if (const auto delivered = m_prefs.value(key(QStringLiteral("delivered"))))
        fromPrefs.delivered = jsonlist::texts(*delivered);

    const OutboxJournal::ReadResult journal = OutboxJournal::read(m_locationId);
    // Any other status, a journal that could not be read included, leaves the preference copy as
    // the answer.
    if (journal.status != OutboxJournal::ReadResult::Read)
        return fromPrefs;
    OutboxQueues fromJournal = OutboxQueues::fromJournal(journal.object);
    // One copy is taken whole and the two are never mixed. Generation 7 in both gives the journal,
    // while 6 in the journal against 7 in the preferences gives the preferences.
    if (fromJournal.generation >= fromPrefs.generation)
        return fromJournal;
    // The last journal write failed; the preferences hold the later state.
    qCInfo(lcSync).noquote() << "OutboxJournal: behind the preferences (" << fromJournal.generation << "<"
                             << fromPrefs.generation << "), the preference copy is used";
    return fromPrefs;
}

OutboxDb::Opened StoreStorage::openOutbox(int deliveredKept) const
{
    OutboxDb::Opened opened = OutboxDb::open(m_locationId, deliveredKept);
    // A store that is not fresh holds the queues already, so the earlier copies are not looked at
    // again and cannot replace newer entries.
    if (!opened.db || !opened.fresh)
        return opened;
    opened.contents = {};
    opened.contents.queues = earlierQueues();
    if (!opened.db->writeAll(opened.contents)) {
        // Writing anything now would make the store the newer copy without
        // the earlier queues in it: nothing is queued until a start moves them.
        qCWarning(lcSync).noquote() << "OutboxDb: the queues could not be moved into the store";
        opened.db.reset();
        return opened;
    }
    // Reached only after writeAll() has succeeded. A failure or crash before this leaves the
    // earlier copies in place for the next start, which is why they are removed last.
    opened.fresh = false;
    m_prefs.remove(key(QStringLiteral("outbox")));
    m_prefs.remove(key(QStringLiteral("rejected")));
    m_prefs.remove(key(QStringLiteral("delivered")));
    OutboxJournal::remove(m_locationId);
    return opened;
}

StoreStorage::ReadBack StoreStorage::readBack() const
{
    ReadBack r;
    if (const auto text = m_prefs.string(key(QStringLiteral("syncedAt")))) {
        // Read in the same format writeSyncedAt() writes, with milliseconds. Text that does not
        // parse leaves syncedAt unset.
        QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
        if (at.isValid())
            r.syncedAt = at.toLocalTime();
    }
    // An array, a text or a null under this key counts as no shift, so callers get an object or
    // nothing.
    if (auto shift = m_prefs.value(key(QStringLiteral("shift"))); shift && shift->is_object())
        r.shift = std::move(*shift);

    if (const auto messages = m_prefs.value(key(QStringLiteral("messages"))))
        r.messages = jsonlist::objects(*messages);
    r.messagesUser = m_prefs.string(key(QStringLiteral("messagesUser")));
    if (const auto reads = m_prefs.value(key(QStringLiteral("pendingReads")))) {
        for (const QString &id : jsonlist::texts(*reads))
            r.pendingReads.insert(id);
    }
    if (const auto orders = m_prefs.value(key(QStringLiteral("activeOrders"))))
        r.orders = jsonlist::objects(*orders);
    if (auto tables = m_prefs.value(key(QStringLiteral("tables"))); tables && tables->is_object())
        r.tables = std::move(*tables);

    // A list that was never stored is left out of the result, while one stored empty is in it as
    // an empty list.
    for (const QString &name : preloadedLists()) {
        if (auto list = readList(name))
            r.lists.emplace_back(name, std::move(*list));
    }
    return r;
}

std::optional<Json> StoreStorage::readReceiptCounter() const
{
    std::optional<Json> counter = m_prefs.value(key(QStringLiteral("receiptCounter")));
    if (counter && !counter->is_object())
        return std::nullopt;
    return counter;
}

void StoreStorage::writeReceiptCounter(const Json &counter) const
{
    m_prefs.set(key(QStringLiteral("receiptCounter")), counter);
}

void StoreStorage::writeShift(const std::optional<Json> &shift) const
{
    // Having no shift removes the key instead of storing a null, so readBack() then finds nothing
    // there.
    if (shift)
        m_prefs.set(key(QStringLiteral("shift")), *shift);
    else
        m_prefs.remove(key(QStringLiteral("shift")));
}

void StoreStorage::writeOrders(const QList<Json> &orders) const
{
    m_prefs.setCached(key(QStringLiteral("activeOrders")), jsonlist::toArray(orders));
}

void StoreStorage::writeTables(const Json &tables) const
{
    m_prefs.setCached(key(QStringLiteral("tables")), tables);
}

void StoreStorage::writeSyncedAt(const QDateTime &at) const
{
    m_prefs.setCached(key(QStringLiteral("syncedAt")), Json(at.toString(Qt::ISODateWithMs).toStdString()));
}

void StoreStorage::writeMessages(const QList<Json> &messages, const QStringList &pendingReads) const
{
    m_prefs.set(key(QStringLiteral("messages")), jsonlist::toArray(messages));
    m_prefs.set(key(QStringLiteral("pendingReads")), jsonlist::toArray(pendingReads));
}

void StoreStorage::writeMessagesUser(const QString &userId) const
{
    m_prefs.setString(key(QStringLiteral("messagesUser")), userId);
}

std::optional<QList<Json>> StoreStorage::readList(const QString &name) const
{
    const auto stored = m_prefs.value(key(QStringLiteral("list.") + name));
    if (!stored)
        return std::nullopt;
    return jsonlist::objects(*stored);
}

void StoreStorage::writeList(const QString &name, const QList<Json> &list) const
{
    // The "list." prefix keeps list names apart from the other values: a list called "menu" would
    // otherwise share the menu's key.
    m_prefs.setCached(key(QStringLiteral("list.") + name), jsonlist::toArray(list));
}

void StoreStorage::removeList(const QString &name) const
{
    m_prefs.removeCached(key(QStringLiteral("list.") + name));
}

void StoreStorage::removeAllButQueues() const
{
    // The prefix ends in a dot, so clearing "L1" does not reach the keys of "L10".
    const QString prefix = keyFor(m_locationId, {});
    // Holds full keys, since that is the form in which the preferences list them. A new value that
    // must outlast a clear has to be added here.
    const QSet<QString> keep = {key(QStringLiteral("outbox")), key(QStringLiteral("rejected")),
                                key(QStringLiteral("delivered")), key(QStringLiteral("receiptCounter"))};
    for (const QString &k : m_prefs.keys(prefix)) {
        if (!keep.contains(k))
            m_prefs.remove(k);
    }
}

} // namespace velk::sync
