/*
 * Lets a stamped nonce through once and remembers it for as long as its stamp could pass. admit
 * checks form, then time, then memory; forgetOld sweeps the table and gathers the dropped keys
 * until takeForgotten collects them. restore fills the same table from a saved copy.
 */
#include "sync/lan_nonce_window.h"

#include <cstdlib>

namespace velk::sync {

bool LanNonceWindow::admit(const QByteArray &stamp, const QByteArray &nonce, qint64 nowMs)
{
    // Plain decimal digits only: no sign, no spaces, nothing a parser forgives.
    if (stamp.isEmpty() || stamp.size() > 15 || nonce.isEmpty() || nonce.size() > 128)
        return false;
    for (const char c : stamp)
        if (c < '0' || c > '9')
            return false;
    const qint64 at = stamp.toLongLong();
    if (std::llabs(nowMs - at) > kSkewMs || at < m_notBeforeMs)
        return false;
    // Swept before the size test, so expired nonces make room first.
    forgetOld(nowMs);
    if (m_seen.contains(nonce) || m_seen.size() >= kMostRemembered)
        return false;
    // A stamp of 1000000 is kept until 1300000, the last millisecond at which it passes the skew
    // test.
    m_seen.insert(nonce, at + kSkewMs);
    return true;
}

bool LanNonceWindow::restore(const QByteArray &nonce, qint64 untilMs, qint64 nowMs)
{
    // A copy that says longer than any stamp could is not believed.
    if (nonce.isEmpty() || untilMs < nowMs || untilMs > nowMs + 2 * kSkewMs)
        return false;
    if (m_seen.size() < kMostRemembered)
        m_seen.insert(nonce, untilMs);
    return true;
}

QList<std::pair<QByteArray, qint64>> LanNonceWindow::entries() const
{
    QList<std::pair<QByteArray, qint64>> out;
    out.reserve(m_seen.size());
    for (auto it = m_seen.cbegin(); it != m_seen.cend(); ++it)
        out.append({it.key(), it.value()});
    return out;
}

void LanNonceWindow::forgetOld(qint64 nowMs)
{
    // Walks the table about once a second at most, unless it is full.
    if (nowMs < m_nextSweepMs && m_seen.size() < kMostRemembered)
        return;
    m_seen.removeIf([this, nowMs](const auto &it) {
        if (it.value() >= nowMs)
            return false;
        m_forgotten.append(it.key());
        return true;
    });
    m_nextSweepMs = nowMs + 1000;
}

} // namespace velk::sync
