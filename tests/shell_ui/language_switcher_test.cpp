/*
 * Tests the language switcher from the click that opens its menu to the stored choice, and the
 * flags by the pixels they paint. Each test puts a switcher in a window of its own, over a locale
 * controller that writes to a fresh device's preferences. A pick has to travel from the menu
 * through the controller to the store, the current language, the layout direction and the
 * switcher's flag. Closing the menu or picking the current language must leave all of that alone.
 * The language and the layout direction belong to the whole process, so cleanup() puts them back.
 */
#include "shell_ui_fixture.h"
#include "test_main.h"

#include "core/locale_controller.h"
#include "i18n/current_language.h"
#include "kit/language_switcher.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace velk;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::kit;

namespace {

const QString kLocaleKey = QStringLiteral("velk.locale");

// Paints on a transparent ground, so a spot the flag leaves unpainted cannot match an expected
// colour. The fixed size of 48 by 32 is also what flags() uses to turn its shares into pixels.
QImage flagImage(const QString &code)
{
    QImage image(48, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    FlagChip::paintFlag(painter, QRectF(0, 0, 48, 32), code);
    return image;
}

} // namespace

class LanguageSwitcherTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDevice> m_device;
    std::unique_ptr<LocaleController> m_locale;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window, which becomes its parent through the layout; the pointer is valid only
    // until cleanup() destroys the window.
    LanguageSwitcher *m_switcher = nullptr;

