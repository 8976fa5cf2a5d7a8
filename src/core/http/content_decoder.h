#pragma once

#include "core/http/content_coding.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>

struct z_stream_s;

namespace velk::core {

// Undoes one gzip or deflate coding piece by piece, so a body can be decoded
// as it arrives and its coded bytes let go at once: a compressed answer then
// costs its decoded size, not that and its coded size together.
class ContentDecoder
{
public:
    // gzip: members one after another. deflate: the zlib format or a bare
    // stream, told apart by the first two bytes.
    enum class Format { Gzip, Deflate };

    // The one coding a Content-Encoding value names ("identity" and empty
    // entries aside), when it is one this decoder takes; none for no coding,
    // several, or any other.
    static std::optional<Format> formatOf(const QByteArray &contentEncoding);

    // Decodes no more than maxBytes in all.
    ContentDecoder(Format format, qint64 maxBytes);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder &) = delete;
    ContentDecoder &operator=(const ContentDecoder &) = delete;

    // Decodes the next piece onto the end of `out`; false once the coding
    // failed (failure() says how), after which nothing more is taken.
    bool feed(QByteArrayView piece, QByteArray &out);
    // After the last piece: the failure, Unreadable when the coding did not
    // reach its end. Nothing fed at all is an empty body, whole.
    contentCoding::Failure finish();
    contentCoding::Failure failure() const { return m_failure; }

private:
    bool begin(QByteArrayView first);
    bool inflatePiece(QByteArrayView piece, QByteArray &out);

    Format m_format;
    qint64 m_maxBytes;
    std::unique_ptr<z_stream_s> m_stream;
    bool m_begun = false;
    bool m_ended = false; // the stream (or the last gzip member) reached its end
    bool m_fed = false;
    QByteArray m_first; // a deflate body's first byte, until the second tells the wrapper
    qint64 m_produced = 0;
    contentCoding::Failure m_failure = contentCoding::Failure::None;
};

} // namespace velk::core
