#include "fixture_lines.h"
#include "test_main.h"

#include "i18n/current_language.h"
#include "i18n/returns_l.h"
#include "i18n/string_table.h"
#include "i18n/waiter_debts_l.h"

#include <QTest>

using namespace velk;
using namespace velk::i18n;

// The texts of the returns screen and of the waiter debts screen.
class ReturnTextsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { CurrentLanguage::instance().setCode(QStringLiteral("ru")); }

    // Three records each; every other language reads Russian. The Uzbek
    // returns texts are our own, so they must not be the Russian ones.
    void languages()
    {
        QCOMPARE(returnsLInfo().languages, (QStringList{u"ru"_qs, u"uz"_qs, u"en"_qs}));
        QCOMPARE(waiterDebtsLInfo().languages, (QStringList{u"ru"_qs, u"uz"_qs, u"en"_qs}));
        CurrentLanguage::instance().setCode(u"ar"_qs);
        QCOMPARE(&returnsL(), &returnsL(u"ru"));
        QCOMPARE(&waiterDebtsL(), &waiterDebtsL(u"ru"));
        const StringTableInfo &info = returnsLInfo();
        const QStringList ru = recordTexts(info, info.languages.indexOf(u"ru"_qs));
        const QStringList uz = recordTexts(info, info.languages.indexOf(u"uz"_qs));
        for (qsizetype i = 0; i < ru.size(); ++i)
            QVERIFY2(ru[i] != uz[i], qPrintable(info.fields[i]));
        // Appended to the question, so it starts with its own blank.
        QVERIFY(returnsL(u"uz").confirmRestock.startsWith(u' '));
    }
};

VELK_TEST(ReturnTextsTest)

#include "return_texts_test.moc"
