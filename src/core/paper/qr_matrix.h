#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "platform/namespaces.h"

namespace velk::core {

// The modules of one QR code: byte mode (UTF-8), error correction level M, the
// smallest version that holds the data, the generator's own mask. The same
// text always gives the same matrix, so the screen and paper show one code.
struct QrMatrix
{
    int size = 0;     // modules per side
    QList<bool> dark; // row by row, size × size

    bool isDark(int row, int column) const { return dark[row * size + column]; }

    // None when the text is too long for any version.
    static std::optional<QrMatrix> encode(const QString &data);
};

} // namespace velk::core
