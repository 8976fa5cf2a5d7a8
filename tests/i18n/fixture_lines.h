#pragma once

#include "i18n/string_table.h"

#include <QFile>
#include <QStringList>

// Texts typed apart from the tables, one per line in record order; "\n"
// stands for a line break inside a text.
inline QStringList fixtureLines(const QString &name)
{
    QFile file(QStringLiteral(VELK_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        line.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return lines;
}

// One language's record of a table, in field order.
inline QStringList recordTexts(const velk::StringTableInfo &info, qsizetype language)
{
    QStringList texts;
    for (qsizetype f = 0; f < info.fields.size(); ++f)
        texts.append(info.text(language, f));
    return texts;
}
