#pragma once

#include "office/reports/report_block.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QString>

namespace velk::office {

// The PDF of a report tab: a header (the title, large on the first page, and
// the grey subtitle) and a footer ("2 / 3", at the reading end) on every
// page, and the blocks flowing over as many pages as they need, a line or a
// tile never split between two. The page is `format`'s size with 36-pt
// margins; stat tiles take a quarter of the width between `format`'s own
// margins. Right to left, the page mirrors (labels right, values left, the
// footer on the left). Set in PT Sans, with Noto Sans Arabic and DejaVu Sans
// for what it cannot draw; every font is embedded.
//
// Paints on a QPdfWriter of its own, so it may run on a worker thread.
// Throws std::runtime_error when the fonts cannot be loaded (a later call
// tries again) or the document cannot be made.
QByteArray buildReportPdf(const QList<ReportBlock> &blocks, const QString &emptyText,
                          const QPageLayout &format, const QString &subtitle, const QString &title,
                          Qt::LayoutDirection direction = Qt::LeftToRight);

// A text as the PDF prints it: the arrows of a change become signs ("▲ 12%"
// → "+12%", "▼ 3%" → "−3%" with U+2212) and the Uzbek U+02BB becomes U+2018,
// glyphs the PDF's fonts draw.
QString reportPdfText(QString text);

} // namespace velk::office
