#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

#include <utility>

#include "platform/namespaces.h"

namespace velk::sync {

// What keeps a signed request from being played again: its time stamp must
// lie within kSkewMs of the main till's clock, and its nonce must not have
// been seen while it could still pass that test. A nonce is remembered until
// its time stamp is too old to pass, so the memory is bounded by the rate of
// accepted requests; past kMostRemembered the window refuses everything until
// old nonces age out (closed rather than open).
class LanNonceWindow
{
public:
    static constexpr qint64 kSkewMs = 5 * 60 * 1000;
    static constexpr qsizetype kMostRemembered = 100'000;

    // True, and the nonce remembered, when the stamp (ms since the epoch, as
    // decimal text) is close enough to nowMs and the nonce is new.
    bool admit(const QByteArray &stamp, const QByteArray &nonce, qint64 nowMs);

    qsizetype remembered() const { return m_seen.size(); }

    // A nonce seen before this window was made (read back after a restart),
    // remembered until `untilMs`; false when it no longer matters at nowMs.
    bool restore(const QByteArray &nonce, qint64 untilMs, qint64 nowMs);
    // Every nonce remembered, with when it stops mattering.
    QList<std::pair<QByteArray, qint64>> entries() const;
    // Stamps older than `ms` are refused from now on: what keeps a request
    // from before a restart out when the nonces of that time are lost.
    void refuseBefore(qint64 ms) { m_notBeforeMs = ms; }
    // When an admitted nonce stops mattering.
    static qint64 untilOf(const QByteArray &stamp) { return stamp.toLongLong() + kSkewMs; }
    // The nonces forgotten since the last call, for whoever keeps a copy.
    QList<QByteArray> takeForgotten() { return std::exchange(m_forgotten, {}); }

private:
    void forgetOld(qint64 nowMs);

    QHash<QByteArray, qint64> m_seen; // nonce -> when it stops mattering
    QList<QByteArray> m_forgotten;
    qint64 m_nextSweepMs = 0;
    qint64 m_notBeforeMs = 0;
};

} // namespace velk::sync
