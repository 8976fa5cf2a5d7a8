#pragma once

#include <QString>

// A slip's control line: the U+0001 mark and its tag.
inline QString control(const QString &tagged)
{
    return QChar(0x01) + tagged;
}
