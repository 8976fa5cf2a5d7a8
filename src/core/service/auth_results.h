#pragma once

#include "core/roster_user.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

namespace velk::core {

// What pairing, registration and sign-in come to. These requests answer with
// a record instead of raising a refusal, so the screens can show the
// service's own words: `error` is the service's text (pairing, registration,
// administrator sign-in) or a code (PIN check), and is none exactly when `ok`.

struct PairResult
{
    bool ok = false;
    std::optional<QString> error;
    std::optional<QString> locationId;
    std::optional<QString> deviceId; // none when the service gave none
    // The base the device talks to from now on; the caller applies it.
    QString base;
};

struct VerifyPinResult
{
    bool ok = false;
    // A code the PIN screen turns into text: "wrong-pin" when the service
    // names none, else its own ("device-unlinked", "location-not-found",
    // "no-access", "org-deleted", "too-many-attempts", ...).
    std::optional<QString> error;
    std::optional<RosterUser> user;
};

struct RegisterStartResult
{
    bool ok = false;
    std::optional<QString> error;
};

struct RegisterResult
{
    bool ok = false;
    std::optional<QString> error;
    std::optional<RosterUser> user;
    std::optional<QString> locationId;
};

// The menu request's answer: a new snapshot (body and its ETag), or no body
// when the copy the device holds is still current (304). The body is the
// service's UTF-8, kept as bytes: a menu of megabytes is parsed from them
// and stored as they are, never widened to UTF-16 on the way.
struct MenuFetch
{
    std::optional<QByteArray> body;
    std::optional<QString> etag;
};

// The service answered the menu request with 410: this device was unlinked
// from its location. Only the menu request raises it.
class DeviceUnlinkedException : public std::exception
{
public:
    const char *what() const noexcept override { return "device unlinked"; }
};

} // namespace velk::core
