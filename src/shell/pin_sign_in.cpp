/*
 * Holds the logic behind PIN sign-in: the keypad state, the check, and the texts and landing that
 * follow from its answer. verifyPin asks the cache first and, on a hit, lets the user in while
 * recheckPin asks the service in the background; otherwise the service decides. Both remember
 * confirmed PINs in the cache and forget refused ones. The caller drives PinEntry: when tap
 * returns true it calls beginCheck, and refuse or reset ends the busy state.
 */
#include "shell/pin_sign_in.h"
#include "core/service/refusal_text.h"
#include "core/service/sign_in_requests.h"

#include "i18n/device_l.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "shell/pin_sign_in_cache.h"

#include <exception>

namespace velk::shell {

LoginLanding landingFor(const QStringList &accessTypes)
{
    // One of these types outweighs the kitchen: "kds" with "waiter" still lands on Cabinet.
    for (const char *type : {"office", "till", "waiter"}) {
        if (accessTypes.contains(QString::fromLatin1(type), Qt::CaseSensitive))
            return LoginLanding::Cabinet;
    }
    if (accessTypes.contains(QStringLiteral("kds"), Qt::CaseSensitive))
        return LoginLanding::Kds;
    return LoginLanding::Cabinet;
}

QString pinRefusalText(const std::optional<QString> &code)
{
    const DeviceL &t = deviceL();
    const QString c = code.value_or(QString());
    if (c == u"no-access")
        return t.pinNoAccess;
    if (c == u"org-deleted")
        return t.pinOrgDeleted;
    if (c == u"too-many-attempts")
        return t.pinTooManyAttempts;
    if (c == kOfflineUnknown)
        return t.pinOfflineUnknown;
    // A missing code and an unrecognised one both read as a wrong PIN.
    return t.pinWrong;
}

std::optional<ReconnectOffer> reconnectOfferFor(const std::optional<QString> &code)
{
    if (code == QStringLiteral("device-unlinked"))
        return ReconnectOffer{l().deviceUnlinkedTitle, l().deviceUnlinkedText, l().deviceUnlinkedButton};
    if (code == QStringLiteral("location-not-found"))
        return ReconnectOffer{l().locationMissingTitle, l().locationMissingText, l().locationMissingButton};
    return std::nullopt;
}

QString clockTimeText(const QTime &time)
{
    return QStringLiteral("%1:%2")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString clockDateLine(const QDate &date)
{
    const DeviceL &t = deviceL();
    const QStringList weekdays = t.weekdays.split(u',');
    const QStringList months = t.months.split(u',');
    // Qt counts weekdays and months from 1, the lists from 0: a Monday in January takes entry 0 of
    // both. value() gives an empty word when a translated list is too short.
    QString line = fmt(t.dateLine, {{QStringLiteral("weekday"), weekdays.value(date.dayOfWeek() - 1)},
                                    {QStringLiteral("day"), QString::number(date.day())},
                                    {QStringLiteral("month"), months.value(date.month() - 1)}});
    if (!line.isEmpty())
        line.replace(0, 1, line.left(1).toUpper());
    return line;
}

// ---- keypad ------------------------------------------------------------------

bool PinEntry::tap(int digit)
{
    if (m_busy || m_digits.size() >= kLength || digit < 0 || digit > 9)
        return false;
    m_digits += QChar(u'0' + digit);
    m_error.reset();
    // For 1, 2, 3, 4 only the last tap returns true; a fifth is turned away above, so one entry
    // starts one check.
    return m_digits.size() == kLength;
}

void PinEntry::backspace()
{
    if (m_busy || m_digits.isEmpty())
        return;
    m_digits.chop(1);
}

void PinEntry::beginCheck()
{
    m_busy = true;
}

void PinEntry::refuse(QString error)
{
    m_busy = false;
    m_digits.clear();
    m_error = std::move(error);
}

void PinEntry::reset()
{
    m_busy = false;
    m_digits.clear();
    m_error.reset();
}

// ---- the check -----------------------------------------------------------------

namespace {

void call(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

} // namespace

QCoro::Task<VerifyPinResult> verifyPin(ServiceClient api, QString pin, PinCheckHooks hooks)
{
    // The cache is the installed one at the time of the check; it lives for
    // the whole run.
    PinSignInCache *cache = hooks.cache;
    if (cache) {
        if (std::optional<RosterUser> cached = co_await cache->verifyPinOffline(pin)) {
            // Not awaited, so the cached user gets in without waiting for the network. The
            // arguments are taken by value, so the re-check keeps its own copies after this
            // coroutine ends.
            recheckPin(api, pin, hooks);
            co_return VerifyPinResult{.ok = true, .user = std::move(cached)};
        }
    }

    std::optional<VerifyPinResult> answered;
    try {
        answered = co_await SignInRequests(api).verifyPinOnly(pin);
    } catch (const std::exception &) {
        // No answer: the cache may have learnt the PIN meanwhile.
    }
    if (!answered) {
        if (cache) {
            // Asked again because another check may have stored the PIN while the request was out.
            if (std::optional<RosterUser> cached = co_await cache->verifyPinOffline(pin))
                co_return VerifyPinResult{.ok = true, .user = std::move(cached)};
        }
        co_return VerifyPinResult{.error = kOfflineUnknown};
    }
    if (answered->ok && answered->user) {
        if (cache)
            co_await cache->rememberPin(pin, *answered->user);
        call(hooks.startSync);
    } else if (cache) {
        // Reached by an answer that confirms no user; a failed request returned above and leaves
        // the cache untouched.
        co_await cache->forgetPin(pin);
    }
    co_return *answered;
}

QCoro::Task<> recheckPin(ServiceClient api, QString pin, PinCheckHooks hooks)
{
    std::optional<VerifyPinResult> answered;
    try {
        answered = co_await SignInRequests(api).verifyPinOnly(pin);
    } catch (const std::exception &) {
        co_return; // the cached sign-in stands
    }
    if (answered->ok && answered->user) {
        if (hooks.cache)
            co_await hooks.cache->rememberPin(pin, *answered->user);
        call(hooks.startSync);
        co_return;
    }
    // Awaited before the screen changes, so the refused PIN is out of the cache when a fresh login
    // appears.
    if (hooks.cache)
        co_await hooks.cache->forgetPin(pin);
    // A fresh PIN screen would not help a device that is no longer linked, so this case is
    // reported through its own hook.
    if (answered->error == QStringLiteral("device-unlinked"))
        call(hooks.markDeviceUnlinked);
    else
        call(hooks.showFreshLogin);
}

} // namespace velk::shell
