/*
 * Compares the bytes ReceiptPrinter makes from receipt lines with jobs written out by hand.
 * Accepted lines must give the expected body between a fixed start and end, and refused ones must
 * throw PrinterException with the right message and return no job. The logo cases name a layout by
 * enum value, which layoutFor builds inside the test function. A fuzz run then feeds single random
 * lines to lineBytes, looking for other exceptions and for control bytes that came through from
 * the text.
 */
#include "control_line.h"
#include "test_main.h"

#include "core/menu/receipt_layout.h"
#include "printing/printer_exception.h"
#include "printing/receipt_printer.h"
#include "sync/offline_store.h"

#include <QRandomGenerator>
#include <QTest>

#include <optional>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;

namespace {

// Takes ints so that bytes above 127 can be written as plain numbers; the cast keeps the low eight
// bits, so 226 becomes the byte 0xE2.
QByteArray b(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// These bytes open every expected job, even one with no lines.
const QByteArray kStart = b({27, 64, 28, 46, 27, 116, 17});
// The same seven bytes that a CUT line adds, so a job holding a CUT line ends with them twice.
const QByteArray kEnd = b({10, 10, 10, 29, 86, 66, 0});

// Frames a body the way encode() does. The result of lineBytes has no such frame, which is why the
// fuzz test counts its offsets without it.
QByteArray job(const QByteArray &body)
{
    return kStart + body + kEnd;
}

// A raster whose bytes count up, so a shifted or cut raster shows.
QByteArray raster(qsizetype size)
{
    // The memory starts unset because the loop writes each byte.
    QByteArray out(size, Qt::Uninitialized);
    // The pattern repeats after 251 bytes, which fits neither rows of 48 nor rows of 49 bytes, so
    // data moved by a whole row still differs: byte 0 is 0 and byte 48 is 48.
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char(i % 251);
    return out;
}

// The names give width and height in dots, or what is special about the size. Data rows carry this
// value instead of a layout or a pointer, so nothing built for a row has to stay alive until the
// test runs.
enum class Logo { NoMenu, Off, On384x2, Wide385x2, Rows70000, RowTooWide };

// An empty result stands for a store without a menu and reaches the encoder as a null pointer
// through ptr().
std::optional<ReceiptLayout> layoutFor(Logo logo)
{
    // Sizes in dots and the raster bytes held.
    auto sized = [](qint64 width, qint64 height, qsizetype held) {
        // The size and the raster are set separately so that they can disagree. For 384 × 2 they
        // match: 384 / 8 is 48 bytes a row, and two rows make 96.
        ReceiptLayout layout;
        layout.width = width;
        layout.height = height;
        layout.logoBytes = raster(held);
        return layout;
    };
    switch (logo) {
    case Logo::NoMenu:
        return std::nullopt;
    case Logo::Off: {
        // The raster is as good as in On384x2, so only the switch can explain an empty output.
        ReceiptLayout layout = sized(384, 2, 96);
        layout.showLogo = false;
        return layout;
    }
    case Logo::On384x2:
        return sized(384, 2, 96);
    case Logo::Wide385x2:
        return sized(385, 2, 120); // longer than the raster: only 2 × 49 go out
    case Logo::Rows70000:
        // Eight dots are one byte a row, so the width is fine; 70000 rows are more than the 65535
        // that a two-byte count can hold.
        return sized(8, 70000, 70000);
    case Logo::RowTooWide:
        // A row of 65536 bytes is one more than a two-byte count can hold, while the single row is
        // fine.
        return sized(65536 * 8, 1, 65536);
    }
    return std::nullopt;
}

// The pointer looks into the optional, so a caller keeps that optional in a named variable for as
// long as the encoder uses it.
const ReceiptLayout *ptr(const std::optional<ReceiptLayout> &layout)
{
    return layout ? &*layout : nullptr;
}

} // namespace

// The macro specialises a template at global scope, so it stands after the unnamed namespace has
// closed.
Q_DECLARE_METATYPE(Logo)

class ReceiptPrinterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void encode_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Logo>("logo");
        QTest::addColumn<QByteArray>("bytes");
        // Closes the logo, barcode and QR bodies: a line feed, then 27, 97, 0, which takes back
        // the 27, 97, 1 each of them opens with, so the next line starts from the usual state.
        const QByteArray left = b({10, 27, 97, 0});

