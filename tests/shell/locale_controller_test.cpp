/*
 * Checks how the interface language is picked at start, changed, stored and passed on to bound
 * widgets, the layout direction and Qt's own dialog texts. A test builds a controller over the
 * preference file that init() has just recreated, then compares the controller, the process-wide
 * language and the changed signal. The region base, current language and layout direction live
 * outside the fixture, so cleanup() resets them between tests. Expected signal counts depend on
 * that reset: they assume ru is the running language when a test begins.
 */
#include "test_main.h"

#include "core/http/http.h"
#include "core/http/region.h"
#include "core/locale_controller.h"
#include "i18n/current_language.h"
#include "i18n/device_l.h"
#include "i18n/unsaved_l.h"
#include "kit/retranslate.h"
#include "platform/prefs.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::kit;

class LocaleControllerTest : public QObject
{
    Q_OBJECT

private:
    // Declared before m_prefs, so the Prefs object is destroyed before the directory that holds
    // its file is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<Prefs> m_prefs;
    // The base as it was before the first test; the load tests switch it between regions.
    QString m_savedBase;

private slots:
    void initTestCase() { m_savedBase = velkHttp().identity().base(); }

    void init()
    {
        // The old Prefs goes before its file is removed and a new one made on the same path. On
        // the first run the pointer is null and the file absent, and both steps do nothing.
        m_prefs.reset();
        QFile::remove(m_dir.filePath(u"prefs.sqlite"_qs));
        m_prefs = std::make_unique<Prefs>(m_dir.filePath(u"prefs.sqlite"_qs));
    }

    void cleanup()
    {
        velkHttp().identity().setBase(m_savedBase);
        // Back to the program's defaults for the next test.
        CurrentLanguage::instance().setCode(u"ru"_qs);
        // A failed check leaves a test function at once, so arabicTurnsTheWindow() may end while
        // the application is still right to left.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void load_data()
    {
        QTest::addColumn<QString>("stored"); // "" = nothing stored
        QTest::addColumn<bool>("uzRegion");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("language");

        // On the uz base a uz system language is kept, while en and fr both end in ru, although
        // the international base accepts fr.
        QTest::newRow("uz base, uz system") << "" << true << "uz"
                                            << "uz";
        QTest::newRow("uz base, en system") << "" << true << "en"
                                            << "ru";
        QTest::newRow("uz base, fr system") << "" << true << "fr"
                                            << "ru";
        QTest::newRow("intl base, fr system") << "" << false << "fr"
                                              << "fr";
        QTest::newRow("intl base, ar system") << "" << false << "ar"
                                              << "ar";
        // de is not an interface code, so the international base falls back to en, where the uz
        // rows fall back to ru.
        QTest::newRow("intl base, de system") << "" << false << "de"
                                              << "en";
        QTest::newRow("intl base, uz system") << "" << false << "uz"
                                              << "uz";
        QTest::newRow("stored wins over region") << "es" << true << "uz"
                                                 << "es";
        QTest::newRow("stored wins over system") << "tr" << false << "fr"
                                                 << "tr";
        // An unknown stored code is passed over and the region and system language decide: fr
        // here, ru in the next row.
        QTest::newRow("stored xx counts as none") << "xx" << false << "fr"
                                                  << "fr";
        QTest::newRow("stored xx on uz base") << "xx" << true << "en"
                                              << "ru";
        // EN is not matched to en; the expected en is the fallback for a de system on the
        // international base.
        QTest::newRow("stored in upper case is not a code") << "EN" << false << "de"
                                                            << "en";
    }

    void load()
    {
        QFETCH(QString, stored);
        QFETCH(bool, uzRegion);
        QFETCH(QString, system);
        QFETCH(QString, language);

        if (!stored.isEmpty())
            QVERIFY(m_prefs->setString(u"velk.locale"_qs, stored));
        // The region is not passed to the controller, so it has to be in the shared identity
        // before load() runs.
        velkHttp().identity().setBase(uzRegion ? uzRegionBase() : internationalRegionBase());

        LocaleController controller(m_prefs.get());
        QSignalSpy changed(&controller, &LocaleController::changed);
        controller.load(system);

        QCOMPARE(controller.language(), language);
        QCOMPARE(currentLanguage(), language);
        // ru is already the running language, so choosing it is no change and emits nothing. An en
        // system on the uz base gives ru and 0 signals; fr on the international base gives 1.
        QCOMPARE(changed.size(), language == u"ru" ? 0 : 1);
        // load() never stores what it chose.
        QCOMPARE(m_prefs->string(u"velk.locale"_qs), stored.isEmpty() ? std::nullopt : std::optional(stored));
    }

    void setLocaleStoresAndAnnounces()
    {
        LocaleController controller(m_prefs.get());
        QSignalSpy changed(&controller, &LocaleController::changed);

        controller.setLocale(u"ru"_qs); // the current code
        controller.setLocale(u"de"_qs); // not an interface code
        // Neither call got as far as the signal or the store.
        QCOMPARE(changed.size(), 0);
        QVERIFY(!m_prefs->contains(u"velk.locale"_qs));

        controller.setLocale(u"vi"_qs);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), u"vi"_qs);
        QCOMPARE(m_prefs->string(u"velk.locale"_qs), std::optional(u"vi"_qs));
        QCOMPARE(controller.t().cancel, u"Hủy"_qs);

