#pragma once

#include <QByteArray>

#include <optional>

namespace velk::inline ui {

// A PDF's first page as a PNG picture at `dpi`, on white, with no side
// longer than `maxSide` pixels (a larger page is scaled down, its proportions
// kept). None for bytes that do not open as a PDF (broken, encrypted, not a
// PDF at all) or a document without pages.
std::optional<QByteArray> pdfFirstPagePng(const QByteArray &pdf, int dpi = 150, int maxSide = 8192);

} // namespace velk::inline ui
