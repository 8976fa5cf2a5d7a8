/*
 * Checks detached signatures and makes SHA-256 digests with libcrypto, behind exported functions
 * with C linkage. A check parses the PEM key, picks the digest by the key's type and verifies the
 * whole message in one call; a failure at any step gives false. Both exported operations keep
 * their result first and then empty the thread's error queue. The pointers they take are read
 * without a null check, so callers must pass real objects.
 */
#include "platform/module_entries.h"
#include "platform/module_library.h"

#include <QByteArrayView>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <limits>
#include <memory>

// libcrypto sits in this module, loaded when a signature is first checked
// or a LAN body first hashed: the start does not map and relocate it.

namespace {

// These deleters let unique_ptr free the libcrypto objects on every early return in verify.
struct BioFree
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};
struct KeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct ContextFree
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

bool verify(QByteArrayView data, QByteArrayView signature, QByteArrayView publicKeyPem)
{
    // BIO_new_mem_buf takes its length as an int, so a longer key is refused before the cast could
    // change its size. Empty data is let through: an empty message can be signed.
    if (publicKeyPem.isEmpty() || signature.isEmpty() ||
        publicKeyPem.size() > std::numeric_limits<int>::max())
        return false;
    // The BIO reads the caller's bytes in place without copying them, so they must stay alive
    // until the key is parsed.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(publicKeyPem.data(), int(publicKeyPem.size())));
    if (!bio)
        return false;
    std::unique_ptr<EVP_PKEY, KeyFree> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key)
        return false;

    const EVP_MD *digest = nullptr;
    // Ed25519 and Ed448 hash the message themselves and need a null digest here; RSA and EC keys
    // are checked with SHA-256. Any other key type is refused.
    switch (EVP_PKEY_base_id(key.get())) {
    case EVP_PKEY_ED25519:
    case EVP_PKEY_ED448:
        break;
    case EVP_PKEY_RSA:
    case EVP_PKEY_EC:
        digest = EVP_sha256();
        break;
    default:
        return false;
    }

    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, digest, nullptr, key.get()) != 1)
        return false;
    // The call gives 1 for a match, 0 for a mismatch and possibly a negative number for an error.
    // Comparing with 1 keeps an error from counting as true.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.data()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.data()),
                            size_t(data.size())) == 1;
}

} // namespace

extern "C" Q_DECL_EXPORT int velkModuleInterface()
{
    return velk::platform::ModuleLibrary::kInterface;
}

extern "C" Q_DECL_EXPORT bool velkVerifyDetachedSignature(const QByteArrayView *data,
                                                          const QByteArrayView *signature,
                                                          const QByteArrayView *publicKeyPem)
{
    const bool valid = verify(*data, *signature, *publicKeyPem);
    // A refusal leaves its reasons on the thread's error queue; the next user
    // of libcrypto must not read them as its own.
    ERR_clear_error();
    return valid;
}

extern "C" Q_DECL_EXPORT bool velkSha256(const QByteArrayView *data, unsigned char *digest)
{
    // The caller's buffer must have room for 32 bytes, and its content counts only when the result
    // is true.
    unsigned int size = 0;
    const bool made =
        EVP_Digest(data->data(), size_t(data->size()), digest, &size, EVP_sha256(), nullptr) == 1 &&
        size == 32;
    ERR_clear_error();
    return made;
}
