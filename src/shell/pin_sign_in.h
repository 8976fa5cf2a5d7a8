#pragma once

#include "core/roster_user.h"
#include "core/service/auth_results.h"
#include "core/service/refusal_text.h"
#include "core/service/service_client.h"
#include "core/signed_in_user.h" // signedInUserId: the landing sets it
#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velk::shell {

class PinSignInCache;

// Where a signed-in user starts: the office home, or the kitchen display for
// kitchen-only staff.
enum class LoginLanding { Cabinet, Kds };

// Exact, case-sensitive tests: only "kds" without "office", "till" and
// "waiter" gives the kitchen display; everything else, no types included,
// the office home.
LoginLanding landingFor(const QStringList &accessTypes);

// The status-line text of a refused PIN, in the interface language.
QString pinRefusalText(const std::optional<QString> &code);

// The offer to pair again, for the two answers that mean this device's link
// is gone.
struct ReconnectOffer
{
    QString title;
    QString message;
    QString button;
};
std::optional<ReconnectOffer> reconnectOfferFor(const std::optional<QString> &code);

// The clock of the PIN screen: "09:05", and the date line of the interface
// language ("Понедельник, 5 января").
QString clockTimeText(const QTime &time);
QString clockDateLine(const QDate &date);

// The keypad's state: up to four digits, a running check, an error line.
class PinEntry
{
public:
    static constexpr int kLength = 4;

    const QString &digits() const { return m_digits; }
    bool busy() const { return m_busy; }
    const std::optional<QString> &error() const { return m_error; }

    // Adds the digit unless a check runs or four are typed; the error line
    // clears. True when this was the fourth digit: the check starts now.
    bool tap(int digit);
    // Removes the last digit (not while a check runs); the error line stays.
    void backspace();

    void beginCheck();
    // The check refused: the digits go, the error shows.
    void refuse(QString error);
    // A reconnect is offered: the digits go, no error.
    void reset();

private:
    QString m_digits;
    bool m_busy = false;
    std::optional<QString> m_error;
};

// What a PIN check reaches outside the request: the device's cache and the
// store and navigation it reacts through. Members left empty do nothing.
struct PinCheckHooks
{
    // None: the check is online only.
    PinSignInCache *cache = nullptr;
    // Starts the store's sync, not waited for.
    std::function<void()> startSync;
    // The service no longer knows this device (answered to a re-check).
    std::function<void()> markDeviceUnlinked;
    // Signs out a user who signed in from the cache and whom the service
    // now refuses: a fresh PIN screen in place of every route.
    std::function<void()> showFreshLogin;
};

// The PIN check: the device's cache first (then a re-check with the service
// in the background), else the service; without an answer from the service,
// the cache once more, else "offline-unknown".
QCoro::Task<VerifyPinResult> verifyPin(ServiceClient api, QString pin, PinCheckHooks hooks);

// The background re-check of a PIN that signed in from the cache. Silent when
// the service does not answer; it outlives whatever screen started it.
QCoro::Task<> recheckPin(ServiceClient api, QString pin, PinCheckHooks hooks);

inline const QString kOfflineUnknown = QStringLiteral("offline-unknown");

} // namespace velk::shell
