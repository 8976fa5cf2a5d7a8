#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// What the printer sink's paper reads of slip lines: a line's style goes, a
// QR code's own line feed reads as a blank line, and the paper runs three
// blank lines on past the last one, to the cut.
inline QStringList printedTexts(const QStringList &lines)
{
    QStringList texts;
    for (QString line : lines) {
        if (line.startsWith(QChar(1) + QStringLiteral("QR:"))) {
            texts.append(QString());
            continue;
        }
        if (line.startsWith(QChar(1)))
            line = line.mid(line.indexOf(u':') + 1);
        texts.append(line);
    }
    return texts + QStringList(3, QString());
}
