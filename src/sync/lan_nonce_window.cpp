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
    if (std::llabs(nowMs - at) > kSkewMs)
        return false;
    forgetOld(nowMs);
    if (m_seen.contains(nonce) || m_seen.size() >= kMostRemembered)
        return false;
    m_seen.insert(nonce, at + kSkewMs);
    return true;
}

void LanNonceWindow::forgetOld(qint64 nowMs)
{
    if (nowMs < m_nextSweepMs && m_seen.size() < kMostRemembered)
        return;
    m_seen.removeIf([nowMs](const auto &it) { return it.value() < nowMs; });
    m_nextSweepMs = nowMs + 1000;
}

} // namespace velk::sync
