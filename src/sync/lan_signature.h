#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "platform/namespaces.h"

namespace velk::sync {

// The credential of the tills of one location on the local network: an
// HMAC-SHA256 under the location's LAN key, which the service issues only to
// devices paired with the location. A request is signed over its method, raw
// target, location header, time stamp, nonce and the SHA-256 of its body; an
// answer over the request's nonce, its status and the SHA-256 of its body, so
// a till takes nothing from a machine that merely answers on the hub's
// address. The two kinds are kept apart by a label, so an answer's signature
// can never pass as a request's.
namespace lan {

inline constexpr qint64 kKeyBytes = 32;
// Headers of the credential, besides the location header.
inline constexpr char kLocationHeader[] = "x-velk-location";
inline constexpr char kTimeHeader[] = "x-velk-time";
inline constexpr char kNonceHeader[] = "x-velk-nonce";
inline constexpr char kSignatureHeader[] = "x-velk-signature";

// Lower-case hexadecimal SHA-256 of the bytes.
QByteArray bodyHash(QByteArrayView body);

// Lower-case hexadecimal HMAC-SHA256 signatures.
QByteArray requestSignature(QByteArrayView key, QByteArrayView method, QByteArrayView target,
                            QByteArrayView location, QByteArrayView time, QByteArrayView nonce,
                            QByteArrayView bodyHash);
QByteArray answerSignature(QByteArrayView key, QByteArrayView nonce, int status, QByteArrayView bodyHash);

// Compares in time that does not depend on where the texts differ.
bool sameSignature(QByteArrayView a, QByteArrayView b);

// A fresh nonce: 16 random bytes from the system's source, as hexadecimal.
QByteArray newNonce();

} // namespace lan

} // namespace velk::sync
