/*
 * Checks how floorName() turns a JSON name value into the text shown for an interface language.
 * Each row gives the JSON text, the language code and the expected name. shows() sets the language
 * on the shared CurrentLanguage instance before it calls floorName(), and cleanup() sets it back
 * after each row.
 */
#include "test_main.h"

#include "core/json.h"
#include "floor/floor_name.h"
#include "i18n/current_language.h"

#include <QTest>

using namespace velk;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::floor;

class FloorNameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // CurrentLanguage is one instance for the whole process, so a code left behind by a row would
    // carry over into later tests.
    void cleanup() { CurrentLanguage::instance().setCode(QStringLiteral("ru")); }

    void shows_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");

        const QString uzAndRu = QStringLiteral(R"({"ru":"Летняя терраса","uz":"Yozgi terrasa"})");
        QTest::newRow("the interface language's entry") << uzAndRu << "uz"
                                                        << "Yozgi terrasa";
        // "en" has no entry here, so the lookup goes on to "ru" and does not take the Uzbek text.
        QTest::newRow("else the Russian one") << uzAndRu << "en" << QStringLiteral("Летняя терраса");
        QTest::newRow("only English, under Russian") << R"({"en":"Terrace"})"
                                                     << "ru"
                                                     << "Terrace";
        QTest::newRow("only English, under Uzbek") << R"({"en":"Terrace"})"
                                                   << "uz"
                                                   << "Terrace";
        QTest::newRow("only English, under Arabic") << R"({"en":"Terrace"})"
                                                    << "ar"
                                                    << "Terrace";
        // First means first in the written order: sorted by key, "en" would come before "fr" and
        // give "Hall".
        QTest::newRow("neither: the first value") << R"({"fr":"Salle","en":"Hall"})"
                                                  << "uz"
                                                  << "Salle";
        // The "uz" key exists but holds null, which counts as no entry, so the Russian name is
        // taken.
        QTest::newRow("a null entry falls through") << R"({"uz":null,"ru":"Зал"})"
                                                    << "uz" << QStringLiteral("Зал");
        QTest::newRow("plain text") << QStringLiteral(R"("Веранда")") << "en" << QStringLiteral("Веранда");
        QTest::newRow("a number as its text") << "12"
                                              << "ru"
                                              << "12";
        QTest::newRow("an empty map is marked") << "{}"
                                                << "ru"
                                                << "?";
    }

    void shows()
    {
        QFETCH(QString, value);
        QFETCH(QString, language);
        QFETCH(QString, name);
        CurrentLanguage::instance().setCode(language);
        QCOMPARE(floorName(json::parse(value.toUtf8())), name);
    }
};

VELK_TEST(FloorNameTest)
#include "floor_name_test.moc"
