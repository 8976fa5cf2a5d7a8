#pragma once

#include "core/roster_user.h"
#include "core/service/auth_results.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QByteArray>

namespace velk::core {

// Pairing, registration and sign-in: the requests with which a device becomes
// and stays a till of a location.
class SignInRequests : public ServiceClient
{
public:
    using ServiceClient::ServiceClient;
    explicit SignInRequests(const ServiceClient &client)
        : ServiceClient(client)
    {}

    // These answer with a result record instead of raising a refusal; only a
    // missing or unreadable answer raises. Requests without a location are
    // static.

    // Pairs with a one-time code at the current base; when that region
    // refuses, tries the other region once. The result's `base` is the region
    // to use from now on (the other one when it paired there): the caller
    // applies it. Stores that region (velk.region.base) whenever the first
    // attempt was answered.
    static QCoro::Task<PairResult> pairDevice(QString code, QString platform);
    // Asks the service at the current base to e-mail a confirmation code; the
    // caller first moves the base to registrationBase().
    static QCoro::Task<RegisterStartResult> registerStart(QString orgName, QString ownerName, QString email,
                                                          QString password);
    // The region of the device's country, where an organisation registers.
    static QString registrationBase();
    // Creates the organisation; on success stores the base as the region base.
    static QCoro::Task<RegisterResult> registerVerify(QString email, QString otp);
    // Fetches the device token for currentDeviceId (nothing without one) and
    // stores it; 410 removes it. Never raises.
    static QCoro::Task<> refreshDeviceToken();
    // the base + "/login-cover-default.jpg".
    static QString defaultCoverUrl();

    // The PIN check; sends deviceId when the device has one.
    QCoro::Task<VerifyPinResult> verifyPinOnly(QString pin);
    QCoro::Task<VerifyPinResult> verifyAdminLogin(QString identifier, QString password);
    // The menu snapshot as text, with If-None-Match when `etag` is given.
    // Raises DeviceUnlinkedException on 410, StatusFailure "menu <status>" on
    // any status but 200 and 304.
    QCoro::Task<MenuFetch> fetchMenuRaw(std::optional<QString> etag);
    QCoro::Task<QList<RosterUser>> fetchRoster();
    // The PIN screen's picture; answers the new picture's address, if any.
    QCoro::Task<std::optional<QString>> uploadCover(QByteArray bytes, QString fileName, QString userId);
    QCoro::Task<> clearCover(QString userId);
};

} // namespace velk::core
