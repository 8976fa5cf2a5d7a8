#include "test_main.h"

#include "i18n/current_language.h"
#include "i18n/device_l.h"
#include "i18n/keyboard_l.h"
#include "i18n/l.h"
#include "i18n/menu_categories_l.h"
#include "i18n/plural_forms.h"
#include "i18n/string_table.h"
#include "i18n/till_money_l.h"
#include "i18n/unsaved_l.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextLayout>

using namespace velk;
using namespace velk::i18n;
using namespace Qt::StringLiterals;

namespace {

// The placeholders of a text, each name once.
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(\{([A-Za-z_][A-Za-z0-9_]*)\})"));
    QSet<QString> names;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

bool hasCyrillic(const QString &text)
{
    for (QChar c : text) {
        if (c.script() == QChar::Script_Cyrillic)
            return true;
    }
    return false;
}

const StringTableInfo *table(const QString &name)
{
    for (const StringTableInfo *info : allStringTables()) {
        if (info->name == name)
            return info;
    }
    return nullptr;
}

// Restores the interface language a test changed.
struct LanguageGuard
{
    QString saved = currentLanguage();
    ~LanguageGuard() { CurrentLanguage::instance().setCode(saved); }
};

} // namespace

class StringTablesTest : public QObject
{
    Q_OBJECT

private slots:
    // Every record of every table: a text for each field, the placeholders of
    // the Russian text and no others, and no Russian left in a translation.
    void everyTableIsComplete()
    {
        QVERIFY(!allStringTables().isEmpty());
        for (const StringTableInfo *info : allStringTables()) {
            QVERIFY2(info->languages.value(0) == u"ru", qPrintable(info->name));
            for (qsizetype f = 0; f < info->fields.size(); ++f) {
                if (!info->forms(0, f).isEmpty()) {
                    checkPluralField(*info, f);
                    if (QTest::currentTestFailed())
                        return;
                    continue;
                }
                const QSet<QString> expected = placeholders(info->text(0, f));
                for (qsizetype l = 0; l < info->languages.size(); ++l) {
                    const QString where = info->name + u'.' + info->fields[f] + u'.' + info->languages[l];
                    const QString text = info->text(l, f);
                    QVERIFY2(!text.trimmed().isEmpty(), qPrintable(where + u" is empty"_qs));
                    QVERIFY2(placeholders(text) == expected,
                             qPrintable(where + u" has other placeholders than ru: "_qs + text));
                    if (l > 0) {
                        QVERIFY2(!hasCyrillic(text), qPrintable(where + u" is not translated: "_qs + text));
                    }
                }
            }
        }
    }

    // Plural fields: each language gives exactly the forms its own rule picks
    // from, none empty, none Russian in a translation; a form may place the
    // count itself ({n}) and holds no other placeholder.
    static void checkPluralField(const StringTableInfo &info, qsizetype f)
    {
        for (qsizetype l = 0; l < info.languages.size(); ++l) {
            const QString where = info.name + u'.' + info.fields[f] + u'.' + info.languages[l];
            const QStringList forms = info.forms(l, f);
            QVERIFY2(info.text(l, f).isEmpty(), qPrintable(where + u" is both text and forms"_s));
            QVERIFY2(forms.size() == pluralFormCount(info.languages[l]),
                     qPrintable(where + u" has "_s + QString::number(forms.size()) + u" forms"_s));
            for (const QString &form : forms) {
                QVERIFY2(!form.trimmed().isEmpty(), qPrintable(where + u" has an empty form"_s));
                QVERIFY2((placeholders(form) - QSet<QString>{u"n"_s}).isEmpty(),
                         qPrintable(where + u" has a placeholder other than {n}: "_s + form));
                if (l > 0)
                    QVERIFY2(!hasCyrillic(form), qPrintable(where + u" is not translated: "_s + form));
            }
        }
    }

