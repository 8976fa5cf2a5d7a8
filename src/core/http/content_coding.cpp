#include "core/http/content_coding.h"

#include <QList>

#include <zlib.h>

#include <array>
#include <limits>

namespace velk::core {

namespace contentCoding {

namespace {

enum class Wrapper { Gzip, Zlib, Raw };

int windowBits(Wrapper wrapper)
{
    switch (wrapper) {
    case Wrapper::Gzip:
        return MAX_WBITS + 16;
    case Wrapper::Zlib:
        return MAX_WBITS;
    case Wrapper::Raw:
        break;
    }
    return -MAX_WBITS;
}

// "deflate" is meant as the zlib format, but some servers send the bare
// deflate stream; the zlib header (method 8, a check multiple of 31) tells
// the two apart.
Wrapper deflateWrapper(const QByteArray &body)
{
    if (body.size() < 2)
        return Wrapper::Zlib;
    const auto cmf = quint8(body[0]);
    const auto flg = quint8(body[1]);
    return (cmf & 0x0F) == Z_DEFLATED && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0 ? Wrapper::Zlib
                                                                                        : Wrapper::Raw;
}

Decoded inflateAll(const QByteArray &in, Wrapper wrapper, qint64 maxBytes)
{
    if (in.size() > qsizetype(std::numeric_limits<uInt>::max()))
        return {{}, Failure::TooLarge};
    z_stream stream{};
    if (inflateInit2(&stream, windowBits(wrapper)) != Z_OK)
        return {{}, Failure::Unreadable};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    stream.avail_in = uInt(in.size());

    Decoded out;
    std::array<char, 64 * 1024> piece;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef *>(piece.data());
        stream.avail_out = uInt(piece.size());
        const int result = inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(piece.size()) - stream.avail_out;
        if (out.body.size() + produced > maxBytes) {
            out = {{}, Failure::TooLarge};
            break;
        }
        out.body.append(piece.data(), produced);
        if (result == Z_STREAM_END) {
            if (stream.avail_in == 0)
                break;
            // gzip allows members one after the other; anything else after
            // the end is not the answer.
            if (wrapper == Wrapper::Gzip && inflateReset(&stream) == Z_OK)
                continue;
            out = {{}, Failure::Unreadable};
            break;
        }
        // Z_BUF_ERROR with every byte given: the stream stops before its end.
        if (result != Z_OK) {
            out = {{}, Failure::Unreadable};
            break;
        }
    }
    inflateEnd(&stream);
    return out;
}

} // namespace

Decoded decode(const QByteArray &body, const QByteArray &contentEncoding, qint64 maxBytes)
{
    QList<QByteArray> codings;
    for (const QByteArray &part : contentEncoding.split(',')) {
        const QByteArray coding = part.trimmed().toLower();
        if (!coding.isEmpty() && coding != "identity")
            codings.append(coding);
    }
    Decoded decoded{body, Failure::None};
    for (auto it = codings.crbegin(); it != codings.crend(); ++it) {
        if (*it == "gzip" || *it == "x-gzip")
            decoded = inflateAll(decoded.body, Wrapper::Gzip, maxBytes);
        else if (*it == "deflate")
            decoded = inflateAll(decoded.body, deflateWrapper(decoded.body), maxBytes);
        else
            decoded = {{}, Failure::NotAsked};
        if (decoded.failure != Failure::None)
            break;
    }
    return decoded;
}

} // namespace contentCoding

} // namespace velk::core
