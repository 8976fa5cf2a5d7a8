#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include "platform/namespaces.h"

namespace velk::i18n {

// The word forms a count takes in one language, picked by that language's
// own rule: "21 позиция" but "21 items". A string table's plural field holds
// one of these per language (the data file gives the forms as a list, in the
// order of pluralFormCount's rule).
//
// The forms are words put after the figure ("позиция" -> "21 позиция"),
// unless one of them holds "{n}": then every form is a whole phrase, the
// figure going where "{n}" stands or nowhere (Arabic says "one item" and
// "two items" without a figure).
class PluralForms
{
public:
    PluralForms() = default;
    PluralForms(QStringView language, QStringList forms);

    // The form for `n`; the last form when the table gave fewer than the rule
    // picks from (the table check keeps that from happening).
    QString word(qint64 n) const;
    // The count and its form: "21 позиция".
    QString count(qint64 n) const;

    const QString &language() const { return m_language; }
    const QStringList &forms() const { return m_forms; }

private:
    QString m_language;
    QStringList m_forms;
    bool m_phrases = false;
};

// How many forms the language's rule picks from; 1 for a language without
// forms of its own.
int pluralFormCount(QStringView language);
// The position (from 0) of the form the language uses for `n`.
int pluralFormIndex(QStringView language, qint64 n);

} // namespace velk::i18n
