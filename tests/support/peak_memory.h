#pragma once

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

namespace velktest {

// How far the process's resident memory rose above what it held when this
// was made, at its highest: the system's high-water mark of the resident
// set, brought down to the present on construction (Linux clear_refs 5).
// Buffers freed again before the end still count, which is the point: an
// answer that piles up and is then dropped shows here, not in what is held
// afterwards.
class PeakMemory
{
public:
    PeakMemory()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        m_set = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
        reset.close();
        m_start = kib("VmRSS:");
    }

    // False where the system has no resettable mark: growth() then means
    // nothing.
    bool isSet() const { return m_set && m_start > 0; }
    qint64 growth() const { return (kib("VmHWM:") - m_start) * 1024; }

private:
    static qint64 kib(const QByteArray &field)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith(field))
                return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
        }
        return 0;
    }

    bool m_set = false;
    qint64 m_start = 0;
};

} // namespace velktest
