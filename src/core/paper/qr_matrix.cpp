/*
 * Hands the text as UTF-8 to an encoder found at run time and turns its answer, one byte per
 * module, into flags. Both a missing encoder and a failed encoding give none, but only the former
 * is logged.
 */
#include "core/paper/qr_matrix.h"

#include "core/core_log.h"
#include "platform/module_entries.h"
#include "platform/module_library.h"

namespace velk::core {

namespace {

using Encode = decltype(&::velkQrEncode);

// The encoder lives in a module, loaded at the first code.
Encode encodeEntry()
{
    // The static keeps the first lookup's result, even a null one, so a failed load is not tried
    // again while the program runs.
    static const Encode entry =
        platform::ModuleLibrary::entryOf<Encode>(QStringLiteral("velk_qr"), "velkQrEncode");
    return entry;
}

} // namespace

std::optional<QrMatrix> QrMatrix::encode(const QString &data)
{
    const Encode encode = encodeEntry();
    if (!encode) {
        qCWarning(lcCore, "no QR code can be made: the QR library did not load");
        return std::nullopt;
    }
    const QByteArray bytes = data.toUtf8();
    int size = 0;
    QByteArray modules;
    if (!encode(&bytes, &size, &modules))
        return std::nullopt;
    QrMatrix matrix;
    matrix.size = size;
    matrix.dark.resize(modules.size());
    for (qsizetype i = 0; i < modules.size(); ++i)
        matrix.dark[i] = modules[i] != 0;
    return matrix;
}

} // namespace velk::core
