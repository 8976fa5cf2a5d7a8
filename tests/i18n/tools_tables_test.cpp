#include "test_main.h"

#include "fixture_lines.h"
#include "i18n/receipt_cashier_l.h"
#include "i18n/string_table.h"
#include "i18n/tools_l.h"

#include <QTest>

using namespace velk;
using namespace velk::i18n;
using namespace velk::core;

// The tools' and the receipt cashier's Russian and English records,
// character for character against lists typed apart from the tables (the
// tools table's last fields, the unsaved cash operation and the unreadable
// receipt data, are the till's own additions and have no row there).
class ToolsTablesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void records_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("fixture");
        QTest::newRow("ToolsL ru") << "ToolsL" << 0 << "tools_l_ru.txt";
        QTest::newRow("ToolsL en") << "ToolsL" << 2 << "tools_l_en.txt";
        QTest::newRow("ReceiptCashierL ru") << "ReceiptCashierL" << 0 << "receipt_cashier_l_ru.txt";
        QTest::newRow("ReceiptCashierL en") << "ReceiptCashierL" << 2 << "receipt_cashier_l_en.txt";
    }

    void records()
    {
        QFETCH(QString, table);
        QFETCH(int, language);
        QFETCH(QString, fixture);
        const StringTableInfo &info = table == u"ToolsL" ? toolsLInfo() : receiptCashierLInfo();
        QCOMPARE(info.languages.at(language), language == 0 ? QStringLiteral("ru") : QStringLiteral("en"));
        const QStringList expected = fixtureLines(fixture);
        QVERIFY2(!expected.isEmpty(), qPrintable(fixture));
        const QStringList texts = recordTexts(info, language);
        QVERIFY(texts.size() >= expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(
                texts[i] == expected[i],
                qPrintable(
                    QStringLiteral("%1 #%2 %3: %4").arg(table).arg(i + 1).arg(info.fields[i], texts[i])));
    }

    void languages()
    {
        QCOMPARE(toolsLInfo().languages, interfaceLanguages());
        QCOMPARE(receiptCashierLInfo().languages, (QStringList{u"ru"_qs, u"uz"_qs, u"en"_qs}));
        QCOMPARE(toolsLInfo().fields.size(), 84);
        QCOMPARE(receiptCashierLInfo().fields.size(), 11);
        // Appended straight to another text, in every language.
        const qsizetype syncLater = toolsLInfo().fields.indexOf(u"syncLater"_qs);
        for (qsizetype language = 0; language < toolsLInfo().languages.size(); ++language)
            QVERIFY(toolsLInfo().text(language, syncLater).startsWith(u' '));
    }
};

VELK_TEST(ToolsTablesTest)
#include "tools_tables_test.moc"
