#pragma once

#include <QByteArray>

#include "platform/namespaces.h"

namespace velk::core {

// The content codings of a JSON answer, undone by the client itself. Left to
// the network stack, a compressed body came out decoded while its head still
// gave the coded length, so a body cut short could not be told from a whole
// one: the cut answer read as bad JSON instead of no answer.
namespace contentCoding {

// What the shared client asks for. gzip and deflate both end in a check of
// their own (a trailer with the length and a checksum), so a cut is seen
// whatever the framing said.
inline constexpr char kAccepted[] = "gzip, deflate";

enum class Failure {
    None,
    NotAsked,   // a coding other than those asked for
    Unreadable, // cut short, damaged, or bytes after its end
    TooLarge,   // more than the cap once decoded
};

struct Decoded
{
    QByteArray body;
    Failure failure = Failure::None;
};

// Undoes the codings a Content-Encoding value lists (several are undone last
// first; "identity" and empty entries change nothing). Each decoded stage
// stops at maxBytes: a small compressed body may stand for gigabytes.
Decoded decode(const QByteArray &body, const QByteArray &contentEncoding, qint64 maxBytes);

} // namespace contentCoding

} // namespace velk::core
