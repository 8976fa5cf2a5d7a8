/*
 * Chooses the interface language and carries it to the string tables, Qt's own texts and the
 * layout direction. load() derives a code through chooseLanguage() and setLocale() takes the
 * user's; both call apply() only when the code differs from the current one. Only setLocale()
 * writes the preference, so a derived language is worked out again at the next load().
 */
#include "core/locale_controller.h"

#include "core/http/http.h"
#include "core/http/region.h"
#include "i18n/current_language.h"
#include "i18n/string_table.h"
#include "platform/prefs.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <memory>

namespace velk::core {

namespace {
const QString kLocaleKey = QStringLiteral("velk.locale");
}

// Built at the first call and without a store, so prefs() falls back to the application's one.
LocaleController &LocaleController::instance()
{
    static LocaleController controller;
    return controller;
}

LocaleController::LocaleController(Prefs *prefs, QObject *parent)
    : QObject(parent)
    , m_prefs(prefs)
{}

Prefs &LocaleController::prefs() const
{
    return m_prefs ? *m_prefs : Prefs::instance();
}

Qt::LayoutDirection LocaleController::direction() const
{
    return isRightToLeft(m_language) ? Qt::RightToLeft : Qt::LeftToRight;
}

QString LocaleController::chooseLanguage(const std::optional<QString> &stored, bool uzRegion,
                                         const QString &systemLanguage)
{
    // A stored code that is not an interface language counts as nothing stored: the region and the
    // system language then decide.
    if (stored && isInterfaceLanguage(*stored))
        return *stored;
    if (uzRegion)
        return systemLanguage == u"uz" ? QStringLiteral("uz") : QStringLiteral("ru");
    return isInterfaceLanguage(systemLanguage) ? systemLanguage : QStringLiteral("en");
}

QString LocaleController::systemLanguage()
{
    // "uz_UZ", "uz-Latn-UZ", "fr": the part before the first separator.
    static const QRegularExpression separator(QStringLiteral("[_-]"));
    QString name = QLocale::system().name();
    // A name without a separator gives -1 and is kept whole, so "C" becomes "c".
    const qsizetype cut = name.indexOf(separator);
    if (cut >= 0)
        name.truncate(cut);
    return name.toLower();
}

void LocaleController::load()
{
    load(systemLanguage());
}

void LocaleController::load(const QString &systemLanguage)
{
    const QString chosen = chooseLanguage(prefs().string(kLocaleKey),
                                          velkHttp().identity().base() == uzRegionBase(), systemLanguage);
    if (chosen != m_language)
        apply(chosen);
    else if (QCoreApplication::instance())
        // Nothing to announce, but Qt's own texts start in English: the
        // dialogs of a Russian start would otherwise stay so.
        followWithQtTexts(chosen);
}

void LocaleController::setLocale(const QString &code)
{
    if (code == m_language || !isInterfaceLanguage(code))
        return;
    apply(code);
    // A store that refuses the write leaves the choice for this run only.
    prefs().setString(kLocaleKey, code);
}

void followWithQtTexts(const QString &code)
{
    // Kept across calls so that at most one translator from here is installed. The old one is
    // removed before it is deleted, and before the new language is tried.
    static QTranslator *installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    // Owned here until the load succeeds. On failure it is destroyed on return and Qt's built-in
    // English stays; on success the static pointer takes over the ownership.
    auto translator = std::make_unique<QTranslator>();
    // By locale, so that "pt" finds Qt's Brazilian Portuguese.
    if (translator->load(QLocale(code), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        installed = translator.release();
    }
}

// The order matters: direction() reads m_language, so that is set first, and changed() goes out
// last so that its listeners find the tables, Qt's texts and the direction already switched.
void LocaleController::apply(const QString &code)
{
    m_language = code;
    CurrentLanguage::instance().setCode(code);
    if (QCoreApplication::instance())
        followWithQtTexts(code);
    // Layout direction belongs to a GUI application; with a console application or none at all the
    // cast gives null and the step is skipped.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(direction());
    Q_EMIT changed(code);
}

} // namespace velk::core
