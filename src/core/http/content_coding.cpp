/*
 * Undoes codings on a body already whole in memory. Each coding gets a fresh ContentDecoder, fed
 * in one piece, and its output is the input of the next, so the cap counts for each stage apart.
 * The first stage that fails ends the chain with its failure.
 */
#include "core/http/content_coding.h"

#include "core/http/content_decoder.h"

#include <QList>

namespace velk::core {

namespace contentCoding {

namespace {

Decoded inflateAll(const QByteArray &in, ContentDecoder::Format format, qint64 maxBytes)
{
    ContentDecoder decoder(format, maxBytes);
    Decoded out;
    decoder.feed(in, out.body);
    out.failure = decoder.finish();
    // A cut stream leaves what was decoded before the cut in the body; it goes, so a failure never
    // carries half an answer.
    if (out.failure != Failure::None)
        out.body = QByteArray();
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
    // For "deflate, gzip" gzip was applied last, so it is undone first.
    for (auto it = codings.crbegin(); it != codings.crend(); ++it) {
        if (*it == "gzip" || *it == "x-gzip")
            decoded = inflateAll(decoded.body, ContentDecoder::Format::Gzip, maxBytes);
        else if (*it == "deflate")
            decoded = inflateAll(decoded.body, ContentDecoder::Format::Deflate, maxBytes);
        else
            decoded = {{}, Failure::NotAsked};
        if (decoded.failure != Failure::None)
            break;
    }
    return decoded;
}

} // namespace contentCoding

} // namespace velk::core
