/*
 * Pins down the back office's small shared rules: text search, money formatting, permissions,
 * access types and layout sizes by width. Each rule is a free function called with plain values,
 * so the tests need no service, stores or widgets. A _data function lists the cases and the slot
 * of the same name passes one row at a time to the function. The rows sit mostly on boundaries,
 * such as empty lists, letter case, rounding halves and the widths where the layout changes.
 */
#include "test_main.h"

#include "core/roster_user.h"
#include "office/office_rules.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

class OfficeRulesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void searchMatch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("match");
        const QVariantList pizza{QStringLiteral("Большая пицца")};
        // An empty query matches even when there are no values at all, so a list without a filter
        // keeps its rows whatever their labels hold.
        QTest::newRow("empty query") << "" << QVariantList{} << true;
        QTest::newRow("blanks only match everything") << "   \t" << pizza << true;
        QTest::newRow("mixed Cyrillic case") << QStringLiteral("ПиЦ") << pizza << true;
        QTest::newRow("blanks around, anywhere in the label") << QStringLiteral("  ПИЦЦА ") << pizza << true;
        QTest::newRow("Latin case") << "MARG" << QVariantList{QStringLiteral("Margherita")} << true;
        // Qt Test stores a const char * cell as a QString decoded from UTF-8, so plain literals
        // and QStringLiteral can share this column.
        QTest::newRow("no match") << "суп" << pizza << false;
        // Only the ends of the query are trimmed. The blank inside stays, and no label contains
        // "пиц ца".
        QTest::newRow("inner blank is kept") << "пиц ца" << pizza << false;
        // The query is the word "null" on purpose: it would match if an empty QVariant were turned
        // into such a text instead of being passed over.
        QTest::newRow("null values are skipped")
            << "null" << QVariantList{QVariant(), QStringLiteral("x")} << false;
        QTest::newRow("any value may match")
            << "998" << QVariantList{QVariant(), QStringLiteral("Ali"), QStringLiteral("+998 90 123")}
            << true;
        // The number is searched as its digits: 4123 contains "12" in the middle.
        QTest::newRow("numbers as text") << "12" << QVariantList{qint64(4123)} << true;
        QTest::newRow("values are not trimmed") << "a b" << QVariantList{QStringLiteral("a  b")} << false;
        QTest::newRow("nothing else normalised: ё is not е")
            << "ё" << QVariantList{QStringLiteral("елка")} << false;
        // Ё lies outside the contiguous block of Cyrillic capitals А to Я, so case folding that
        // only shifted that block would miss this label.
        QTest::newRow("Cyrillic capitals beyond the basic range")
            << QStringLiteral("ёлка") << QVariantList{QStringLiteral("ЁЛКА новогодняя")} << true;
    }
    void searchMatch()
    {
        QFETCH(QString, query);
        QFETCH(QVariantList, values);
        QFETCH(bool, match);
        QCOMPARE(officeSearchMatch(query, values), match);
    }

    void money_data()
    {
        QTest::addColumn<double>("minor");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("text");
        // The amount is in hundredths: 150050 / 100 = 1500.5, which rounds up to 1 501. No
        // fraction is ever shown in these rows.
        QTest::newRow("half a unit goes away from zero") << 150050.0 << "UZS"
                                                         << "1 501 UZS";
        QTest::newRow("no currency, no trailing space") << 150050.0 << ""
                                                        << "1 501";
        // 99.5 hundredths is 0.995 of a unit and rounds to 1; the input is a double and need not
        // be a whole number of hundredths.
        QTest::newRow("fraction of a minor unit") << 99.5 << "UZS"
                                                  << "1 UZS";
        QTest::newRow("negative") << -250000.0 << "UZS" << QString::fromUtf8("-2 500 UZS");
        // The result is fully empty, without even the currency, so a broken sum does not leave a
        // lone "UZS" on the screen.
        QTest::newRow("not finite reads as nothing") << std::numeric_limits<double>::infinity() << "UZS"
                                                     << "";
        QTest::newRow("NaN reads as nothing") << std::nan("") << "UZS"
                                              << "";
    }
    void money()
    {
        QFETCH(double, minor);
        QFETCH(QString, currency);
        QFETCH(QString, text);
        QCOMPARE(officeMoney(minor, currency), text);
    }

    void can_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("allowed");
        // The owner role passes by itself, before the permission list matters.
        QTest::newRow("owner with nothing listed") << "owner" << QStringList{} << "menu.edit" << true;
        QTest::newRow("manager with it listed")
            << "manager" << QStringList{"menu.edit"} << "menu.edit" << true;
        QTest::newRow("manager without it") << "manager" << QStringList{"menu.view"} << "menu.edit" << false;
        QTest::newRow("case counts") << "manager" << QStringList{"Menu.Edit"} << "menu.edit" << false;
        // Role names are compared exactly. "Owner" is not the owner role, and with an empty list
        // nothing else allows the request.
        QTest::newRow("role is not case-folded") << "Owner" << QStringList{} << "menu.edit" << false;
    }
    void can()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(QString, asked);
        QFETCH(bool, allowed);
        RosterUser user;
        user.role = role;
        user.permissions = permissions;
        QCOMPARE(officeCan(user, asked), allowed);
    }

    void opens_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("accessTypes");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("allowed");
        // The owner opens the till although only "office" is listed, just as the role alone is
        // enough for permissions.
        QTest::newRow("owner without till access") << "owner" << QStringList{"office"} << "till" << true;
        QTest::newRow("cashier at the till") << "cashier" << QStringList{"till"} << "till" << true;
        QTest::newRow("waiter not at the till") << "waiter" << QStringList{"waiter"} << "till" << false;
        // An empty list is not a refusal: it stands for till access and nothing more, as the next
        // row shows with "waiter".
        QTest::newRow("none listed: the till") << "cashier" << QStringList{} << "till" << true;
        QTest::newRow("none listed: not waiter") << "cashier" << QStringList{} << "waiter" << false;
    }
    void opens()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, accessTypes);
        QFETCH(QString, asked);
        QFETCH(bool, allowed);
        RosterUser user;
        user.role = role;
        user.accessTypes = accessTypes;
        QCOMPARE(officeOpens(user, asked), allowed);
    }

    void sizes_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("size");
        QTest::newRow("599") << 599.0 << int(OfficeSize::Phone);
        // The width is compared as it is, without rounding; rounded to 600 it would already count
        // as a tablet.
        QTest::newRow("599.9") << 599.9 << int(OfficeSize::Phone);
        QTest::newRow("600") << 600.0 << int(OfficeSize::Tablet);
        QTest::newRow("1099") << 1099.0 << int(OfficeSize::Tablet);
        // Both limits belong to the larger size: tablet runs from 600 up to but not including
        // 1100, and desktop starts at 1100 exactly.
        QTest::newRow("1100") << 1100.0 << int(OfficeSize::Desktop);
    }
    void sizes()
    {
        QFETCH(double, width);
        QFETCH(int, size);
        QCOMPARE(int(officeSizeOf(width)), size);
    }
};

VELK_TEST(OfficeRulesTest)

#include "office_rules_test.moc"
