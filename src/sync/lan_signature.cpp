#include "sync/lan_signature.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <openssl/evp.h>

#include <array>

namespace velk::sync::lan {

namespace {

// Fields joined by a line feed: none of them can hold one (the HTTP layer
// refuses line feeds in headers and targets, and the rest are hexadecimal or
// decimal), so two different field lists never give the same text.
QByteArray signedText(std::initializer_list<QByteArrayView> fields)
{
    QByteArray text;
    for (const QByteArrayView field : fields) {
        if (!text.isEmpty())
            text.append('\n');
        text.append(field);
    }
    return text;
}

QByteArray hmac(QByteArrayView key, const QByteArray &text)
{
    return QMessageAuthenticationCode::hash(text, key.toByteArray(), QCryptographicHash::Sha256).toHex();
}

} // namespace

QByteArray bodyHash(QByteArrayView body)
{
    // OpenSSL's digest uses the processor's SHA instructions: the main till
    // hashes half a megabyte of state for every request on its UI thread.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(body.data(), size_t(body.size()), digest, &size, EVP_sha256(), nullptr) != 1)
        return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
    return QByteArray(reinterpret_cast<const char *>(digest), int(size)).toHex();
}

QByteArray requestSignature(QByteArrayView key, QByteArrayView method, QByteArrayView target,
                            QByteArrayView location, QByteArrayView time, QByteArrayView nonce,
                            QByteArrayView bodyHash)
{
    return hmac(key, signedText({"velk-lan-request", method, target, location, time, nonce, bodyHash}));
}

QByteArray answerSignature(QByteArrayView key, QByteArrayView nonce, int status, QByteArrayView bodyHash)
{
    const QByteArray code = QByteArray::number(status);
    return hmac(key, signedText({"velk-lan-answer", nonce, code, bodyHash}));
}

bool sameSignature(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    unsigned char differs = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        differs |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differs == 0;
}

QByteArray newNonce()
{
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char *>(words.data()), sizeof(words)).toHex();
}

} // namespace velk::sync::lan