    // Reads the menu straight after the click, so the switcher has to create it before the click
    // returns.
    LanguageMenu *openMenu()
    {
        QTest::mouseClick(m_switcher, Qt::LeftButton);
        return m_switcher->menu();
    }

private slots:
    void init()
    {
        m_device = std::make_unique<TestDevice>();
        m_locale = std::make_unique<LocaleController>(&m_device->prefs());
        m_window = std::make_unique<QWidget>();
        m_window->resize(800, 700);
        auto *column = new QVBoxLayout(m_window.get());
        m_switcher = new LanguageSwitcher(m_locale.get());
        column->addWidget(m_switcher, 0, Qt::AlignLeft | Qt::AlignTop);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // The switcher in the window uses the controller, and the controller uses the device's
        // preferences, so they are destroyed in this order.
        m_window.reset();
        m_locale.reset();
        m_device.reset();
        // Without these two lines a test that picks Arabic would leave the next one right to left
        // and in another language. Tests such as currentLanguageChangesNothing() count on starting
        // in Russian.
        CurrentLanguage::instance().setCode(QStringLiteral("ru"));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void menuListsTheTenLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("ru") << QStringLiteral("ru");
        QTest::newRow("ar, right to left") << QStringLiteral("ar");
    }
    void menuListsTheTenLanguages()
    {
        QFETCH(QString, language);
        m_locale->setLocale(language);
        QCOMPARE(m_switcher->flag()->code(), language);
        LanguageMenu *menu = openMenu();
        QVERIFY(menu);
        // The extra 8 are the card's shadow edge, 4 on either side of the menu's own width.
        QCOMPARE(menu->card()->width(), LanguageMenu::kWidth + 8);
        // 4 below the button, the card's 4 of shadow edge included.
        QCOMPARE(menu->card()->mapTo(m_window.get(), QPoint(0, 4)).y(),
                 m_switcher->mapTo(m_window.get(), QPoint(0, m_switcher->height() + 4)).y());
        // The order is fixed and does not depend on the current language: both rows of the table
        // expect the same list.
        const QStringList order{"ru", "uz", "en", "es", "pt", "tr", "ar", "id", "vi", "fr"};
        // Lies above any row, so a first row at 0 passes too. After that each row must sit lower
        // than the one before it.
        int lastY = -1;
        for (const QString &code : order) {
            QAbstractButton *row = menu->row(code);
            QVERIFY2(row, qPrintable(code));
            QCOMPARE(row->height(), LanguageMenu::kRowHeight);
            QVERIFY(row->y() > lastY);
            lastY = row->y();
        }
        // Each language is listed under its own name, whichever one is current.
        QCOMPARE(menu->row(QStringLiteral("uz"))->text(), QStringLiteral("O'zbekcha"));
        QCOMPARE(menu->row(QStringLiteral("ar"))->text(), QStringLiteral("العربية"));
        QCOMPARE(menu->layoutDirection(), language == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
    }

    void pickChangesAndStores()
    {
        LanguageMenu *menu = openMenu();
        // Connected before the pick, so that the count covers this one change.
        QSignalSpy changed(m_locale.get(), &LocaleController::changed);
        QTest::mouseClick(menu->row(QStringLiteral("ar")), Qt::LeftButton);
        // The menu may be destroyed or only hidden after it closes, and either counts as closed.
        // The null check has to come first, since menu() can be empty by then.
        QVERIFY(settle([this] { return !m_switcher->menu() || !m_switcher->menu()->isVisible(); }));
        QCOMPARE(m_locale->language(), QStringLiteral("ar"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(m_device->prefs().string(kLocaleKey), std::optional<QString>(QStringLiteral("ar")));
        QCOMPARE(currentLanguage(), QStringLiteral("ar"));
        // The whole window turns, not just the menu or the switcher.
        QCOMPARE(m_window->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(m_switcher->flag()->code(), QStringLiteral("ar"));
    }

    void currentLanguageChangesNothing()
    {
        LanguageMenu *menu = openMenu();
        QSignalSpy changed(m_locale.get(), &LocaleController::changed);
        QTest::mouseClick(menu->row(QStringLiteral("ru")), Qt::LeftButton);
        QVERIFY(settle([this] { return !m_switcher->menu() || !m_switcher->menu()->isVisible(); }));
        QCOMPARE(changed.size(), 0);
        // The current language was never stored, and picking it again must not write it either.
        // The menu still closes as after any other pick.
        QVERIFY(!m_device->prefs().contains(kLocaleKey));
    }

    void closingWithoutPickChangesNothing()
    {
        LanguageMenu *menu = openMenu();
        // A point 5 pixels inside the bottom right corner of the menu is away from the rows, so
        // the click closes the menu without a pick.
        QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(menu->width() - 5, menu->height() - 5));
        QVERIFY(settle([this] { return !m_switcher->menu() || !m_switcher->menu()->isVisible(); }));
        // Opening again also shows that a menu closed by a click outside does not block the next
        // one.
        menu = openMenu();
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_Escape);
        QVERIFY(settle([this] { return !m_switcher->menu() || !m_switcher->menu()->isVisible(); }));
        QCOMPARE(m_locale->language(), QStringLiteral("ru"));
        QVERIFY(!m_device->prefs().contains(kLocaleKey));
    }

    void flags_data()
    {
        QTest::addColumn<QString>("code");
        // The points lie inside a field of one colour, away from its edges, where smoothing could
        // blend two colours and break the exact comparison.
        QTest::addColumn<QPointF>("at"); // share of width and height
        QTest::addColumn<QColor>("colour");
        QTest::newRow("ru top white") << "ru" << QPointF(0.5, 0.15) << QColor(Qt::white);
        QTest::newRow("ru middle blue") << "ru" << QPointF(0.5, 0.5) << QColor(0xFF0039A6);
        QTest::newRow("ru bottom red") << "ru" << QPointF(0.5, 0.85) << QColor(0xFFD52B1E);
        QTest::newRow("uz top blue") << "uz" << QPointF(0.5, 0.1) << QColor(0xFF0099B5);
        QTest::newRow("uz middle white") << "uz" << QPointF(0.5, 0.5) << QColor(Qt::white);
        QTest::newRow("uz bottom green") << "uz" << QPointF(0.5, 0.9) << QColor(0xFF1EB53A);
        QTest::newRow("es middle yellow") << "es" << QPointF(0.5, 0.4) << QColor(0xFFF1BF00);
        QTest::newRow("es top red") << "es" << QPointF(0.5, 0.1) << QColor(0xFFAA151B);
        QTest::newRow("pt disc") << "pt" << QPointF(0.5, 0.5) << QColor(0xFF002776);
        QTest::newRow("pt field") << "pt" << QPointF(0.03, 0.1) << QColor(0xFF009C3B);
        QTest::newRow("tr disc") << "tr" << QPointF(0.5, 0.5) << QColor(Qt::white);
        QTest::newRow("ar plain") << "ar" << QPointF(0.2, 0.2) << QColor(0xFF006C35);
        QTest::newRow("id lower white") << "id" << QPointF(0.5, 0.75) << QColor(Qt::white);
        QTest::newRow("vi disc") << "vi" << QPointF(0.5, 0.5) << QColor(0xFFFFFF00);
        QTest::newRow("fr left blue") << "fr" << QPointF(0.15, 0.5) << QColor(0xFF002395);
        QTest::newRow("fr right red") << "fr" << QPointF(0.85, 0.5) << QColor(0xFFED2939);
        QTest::newRow("en centre red") << "en" << QPointF(0.5, 0.5) << QColor(0xFFCF142B);
        QTest::newRow("en field blue") << "en" << QPointF(0.25, 0.05) << QColor(0xFF00247D);
    }
    void flags()
    {
        QFETCH(QString, code);
        QFETCH(QPointF, at);
        QFETCH(QColor, colour);
        const QImage image = flagImage(code);
        // The shares are cut down to whole pixels: "ru top white" at (0.5, 0.15) gives 24 and 4.8,
        // so pixel (24, 4), well within the top third of 32 rows. The match is exact, with no
        // tolerance.
        QCOMPARE(QColor(image.pixel(int(at.x() * 48), int(at.y() * 32))), colour);
    }

    void unknownCodeShowsTheCrossFlag()
    {
        QCOMPARE(flagImage(QStringLiteral("xx")), flagImage(QStringLiteral("en")));
        // Guards the check above, which would also pass if every code painted the same picture.
        QVERIFY(flagImage(QStringLiteral("ru")) != flagImage(QStringLiteral("en")));
    }
};

VELK_TEST(LanguageSwitcherTest)

#include "language_switcher_test.moc"
