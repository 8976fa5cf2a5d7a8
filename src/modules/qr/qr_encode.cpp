#include "platform/module_entries.h"
#include "platform/module_library.h"

#include <QByteArray>

#include <qrencode.h>

#include <memory>

// The QR encoder sits in this module, loaded when the first code is drawn.

extern "C" Q_DECL_EXPORT int velkModuleInterface()
{
    return velk::platform::ModuleLibrary::kInterface;
}

extern "C" Q_DECL_EXPORT bool velkQrEncode(const QByteArray *data, int *size, QByteArray *modules)
{
    // Version 0 asks for the smallest that fits; encodeData keeps every byte
    // in 8-bit mode, NUL included.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(data->size()), reinterpret_cast<const unsigned char *>(data->constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return false;
    *size = code->width;
    modules->resize(qsizetype(code->width) * code->width);
    for (qsizetype i = 0; i < modules->size(); ++i)
        (*modules)[i] = char(code->data[i] & 1);
    return true;
}
