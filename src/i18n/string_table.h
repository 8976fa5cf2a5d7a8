#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/namespaces.h"

namespace velk::i18n {

// The string tables: one JSON file per table in src/i18n (field -> language ->
// text); the build turns each into a typed record and its accessor in a
// header of the same name:
//
//   device_l.json  ->  #include "i18n/device_l.h"   struct DeviceL,  deviceL()
//   l.json         ->  #include "i18n/l.h"          struct L,        l()   (the main table)
//
// An accessor gives the record of the current interface language
// (currentLanguage()), or the table's ru record when it has none for that
// language; `accessor(code)` picks a language explicitly (receipts print in
// the layout's language). Records live for the whole run.

// The ten interface languages, in the order every list shows them.
const QStringList &interfaceLanguages();
bool isInterfaceLanguage(const QString &code);
// Arabic is written right to left.
bool isRightToLeft(const QString &code);
// Figures put into a sentence ("1 200 UZS" in "В кассе {amount}") keep their
// own order: isolated as left to right while the interface language is
// written right to left, where the blanks between digit groups would
// otherwise reverse them; unchanged elsewhere.
QString figuresInSentence(const QString &figures);
// A sentence of a table the interface language has no record in (Russian
// words read left to right) that takes in a text of the interface language
// (an Arabic payment method): isolated in the direction of its first letters
// while the interface is written right to left, where the paragraph would
// otherwise put its parts in the wrong order; unchanged elsewhere.
QString sentenceInOwnDirection(const QString &sentence);

// Fills "{name}" placeholders in one pass over the template: a value is put
// in as it is and never scanned again, so outside text that happens to hold
// "{n}" stays as typed. A placeholder without a value stays unchanged.
//   fmt(l().orderNumber, {{"n", QString::number(12)}})
QString fmt(const QString &text, const QList<QPair<QString, QString>> &values);

// A table seen as rows and columns, for the checks that run over every table.
struct StringTableInfo
{
    QString name;          // "DeviceL"
    QStringList languages; // the records the table holds, ru first
    QStringList fields;    // in stored order
    // A text field's text; empty for a plural field.
    std::function<QString(qsizetype language, qsizetype field)> text;
    // A plural field's forms (PluralForms); empty for a text field.
    std::function<QStringList(qsizetype language, qsizetype field)> forms;
};

// Every table of src/i18n (generated).
const QList<const StringTableInfo *> &allStringTables();

} // namespace velk::i18n
