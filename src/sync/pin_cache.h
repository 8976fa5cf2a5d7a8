#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::platform {
class Prefs;
class SecretStore;
} // namespace velk::platform

namespace velk::sync {

// The offline PIN cache of one location, kept in the preference store under
// "velk.offline.<locationId>.pins".
//
// Nothing readable stays on the device: an entry's key is
// HMAC-SHA256(device secret, "<locationId>:<pin>") and each entry carries a
// MAC over its key and its user record, both under a random per-device
// secret that lives in the secret store, never in the preferences. Without
// the secret a four-digit PIN cannot be found by trying all 10 000, and an
// entry's permissions cannot be edited or moved under another PIN's key. An
// entry that does not check out (edited, written under another secret, or in
// an older form) is no entry: that user signs in online once.
//
// So that the cache cannot be used to try PINs one after another, it counts
// the PINs it did not know (the same PIN twice in a row counts once) and,
// after kMaxMisses of them, answers nothing for kLockMs; a PIN found in the
// cache or confirmed by the service starts the count afresh.
//
// Every call reads the stored object afresh; there is no copy in memory.
class PinCache
{
public:
    static constexpr int kMaxMisses = 5;
    static constexpr qint64 kLockMs = 10 * 60 * 1000;
    // The secret store's key of the device secret.
    static QString secretKey();

    PinCache(Prefs &prefs, SecretStore &secrets, QString locationId);

    QCoro::Task<std::optional<RosterUser>> verify(QString pin);
    // Replaces every entry of the user (and any entry that does not check
    // out) by the one of this PIN. Makes the device secret when there is none.
    QCoro::Task<> remember(QString pin, RosterUser user);
    // Writes only when the PIN had an entry.
    QCoro::Task<> forget(QString pin);
    bool locked() const;

    // The key text an entry of the PIN has under the secret (64 lowercase
    // hexadecimal characters).
    static QString entryKey(const QByteArray &secret, const QString &locationId, const QString &pin);

private:
    QString prefKey(const char *name) const;
    QCoro::Task<std::optional<QByteArray>> readSecret();
    QCoro::Task<std::optional<QByteArray>> secretForWriting();
    std::optional<RosterUser> checkedUser(const QByteArray &secret, const QString &key,
                                          const Json &entry) const;
    Json makeEntry(const QByteArray &secret, const QString &key, const RosterUser &user) const;
    void countMiss(const QString &key);
    void clearMisses();

    Prefs &m_prefs;
    SecretStore &m_secrets;
    QString m_locationId;
};

} // namespace velk::sync
