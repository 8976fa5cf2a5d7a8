#pragma once

#include <QtGlobal>

class QByteArray;
class QByteArrayView;
class QDialog;
class QObject;
class QPageLayout;
class QString;
class QTcpServer;
class QWidget;

namespace velk::platform {
class SoundPlayer;
}
namespace velk::sync {
struct LanHttpHandler;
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

// libvelk_crypto: whether `signature` is a valid detached signature of
// `data` under the PEM public key `publicKeyPem` (see
// shell::verifyDetachedSignature).
bool velkVerifyDetachedSignature(const QByteArrayView *data, const QByteArrayView *signature,
                                 const QByteArrayView *publicKeyPem);
// libvelk_crypto: the SHA-256 of `data` into `digest` (32 bytes), with the
// processor's SHA instructions where it has them. False when it could not
// be made.
bool velkSha256(const QByteArrayView *data, unsigned char *digest);

// libvelk_qr: the modules of the QR code of `data` (byte mode, level M, the
// smallest version that holds it, the generator's own mask), row by row,
// one byte each (1: dark), `size` per side. False when the data fits no
// version.
bool velkQrEncode(const QByteArray *data, int *size, QByteArray *modules);

// libvelk_print: the system's print dialog for the document `documentName`,
// window-modal over `parent`'s window, opened; its printer lives as long as
// it. The caller awaits QDialog::finished and deletes it.
QDialog *velkOpenPrintDialog(QWidget *parent, const QString *documentName);
// libvelk_print: what a print dialog of velkOpenPrintDialog, closed
// accepted, chose: the page, and the file (for a PDF file) or the printer's
// name; the other is left empty.
void velkPrintDialogChoice(QDialog *dialog, QPageLayout *layout, QString *file, QString *printer);

// libvelk_lan: an HTTP server reading the connections `tcp` accepts and
// handing every request to `handler` (copied), made a child of `parent`.
QObject *velkNewLanHttpServer(QTcpServer *tcp, const velk::sync::LanHttpHandler *handler, QObject *parent);
}
