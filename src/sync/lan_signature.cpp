#include "sync/lan_signature.h"

#include "platform/module_entries.h"
#include "platform/module_library.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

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
    // libcrypto's digest uses the processor's SHA instructions: the main till
    // hashes half a megabyte of state for every request on its UI thread.
    // It comes in a module, loaded at the first hash; without it Qt's own
    // digest gives the same bytes, slower.
    using Sha256 = decltype(&::velkSha256);
    static const Sha256 sha256 =
        platform::ModuleLibrary::entryOf<Sha256>(QStringLiteral("velk_crypto"), "velkSha256");
    std::array<unsigned char, 32> digest{};
    if (!sha256 || !sha256(&body, digest.data()))
        return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
    return QByteArray(reinterpret_cast<const char *>(digest.data()), int(digest.size())).toHex();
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
