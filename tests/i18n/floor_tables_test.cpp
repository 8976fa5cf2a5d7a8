#include "test_main.h"

#include "fixture_lines.h"
#include "i18n/current_language.h"
#include "i18n/floor_editor_l.h"
#include "i18n/floor_l.h"
#include "i18n/string_table.h"

#include <QTest>

using namespace velk;
using namespace velk::i18n;

// The floor tables are read by the tables screen, the table picker, the
// kitchen display, the pickup screen and the floor editor.
class FloorTablesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { CurrentLanguage::instance().setCode(QStringLiteral("ru")); }

    // The Russian records, character for character, against lists typed
    // apart from the tables; repeated texts keep a field each.
    void russianRecords_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("fixture");
        QTest::newRow("FloorL") << "FloorL"
                                << "floor_l_ru.txt";
        QTest::newRow("FloorEditorL") << "FloorEditorL"
                                      << "floor_editor_l_ru.txt";
    }

    void russianRecords()
    {
        QFETCH(QString, table);
        QFETCH(QString, fixture);
        const StringTableInfo &info = table == u"FloorL" ? floorLInfo() : floorEditorLInfo();
        const QStringList expected = fixtureLines(fixture);
        QVERIFY2(!expected.isEmpty(), qPrintable(fixture));
        QCOMPARE(info.fields.size(), expected.size());
        const QStringList russian = recordTexts(info, 0);
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(
                russian[i] == expected[i],
                qPrintable(
                    QStringLiteral("%1 #%2 %3: %4").arg(table).arg(i + 1).arg(info.fields[i], russian[i])));
    }

    // The editor's texts that can be saved with the plan or carry a
    // placeholder are fixed in all three languages.
    void editorFixedRows_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("texts"); // ru, uz, en
        QTest::newRow("16") << "deleteHallTitle"
                            << QStringList{u"Удалить зал «{hall}»?"_qs, u"«{hall}» zali oʻchirilsinmi?"_qs,
                                           u"Delete hall “{hall}”?"_qs};
        QTest::newRow("20") << "unnamedHall" << QStringList{u"Зал"_qs, u"Zal"_qs, u"Hall"_qs};
        QTest::newRow("21") << "newHallName" << QStringList{u"Зал {n}"_qs, u"Zal {n}"_qs, u"Hall {n}"_qs};
        QTest::newRow("34") << "barLabel" << QStringList{u"Бар"_qs, u"Bar"_qs, u"Bar"_qs};
        QTest::newRow("42") << "selectedCount"
                            << QStringList{u"Выбрано: {n}"_qs, u"Tanlandi: {n}"_qs, u"Selected: {n}"_qs};
        QTest::newRow("59") << "tableWord" << QStringList{u"Стол"_qs, u"Stol"_qs, u"Table"_qs};
        QTest::newRow("60") << "stageLabel" << QStringList{u"Сцена"_qs, u"Sahna"_qs, u"Stage"_qs};
        QTest::newRow("61") << "labelText" << QStringList{u"Надпись"_qs, u"Yozuv"_qs, u"Label"_qs};
    }

    void editorFixedRows()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, texts);
        const StringTableInfo &info = floorEditorLInfo();
        const qsizetype f = info.fields.indexOf(field);
        QCOMPARE(f + 1, QByteArray(QTest::currentDataTag()).toLongLong());
        for (qsizetype l = 0; l < texts.size(); ++l)
            QCOMPARE(info.text(l, f), texts[l]);
    }

    // Field 71 is the one the object panel reads as `label`.
    void editorLabelField() { QCOMPARE(floorEditorLInfo().fields.value(70), u"label"_qs); }

    // The floor table has a record for every interface language; the editor
    // table only for three, the others fall back to Russian.
    void recordOfLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("floorBack");
        QTest::addColumn<QString>("editorSave");
        QTest::newRow("ru") << "ru" << u"Назад"_qs << u"Сохранить"_qs;
        QTest::newRow("uz") << "uz"
                            << "Orqaga"
                            << "Saqlash";
        QTest::newRow("en") << "en"
                            << "Back"
                            << "Save";
        QTest::newRow("es") << "es" << u"Atrás"_qs << u"Сохранить"_qs;
        QTest::newRow("ar") << "ar" << u"رجوع"_qs << u"Сохранить"_qs;
        QTest::newRow("fr") << "fr"
                            << "Retour" << u"Сохранить"_qs;
        QTest::newRow("a language outside the ten") << "de" << u"Назад"_qs << u"Сохранить"_qs;
    }

    void recordOfLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, floorBack);
        QFETCH(QString, editorSave);
        CurrentLanguage::instance().setCode(language);
        QCOMPARE(floorL().back, floorBack);
        QCOMPARE(floorEditorL().save, editorSave);
    }

    // A language without a record gets the Russian record itself.
    void fallbackIsTheRussianRecord()
    {
        CurrentLanguage::instance().setCode(u"de"_qs);
        QCOMPARE(&floorL(), &floorL(u"ru"));
        for (const QString &language : interfaceLanguages().mid(3))
            QCOMPARE(&floorEditorL(language), &floorEditorL(u"ru"));
        QVERIFY(&floorEditorL(u"en") != &floorEditorL(u"ru"));
    }
};

VELK_TEST(FloorTablesTest)

#include "floor_tables_test.moc"
