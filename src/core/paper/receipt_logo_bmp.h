#pragma once

#include "core/menu/receipt_layout.h"
#include "platform/namespaces.h"

#include <QByteArray>

namespace velk::core {

// The layout's logo raster as a one-bit BMP file (white 0, black 1, rows
// bottom-up), so a set bit is black on screen as on paper; empty when the
// layout has no whole raster. Computed once per raster: the entry goes when
// nothing but the cache holds the raster any more (its snapshot is gone).
// UI thread only.
QByteArray receiptLogoBmp(const ReceiptLayout &layout);

// Rasters whose BMP is held now.
qsizetype receiptLogoBmpCacheSize();

} // namespace velk::core
