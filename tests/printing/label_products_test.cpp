/*
 * Checks the product list of the labels screen together with the filter that searches it. Products
 * go into the list model, the filter sits on top and narrows its rows by the query, and the tests
 * read the product ids back through the filter. A code made on the screen is stored in the list,
 * and the filter has to notice it without the model being reset. No service or screen is involved.
 */
#include "paper_fixture.h"
#include "test_main.h"

#include "printing/label_product_filter.h"
#include "printing/label_product_list.h"

#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::printing;
using namespace paper;
using namespace Qt::StringLiterals;

namespace {

// Four products chosen so that a query tells them apart. Cheese has the barcode and a name in
// three languages, the card is the one to be left out, and the order here is the order the tests
// expect in the rows.
QList<MenuProduct> labelSampleProducts()
{
    MenuProduct cheese = product(u"p-cheese"_s, u"Сыр гауда"_s, u"Gouda cheese"_s, 12000000);
    // Replaces the two names given above with three, for the search in Uzbek.
    cheese.name = names(u"Сыр гауда"_s, u"Gouda cheese"_s, u"Gauda pishlogʻi"_s);
    cheese.barcode = u"2012345678903"_s;
    MenuProduct water = product(u"p-water"_s, u"Вода"_s, u"Water"_s, 500000);
    MenuProduct card = product(u"p-card"_s, u"Сертификат"_s, u"Gift card"_s, 10000000);
    card.isGiftCertificate = true;
    MenuProduct olives = product(u"p-olives"_s, u"Оливки"_s, u"Olives"_s, 15000);
    return {cheese, water, card, olives};
}

QStringList labelShownIds(const LabelProductFilter &filter)
{
    // Reads through the filter, not the list, so hidden rows are absent and the order is the one
    // shown.
    QStringList out;
    for (int row = 0; row < filter.rowCount(); ++row)
        out.append(filter.index(row, 0).data(LabelProductList::ProductRole).toString());
    return out;
}

} // namespace