        QTest::newRow("no lines") << QStringList{} << Logo::NoMenu << job({});
        QTest::newRow("Russian text") << QStringList{"Чек"} << Logo::NoMenu << job(b({151, 165, 170, 10}));
        // An empty line still feeds the paper once, unlike an empty list of lines.
        QTest::newRow("empty plain line") << QStringList{""} << Logo::NoMenu << job(b({10}));
        // The letter ʻ goes out as 39, the plain ASCII apostrophe.
        QTest::newRow("Uzbek Latin apostrophe")
            << QStringList{"Qoʻqon"} << Logo::NoMenu << job(b({81, 111, 39, 113, 111, 110, 10}));
        // Ғ goes out as 131, the byte of the Russian Г in code page 866, so the word stays
        // readable.
        QTest::newRow("Uzbek Cyrillic")
            << QStringList{"Ғалла"} << Logo::NoMenu << job(b({131, 160, 171, 171, 160, 10}));
        // Қ, Ҳ and ғ fall back to К, Х and г, the three apostrophes all become 39, and the arrow
        // and é, which have no substitute, become 63, a question mark. Each character gives one
        // byte, so columns keep their width.
        QTest::newRow("the rest of the code page")
            << QStringList{"ЁёЎўҚқҲҳғ№’‘ʼ→é"} << Logo::NoMenu
            << job(b({240, 241, 246, 247, 138, 170, 149, 229, 163, 252, 39, 39, 39, 63, 63, 10}));
        // The emoji is two UTF-16 units but gives a single 63; one mark per unit would push the
        // rest of the line a column to the right.
        QTest::newRow("a pair of surrogates is one character")
            << QStringList{"a😀b"} << Logo::NoMenu << job(b({97, 63, 98, 10}));
        // The x after the unpaired half must survive: it is not swallowed as the second half of a
        // pair.
        QTest::newRow("a lone surrogate")
            << QStringList{QString(QChar(0xD83D)) + u'x'} << Logo::NoMenu << job(b({63, 120, 10}));

        // After 29, 118, 48, 0 come two counts, low byte first: 48, 0 for the bytes in a row and
        // 2, 0 for the rows.
        QByteArray logo = b({27, 97, 1, 29, 118, 48, 0, 48, 0, 2, 0}) + raster(96) + left;
        QTest::newRow("logo 384 × 2") << QStringList{control("LOGO")} << Logo::On384x2 << job(logo);
        QTest::newRow("logo switched off") << QStringList{control("LOGO")} << Logo::Off << job({});
        QTest::newRow("logo without a menu") << QStringList{control("LOGO")} << Logo::NoMenu << job({});
        // 385 dots need 49 bytes, since 48 hold only 384. Two rows make 98 bytes, and the rest of
        // the 120 held must not follow, or the printer would take it as text or commands.
        QTest::newRow("logo 385 wide: rows of 49 bytes")
            << QStringList{control("LOGO")} << Logo::Wide385x2
            << job(b({27, 97, 1, 29, 118, 48, 0, 49, 0, 2, 0}) + raster(98) + left);
        // A trailing space or lower case makes the tag unknown, and then nothing prints, not even
        // the tag as text.
        QTest::newRow("LOGO must be the whole line")
            << QStringList{control("LOGO "), control("logo")} << Logo::On384x2 << job({});

