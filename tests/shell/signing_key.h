/*
 * Generates a fresh key pair through OpenSSL and hands out its public half and signatures over
 * given bytes, so tests can check signature verification without a stored key. Construction can
 * fail quietly, after which isValid() is false and publicPem() and sign() return empty arrays.
 */
#pragma once

#include <QByteArray>

#include <openssl/bio.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

// A key made for one test run: the public half as PEM, and detached
// signatures made with the private half (RSA and EC over SHA-256).
class SigningKey
{
public:
    enum class Kind { Ed25519, EcP256, Rsa2048 };

    explicit SigningKey(Kind kind = Kind::Ed25519)
        : m_kind(kind)
    {
        // EC and RSA need a parameter set between keygen_init and keygen, the curve or the key
        // length; Ed25519 has none to set.
        const int id = kind == Kind::Ed25519  ? EVP_PKEY_ED25519
                       : kind == Kind::EcP256 ? EVP_PKEY_EC
                                              : EVP_PKEY_RSA;
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new_id(id, nullptr),
                                                                            EVP_PKEY_CTX_free);
        if (!context || EVP_PKEY_keygen_init(context.get()) != 1)
            return;
        if (kind == Kind::EcP256 &&
            EVP_PKEY_CTX_set_ec_paramgen_curve_nid(context.get(), NID_X9_62_prime256v1) != 1)
            return;
        if (kind == Kind::Rsa2048 && EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), 2048) != 1)
            return;
        EVP_PKEY *key = nullptr;
        if (EVP_PKEY_keygen(context.get(), &key) == 1)
            m_key.reset(key);
    }

    bool isValid() const { return bool(m_key); }

    QByteArray publicPem() const
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
        if (!m_key || !bio || PEM_write_bio_PUBKEY(bio.get(), m_key.get()) != 1)
            return {};
        char *data = nullptr;
        // The pointer refers to memory the BIO owns, so the bytes are copied into the QByteArray
        // before the BIO is freed on return.
        const long size = BIO_get_mem_data(bio.get(), &data);
        return QByteArray(data, size);
    }

    QByteArray sign(const QByteArray &data) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        // Ed25519 hashes internally and must be given no digest. The first EVP_DigestSign call,
        // with a null buffer, only reports the largest size needed.
        size_t size = 0;
        if (!m_key || !context ||
            EVP_DigestSignInit(context.get(), nullptr, m_kind == Kind::Ed25519 ? nullptr : EVP_sha256(),
                               nullptr, m_key.get()) != 1 ||
            EVP_DigestSign(context.get(), nullptr, &size,
                           reinterpret_cast<const unsigned char *>(data.data()), size_t(data.size())) != 1)
            return {};
        QByteArray signature(qsizetype(size), '\0');
        if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &size,
                           reinterpret_cast<const unsigned char *>(data.data()), size_t(data.size())) != 1)
            return {};
        // An ECDSA signature is DER-encoded and may be shorter than the reported maximum, so the
        // buffer is cut to the length actually written.
        signature.resize(qsizetype(size));
        return signature;
    }

private:
    struct Free
    {
        void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
    };
    // Kept after construction because sign() picks the digest by it.
    Kind m_kind;
    std::unique_ptr<EVP_PKEY, Free> m_key;
};
