#include "shell/signature_check.h"

#include "platform/module_entries.h"
#include "platform/module_library.h"
#include "shell/shell_log.h"

namespace velk::shell {

namespace {

using Verify = decltype(&::velkVerifyDetachedSignature);

// The check itself lives with libcrypto in a module, loaded at the first
// check: nothing is checked at start.
Verify verifyEntry()
{
    static const Verify entry = platform::ModuleLibrary::entryOf<Verify>(QStringLiteral("velk_crypto"),
                                                                         "velkVerifyDetachedSignature");
    return entry;
}

} // namespace

bool verifyDetachedSignature(QByteArrayView data, QByteArrayView signature, QByteArrayView publicKeyPem)
{
    const Verify verify = verifyEntry();
    if (!verify) {
        // Nothing unchecked passes.
        qCWarning(lcShell, "no signature can be checked: the signature library did not load");
        return false;
    }
    return verify(&data, &signature, &publicKeyPem);
}

} // namespace velk::shell
