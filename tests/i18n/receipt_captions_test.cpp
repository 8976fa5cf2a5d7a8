/*
 * Checks the caption tables of the receipt, the other paper documents and the returns against
 * fixture files, and the fallback for languages they lack. A data row gives the table and its
 * expected field count; the language travels in the row's tag, and table and language together
 * form the fixture's name.
 */
#include "fixture_lines.h"
#include "test_main.h"

#include "i18n/paper_labels.h"
#include "i18n/receipt_labels.h"
#include "i18n/return_labels.h"
#include "i18n/string_table.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace velk;
using namespace velk::i18n;
using namespace velk::core;

// The captions of the paper documents, printed in the receipt layout's
// language whatever the interface speaks.
class ReceiptCaptionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every record, character for character, against lists typed apart.
    void records_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("fields");
        for (const char *table : {"receipt_labels", "paper_labels", "return_labels"}) {
            // The counts are written out here so that a field added to or dropped from a table
            // fails until its fixture and this number follow.
            const int fields = QByteArray(table) == "receipt_labels" ? 34
                               : QByteArray(table) == "paper_labels" ? 31
                                                                     : 5;
            for (const char *language : {"ru", "uz", "en"})
                QTest::addRow("%s %s", table, language) << QString::fromLatin1(table) << fields;
        }
    }

    void records()
    {
        QFETCH(QString, table);
        QFETCH(int, fields);
        // Everything after the tag's first blank: "paper_labels uz" gives "uz" and leads to
        // paper_labels_uz.txt, so the tag's format must stay as records_data builds it.
        const QString language = QString::fromLatin1(QTest::currentDataTag()).section(u' ', 1);
        const StringTableInfo &info = table == u"receipt_labels" ? receiptLabelsInfo()
                                      : table == u"paper_labels" ? paperLabelsInfo()
                                                                 : returnLabelsInfo();
        QCOMPARE(info.languages, (QStringList{u"ru"_s, u"uz"_s, u"en"_s}));
        QCOMPARE(info.fields.size(), fields);
        const QStringList expected = fixtureLines(table + u"_"_s + language + u".txt"_s);
        // A failed comparison leaves the test, so the loop below runs only when table and fixture
        // both have exactly this many entries and no index goes past either.
        QCOMPARE(expected.size(), fields);
        const qsizetype record = info.languages.indexOf(language);
        for (qsizetype f = 0; f < fields; ++f)
            QVERIFY2(info.text(record, f) == expected[f],
                     qPrintable(info.fields[f] + u": "_s + info.text(record, f)));
    }

    // A language without a record prints Russian captions.
    void otherLanguagesReadRussian()
    {
        QCOMPARE(receiptLabels(u"fr"_s).title, u"ЧЕК ПРОДАЖИ"_s);
        QCOMPARE(paperLabels(u"ar"_s).guestBill, u"ГОСТЕВОЙ СЧЁТ"_s);
        QCOMPARE(returnLabels(u"tr"_s).stock, u"Товары возвращены на склад"_s);
        // English has a record of its own, which shows that the fallback does not take over a
        // language that is present.
        QCOMPARE(receiptLabels(u"en"_s).toPay, u"TOTAL DUE"_s);
    }
};

VELK_TEST(ReceiptCaptionsTest)

#include "receipt_captions_test.moc"
