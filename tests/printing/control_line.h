#pragma once

#include <QString>

// A slip's control line: the U+0001 mark and its tag.
inline QString control(const QString &tagged)
{
    return QChar(0x01) + tagged;
}

inline QString bold(const QString &s)
{
    return control(QStringLiteral("B:") + s);
}

inline QString big(const QString &s)
{
    return control(QStringLiteral("BIG:") + s);
}

inline QString qr(const QString &s)
{
    return control(QStringLiteral("QR:") + s);
}
