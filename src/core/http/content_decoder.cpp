/*
 * Runs zlib over a body that comes in pieces of any size, adding the decoded bytes to the caller's
 * buffer. The zlib stream is set up only at the first bytes, since a deflate body shows its
 * wrapper there. Whether the stream has ended, how much came out and the first failure are kept
 * between calls, so feed() goes in body order and finish() comes last, to tell a whole body from a
 * cut one.
 */
#include "core/http/content_decoder.h"

#include "core/http/capped_body.h"

#include <QList>

#include <zlib.h>

#include <array>
#include <limits>

namespace velk::core {

using contentCoding::Failure;

namespace {

// "deflate" is meant as the zlib format, but some servers send the bare
// deflate stream; the zlib header (method 8, a check multiple of 31) tells
// the two apart.
bool isZlibHeader(QByteArrayView first)
{
    if (first.size() < 2)
        return true;
    const auto cmf = quint8(first[0]);
    const auto flg = quint8(first[1]);
    // 0x78 0x9C passes: the low four bits are 8, the high four 7, and 0x789C is 30876, which is 31
    // times 996.
    return (cmf & 0x0F) == Z_DEFLATED && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0;
}

} // namespace

std::optional<ContentDecoder::Format> ContentDecoder::formatOf(const QByteArray &contentEncoding)
{
    std::optional<Format> format;
    int codings = 0;
    for (const QByteArray &part : contentEncoding.split(',')) {
        const QByteArray coding = part.trimmed().toLower();
        if (coding.isEmpty() || coding == "identity")
            continue;
        ++codings;
        if (coding == "gzip" || coding == "x-gzip")
            format = Format::Gzip;
        else if (coding == "deflate")
            format = Format::Deflate;
        else
            format.reset();
    }
    // "identity, gzip" gives Gzip; "gzip, deflate" counts two and gives none, though format holds
    // the last one.
    return codings == 1 ? format : std::nullopt;
}

ContentDecoder::ContentDecoder(Format format, qint64 maxBytes)
    : m_format(format)
    , m_maxBytes(maxBytes)
    , m_stream(std::make_unique<z_stream_s>())
{}

ContentDecoder::~ContentDecoder()
{
    // Only a stream that inflateInit2 set up has zlib state to free.
    if (m_begun)
        inflateEnd(m_stream.get());
}

bool ContentDecoder::begin(QByteArrayView first)
{
    // In zlib's window argument, 16 added asks for the gzip wrapper and a negative value for a
    // bare stream without header or checksum.
    int windowBits = MAX_WBITS + 16;
    if (m_format == Format::Deflate)
        windowBits = isZlibHeader(first) ? MAX_WBITS : -MAX_WBITS;
    *m_stream = z_stream_s{};
    if (inflateInit2(m_stream.get(), windowBits) != Z_OK) {
        m_failure = Failure::Unreadable;
        return false;
    }
    m_begun = true;
    return true;
}

bool ContentDecoder::feed(QByteArrayView piece, QByteArray &out)
{
    if (m_failure != Failure::None)
        return false;
    if (piece.isEmpty())
        return true;
    m_fed = true;
    if (!m_begun) {
        // A lone first byte cannot tell the wrapper, so it waits in m_first.
        if (m_format == Format::Deflate && m_first.size() + piece.size() < 2) {
            m_first.append(piece);
            return true;
        }
        QByteArray first = m_first;
        // A copy to look at only: the piece itself stays whole. With one byte held and five
        // arriving, begin() sees two, then the held byte is inflated, then all five.
        first.append(piece.first(qMin<qsizetype>(piece.size(), 2 - m_first.size())));
        if (!begin(first))
            return false;
        if (!m_first.isEmpty() && !inflatePiece(std::exchange(m_first, {}), out))
            return false;
    }
    return inflatePiece(piece, out);
}

bool ContentDecoder::inflatePiece(QByteArrayView piece, QByteArray &out)
{
    // zlib counts in uInt: a piece larger than that goes in parts.
    constexpr qsizetype kMostIn = qsizetype(std::numeric_limits<uInt>::max() / 2);
    std::array<char, 64 * 1024> decoded;
    while (!piece.isEmpty()) {
        const QByteArrayView part = piece.first(qMin(piece.size(), kMostIn));
        piece = piece.sliced(part.size());
        z_stream_s &stream = *m_stream;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(part.data()));
        stream.avail_in = uInt(part.size());
        bool outputLeft = false;
        // With the input used up, zlib may still hold output that did not fit; a full buffer
        // therefore asks for another round.
        while (stream.avail_in > 0 || outputLeft) {
            if (m_ended) {
                // gzip allows members one after the other; anything else
                // after the end is not the answer.
                if (m_format != Format::Gzip || inflateReset(&stream) != Z_OK) {
                    m_failure = Failure::Unreadable;
                    return false;
                }
                m_ended = false;
            }
            stream.next_out = reinterpret_cast<Bytef *>(decoded.data());
            stream.avail_out = uInt(decoded.size());
            const int result = inflate(&stream, Z_NO_FLUSH);
            const qsizetype produced = qsizetype(decoded.size()) - stream.avail_out;
            // Checked before appending, so the caller's buffer never grows past the cap, even by
            // one round.
            if (m_produced + produced > m_maxBytes) {
                m_failure = Failure::TooLarge;
                out.clear();
                return false;
            }
            CappedBody::makeRoom(out, produced, m_maxBytes);
            out.append(decoded.data(), produced);
            m_produced += produced;
            outputLeft = stream.avail_out == 0;
            if (result == Z_STREAM_END) {
                // Input left over, or a later piece, meets this flag at the top of the loop.
                m_ended = true;
                outputLeft = false;
            } else if (result == Z_BUF_ERROR && stream.avail_in == 0) {
                break; // waits for the next piece
            } else if (result != Z_OK) {
                m_failure = Failure::Unreadable;
                out.clear();
                return false;
            }
        }
    }
    return true;
}

Failure ContentDecoder::finish()
{
    if (m_failure != Failure::None || !m_fed)
        return m_failure;
    if (!m_begun) {
        // One byte of a deflate body: too short to be one.
        m_failure = Failure::Unreadable;
        return m_failure;
    }
    // A further gzip member cleared the flag when it began, so a cut inside it is seen too.
    if (!m_ended)
        m_failure = Failure::Unreadable; // stops before its end
    return m_failure;
}

} // namespace velk::core
