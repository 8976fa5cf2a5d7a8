#pragma once

#include <QDateTime>

#include "platform/namespaces.h"

namespace velk::core {

// The end of an attendance entry as an edit sends it: left as it was (no
// key), reopened (null) or set to a moment.
class AttendanceEnd
{
public:
    static AttendanceEnd keep() { return AttendanceEnd(Keep, {}); }
    static AttendanceEnd reopen() { return AttendanceEnd(Reopen, {}); }
    static AttendanceEnd at(const QDateTime &moment) { return AttendanceEnd(At, moment); }

    bool kept() const { return m_kind == Keep; }
    bool reopens() const { return m_kind == Reopen; }
    const QDateTime &moment() const { return m_moment; }

private:
    enum Kind { Keep, Reopen, At };
    AttendanceEnd(Kind kind, QDateTime moment)
        : m_kind(kind)
        , m_moment(std::move(moment))
    {}
    Kind m_kind;
    QDateTime m_moment;
};

} // namespace velk::core