        // The three settings are taken back in reverse order after the line feed. They take nine
        // bytes before the text and nine after it, the offsets fuzzedLines relies on.
        QTest::newRow("big") << QStringList{control("BIG:Итого")} << Logo::NoMenu
                             << job(b({27,  97,  1,  27, 69, 1, 29, 33, 17, 136, 226, 174,
                                       163, 174, 10, 29, 33, 0, 27, 69, 0,  27,  97,  0}));
        // A bold line without text keeps its line feed, which comes before bold is switched off.
        QTest::newRow("empty bold line")
            << QStringList{control("B:")} << Logo::NoMenu << job(b({27, 69, 1, 10, 27, 69, 0}));
        QTest::newRow("ticket line") << QStringList{control("T:2 x Плов")} << Logo::NoMenu
                                     << job(b({27, 33, 24, 50, 32, 120, 32, 143, 171, 174, 162, 10, 27, 33,
                                               0}));
        // The job's own ending still follows, so the cut bytes appear twice.
        QTest::newRow("cut") << QStringList{control("CUT")} << Logo::NoMenu
                             << job(b({10, 10, 10, 29, 86, 66, 0}));
        // The last entry is a control line with an empty tag; like the others it leaves no line
        // feed behind.
        QTest::newRow("unknown and lower-case tags print nothing")
            << QStringList{control("X:abc"), control("b:abc"), control("CUT "), control("")} << Logo::NoMenu
            << job({});

        // The check digit decides the symbology. Digits 1, 3, 5 and so on sum to 24, the others to
        // 31, and 24 + 3 × 31 is 117, so the check digit must be 3, as it is here.
        QTest::newRow("EAN-13") << QStringList{control("BC:4601234567893")} << Logo::NoMenu
                                << job(b({27, 97, 1, 29, 72, 2, 29, 104, 80, 29, 119, 3, 29, 107, 67, 13}) +
                                       "4601234567893" + left);
        // The count of 7 covers the two characters of the {B prefix and the five of the code.
        QTest::newRow("CODE128") << QStringList{control("BC:ABC-1")} << Logo::NoMenu
                                 << job(b({27, 97, 1, 29, 72, 2, 29, 104, 80, 29, 119, 2, 29, 107, 73, 7}) +
                                        "{BABC-1" + left);
        // The same twelve digits call for 3, but the code ends in 0. It is still printed, with a
        // count of 15: the prefix plus all 13 digits.
        QTest::newRow("a wrong check digit is CODE128")
            << QStringList{control("BC:4601234567890")} << Logo::NoMenu
            << job(b({27, 97, 1, 29, 72, 2, 29, 104, 80, 29, 119, 2, 29, 107, 73, 15}) + "{B4601234567890" +
                   left);
        // In CODE128 data a brace starts a code set switch, so a literal one is doubled. The count
        // is taken after the doubling: 2 for the prefix and 4 for A{{B make 6.
        QTest::newRow("a brace in CODE128 is sent doubled")
            << QStringList{control("BC:A{B")} << Logo::NoMenu
            << job(b({27, 97, 1, 29, 72, 2, 29, 104, 80, 29, 119, 2, 29, 107, 73, 6}) + "{BA{{B" + left);
        // The count is one byte: 253 characters and the prefix make 255, the largest it can hold.
        QTest::newRow("CODE128 of 253 characters fills the count")
            << QStringList{control("BC:" + QString(253, u'7'))} << Logo::NoMenu
            << job(b({27, 97, 1, 29, 72, 2, 29, 104, 80, 29, 119, 2, 29, 107, 73, 255}) + "{B" +
                   QByteArray(253, '7') + left);