// The labels screen's list: gift certificates left out, the search over every
// translation and the barcode, and a barcode made on the screen.
class LabelProductsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Spaces around the query and letter case do not count, and a blank query shows everything but
    // the gift card. A part of the barcode is enough: 345678 lies inside 2012345678903. The query
    // with a line break must find nothing, although both of its halves are names of the cheese,
    // because a match may not run from one name into the next.
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{u"p-cheese"_s, u"p-water"_s, u"p-olives"_s};
        QTest::newRow("empty") << u""_s << all;
        QTest::newRow("blank") << u"   "_s << all;
        QTest::newRow("russian, any case") << u"  СЫР "_s << QStringList{u"p-cheese"_s};
        QTest::newRow("english") << u"water"_s << QStringList{u"p-water"_s};
        QTest::newRow("uzbek") << u"pishlogʻ"_s << QStringList{u"p-cheese"_s};
        QTest::newRow("barcode part") << u"345678"_s << QStringList{u"p-cheese"_s};
        QTest::newRow("across two names") << u"гауда\ngouda"_s << QStringList{};
        QTest::newRow("gift card") << u"сертификат"_s << QStringList{};
        QTest::newRow("nothing") << u"хлеб"_s << QStringList{};
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        LabelProductList list;
        list.setProducts(labelSampleProducts());
        LabelProductFilter filter(&list);
        filter.setQuery(query);
        QCOMPARE(labelShownIds(filter), shown);
    }

    // Queries typed one after another, longer, shorter and changed: each
    // keystroke shows what that query alone would, whatever came before.
    void typing_data()
    {
        // Rows pick steps where narrowing the previous result would go wrong. After "вода" only
        // water is left, yet "о" must bring the olives back, since it occurs in both names.
        // Likewise "goda" finds nothing, and "olives" must then search the whole list again.
        QTest::addColumn<QStringList>("queries");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("typed on") << QStringList{u"о"_s, u"ол"_s, u"оли"_s} << QStringList{u"p-olives"_s};
        QTest::newRow("backspaced to empty") << QStringList{u"оли"_s, u"ол"_s, u"о"_s, u""_s}
                                             << QStringList{u"p-cheese"_s, u"p-water"_s, u"p-olives"_s};
        QTest::newRow("backspaced, widening again")
            << QStringList{u"water"_s, u"wate"_s, u"wat"_s, u"wa"_s, u"w"_s} << QStringList{u"p-water"_s};
        QTest::newRow("shorter, then another letter")
            << QStringList{u"вод"_s, u"во"_s, u"в"_s, u"ва"_s} << QStringList{};
        QTest::newRow("widened by a shorter query")
            << QStringList{u"вода"_s, u"о"_s} << QStringList{u"p-water"_s, u"p-olives"_s};
        QTest::newRow("changed in the middle")
            << QStringList{u"gouda"_s, u"goda"_s, u"olives"_s} << QStringList{u"p-olives"_s};
        QTest::newRow("same needle, other spaces")
            << QStringList{u"water"_s, u" water "_s} << QStringList{u"p-water"_s};
        QTest::newRow("nothing, then something")
            << QStringList{u"хлеб"_s, u"х"_s, u""_s, u"2012"_s} << QStringList{u"p-cheese"_s};
    }

    void typing()
    {
        QFETCH(QStringList, queries);
        QFETCH(QStringList, shown);
        LabelProductList list;
        list.setProducts(labelSampleProducts());
        LabelProductFilter filter(&list);
        // One filter takes all the queries in turn and only the last result is checked, so
        // anything left over from an earlier query would show there.
        for (const QString &query : queries)
            filter.setQuery(query);
        QCOMPARE(labelShownIds(filter), shown);
    }

    // A new menu shows the rows of the query typed, among the new products.
    void newProductsKeepTheQuery()
    {
        LabelProductList list;
        list.setProducts(labelSampleProducts());
        LabelProductFilter filter(&list);
        filter.setQuery(u"о"_s);
        QList<MenuProduct> products = labelSampleProducts();
        // Without the cheese the remaining products move up a row, so a result remembered by row
        // number would now point at the wrong ones.
        products.removeFirst();
        list.setProducts(products);
        QCOMPARE(labelShownIds(filter), (QStringList{u"p-water"_s, u"p-olives"_s}));
        // Clearing the query shows the new products in full, and the cheese of the old list must
        // not come back.
        filter.setQuery(u""_s);
        QCOMPARE(labelShownIds(filter), (QStringList{u"p-water"_s, u"p-olives"_s}));
    }

    // A code made on the screen stands in for the product's own, shows in
    // the row and is searchable at once, without resetting the rows.
    void generated()
    {
        LabelProductList list;
        list.setProducts(labelSampleProducts());
        LabelProductFilter filter(&list);
        // The query is typed before the code exists, so the row can appear later only if the
        // filter looks at it again.
        filter.setQuery(u"2099"_s);
        QVERIFY(labelShownIds(filter).isEmpty());
        // Created after setProducts(), so that filling the list is not counted as a reset.
        QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
        list.setGenerated(u"p-water"_s, u"2099999999994"_s);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(labelShownIds(filter), QStringList{u"p-water"_s});
        // Water has no barcode of its own in the sample, so the value can come only from the code
        // made above.
        QCOMPARE(list.barcodeOf(list.product(list.rowOf(u"p-water"_s))), u"2099999999994"_s);
        QCOMPARE(filter.index(0, 0).data(LabelProductList::BarcodeRole).toString(), u"2099999999994"_s);
        // The code belongs to one product id; the olives still have none.
        QCOMPARE(list.barcodeOf(list.product(list.rowOf(u"p-olives"_s))), std::nullopt);
    }
};

VELK_TEST(LabelProductsTest)
#include "label_products_test.moc"
