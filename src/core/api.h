#pragma once

#include "core/auth_results.h"
#include "core/http.h"
#include "core/json.h"

#include <QString>

#include <exception>
#include <optional>

// The service answered and refused. Shown to the user, never retried or queued.
class ApiRejected : public std::exception
{
public:
    ApiRejected(int status, std::optional<QString> error = {}, std::optional<QString> code = {});

    int status() const { return m_status; }
    const std::optional<QString> &error() const { return m_error; }
    const std::optional<QString> &code() const { return m_code; }

    // What screens show: the service's text, else "Ошибка сервера (<status>)".
    QString text() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_status;
    std::optional<QString> m_error;
    std::optional<QString> m_code;
    QByteArray m_what;
};

// The error text and code of a refusal body: `message`, else `error`; `code`.
struct RefusalText
{
    std::optional<QString> error;
    std::optional<QString> code;

    static RefusalText fromBody(const Json &body);
    // `error` alone, for the requests that read only that key.
    static RefusalText errorOnly(const Json &body);
};

// Percent-encoding for everything put into a URL: ids never change what a
// path or query means.
namespace url {
// One path segment: everything but the unreserved characters and ':' (so
// "client:<uuid>" keeps its colon) is encoded.
QString segment(const QString &value);
// A query value: everything but the unreserved characters is encoded
// ("+" becomes %2B, a space %20).
QString query(const QString &value);
// A form-encoded query value: as query(), but a space becomes "+".
QString form(const QString &value);
} // namespace url

// A random version-4 UUID from the system's secure random source.
QString newUuid();

// The REST client bound to one location. It holds nothing but the id, so
// screens make one wherever they need it.
class VelkApi
{
public:
    explicit VelkApi(QString locationId = {});

    QString locationId;

    // The location's own prefix, "/api/pos/<locationId>" with the id encoded.
    QString posPath() const;

    // Request groups, one source file each. Keep each group's declarations
    // inside its own section.

    // ---- pairing, registration and sign-in (auth_requests.cpp) ----
    // These answer with a result record instead of raising a refusal; only a
    // missing or unreadable answer raises. Requests without a location are
    // static.

    // Pairs with a one-time code at apiBase; when that region refuses, tries
    // the other region once and, when it pairs there, moves apiBase to it.
    // Stores the region in use (velk.region.base) whenever the first attempt
    // was answered.
    static QCoro::Task<PairResult> pairDevice(QString code, QString platform);
    // Moves apiBase to the region of the device's country, then asks the
    // service to e-mail a confirmation code.
    static QCoro::Task<RegisterStartResult> registerStart(QString orgName, QString ownerName, QString email,
                                                          QString password);
    // Creates the organisation; on success stores apiBase as the region base.
    static QCoro::Task<RegisterResult> registerVerify(QString email, QString otp);
    // Fetches the device token for currentDeviceId (nothing without one) and
    // stores it; 410 removes it. Never raises.
    static QCoro::Task<> refreshDeviceToken();
    // apiBase + "/login-cover-default.jpg".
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


    // ---- end of sign-in ----

    // ---- till, shift and order requests (till_requests.cpp) ----

    // ---- end of till ----

    // ---- tables, bookings and location settings (table_requests.cpp) ----

    // ---- end of tables ----

    // ---- menu setup (menu_setup_requests.cpp) ----

    // ---- end of menu setup ----

    // ---- stock, purchasing and transfers (stock_requests.cpp) ----

    // ---- end of stock ----

    // ---- staff, organisation and reports (office_requests.cpp) ----

    // ---- end of office ----

protected:
    // The four request helpers; every request row of the service tables is one
    // of these or a special request of its own.
    QCoro::Task<Json> send(const QString &method, const QString &path, const Json &body);
    QCoro::Task<Json> getMap(const QString &path);
    // The answer's list (`key` picks it out of an object); a Json array.
    QCoro::Task<Json> getList(const QString &path, std::optional<QString> key = {});
    QCoro::Task<QByteArray> getBytes(const QString &path);

    // The shared client with the URL built from apiBase; no status rules.
    static QCoro::Task<HttpAnswer> request(const QByteArray &method, const QString &path,
                                           const std::optional<Json> &body = {},
                                           qint64 timeoutMs = 6000);
    static QUrl urlFor(const QString &path);
};
