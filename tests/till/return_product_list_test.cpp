/*
 * Checks which products a return offers: gift certificates are left out, and the others match when
 * the trimmed query occurs inside one of their names, in any language and letter case. search()
 * sets the products first and then the query, while productsAfterTheQuery() does the reverse, as
 * either call has to refresh the rows. Rows are read through model roles, as a view reads them.
 */
#include "test_main.h"

#include "core/json.h"
#include "core/menu/name_map.h"
#include "till/returns/return_product_list.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

// The price of 100 hundredths is what PriceRole shows as "1" in the last test.
MenuProduct item(const char *id, const Json &name, bool gift = false)
{
    MenuProduct p;
    p.id = QString::fromLatin1(id);
    p.name = NameMap::fromJson(name);
    p.isGiftCertificate = gift;
    p.basePrice = 100;
    return p;
}

QList<MenuProduct> menuProducts()
{
    // Holds one case for each rule: a gift certificate to leave out, names missing in Uzbek, and a
    // Russian name that is null.
    return {item("p-latte", {{"ru", "Латте"}, {"uz", "Latte"}, {"en", "Latte"}}),
            item("p-tea", {{"ru", "Чай зелёный"}, {"uz", "Koʻk choy"}, {"en", "Green tea"}}),
            item("p-gift", {{"ru", "Сертификат 100 000"}, {"en", "Gift card"}}, true),
            item("p-samsa", {{"ru", "Самса"}, {"en", "Samsa"}}),
            item("p-odd", {{"ru", nullptr}, {"en", "Odd one"}})};
}

QStringList shownIds(const ReturnProductList &list)
{
    QStringList ids;
    for (int row = 0; row < list.rowCount(); ++row)
        ids.append(list.index(row).data(ReturnProductList::ProductIdRole).toString());
    return ids;
}

} // namespace

// The products a return can take, searched as the cashier types.
class ReturnProductListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        const QStringList all{u"p-latte"_s, u"p-tea"_s, u"p-samsa"_s, u"p-odd"_s};
        QTest::newRow("empty: all but gift certificates") << QString() << all;
        QTest::newRow("blanks only: all") << u"   "_s << all;
        QTest::newRow("Russian, trimmed, any case") << u"  лАт "_s << QStringList{u"p-latte"_s};
        QTest::newRow("English") << u"GREEN"_s << QStringList{u"p-tea"_s};
        QTest::newRow("Uzbek") << u"choy"_s << QStringList{u"p-tea"_s};
        QTest::newRow("in the middle of a name") << u"мс"_s << QStringList{u"p-samsa"_s};
        // This is the Latin letter, found in "Latte", "Green tea" and "Samsa" but not in "Odd
        // one". The Cyrillic letter that looks the same would not match these names.
        QTest::newRow("several products") << u"a"_s << QStringList{u"p-latte"_s, u"p-tea"_s, u"p-samsa"_s};
        QTest::newRow("a gift certificate is never found") << u"gift"_s << QStringList();
        // Would match only if the names were joined into one text before searching.
        QTest::newRow("not across two names") << u"латтеlatte"_s << QStringList();
        QTest::newRow("a null name is no text") << u"odd"_s << QStringList{u"p-odd"_s};
        QTest::newRow("nothing") << u"борщ"_s << QStringList();
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        ReturnProductList list;
        list.setProducts(menuProducts());
        list.setQuery(query);
        QCOMPARE(shownIds(list), ids);
        // The query is handed back as typed, blanks included, though matching trims it.
        QCOMPARE(list.query(), query);
        // Counts what can be returned whatever the query: five products less the gift certificate.
        QCOMPARE(list.productCount(), 4);
        for (int row = 0; row < list.rowCount(); ++row)
            QCOMPARE(list.product(row).id, ids[row]);
    }

    // New products keep the query in force.
    void productsAfterTheQuery()
    {
        ReturnProductList list;
        list.setQuery(u"чай"_s);
        // No products yet, so the query has nothing to match; it must still apply once they
        // arrive.
        QCOMPARE(list.rowCount(), 0);
        list.setProducts(menuProducts());
        QCOMPARE(shownIds(list), QStringList{u"p-tea"_s});
        QCOMPARE(list.index(0).data(ReturnProductList::PriceRole).toString(), u"1"_s);
    }
};

VELK_TEST(ReturnProductListTest)

#include "return_product_list_test.moc"
