/*
 * Checks how JSON amounts, sold items and channel keys turn into the texts a report shows. Qt Test
 * runs each _data slot first and then the slot of the same name once per row, with JSON written as
 * text in the table and parsed in the test. The expected texts depend on the language and currency
 * of the context that contextIn builds, so each check makes its own and no state passes between
 * them.
 */
#include "test_main.h"

#include "core/json.h"
#include "i18n/current_language.h"
#include "i18n/reports_l.h"
#include "office/reports/report_context.h"
#include "office/reports/report_figures.h"
#include "office/reports/sales_tab.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::office;
using velk::core::Json;

namespace {

// The context holds a pointer to the texts, not a copy, so what reportsL returns has to outlive
// the context.
ReportContext contextIn(const QString &language, const QString &currency = u"UZS"_s)
{
    ReportContext c;
    c.texts = &i18n::reportsL(language);
    c.language = language;
    c.currency = currency;
    return c;
}

} // namespace

// The money, quantity and channel texts every report tab shares.
class ReportFiguresTest : public QObject
{
    Q_OBJECT

private slots:
    void money_data()
    {
        QTest::addColumn<QString>("amount"); // JSON
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing") << u"null"_s << u"UZS"_s << u"0 UZS"_s;
        // Amounts are in hundredths: 123456789 is 1 234 567.89, which rounds to 1 234 568 because
        // no decimals are shown.
        QTest::newRow("grouped") << u"123456789"_s << u"UZS"_s << u"1 234 568 UZS"_s;
        QTest::newRow("a fraction of a minor unit, half away from zero")
            << u"-150.5"_s << u"UZS"_s << u"-2 UZS"_s;
        // The JSON value is the string "12", not the number 12, so it counts as nothing rather
        // than being converted.
        QTest::newRow("not a number") << u"\"12\""_s << u"UZS"_s << u"0 UZS"_s;
        // With an empty currency the blank after the number stays, so the expected text ends in
        // one.
        QTest::newRow("no menu held") << u"250000"_s << QString() << u"2 500 "_s;
    }
    void money()
    {
        QFETCH(QString, amount);
        QFETCH(QString, currency);
        QFETCH(QString, shown);
        QCOMPARE(reportMoney(core::json::parse(amount.toUtf8()), contextIn(u"ru"_s, currency)), shown);
    }

    void soldQuantity_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("item"); // JSON
        QTest::addColumn<QString>("shown");
        QTest::newRow("no quantity") << u"ru"_s << u"{}"_s << u"1 шт"_s;
        QTest::newRow("whole pieces") << u"ru"_s << u"{\"quantity\": 3.0}"_s << u"3 шт"_s;
        // Kilograms take three decimals after a comma, so 1.25 becomes 1,250. The English row
        // below keeps the comma and changes only the unit.
        QTest::newRow("kilograms") << u"ru"_s << u"{\"quantity\": 1.25, \"weightUnit\": \"kg\"}"_s
                                   << u"1,250 кг"_s;
        QTest::newRow("kilograms in English")
            << u"en"_s << u"{\"quantity\": 1.25, \"weightUnit\": \"kg\"}"_s << u"1,250 kg"_s;
        QTest::newRow("grams") << u"ru"_s << u"{\"quantity\": 350, \"weightUnit\": \"g\"}"_s << u"350 г"_s;
    }
    void soldQuantity()
    {
        QFETCH(QString, language);
        QFETCH(QString, item);
        QFETCH(QString, shown);
        QCOMPARE(reportSoldQty(core::json::parse(item.toUtf8()), contextIn(language)), shown);
    }

    void channelLabels()
    {
        const ReportContext c = contextIn(u"ru"_s);
        QStringList labels;
        // The last key has no label of its own and comes back unchanged, so an unknown channel
        // still shows up in the report.
        for (const char *key : {"pos", "yandex_eats", "own_delivery", "online", "wolt"})
            labels.append(SalesTab::channelLabel(QString::fromLatin1(key), c));
        QCOMPARE(labels, (QStringList{u"Касса и зал"_s, u"Яндекс Еда"_s, u"Своя доставка"_s,
                                      u"Онлайн-заказы"_s, u"wolt"_s}));
    }
};

VELK_TEST(ReportFiguresTest)

#include "report_figures_test.moc"
