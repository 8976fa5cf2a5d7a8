#pragma once

#include "kit/board_pictures.h"
#include "kit/screen_namespaces.h"

#include <QByteArray>

#include <optional>

namespace velk::floor {

// A PDF's first page as a PNG picture at `dpi`, on white, with no side
// longer than `maxSide` pixels, at most `maxPixels` pixels and at most
// `maxBytes` bytes once encoded (a larger page is scaled down, its
// proportions kept). The last two default to what the editor's canvas will
// load and draw: a large-format plan at 150 dpi is well past them. None for
// bytes that do not open as a PDF (broken, encrypted, not a PDF at all), a
// document without pages, or a page that fits no size at all.
std::optional<QByteArray> pdfFirstPagePng(const QByteArray &pdf, int dpi = 150, int maxSide = 8192,
                                          qint64 maxPixels = BoardPictures::kMaxPixels,
                                          qsizetype maxBytes = BoardPictures::kMaxBytes);

} // namespace velk::floor