        // Ends inside a command, right after 29, 40, 107: each row adds the two count bytes, which
        // depend on its data.
        const QByteArray qrHead = b({27, 97, 1,  29, 40, 107, 4,   0, 49, 65, 50, 0,  29, 40, 107, 3,
                                     0,  49, 67, 6,  29, 40,  107, 3, 0,  49, 69, 49, 29, 40, 107});
        const QByteArray qrTail = b({29, 40, 107, 3, 0, 49, 81, 48}) + left;
        // The count covers the three bytes 49, 80, 48 as well as the data, so 20 bytes give 23.
        QTest::newRow("QR of 20 bytes")
            << QStringList{control("QR:https://velk.uz/r/12")} << Logo::NoMenu
            << job(qrHead + b({23, 0, 49, 80, 48}) + "https://velk.uz/r/12" + qrTail);
        // QR data goes out in UTF-8 instead of the code page of the text lines. Three Cyrillic
        // letters are six bytes, and with the three fixed ones the count is 9.
        QTest::newRow("QR data in UTF-8")
            << QStringList{control("QR:Чек")} << Logo::NoMenu
            << job(qrHead + b({9, 0, 49, 80, 48}) + QStringLiteral("Чек").toUtf8() + qrTail);
        // 65532 bytes and the three fixed ones make 65535, which is 255, 255 and fills both count
        // bytes.
        QTest::newRow("QR of the largest count")
            << QStringList{control("QR:" + QString(65532, u'q'))} << Logo::NoMenu
            << job(qrHead + b({255, 255, 49, 80, 48}) + QByteArray(65532, 'q') + qrTail);

