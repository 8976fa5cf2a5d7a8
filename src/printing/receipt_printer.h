#pragma once

#include "core/receipt_layout.h"
#include "printing/printer_settings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <qcoro/qcorotask.h>

namespace velk::inline printing {

// Slip lines to ESC/POS bytes for a thermal receipt printer, text in code
// page 866, and the text helpers every document builder writes slips with.
//
// Control lines begin with U+0001 and a tag: "LOGO" (the location's logo),
// "BIG:" (centred, bold, double size), "B:" (bold), "T:" (bold, double
// height), "CUT", "BC:" (a barcode, EAN-13 or CODE128) and "QR:". Any other
// control line prints nothing.
//
// Text content never reaches the printer as a command: a control character
// inside a line prints as "?", so a product name or note cannot carry ESC,
// GS or DLE EOT. Every length field is checked before a job is returned; a
// job that cannot be encoded fails whole with a PrinterException.
class ReceiptPrinter
{
public:
    // ESC p 0 25 250: pulse the drawer on pin 2, 50 ms on, 500 ms off.
    static const QByteArray kDrawerKick;

    // ---- text helpers ----

    static QString boldLine(const QString &s);
    static QString bigLine(const QString &s);
    static QString qrLine(const QString &s);
    // Minor units as "1 234,56": grouped by spaces, cents only when not zero,
    // no currency; -5 gives "-0,05".
    static QString receiptMoney(qint64 minor);
    // "dd.MM.yyyy HH:mm" in the value's own zone, without conversion.
    static QString dateTime(const QDateTime &t);
    // Whole numbers without a fraction, others in their shortest form with a
    // decimal comma: 2.0 -> "2", 0.5 -> "0,5".
    static QString qty(double q);

    // ---- bytes ----

    // One whole job: initialise and choose code page 866, every line, feed
    // and cut. The logo is the receipt layout of the offline store's current
    // menu. Throws PrinterException when a line cannot be encoded.
    static QByteArray encode(const QStringList &lines);
    // The same with the layout given (null: no menu loaded).
    static QByteArray encode(const QStringList &lines, const ReceiptLayout *layout);
    // The bytes of one slip line.
    static QByteArray lineBytes(const QString &line, const ReceiptLayout *layout);
    // A centred barcode with its digits below: EAN-13 for a valid EAN-13,
    // CODE128 (code set B) for any other printable ASCII code.
    static QByteArray barcodeBytes(const QString &code);
    // Code page 866, one byte per code point: Russian letters and №, the
    // Uzbek Cyrillic letters as their nearest Russian ones, the Uzbek
    // apostrophe letters as "'", control characters and everything else "?".
    static QByteArray cp866(QStringView text);

    // ---- sending ----

    // How long a network printer may take to accept the connection.
    static constexpr qint64 kConnectTimeoutMs = 4000;

    // One job of `encode(lines)` to the settings' printer. Throws
    // PrinterException: not configured (before any output), not reached,
    // refused, cut short.
    static QCoro::Task<> printLines(PrinterSettings settings, QStringList lines);
    // The drawer kick alone, no initialisation and no cut.
    static QCoro::Task<> openDrawer(PrinterSettings settings);
    // The network transport: connect (within kConnectTimeoutMs on the
    // clock), write everything, close. Any socket failure becomes the
    // not-responding PrinterException with the system's reason. No retry.
    static QCoro::Task<> sendBytes(QString host, int port, QByteArray bytes);

    // ---- screen ----

    // The slip as screen text: one line per slip line but the logo, control
    // lines shown as their text or a mark, centred where the paper centres.
    static QStringList displayLines(const QStringList &lines, int width);
};

} // namespace velk::inline printing
