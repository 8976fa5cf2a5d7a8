/*
 * Turns slip lines into ESC/POS bytes and delivers them to the spooler or to a network printer.
 * The document builders forward to other classes, and the lines they return go through encode(),
 * which calls lineBytes() for each one and joins the parts into a single job. printLines() checks
 * the settings, encodes and hands the job to sendTo(), which picks the transport; openDrawer()
 * takes the same route with fixed bytes. Encoding finishes before the first byte is sent, so a
 * line that cannot be encoded leaves the printer untouched.
 */
#include "printing/receipt_printer.h"

#include "core/json.h"
#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "core/order_model.h"
#include "core/paper/ean13.h"
#include "i18n/printer_l.h"
#include "i18n/string_table.h"
#include "platform/clock.h"
#include "platform/spooler.h"
#include "printing/guest_bill.h"
#include "printing/layout_preview.h"
#include "printing/printer_exception.h"
#include "printing/receipt_footer.h"
#include "printing/return_slip.h"
#include "printing/sale_receipt.h"
#include "printing/socket_watch.h"

#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTcpSocket>

#include "platform/signal_awaiter.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include <sys/socket.h>
#include <unistd.h>

namespace velk::printing {

namespace {

// Count fields of the commands: one byte for a barcode, two for QR data (the
// count includes three bytes of the command) and for the logo's row size and
// row count.
constexpr qsizetype kMaxBarcodeData = 255;
// The largest data, 65,532 bytes, plus the three command bytes gives 65,535, the most a two-byte
// count can hold.
constexpr qsizetype kMaxQrData = 0xFFFF - 3;
constexpr qint64 kMaxLogoSide = 0xFFFF;

// Values must lie in 0 to 255, since the cast keeps only the low eight bits; 250 becomes the byte
// 0xFA even where char is signed.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    out.reserve(qsizetype(values.size()));
    for (int v : values)
        out.append(char(v));
    return out;
}

// Low byte first, as ESC/POS counts are sent: 303 becomes 47, 1. Higher bits are dropped, so
// callers check their limits beforehand.
void appendLow16(QByteArray &out, qint64 value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Text content and its line feed; nothing in the text can end the line.
QByteArray textLine(QStringView text)
{
    QByteArray out = ReceiptPrinter::cp866(text);
    out.append('\n');
    return out;
}

// A code as a message may show it: no control characters, and not so long
// that the toast runs off the screen.
QString shownCode(const QString &code)
{
    constexpr qsizetype kShown = 24;
    QString shown = code.left(kShown);
    for (QChar &c : shown) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'?';
    }
    // Tests the full code, because the copy has already been cut to 24 characters.
    if (code.size() > kShown)
        shown += u'…';
    return shown;
}

QByteArray logoBytes(const ReceiptLayout *layout)
{
    if (!layout || !layout->hasLogo())
        return {};
    // The row size the layout checks its raster with, rounding up; for the
    // multiples of 8 the service makes it is width ÷ 8.
    const qint64 rowBytes = (layout->width + 7) / 8;
    // The limit applies to bytes per row, not dots: a logo 384 dots wide has (384 + 7) / 8 = 48
    // bytes per row. Both values must fit their two-byte fields, or the printer would take raster
    // bytes for commands.
    if (rowBytes > kMaxLogoSide || layout->height > kMaxLogoSide)
        throw PrinterException(
            fmt(printerL().logoTooLarge, {{QStringLiteral("width"), QString::number(layout->width)},
                                          {QStringLiteral("height"), QString::number(layout->height)}}));
    // Centres, then starts a raster image at normal size (GS v 0); the row size and row count must
    // follow directly. After the raster come a line feed and the return to left alignment, so the
    // next line is not centred.
    QByteArray out = bytes({27, 97, 1, 29, 118, 48, 0});
    appendLow16(out, rowBytes);
    appendLow16(out, layout->height);
    // first() needs at least this many bytes in the raster, so the row size above must stay in
    // step with the one the layout checks against. Extra bytes are left out, since they would
    // print as text.
    out.append(layout->logoBytes.first(qsizetype(rowBytes * layout->height)));
    out.append(bytes({10, 27, 97, 0}));
    return out;
}

QByteArray qrBytes(QStringView text)
{
    const QByteArray data = text.toUtf8();
    // Measured after the conversion to UTF-8, because the count is in bytes and a Cyrillic letter
    // takes two.
    if (data.size() > kMaxQrData)
        throw PrinterException(fmt(printerL().qrTooLong,
                                   {{QStringLiteral("max"), groupThousands(QString::number(kMaxQrData))}}));
    // The count covers the three bytes 49, 80, 48 as well as the data: 300 bytes of text give 303,
    // sent as 47, 1.
    const qsizetype n = data.size() + 3;
    QByteArray out = bytes({27, 97, 1});
    // The GS ( k commands run in a required order: model 2, module size 6, error correction level
    // M, then the data is stored, and only the last command prints the symbol from that store.
    out.append(bytes({29, 40, 107, 4, 0, 49, 65, 50, 0}));
    out.append(bytes({29, 40, 107, 3, 0, 49, 67, 6}));
    out.append(bytes({29, 40, 107, 3, 0, 49, 69, 49}));
    out.append(bytes({29, 40, 107}));
    appendLow16(out, n);
    out.append(bytes({49, 80, 48}));
    out.append(data);
    out.append(bytes({29, 40, 107, 3, 0, 49, 81, 48}));
    out.append(bytes({10, 27, 97, 0}));
    return out;
}

// Gives the message template for a failed spooler job; sendTo() fills in the printer name. Done
// shares the write-failed text only so that the switch covers each result, as sendTo() does not
// ask for it.
QString spoolerText(SpoolResult result)
{
    switch (result) {
    case SpoolResult::NotFound:
#ifdef Q_OS_WIN
        return printerL().spoolerNotFoundWindows;
#else
        return printerL().spoolerNotFound;
#endif
    case SpoolResult::Refused:
        return printerL().spoolerRefused;
    case SpoolResult::Paused:
        return printerL().spoolerPaused;
    case SpoolResult::WriteFailed:
    case SpoolResult::Done:
        break;
    }
    return printerL().spoolerWriteFailed;
}

// Takes its arguments by value: a coroutine keeps them in its own frame, while references could
// dangle once it suspends.
QCoro::Task<> sendTo(PrinterSettings settings, QByteArray bytes)
{
    if (settings.useWindows) {
        const SpoolResult result = co_await Spooler::instance().write(settings.windowsPrinter, bytes);
        if (result != SpoolResult::Done)
            throw PrinterException(
                fmt(spoolerText(result), {{QStringLiteral("name"), settings.windowsPrinter}}));
        co_return;
    }
    co_await ReceiptPrinter::sendBytes(settings.host, settings.port, bytes);
}

void requireConfigured(const PrinterSettings &settings)
{
    if (!settings.configured())
        throw PrinterException(printerL().notConfigured);
}

// The result points into the menu and is valid only while the menu lives; printLines() holds a
// shared pointer for that reason.
const ReceiptLayout *layoutOf(const Menu *menu)
{
    return menu ? &menu->receiptSettings : nullptr;
}

} // namespace

