#pragma once

#include "kit/picture_file_picker.h"
#include "kit/screen_namespaces.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velk::floor {

// The files a hall's underlay is made from.
inline const QStringList kUnderlayExtensions = {QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                                QStringLiteral("png"),  QStringLiteral("webp"),
                                                QStringLiteral("heic"), QStringLiteral("pdf")};

// The picked file as it goes to the service: read within the size limit
// and sent as it is, except a PDF (known by its name, in either case), which
// goes as its first page in PNG at 150 dpi under its name with ".png" in
// place of its last four characters. None when the file cannot be read or
// the PDF cannot be rendered. Touches no widget and shares nothing, so a
// worker thread may run it.
std::optional<PickedPicture> underlayPicture(const QString &path);

} // namespace velk::floor
