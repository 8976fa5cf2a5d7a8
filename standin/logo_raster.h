#pragma once

#include "standin.h"

#include <QByteArray>

#include <optional>

namespace standin {

// What the service makes of an uploaded logo picture for the tills: a
// one-bit raster `width` × `height` dots, `data` the base64 of `height` rows
// of `width` ÷ 8 bytes, most significant bit leftmost, a set bit black. At
// most kMaxWidth dots across, the width a multiple of 8, dark pixels (on
// white where the picture is transparent) set. None when the bytes are not a
// picture.
struct LogoRaster
{
    static constexpr int kMaxWidth = 576;
    static std::optional<Json> fromPicture(const QByteArray &bytes);
};

} // namespace standin
