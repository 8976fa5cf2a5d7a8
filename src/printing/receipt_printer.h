#pragma once

#include "core/menu/receipt_layout.h"
#include "platform/namespaces.h"
#include "printing/barcode_labels.h"
#include "printing/check_amounts.h"
#include "printing/printer_settings.h"
#include "printing/return_item.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace velk::core {
struct Menu;
struct OrderLine;
struct TillOrder;
} // namespace velk::core

namespace velk::printing {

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
    // The mark a control line begins with.
    static constexpr QChar kControl = QChar(0x01);
    // ESC p 0 25 250: pulse the drawer on pin 2, 50 ms on, 500 ms off.
    static const QByteArray kDrawerKick;

    // ---- text helpers ----

    static QString logoLine();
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

    // ---- documents ----
    //
    // Each builder reads the receipt layout, the location name and the money
    // settings from the menu it is given (null: no menu, the default layout).
    // The moment printed is the clock's local now. Captions are in the
    // layout's receipt language, never the interface language.

    // The VAT contained in an amount at a rate, half away from zero; 0 when
    // the rate is not above 0.
    static qint64 vatIncluded(qint64 amount, double vatPercent);
    // "0,450 кг x 12 000" for a weighed line; none for any other.
    static std::optional<QString> weightDetail(const OrderLine &line, const QString &language);
    // The thank-you text of a layout. In random mode one generator and the
    // last phrase chosen serve the whole run, so with several phrases no
    // phrase is printed twice in a row.
    static QString footerFor(const ReceiptLayout &layout);

    // The sale receipt, or with `guestBill` the guest bill, which computes its
    // own service charge and rounding and reads only `bonusUsed` of `amounts`.
    static QStringList buildCheck(const QString &cashier, const TillOrder &order, bool guestBill, int width,
                                  const CheckAmounts &amounts, const Menu *menu);
    // The sale receipt of a paid order.
    static QStringList paidCheck(const TillOrder &order, const QString &cashier, int width,
                                 const CheckAmounts &amounts, const Menu *menu);
    // The slip of goods taken back without a receipt.
    static QStringList buildReturnSlip(const QString &cashier, const QList<ReturnItem> &items,
                                       const QString &method, const std::optional<QString> &reason,
                                       bool restocked, int width, const Menu *menu);
    // A sample sale receipt laid out by `layout`, 42 characters wide.
    static QStringList previewLines(const ReceiptLayout &layout, const Menu *menu);
    // `copies` shelf labels of a product, captions in the receipt language
    // of the menu's layout, made now by the clock in local time.
    static QStringList buildLabels(const std::optional<QString> &barcode, int copies, const QString &currency,
                                   const QString &name, qint64 price, std::optional<int> sellByDays,
                                   int width, const Menu *menu);

    // ---- bytes ----

    // One whole job: initialise and choose code page 866, every line, feed
    // and cut. The logo is the one of the layout given (null: no menu
    // loaded). Throws PrinterException when a line cannot be encoded.
    static QByteArray encode(const QStringList &lines, const ReceiptLayout *layout);
    // The same with the receipt layout of the menu given.
    static QByteArray encode(const QStringList &lines, const Menu *menu);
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
    // How long a connected network printer may take no bytes before the job
    // is given up: a printer that takes the connection and then stops
    // reading (out of paper, cover open, hung) would otherwise hold the
    // send forever. Each byte it takes starts the wait afresh.
    static constexpr qint64 kStallTimeoutMs = 10000;

    // One job of `encode(lines, menu)` to the settings' printer; the menu is
    // held for the whole job, as a sync may replace the store's meanwhile.
    // Throws PrinterException: not configured (before any output), not
    // reached, refused, cut short.
    static QCoro::Task<> printLines(PrinterSettings settings, QStringList lines,
                                    std::shared_ptr<const Menu> menu);
    // The drawer kick alone, no initialisation and no cut.
    static QCoro::Task<> openDrawer(PrinterSettings settings);
    // The network transport: connect (within kConnectTimeoutMs on the
    // clock), write everything, close our side and wait for the printer to
    // close its own. Only that clean close counts as printed. Any socket
    // failure, a reset among them (a printer that drops the connection with
    // bytes unread), becomes the not-responding PrinterException with the
    // system's reason; a printer that takes no bytes, or does not close once
    // it has them all, for kStallTimeoutMs on the clock fails the send with
    // the stalled PrinterException. No retry.
    static QCoro::Task<> sendBytes(QString host, int port, QByteArray bytes);
};

} // namespace velk::printing