const QByteArray ReceiptPrinter::kDrawerKick = bytes({27, 112, 0, 25, 250});

// The tags written by these helpers must match the ones lineBytes() looks for. LOGO has no colon
// and is compared whole, so text added after it would make the line print nothing.
QString ReceiptPrinter::logoLine()
{
    return kControl + QStringLiteral("LOGO");
}

QString ReceiptPrinter::boldLine(const QString &s)
{
    return kControl + QStringLiteral("B:") + s;
}

QString ReceiptPrinter::bigLine(const QString &s)
{
    return kControl + QStringLiteral("BIG:") + s;
}

QString ReceiptPrinter::qrLine(const QString &s)
{
    return kControl + QStringLiteral("QR:") + s;
}

QString ReceiptPrinter::receiptMoney(qint64 minor)
{
    // The magnitude as unsigned: the most negative count has no positive twin.
    const quint64 magnitude = minor < 0 ? 0 - quint64(minor) : quint64(minor);
    // 120000 gives 1200 and no cents, so "1 200"; 120005 leaves 5, padded to two digits as "1
    // 200,05".
    QString text = groupThousands(QString::number(magnitude / 100));
    if (const quint64 cents = magnitude % 100)
        text += u',' + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
    return minor < 0 ? u'-' + text : text;
}