        // The next start takes the stored choice whatever the region says.
        velkHttp().identity().setBase(uzRegionBase());
        // A second controller over the same preferences plays the restart. Region and system both
        // point to uz, yet the stored vi wins.
        LocaleController next(m_prefs.get());
        next.load(u"uz"_qs);
        QCOMPARE(next.language(), u"vi"_qs);
    }

    // Arabic turns the whole application right to left, and back; widgets
    // that bound their texts follow the language in place.
    void arabicTurnsTheWindow()
    {
        LocaleController controller(m_prefs.get());
        QWidget window;
        auto *title = new QLabel(&window);
        auto *field = new QLineEdit(&window);
        // The binding runs its function at once, which is why the title has its Russian text
        // before any language change.
        bindTexts(title, [title] { title->setText(deviceL().deviceSettings); });
        field->setText(u"typed"_qs);
        // Position 2 lies inside the five letters of the typed text. Setting the text again would
        // move the cursor to the end, so an unchanged position shows the field was left alone.
        field->setCursorPosition(2);
        QCOMPARE(title->text(), u"Настройки устройства"_qs);

        controller.setLocale(u"ar"_qs);
        QCOMPARE(controller.direction(), Qt::RightToLeft);
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QCOMPARE(title->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(title->text(), u"إعدادات الجهاز"_qs);
        QCOMPARE(field->cursorPosition(), 2);

        controller.setLocale(u"en"_qs);
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(title->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(title->text(), u"Device settings"_qs);
        // A table that lacks the language still answers, in Russian.
        controller.setLocale(u"es"_qs);
        QCOMPARE(unsavedL().stay, u"Остаться"_qs);
        // The fallback belongs to a single table: the controller's own table does have Spanish.
        QCOMPARE(controller.t().search, u"Buscar"_qs);
    }

    // Qt's own widgets (the picture file dialog) speak the interface
    // language where Qt carries it, and English where it does not.
    void qtTextsFollow_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("ru") << "ru" << QStringLiteral("Отмена");
        QTest::newRow("ar") << "ar" << QString::fromUtf8("\u0623\u0644\u063A\u0650"); // Qt's own "ألغِ"
        QTest::newRow("pt, Qt's Brazilian") << "pt" << QStringLiteral("Cancelar");
        QTest::newRow("uz, not in Qt") << "uz" << QStringLiteral("Cancel");
    }
    void qtTextsFollow()
    {
        QFETCH(QString, code);
        QFETCH(QString, cancel);
        LocaleController controller(m_prefs.get());
        // Setting the running language again is ignored, so the ru row goes by way of en to make
        // the second call a real change.
        controller.setLocale(code == u"ru" ? u"en"_qs : u"ru"_qs); // a different language first
        controller.setLocale(code);
        // With no translation installed for a text, Qt returns the source text, which is what the
        // uz row expects.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    }

    // A start in the language the program speaks before load() announces
    // nothing, yet Qt's dialogs (the save and print dialogs) speak it too.
    void qtTextsFollowTheStartingLanguage()
    {
        // Puts Qt's texts in English first, so the Russian word at the end has to come from
        // load().
        followWithQtTexts(u"en"_qs);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel"_qs);
        velkHttp().identity().setBase(uzRegionBase());
        LocaleController controller(m_prefs.get());
        QSignalSpy changed(&controller, &LocaleController::changed);
        controller.load(u"en"_qs);
        QCOMPARE(controller.language(), u"ru"_qs);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Отмена"_qs);
    }

    void bindingEndsWithItsOwner()
    {
        LocaleController controller(m_prefs.get());
        int calls = 0;
        {
            // A plain QObject is enough to own a binding; it need not be a widget.
            QObject owner;
            bindTexts(&owner, [&calls] { ++calls; });
            QCOMPARE(calls, 1);
            controller.setLocale(u"fr"_qs);
            QCOMPARE(calls, 2);
        }
        // The owner is gone, so this change must not run the function again and the count stays at
        // 2.
        controller.setLocale(u"id"_qs);
        QCOMPARE(calls, 2);
    }
};

VELK_TEST(LocaleControllerTest)

#include "locale_controller_test.moc"