    // Each language picks its form by its own rule; the count goes before a
    // plain word, or where a form puts {n}.
    void pluralForms_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QStringList>("texts");
        const QList<int> counts = {0, 1, 2, 5, 11, 12, 21, 22, 25, 111, 101, 1000};
        QTest::newRow("ru") << u"ru"_s << counts
                            << QStringList{u"0 позиций"_s,   u"1 позиция"_s,   u"2 позиции"_s,
                                           u"5 позиций"_s,   u"11 позиций"_s,  u"12 позиций"_s,
                                           u"21 позиция"_s,  u"22 позиции"_s,  u"25 позиций"_s,
                                           u"111 позиций"_s, u"101 позиция"_s, u"1000 позиций"_s};
        QTest::newRow("en") << u"en"_s << counts
                            << QStringList{u"0 items"_s,  u"1 item"_s,    u"2 items"_s,   u"5 items"_s,
                                           u"11 items"_s, u"12 items"_s,  u"21 items"_s,  u"22 items"_s,
                                           u"25 items"_s, u"111 items"_s, u"101 items"_s, u"1000 items"_s};
        // French counts nothing as one.
        QTest::newRow("fr") << u"fr"_s << QList<int>{0, 1, 2, 21}
                            << QStringList{u"0 article"_s, u"1 article"_s, u"2 articles"_s, u"21 articles"_s};
        QTest::newRow("ar") << u"ar"_s << QList<int>{0, 1, 2, 3, 10, 11, 99, 100, 102, 103, 111}
                            << QStringList{u"0 صنف"_s,    u"صنف واحد"_s,  u"صنفان"_s,   u"3 أصناف"_s,
                                           u"10 أصناف"_s, u"11 صنفًا"_s,   u"99 صنفًا"_s, u"100 صنف"_s,
                                           u"102 صنف"_s,  u"103 أصناف"_s, u"111 صنفًا"_s};
        QTest::newRow("vi") << u"vi"_s << QList<int>{1, 2, 21}
                            << QStringList{u"1 món"_s, u"2 món"_s, u"21 món"_s};
    }

    void pluralForms()
    {
        QFETCH(QString, language);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, texts);
        const PluralForms &items = menuCategoriesL(language).items;
        QCOMPARE(counts.size(), texts.size());
        for (qsizetype i = 0; i < counts.size(); ++i)
            QCOMPARE(items.count(counts[i]), texts[i]);
    }

    // A language the table lacks reads the Russian forms by the Russian rule.
    void pluralFallsBackToRussian()
    {
        QCOMPARE(menuCategoriesL(u"xx").subgroups.count(22), u"22 подгруппы"_s);
    }

    void languagesHeld_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("languages");
        const QStringList three = {u"ru"_qs, u"uz"_qs, u"en"_qs};
        QTest::newRow("L") << u"L"_qs << interfaceLanguages();
        QTest::newRow("DeviceL") << u"DeviceL"_qs << interfaceLanguages();
        QTest::newRow("AppUpdateL") << u"AppUpdateL"_qs << interfaceLanguages();
        QTest::newRow("LoginCoverL") << u"LoginCoverL"_qs << interfaceLanguages();
        QTest::newRow("KeyboardL") << u"KeyboardL"_qs << interfaceLanguages();
        QTest::newRow("UnsavedL") << u"UnsavedL"_qs << three;
        QTest::newRow("BarcodeL") << u"BarcodeL"_qs << three;
        // Printer failures read in Russian whatever the interface language.
        QTest::newRow("PrinterL") << u"PrinterL"_qs << QStringList{u"ru"_qs};
        QTest::newRow("FloorL") << u"FloorL"_qs << interfaceLanguages();
        QTest::newRow("FloorEditorL") << u"FloorEditorL"_qs << three;
        QTest::newRow("TillMoneyL") << u"TillMoneyL"_qs << interfaceLanguages();
        QTest::newRow("AggregatorsL") << u"AggregatorsL"_qs << interfaceLanguages();
        QTest::newRow("CustomersL") << u"CustomersL"_qs << interfaceLanguages();
        QTest::newRow("MenuCategoriesL") << u"MenuCategoriesL"_qs << interfaceLanguages();
    }

    void languagesHeld()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, languages);
        const StringTableInfo *info = ::table(table);
        QVERIFY2(info, qPrintable(table));
        QCOMPARE(info->languages, languages);
    }

    // The device table is the one the PIN screen, the device settings and the
    // printer settings share: all 64 texts, the five spooler texts a build
    // on the system's printers (CUPS) shows in place of the Windows ones, the
    // offline badge's refused sign-in, and
    // date parts that split into seven weekdays and twelve months in every
    // language.
    void deviceTableShape()
    {
        QCOMPARE(deviceLInfo().fields.size(), 64 + 5 + 1);
        for (const QString &language : interfaceLanguages()) {
            const DeviceL &t = deviceL(language);
            QVERIFY2(t.weekdays.split(u',').size() == 7, qPrintable(language));
            QVERIFY2(t.months.split(u',').size() == 12, qPrintable(language));
        }
    }

    // Commands and addresses inside an Arabic sentence read as typed, each
    // character to the right of the one before: punctuation at their end
    // ("://…") otherwise joins the sentence's direction and jumps to the
    // other side of the command.
    void typedInArabic_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("typed");
        const QString hint = deviceL(u"ar"_s).printerSystemHint;
        QTest::newRow("queue command") << hint << u"lpadmin -p Kassa -E -v usb://…"_s;
        QTest::newRow("network address") << hint << u"socket://192.168.1.50:9100"_s;
    }

    void typedInArabic()
    {
        QFETCH(QString, sentence);
        QFETCH(QString, typed);
        const qsizetype at = sentence.indexOf(typed);
        QVERIFY(at >= 0);
        QTextLayout layout(sentence);
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(100000);
        layout.endLayout();
        // Where each character begins; the first one's is read at the border
        // with the sentence around it, so the order is checked from the second.
        auto leading = [&line](qsizetype i) {
            int position = int(i);
            return line.cursorToX(&position, QTextLine::Leading);
        };
        for (qsizetype i = at + 2; i < at + typed.size(); ++i) {
            QVERIFY2(leading(i) > leading(i - 1),
                     qPrintable(u"\""_s + typed.left(i - at) + u"\" then \""_s + sentence.at(i) + u'"'));
        }
    }

    // The till's money texts, read by the payment panel and the orders board
    // by these names; a language without a record reads every text in Russian.
    void tillMoneyTexts()
    {
        QCOMPARE(tillMoneyLInfo().fields,
                 (QStringList{u"serviceCharge"_qs, u"tips"_qs, u"noTip"_qs, u"rounding"_qs, u"priceRule"_qs,
                              u"tableRequired"_qs, u"retry"_qs, u"queuedAgain"_qs, u"holdNotReleased"_qs,
                              u"holdParkedHereOnly"_qs, u"orderParkedOnLeave"_qs}));
        QVERIFY(tillMoneyL(u"en").holdNotReleased.startsWith(u"Couldn\u2019t "_qs));
        QVERIFY(tillMoneyL(u"uz").holdNotReleased.contains(u"bo\u02BBlmadi"_qs));
        QCOMPARE(fmt(tillMoneyL(u"en").serviceCharge, {{u"pct"_qs, u"10"_qs}}), u"Service charge 10%"_qs);

        LanguageGuard guard;
        CurrentLanguage::instance().setCode(u"es"_qs);
        const TillMoneyL &es = tillMoneyL();
        const TillMoneyL &ru = tillMoneyL(u"ru");
        const QStringList esTexts = {
            es.serviceCharge, es.tips,  es.noTip,       es.rounding,        es.priceRule,
            es.tableRequired, es.retry, es.queuedAgain, es.holdNotReleased, es.orderParkedOnLeave};
        const QStringList ruTexts = {
            ru.serviceCharge, ru.tips,  ru.noTip,       ru.rounding,        ru.priceRule,
            ru.tableRequired, ru.retry, ru.queuedAgain, ru.holdNotReleased, ru.orderParkedOnLeave};
        // Every language of the interface has its own texts, none Russian.
        for (qsizetype i = 0; i < esTexts.size(); ++i)
            QVERIFY2(esTexts[i] != ruTexts[i], qPrintable(ruTexts[i]));
        QCOMPARE(es.tips, u"Propina"_qs);
    }

    // A table without a record for the interface language gives its Russian
    // record; an explicit language picks that record.
    void lookupFallsBackToRussian()
    {
        LanguageGuard guard;
        CurrentLanguage::instance().setCode(u"en"_qs);
        QCOMPARE(keyboardL().space, u"space"_qs);
        CurrentLanguage::instance().setCode(u"es"_qs);
        QCOMPARE(keyboardL().space, u"espacio"_qs);
        QCOMPARE(l().cancel, u"Cancelar"_qs);
        QCOMPARE(deviceL().menu, u"Menú"_qs);
        QCOMPARE(unsavedL().stay, u"Остаться"_qs);
        QCOMPARE(keyboardL(u"uz").modeAuto, u"Avto"_qs);
        QCOMPARE(keyboardL(u"xx").modeAuto, u"Авто"_qs);
    }

    void fillsPlaceholders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("values"); // name, value, name, value...
        QTest::addColumn<QString>("result");

        QTest::newRow("order number") << u"Заказ {n}"_qs << QStringList{u"n"_qs, u"12"_qs} << u"Заказ 12"_qs;
        QTest::newRow("no placeholders") << u"Готово"_qs << QStringList{u"n"_qs, u"1"_qs} << u"Готово"_qs;
        QTest::newRow("every occurrence") << u"{n} + {n}"_qs << QStringList{u"n"_qs, u"2"_qs} << u"2 + 2"_qs;
        QTest::newRow("several names")
            << u"{amount} {currency}"_qs << QStringList{u"currency"_qs, u"UZS"_qs, u"amount"_qs, u"5 000"_qs}
            << u"5 000 UZS"_qs;
        QTest::newRow("unknown placeholder stays")
            << u"{weekday}, {day}"_qs << QStringList{u"day"_qs, u"3"_qs} << u"{weekday}, 3"_qs;
        // A value typed by someone is put in as it is, never filled again.
        QTest::newRow("value holding a later name")
            << u"{name}: {n}"_qs << QStringList{u"name"_qs, u"{n}"_qs, u"n"_qs, u"5"_qs} << u"{n}: 5"_qs;
        QTest::newRow("stray braces") << u"{ {n}} {"_qs << QStringList{u"n"_qs, u"7"_qs} << u"{ 7} {"_qs;
        QTest::newRow("empty value") << u"[{x}]"_qs << QStringList{u"x"_qs, QString()} << u"[]"_qs;
    }

    void fillsPlaceholders()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, values);
        QFETCH(QString, result);
        QList<QPair<QString, QString>> pairs;
        for (qsizetype i = 0; i + 1 < values.size(); i += 2)
            pairs.append({values[i], values[i + 1]});
        QCOMPARE(fmt(text, pairs), result);
    }
};

VELK_TEST(StringTablesTest)

#include "string_tables_test.moc"
