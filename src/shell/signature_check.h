#pragma once

#include <QByteArrayView>

#include "platform/namespaces.h"

namespace velk::shell {

// True when `signature` is a valid detached signature of `data` under the
// public key `publicKeyPem` (a PEM "PUBLIC KEY"). Ed25519 and Ed448 keys sign
// the data itself; RSA and EC keys sign its SHA-256 digest. Everything else,
// a key that does not read, or an empty key or signature, is false.
bool verifyDetachedSignature(QByteArrayView data, QByteArrayView signature, QByteArrayView publicKeyPem);

} // namespace velk::shell