QString ReceiptPrinter::dateTime(const QDateTime &t)
{
    return t.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString ReceiptPrinter::qty(double q)
{
    return json::numberText(q).replace(u'.', u',');
}

qint64 ReceiptPrinter::vatIncluded(qint64 amount, double vatPercent)
{
    // Written as a negation so that a NaN rate also gives 0.
    if (!(vatPercent > 0))
        return 0;
    // The amount already includes the tax, so the share is rate / (100 + rate): 11200 at 12 %
    // gives 11200 × 12 / 112 = 1200. A negative amount gives a negative tax.
    const long double vat = std::round((long double)amount * vatPercent / (100 + (long double)vatPercent));
    constexpr long double kLimit = 9223372036854775808.0L;
    // Converting a value outside the qint64 range is undefined, so it is clamped first. The limit
    // is 2^63, one above the largest qint64, hence the strict comparison on that side; a NaN fails
    // both and also ends here.
    if (!(vat < kLimit && vat >= -kLimit))
        return vat < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return qint64(vat);
}

std::optional<QString> ReceiptPrinter::weightDetail(const OrderLine &line, const QString &language)
{
    if (!line.weight)
        return std::nullopt;
    const QString unit = saleUnit(line.product.unit);
    // Only Russian has a label here; other languages print the unit as saleUnit() returns it.
    const QString unitText = language == u"ru" ? unitLabelRu(unit) : unit;
    return formatWeight(unit, *line.weight) + u' ' + unitText + QStringLiteral(" x ") +
           receiptMoney(line.unitPrice());
}

QString ReceiptPrinter::footerFor(const ReceiptLayout &layout)
{
    return ReceiptFooter::shared().choose(layout);
}

QStringList ReceiptPrinter::buildCheck(const QString &cashier, const TillOrder &order, bool guestBill,
                                       int width, const CheckAmounts &amounts, const Menu *menu)
{
    // The guest bill has its own builder; the other branch gives the same lines as paidCheck().
    if (guestBill)
        return GuestBill::lines(order, cashier, width, amounts.bonusUsed, menu);
    return SaleReceipt::lines(order, cashier, width, amounts, menu);
}

QStringList ReceiptPrinter::paidCheck(const TillOrder &order, const QString &cashier, int width,
                                      const CheckAmounts &amounts, const Menu *menu)
{
    return SaleReceipt::lines(order, cashier, width, amounts, menu);
}

QStringList ReceiptPrinter::buildReturnSlip(const QString &cashier, const QList<ReturnItem> &items,
                                            const QString &method, const std::optional<QString> &reason,
                                            bool restocked, int width, const Menu *menu)
{
    return ReturnSlip::lines(cashier, items, method, reason, restocked, width, menu);
}

QStringList ReceiptPrinter::previewLines(const ReceiptLayout &layout, const Menu *menu)
{
    return LayoutPreview::lines(layout, menu);
}

QStringList ReceiptPrinter::buildLabels(const std::optional<QString> &barcode, int copies,
                                        const QString &currency, const QString &name, qint64 price,
                                        std::optional<int> sellByDays, int width, const Menu *menu)
{
    const QString language = menu ? menu->receiptSettings.language : QStringLiteral("ru");
    return BarcodeLabels::lines({.barcode = barcode, .name = name, .price = price}, copies, currency,
                                sellByDays, width, language, Clock::instance().now().toLocalTime());
}

// Resolves the menu to its layout and calls the other overload. A bare nullptr would fit both
// overloads and not compile, so a caller without a menu needs a typed null pointer.
QByteArray ReceiptPrinter::encode(const QStringList &lines, const Menu *menu)
{
    return encode(lines, layoutOf(menu));
}

QByteArray ReceiptPrinter::encode(const QStringList &lines, const ReceiptLayout *layout)
{
    // ESC @ resets what an earlier job left set, so it comes first. FS . then leaves the two-byte
    // character mode, in which Cyrillic bytes would be read in pairs, and ESC t 17 selects code
    // page 866, the one cp866() writes for.
    QByteArray out = bytes({27, 64, 28, 46, 27, 116, 17});
    for (const QString &line : lines)
        out.append(lineBytes(line, layout));
    // The feeds move the last lines on towards the cutter before GS V cuts.
    out.append(bytes({10, 10, 10, 29, 86, 66, 0}));
    return out;
}

// Each styled branch switches its style off again after the text, so a line does not depend on the
// one before it and lines can be reordered freely.
QByteArray ReceiptPrinter::lineBytes(const QString &line, const ReceiptLayout *layout)
{
    if (!line.startsWith(kControl))
        return textLine(line);
    const QStringView tagged = QStringView(line).sliced(1);
    if (tagged == u"LOGO")
        return logoBytes(layout);
    if (tagged.startsWith(u"BIG:")) {
        // Centre, bold on, then GS ! 17, which is 0x11: double width and double height. A big line
        // therefore holds half as many characters as a plain one.
        QByteArray out = bytes({27, 97, 1, 27, 69, 1, 29, 33, 17});
        out.append(textLine(tagged.sliced(4)));
        out.append(bytes({29, 33, 0, 27, 69, 0, 27, 97, 0}));
        return out;
    }
    if (tagged.startsWith(u"B:")) {
        QByteArray out = bytes({27, 69, 1});
        out.append(textLine(tagged.sliced(2)));
        out.append(bytes({27, 69, 0}));
        return out;
    }
    if (tagged.startsWith(u"T:")) {
        // ESC ! takes a bit mask: 24 is 8 for bold plus 16 for double height, and 0 clears both.
        QByteArray out = bytes({27, 33, 24});
        out.append(textLine(tagged.sliced(2)));
        out.append(bytes({27, 33, 0}));
        return out;
    }
    // The same bytes end every job, so this mark separates slips within one job and is not needed
    // after the last.
    if (tagged == u"CUT")
        return bytes({10, 10, 10, 29, 86, 66, 0});
    if (tagged.startsWith(u"BC:"))
        return barcodeBytes(tagged.sliced(3).toString());
    if (tagged.startsWith(u"QR:"))
        return qrBytes(tagged.sliced(3));
    // An unknown tag is dropped whole, so its text does not appear on paper.
    return {};
}

QByteArray ReceiptPrinter::barcodeBytes(const QString &code)
{
    QByteArray data;
    int moduleWidth = 3;
    int symbology = 67; // EAN13
    // An EAN-13 is sent as its digits alone; any other code takes the CODE128 branch, which needs
    // a code set prefix and escaping.
    if (isValidEan13(code)) {
        data = code.toLatin1();
    } else {
        moduleWidth = 2;
        symbology = 73; // CODE128
        // "{B" selects code set B and counts towards the length. The code A{1 becomes {BA{{1, six
        // bytes for three characters.
        data = "{B";
        for (QChar c : code) {
            const char16_t u = c.unicode();
            if (u < 0x20 || u > 0x7E)
                throw PrinterException(
                    fmt(printerL().barcodeNotPrintable, {{QStringLiteral("code"), shownCode(code)}}));
            // "{" starts a command inside CODE128 data; "{{" is the brace itself.
            if (u == u'{')
                data.append('{');
            data.append(char(u));
        }
    }
    // Checked after escaping, since the count byte covers the prefix and doubled braces: 253
    // ordinary characters fit, fewer when the code contains "{".
    if (data.size() > kMaxBarcodeData)
        throw PrinterException(fmt(printerL().barcodeTooLong, {{QStringLiteral("code"), shownCode(code)}}));
    // Centre, digits below the bars, height 80 dots, module width, then GS k with the symbology
    // and the byte count. The data must follow at once, as the printer takes exactly that many
    // bytes as the code.
    QByteArray out = bytes(
        {27, 97, 1, 29, 72, 2, 29, 104, 80, 29, 119, moduleWidth, 29, 107, symbology, int(data.size())});
    out.append(data);
    out.append(bytes({10, 27, 97, 0}));
    return out;
}

QByteArray ReceiptPrinter::cp866(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t u = text[i].unicode();
        // A surrogate pair is read as one code point, so an emoji prints one "?" and not two. An
        // unpaired surrogate also ends as "?".
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            u = QChar::surrogateToUcs4(char16_t(u), text[++i].unicode());
        // Code page 866 holds the Russian letters in two runs: А to п at 128 to 175 and р to я at
        // 224 to 239, with box-drawing characters between them. Hence the two offsets: А is 1040 -
        // 912 = 128, р is 1088 - 864 = 224. A character that matches no branch keeps this "?".
        int b = '?';
        if (u < 0x20 || u == 0x7F)
            b = '?'; // never a printer command from text
        else if (u < 0x80)
            b = int(u);
        else if (u >= 0x0410 && u <= 0x043F)
            b = int(u) - 912;
        else if (u >= 0x0440 && u <= 0x044F)
            b = int(u) - 864;
        else {
            switch (u) {
            case 0x0401:
                b = 240;
                break;
            case 0x0451:
                b = 241;
                break;
            case 0x040E:
                b = 246;
                break;
            case 0x045E:
                b = 247;
                break;
            case 0x2116:
                b = 252;
                break;
            // The page has no Ғ, Қ or Ҳ, so they take the bytes of Г, К and Х, small letters
            // likewise; 138 is К, 1050 - 912.
            case 0x0492:
                b = 131;
                break;
            case 0x0493:
                b = 163;
                break;
            case 0x049A:
                b = 138;
                break;
            case 0x049B:
                b = 170;
                break;
            case 0x04B2:
                b = 149;
                break;
            case 0x04B3:
                b = 229;
                break;
            case 0x02BB:
            case 0x02BC:
            case 0x2018:
            case 0x2019:
                b = 39;
                break;
            default:
                break;
            }
        }
        out.append(char(b));
    }
    return out;
}

