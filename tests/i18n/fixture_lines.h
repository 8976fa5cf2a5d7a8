#pragma once

#include "i18n/string_table.h"
#include "test_paths.h"

#include <QFile>
#include <QStringList>

// Texts typed apart from the tables, one per line in record order; "\n"
// stands for a line break inside a text.
inline QStringList fixtureLines(const QString &name)
{
    QFile file(velktest::besideProgram(VELK_TEST_DATA "/") + name);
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
inline QStringList recordTexts(const velk::i18n::StringTableInfo &info, qsizetype language)
{
    QStringList texts;
    for (qsizetype f = 0; f < info.fields.size(); ++f)
        texts.append(info.text(language, f));
    return texts;
}

// Where a language's record differs from its fixture: "" when it matches
// text for text, else the first difference (or the differing counts).
inline QString recordMismatch(const QString &table, const velk::i18n::StringTableInfo &info,
                              const QString &language, const QString &fixture)
{
    const QStringList expected = fixtureLines(fixture);
    if (expected.isEmpty())
        return QStringLiteral("no fixture ") + fixture;
    if (info.fields.size() != expected.size())
        return QStringLiteral("%1: %2 fields, %3 fixture lines")
            .arg(table)
            .arg(info.fields.size())
            .arg(expected.size());
    const QStringList texts = recordTexts(info, info.languages.indexOf(language));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (texts[i] != expected[i])
            return QStringLiteral("%1 #%2 %3: %4").arg(table).arg(i + 1).arg(info.fields[i], texts[i]);
    }
    return {};
}
