#pragma once

#include "i18n/l.h"
#include "platform/namespaces.h"

#include <QObject>
#include <QString>

#include <optional>

namespace velk::platform {
class Prefs;
} // namespace velk::platform

namespace velk::core {

// The interface language of the whole program: chosen at start by load(),
// changed only by setLocale(), kept under "velk.locale".
//
// It drives CurrentLanguage (which every string-table accessor reads) and the
// application's layout direction (right to left for Arabic). Screens re-read
// their texts in place when the language changes; see kit/retranslate.h.
class LocaleController : public QObject
{
    Q_OBJECT
public:
    // The program's controller. Until load() it speaks ru.
    static LocaleController &instance();

    // The store to read and write; the application's store when none is given.
    explicit LocaleController(Prefs *prefs = nullptr, QObject *parent = nullptr);

    // One of the ten interface codes, "ru" until load().
    QString language() const { return m_language; }
    Qt::LayoutDirection direction() const;
    // The main table in the current language.
    const L &t() const { return l(m_language); }

    // Chooses the starting language from the stored preference, the service
    // region in use (apiBase) and the system's language; stores nothing.
    void load();
    void load(const QString &systemLanguage);

    // The user's choice: ignored when it is the current code or not one of the
    // ten; otherwise applied, announced, then stored.
    void setLocale(const QString &code);

    // The rule of load(): a stored interface code wins; otherwise on the
    // UZ-region base Uzbek only for an Uzbek system and Russian for the rest,
    // and on any other base the system language when it is an interface code,
    // else English.
    static QString chooseLanguage(const std::optional<QString> &stored, bool uzRegion,
                                  const QString &systemLanguage);
    // The language part of the system locale, lower case ("uz" of "uz_UZ").
    static QString systemLanguage();

Q_SIGNALS:
    void changed(const QString &code);

private:
    void apply(const QString &code);
    Prefs &prefs() const;

    Prefs *m_prefs = nullptr;
    QString m_language = QStringLiteral("ru");
};

// Qt's own texts (the file dialog's columns and buttons, standard button
// captions) in the interface language `code`, where Qt carries that language;
// the others keep Qt's English. The controller calls it on every change.
void followWithQtTexts(const QString &code);

} // namespace velk::core