QCoro::Task<> ReceiptPrinter::printLines(PrinterSettings settings, QStringList lines,
                                         std::shared_ptr<const Menu> menu)
{
    // Comes before encoding, so a missing printer is reported even when the lines could not be
    // encoded either.
    requireConfigured(settings);
    co_await sendTo(settings, encode(lines, menu.get()));
}

QCoro::Task<> ReceiptPrinter::openDrawer(PrinterSettings settings)
{
    requireConfigured(settings);
    co_await sendTo(settings, kDrawerKick);
}

QCoro::Task<> ReceiptPrinter::sendBytes(QString host, int port, QByteArray bytes)
{
    host = host.trimmed();
    const auto notResponding = [&](const QString &reason) {
        return PrinterException(
            fmt(printerL().notResponding, {{QStringLiteral("host"), host},
                                           {QStringLiteral("port"), QString::number(port)},
                                           {QStringLiteral("reason"), reason}}));
    };
    QTcpSocket socket;
    // Declared after the socket and so destroyed before it, on every way out of the coroutine.
    SocketWatch watch(&socket);
    watch.startTimer(kConnectTimeoutMs);
    socket.connectToHost(host, quint16(port));
    // The signal does not say what changed, so each wake-up checks all three outcomes again. A
    // connection that is already open skips the wait.
    while (socket.state() != QAbstractSocket::ConnectedState && watch.failure.isEmpty() && !watch.timedOut)
        co_await platform::nextSignal(&watch, &SocketWatch::changed);
    watch.stopTimer();
    // When a failure and the timeout are both set, the failure is reported, as it carries the
    // actual reason.
    if (watch.timedOut && watch.failure.isEmpty()) {
        socket.abort();
        throw notResponding(QString::fromLocal8Bit(std::strerror(ETIMEDOUT)));
    }
    if (!watch.failure.isEmpty()) {
        socket.abort();
        throw notResponding(watch.failure);
    }

    // What the system has taken to send counts as progress: a printer that
    // stops reading fills its window and then our buffers, and no more is
    // taken until it reads again.
    watch.startStallTimer(kStallTimeoutMs);
    socket.write(bytes);
    // write() only queues the bytes; the count falls as the system takes them and reaches 0 when
    // Qt holds none, which the abort further down relies on.
    while (socket.bytesToWrite() > 0 && watch.failure.isEmpty() && !watch.timedOut)
        co_await platform::nextSignal(&watch, &SocketWatch::changed);
    const auto stalled = [&] {
        return PrinterException(fmt(printerL().stalled, {{QStringLiteral("host"), host},
                                                         {QStringLiteral("port"), QString::number(port)}}));
    };
    watch.stopTimer();
    if (!watch.failure.isEmpty()) {
        socket.abort();
        throw notResponding(watch.failure);
    }
    if (watch.timedOut) {
        socket.abort();
        throw stalled();
    }

    // Written is not printed: the bytes may still sit in the buffers of
    // either end, and a printer that never reads or drops the connection
    // halfway would lose them unseen. We close our side and wait for the
    // printer to close its own: a clean close means it read to the end,
    // while closing with bytes unread resets the connection. The socket's
    // own reading cannot tell the two apart, so the wait reads a copy of
    // the descriptor itself.
    const int fd = ::dup(int(socket.socketDescriptor()));
    // The guard that closes the copy is set only after this check, so a failed dup() leaves
    // nothing to close.
    if (fd < 0) {
        socket.abort();
        throw notResponding(QString::fromLocal8Bit(std::strerror(errno)));
    }
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    // This closes only the socket's own descriptor; the copy keeps the connection open. Nothing is
    // lost, since the write loop has emptied Qt's buffer. The shutdown then ends our direction
    // once the bytes still queued in the system are sent, and leaves reading open.
    socket.abort();
    ::shutdown(fd, SHUT_WR);
    // Declared after the guard, so the notifier is gone before its descriptor is closed.
    QSocketNotifier readable(fd, QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, &watch, &SocketWatch::changed);
    // The wait for the close gets its own full period, however long the writing took. Nothing in
    // the loop starts it again, so status bytes do not extend it.
    watch.startTimer(kStallTimeoutMs);
    for (;;) {
        char scrap[4096];
        // Does not block: the copy shares the non-blocking mode Qt set on the socket. A result of
        // 0 is the printer's clean close and the only successful way out; a reset arrives as an
        // error and is reported with its reason.
        const ssize_t n = ::recv(fd, scrap, sizeof scrap, 0);
        if (n == 0)
            break;
        if (n > 0 || errno == EINTR)
            continue; // a status byte the printer sent back
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            throw notResponding(QString::fromLocal8Bit(std::strerror(errno)));
        // Reached only when there is nothing to read, so a close that arrives together with the
        // deadline still counts as printed.
        if (watch.timedOut)
            throw stalled();
        co_await platform::nextSignal(&watch, &SocketWatch::changed);
    }
}

} // namespace velk::printing
