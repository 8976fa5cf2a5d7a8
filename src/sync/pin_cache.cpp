/*
 * Answers PIN sign-ins from user records kept in the preferences, accepting a record only when its
 * MAC matches under the device secret. Each task awaits the secret before it reads the pins
 * object, so no wait falls between reading that object and writing it back. A lookup goes through
 * the lock test, the entry key and the MAC check, and its outcome then moves the miss count. That
 * count shares the pinTries object with the lock: the object holds either a running count with the
 * last missed key, or the time a lock ends.
 */
#include "sync/pin_cache.h"

#include "platform/clock.h"
#include "platform/prefs.h"
#include "platform/secret_store.h"
#include "sync/store_storage.h"

#include <QMessageAuthenticationCode>
#include <QPointer>
#include <QRandomGenerator>

namespace velk::sync {

namespace {

constexpr int kSecretBytes = 32;

QByteArray hmac(const QByteArray &secret, const QByteArray &message)
{
    // Qt takes the message first and the key second, the reverse of this helper.
    return QMessageAuthenticationCode::hash(message, secret, QCryptographicHash::Sha256);
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// The MAC of an entry binds the record to its key: a record copied under
// another PIN's key does not check out.
QByteArray recordMac(const QByteArray &secret, const QString &key, const Json &user)
{
    // The label keeps this message apart from the one that makes entry keys under the same secret.
    return hmac(secret, "pin-record\n" + key.toLatin1() + '\n' + json::dump(user)).toHex();
}

} // namespace

QString PinCache::secretKey()
{
    return QStringLiteral("velk.device.pinCacheSecret");
}

PinCache::PinCache(Prefs &prefs, SecretStore &secrets, QString locationId)
    : m_prefs(prefs)
    , m_secrets(secrets)
    , m_locationId(std::move(locationId))
{}

QString PinCache::entryKey(const QByteArray &secret, const QString &locationId, const QString &pin)
{
    // With the location in the message, one PIN gets a different key at each location.
    return QString::fromLatin1(hmac(secret, "pin-key\n" + (locationId + u':' + pin).toUtf8()).toHex());
}

QString PinCache::prefKey(const char *name) const
{
    return StoreStorage::keyFor(m_locationId, QLatin1String(name));
}

QCoro::Task<std::optional<QByteArray>> PinCache::readSecret()
{
    const std::optional<QString> stored = co_await m_secrets.read(secretKey());
    if (!stored)
        co_return std::nullopt;
    // fromHex skips characters that are not hexadecimal instead of failing, so the length test has
    // to catch damaged text.
    const QByteArray secret = QByteArray::fromHex(stored->toLatin1());
    if (secret.size() != kSecretBytes)
        co_return std::nullopt; // not one of ours: as if none were stored
    co_return secret;
}

QCoro::Task<std::optional<QByteArray>> PinCache::secretForWriting()
{
    // A stored secret of the wrong length counts as missing and is overwritten below; entries made
    // under another secret then no longer check out.
    if (auto secret = co_await readSecret())
        co_return secret;
    QByteArray secret(kSecretBytes, Qt::Uninitialized);
    QRandomGenerator *rng = QRandomGenerator::system();
    for (char &b : secret)
        b = char(rng->bounded(256));
    if (!co_await m_secrets.write(secretKey(), QString::fromLatin1(secret.toHex())))
        co_return std::nullopt; // without a kept secret nothing can be cached
    co_return secret;
}

std::optional<RosterUser> PinCache::checkedUser(const QByteArray &secret, const QString &key,
                                                const Json &entry) const
{
    if (!entry.is_object())
        return std::nullopt;
    const auto user = entry.find("user");
    const auto mac = entry.find("mac");
    if (user == entry.end() || !user->is_object() || mac == entry.end() || !mac->is_string())
        return std::nullopt;
    // The MAC covers the stored JSON as it stands, before parsing, so a field that was added or
    // changed fails here too.
    if (!sameBytes(recordMac(secret, key, *user), QByteArray::fromStdString(mac->get<std::string>())))
        return std::nullopt;
    try {
        return RosterUser::fromJson(*user);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

Json PinCache::makeEntry(const QByteArray &secret, const QString &key, const RosterUser &user) const
{
    Json record = user.toJson();
    // Must come before the record is moved into the entry.
    const QByteArray mac = recordMac(secret, key, record);
    return Json{{"user", std::move(record)}, {"mac", mac.toStdString()}};
}

bool PinCache::locked() const
{
    const auto tries = m_prefs.value(prefKey("pinTries"));
    if (!tries || !tries->is_object())
        return false;
    // While misses are only being counted there is no lockedUntil, and the default 0 reads as not
    // locked.
    const qint64 until = tries->value("lockedUntil", qint64(0));
    return Clock::instance().nowMs() < until;
}

void PinCache::countMiss(const QString &key)
{
    Json tries = m_prefs.value(prefKey("pinTries")).value_or(Json::object());
    if (!tries.is_object())
        tries = Json::object();
    // Only the latest missed key is kept, so PINs tried in the order A, B, A count three times.
    if (tries.value("last", std::string()) == key.toStdString())
        return; // the same PIN again (the sign-in asks twice when offline)
    const qint64 misses = tries.value("misses", qint64(0)) + 1;
    // With kMaxMisses at 5, a stored count of 4 becomes 5 and starts a lock of 600000 ms. The lock
    // form keeps no last key, so once it has ended the same PIN counts again.
    if (misses >= kMaxMisses)
        tries = Json{{"misses", 0}, {"lockedUntil", Clock::instance().nowMs() + kLockMs}};
    else
        tries = Json{{"misses", misses}, {"last", key.toStdString()}};
    m_prefs.set(prefKey("pinTries"), tries);
}

void PinCache::clearMisses()
{
    // remember can get here during a lock, and removing the object would end that lock early.
    if (locked())
        return; // a lock runs its time
    if (m_prefs.contains(prefKey("pinTries")))
        m_prefs.remove(prefKey("pinTries"));
}

QCoro::Task<std::optional<RosterUser>> PinCache::verify(QString pin)
{
    if (locked())
        co_return std::nullopt;
    const auto secret = co_await readSecret();
    if (!secret)
        co_return std::nullopt; // nothing can be cached without it
    const QString key = entryKey(*secret, m_locationId, pin);
    const auto pins = m_prefs.value(prefKey("pins"));
    std::optional<RosterUser> user;
    if (pins && pins->is_object()) {
        // A key that is not there and an entry that fails its check both leave user empty, and
        // both count as a miss.
        if (const auto it = pins->find(key.toStdString()); it != pins->end())
            user = checkedUser(*secret, key, *it);
    }
    if (locked()) // another check locked the cache while we read the secret
        co_return std::nullopt;
    if (user)
        clearMisses();
    else
        countMiss(key);
    co_return user;
}

QCoro::Task<> PinCache::remember(QString pin, RosterUser user)
{
    const auto secret = co_await secretForWriting();
    if (!secret)
        co_return;
    const QString key = entryKey(*secret, m_locationId, pin);
    Json pins = m_prefs.value(prefKey("pins")).value_or(Json::object());
    Json kept = Json::object();
    if (pins.is_object()) {
        for (auto it = pins.begin(); it != pins.end(); ++it) {
            const auto cached = checkedUser(*secret, QString::fromStdString(it.key()), it.value());
            if (cached && cached->id != user.id)
                kept[it.key()] = it.value();
        }
    }
    // Set after the loop, so it also replaces an entry another user had under the same PIN.
    kept[key.toStdString()] = makeEntry(*secret, key, user);
    m_prefs.set(prefKey("pins"), kept);
    clearMisses();
}

QCoro::Task<> PinCache::forget(QString pin)
{
    const auto secret = co_await readSecret();
    if (!secret)
        co_return;
    const std::string key = entryKey(*secret, m_locationId, pin).toStdString();
    auto pins = m_prefs.value(prefKey("pins"));
    // The key alone decides: the entry's MAC is not checked, and the miss count stays as it is.
    if (!pins || !pins->is_object() || !pins->contains(key))
        co_return;
    pins->erase(key);
    m_prefs.set(prefKey("pins"), *pins);
}

} // namespace velk::sync
