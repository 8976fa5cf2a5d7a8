#include "core/paper/qr_matrix.h"

#include <qrencode.h>

#include <memory>

namespace velk::core {

std::optional<QrMatrix> QrMatrix::encode(const QString &data)
{
    const QByteArray bytes = data.toUtf8();
    // Version 0 asks for the smallest that fits; encodeData keeps every byte
    // in 8-bit mode, NUL included.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return std::nullopt;
    QrMatrix matrix;
    matrix.size = code->width;
    matrix.dark.resize(qsizetype(code->width) * code->width);
    for (qsizetype i = 0; i < matrix.dark.size(); ++i)
        matrix.dark[i] = (code->data[i] & 1) != 0;
    return matrix;
}

} // namespace velk::core
