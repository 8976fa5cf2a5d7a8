#pragma once

#include <QtGlobal>

class QByteArray;

namespace velk::platform {
class SoundPlayer;
}

// The entry points of the program's module libraries (ModuleLibrary),
// declared once for the side that looks them up and the side that defines
// them. Plain C names, so that the lookup finds them by name.
extern "C" {

// Every module: the ModuleLibrary::kInterface it was built with.
int velkModuleInterface();

// libvelk_sound: a player of the program's sounds over the machine's audio
// output (the caller owns it); none when the machine has no audio output,
// unless `evenWithoutOutput`.
velk::platform::SoundPlayer *velkNewSoundPlayer(bool evenWithoutOutput);

// libvelk_pdf: the first page of the PDF `pdf` as a PNG in `png`, on white,
// at `dpi` and within the bounds given (see floor::pdfFirstPagePng). False
// for bytes that do not open as a PDF with a page, or a page that fits no
// size.
bool velkPdfFirstPagePng(const QByteArray *pdf, int dpi, int maxSide, qint64 maxPixels, qsizetype maxBytes,
                         QByteArray *png);
}
