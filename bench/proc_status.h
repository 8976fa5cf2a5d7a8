#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <malloc.h>

#include <optional>

namespace bench {

// A field of /proc/<pid>/status in MiB ("VmRSS", "VmHWM"); none when unread.
inline std::optional<double> statusMiB(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return std::nullopt;
}

// The heap this process holds in use, in MiB. Unlike the resident size it
// does not hide a structure that lands in memory freed a moment before.
inline double heapInUseMiB()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

} // namespace bench