        // Text never carries a printer command.
        QTest::newRow("ESC and a line break inside a name")
            << QStringList{QStringLiteral("Шаурма\u001B@\nx")} << Logo::NoMenu
            << job(b({152, 160, 227, 224, 172, 160, 63, 64, 63, 120, 10}));
        // Each control character becomes a question mark and none is dropped; only the encoder's
        // own bold commands contain 27.
        QTest::newRow("DLE EOT inside a bold line")
            << QStringList{control("B:\u0010\u0004\u0002")} << Logo::NoMenu
            << job(b({27, 69, 1, 63, 63, 63, 10, 27, 69, 0}));
        QTest::newRow("GS and DEL inside big and ticket lines")
            << QStringList{control("BIG:\u001DV"), control("T:\u007F\u0001")} << Logo::NoMenu
            << job(b({27, 97, 1, 27, 69, 1, 29, 33, 17, 63, 86, 10, 29, 33, 0, 27, 69, 0, 27, 97, 0}) +
                   b({27, 33, 24, 63, 63, 10, 27, 33, 0}));
        // U+0002 does not open a tag, so the whole text prints as a plain line and B: has no
        // effect.
        QTest::newRow("a control character inside a plain line's tag position")
            << QStringList{QStringLiteral("\u0002B:x")} << Logo::NoMenu << job(b({63, 66, 58, 120, 10}));
    }
    void encode()
    {
        QFETCH(QStringList, lines);
        QFETCH(Logo, logo);
        QFETCH(QByteArray, bytes);
        const auto layout = layoutFor(logo);
        const QByteArray encoded = ReceiptPrinter::encode(lines, ptr(layout));
        if (encoded != bytes) {
            // Some jobs run past 65000 bytes, so only the first 200 are logged.
            qWarning() << "got     " << encoded.left(200).toHex(' ');
            qWarning() << "expected" << bytes.left(200).toHex(' ');
        }
        // The size goes first because its failure shows two readable numbers; the contents are
        // then compared without a dump.
        QCOMPARE(encoded.size(), bytes.size());
        QVERIFY(encoded == bytes);
    }

    // A job that cannot be encoded fails whole, with a message for the person.
    void refused_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Logo>("logo");
        QTest::addColumn<QString>("message");
        // The message quotes the first 24 characters of the code, so even a very long one stays
        // readable.
        const QString tooLong = QStringLiteral("Штрихкод «%1…» нельзя напечатать: он слишком длинный");
        const QString notPrintable = QStringLiteral(
            "Штрихкод «%1» нельзя напечатать: в нём есть знаки кроме латинских букв, цифр и символов");
        // The plain line in front could be printed, yet the whole job must be refused.
        QTest::newRow("a barcode of 256 bytes") << QStringList{"Чек", control("BC:" + QString(256, u'A'))}
                                                << Logo::NoMenu << tooLong.arg(QString(24, u'A'));
        // 127 braces double to 254, and the prefix makes 256, one past the count, although the
        // code itself is short enough.
        QTest::newRow("braces that double past the count") << QStringList{control("BC:" + QString(127, u'{'))}
                                                           << Logo::NoMenu << tooLong.arg(QString(24, u'{'));
        QTest::newRow("a Cyrillic barcode") << QStringList{control("BC:Штрих1")} << Logo::NoMenu
                                            << notPrintable.arg(QStringLiteral("Штрих1"));
        // These characters are digits in Unicode but not in ASCII, so they must not pass for an
        // EAN-13 of thirteen digits.
        QTest::newRow("full-width digits")
            << QStringList{control("BC:４６０１２３４５６７８９３")} << Logo::NoMenu
            << notPrintable.arg(QStringLiteral("４６０１２３４５６７８９３"));
        // The message shows the escape character as a question mark, so no control character
        // reaches the screen.
        QTest::newRow("an escape in a barcode") << QStringList{control("BC:AB\u001B@")} << Logo::NoMenu
                                                << notPrintable.arg(QStringLiteral("AB?@"));
        QTest::newRow("DEL in a barcode")
            << QStringList{control("BC:\u007F")} << Logo::NoMenu << notPrintable.arg(u"?");
        // One byte more than the largest accepted QR: with the three fixed bytes the count would
        // be 65536.
        QTest::newRow("QR over the count")
            << QStringList{control("QR:" + QString(65533, u'q'))} << Logo::NoMenu
            << QStringLiteral("QR-код нельзя напечатать: в нём больше 65 532 байт");
        // The limit counts bytes, not characters: 32767 letters of two bytes each are 65534 bytes.
        QTest::newRow("QR over the count in UTF-8")
            << QStringList{control("QR:" + QString(32767, u'ж'))} << Logo::NoMenu
            << QStringLiteral("QR-код нельзя напечатать: в нём больше 65 532 байт");
        QTest::newRow("a logo of 70 000 rows")
            << QStringList{control("LOGO")} << Logo::Rows70000
            << QStringLiteral("Логотип 8 × 70000 точек нельзя напечатать: он больше, чем принимает принтер");
        QTest::newRow("a logo row of 65 536 bytes")
            << QStringList{control("LOGO")} << Logo::RowTooWide
            << QStringLiteral("Логотип 524288 × 1 точек нельзя напечатать: он больше, чем принимает принтер");
    }
    void refused()
    {
        QFETCH(QStringList, lines);
        QFETCH(Logo, logo);
        QFETCH(QString, message);
        const auto layout = layoutFor(logo);
        // Stays empty only when encode() throws. A wrong message fails inside the handler, a
        // missing exception fails at the last check, and an exception of another type is not
        // caught here.
        std::optional<QByteArray> encoded;
        try {
            encoded = ReceiptPrinter::encode(lines, ptr(layout));
        } catch (const PrinterException &e) {
            QCOMPARE(e.message(), message);
        }
        QVERIFY2(!encoded, "a job came back");
    }

    // The store of the run holds no menu here: its logo line prints nothing.
    void storeWithoutMenu()
    {
        // Checked first, because with a menu in the store the comparison below would test
        // something else.
        QVERIFY(!OfflineStore::instance().menu());
        QCOMPARE(ReceiptPrinter::encode({control("LOGO"), "Чек"}, OfflineStore::instance().menu().get()),
                 job(b({151, 165, 170, 10})));
    }

    void drawerKick() { QCOMPARE(ReceiptPrinter::kDrawerKick, b({27, 112, 0, 25, 250})); }

    // Random lines of any code units, tagged or not: only PrinterException
    // may come out, and the text of a text line holds no control byte.
    void fuzzedLines()
    {
        // The fixed seed gives the same lines in each run, so a failure repeats.
        QRandomGenerator random(2023);
        // The empty entry leaves the line untagged. LOGO and CUT count as whole lines only when
        // the random text after them is empty.
        const QStringList tags = {"",          "\u0001B:",   "\u0001BIG:", "\u0001T:", "\u0001BC:",
                                  "\u0001QR:", "\u0001LOGO", "\u0001CUT",  "\u0001",   "\u0001X:"};
        const ReceiptLayout layout = *layoutFor(Logo::On384x2);
        int refusals = 0;
        for (int round = 0; round < 100000; ++round) {
            const QString tag = tags[random.bounded(int(tags.size()))];
            QString text;
            const int length = random.bounded(40);
            for (int i = 0; i < length; ++i) {
                // The five kinds are equally likely, so control characters and broken pairs turn
                // up in most longer lines.
                switch (random.bounded(5)) {
                case 0:
                    text += QChar(char16_t(random.bounded(0x20)));
                    break; // C0 controls
                case 1:
                    text += QChar(char16_t(0x20 + random.bounded(0x60)));
                    break; // ASCII and DEL
                case 2:
                    text += QChar(char16_t(0xD800 + random.bounded(0x800)));
                    break; // surrogates, paired or not
                case 3:
                    text += QChar(char16_t(0x0400 + random.bounded(0x100)));
                    break; // Cyrillic
                default:
                    text += QChar(char16_t(random.bounded(0x10000)));
                    break;
                }
            }
            const QString line = tag + text;
            QByteArray bytes;
            try {
                bytes = ReceiptPrinter::lineBytes(line, &layout);
            } catch (const PrinterException &) {
                ++refusals;
                // Only barcodes can be refused here: the logo is of a printable size, and at most
                // 39 units of QR text are far below its limit.
                QVERIFY2(line.startsWith(u"\u0001BC:"), qPrintable(line.toUtf8().toHex()));
                continue;
            } catch (...) {
                QFAIL(qPrintable(u"something other than PrinterException for "_qs + line.toUtf8().toHex()));
            }
            // What the line is, read the way the encoder reads it.
            qsizetype head = -1, tail = 0, textStart = 0;
            // The finished line is examined, not the chosen tag, because random text after an
            // empty tag can itself begin with U+0001. head and tail are the command bytes around
            // the text, textStart is the length of the tag, and a head of -1 marks lines without
            // code page text, such as QR or CUT.
            if (!line.startsWith(QChar(0x01)))
                head = 0, tail = 0;
            else if (line.sliced(1) == u"LOGO")
                continue;
            else if (line.startsWith(u"\u0001BIG:"))
                head = 9, tail = 9, textStart = 5;
            else if (line.startsWith(u"\u0001B:") || line.startsWith(u"\u0001T:"))
                head = 3, tail = 3, textStart = 3;
            if (head < 0)
                continue;
            // What is left between the commands is the text and its line feed, so it is never
            // empty.
            const QByteArray body = bytes.sliced(head, bytes.size() - head - tail);
            QCOMPARE(body.back(), '\n');
            const QByteArray content = body.chopped(1);
            // char may be signed, and then Cyrillic bytes would be negative and fail the
            // comparison without the cast.
            for (char c : content)
                QVERIFY2(quint8(c) >= 0x20, qPrintable(line.toUtf8().toHex()));
            // A UTF-16 unit gives at most one byte and a surrogate pair gives one for two units,
            // so the output may be shorter than the text but not longer.
            QVERIFY(content.size() <= line.size() - textStart);
        }
        // Without a single refusal, the check on refused lines would never have run.
        QVERIFY(refusals > 0);
    }
};

VELK_TEST(ReceiptPrinterTest)

#include "receipt_printer_test.moc"
