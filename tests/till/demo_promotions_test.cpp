#include "await.h"
#include "demo_till.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/menu/menu.h"
#include "core/service/service_client.h"
#include "core/service/sign_in_requests.h"
#include "standin.h"
#include "till/order/promotions.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;

// The stand-in's snapshot serves the location's promotions, so the demo till
// forms its combo, gives its gift and offers its suggestion.
class DemoPromotionsTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service;

    // Returns null when the fetch brings no body, which the caller checks before using the menu.
    // The result is shared because the pricing context holds it too.
    std::shared_ptr<Menu> fetchMenu()
    {
        ServiceClient api(u"loc-center"_s);
        const MenuFetch fetched = velktest::await(SignInRequests(api).fetchMenuRaw(std::nullopt));
        if (!fetched.body)
            return nullptr;
        return std::make_shared<Menu>(Menu::fromJson(json::parse(*fetched.body)));
    }

    // Builds a line at the product's base price with no promotion on it, so a mark found later
    // comes from the engine.
    static OrderLine plain(const Menu &menu, const QString &productId, int qty)
    {
        const MenuProduct &product = menuProduct(menu, productId);
        OrderLineOptions options;
        options.qty = qty;
        return OrderLine(product, product.basePrice, options);
    }

private slots:
    void initTestCase() { QVERIFY(m_service.listen()); }

    void seededPromotionsWork()
    {
        InstalledStores stores;
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(u"loc-center"_s, QString()));

        const auto menu = fetchMenu();
        QVERIFY(menu);
        QStringList kinds;
        for (const MenuPromotion &promotion : menu->promotions)
            kinds.append(promotion.kind);
        // Pins both the kinds and their order; the checks below index the gift as 1 and the
        // suggestion as 2.
        QCOMPARE(kinds, (QStringList{u"combo"_s, u"gift"_s, u"suggest"_s}));
        QVERIFY(menu->promotions[1].minSubtotal);
        QVERIFY(!menu->promotions[2].triggerProductIds.isEmpty());

        // Two breakfasts and a samsa: the samsa brings the tea offer, and two
        // combo sets at 80 000 leave the gift's 100 000 within half.
        TillOrder order(1, QDateTime());
        order.lines = {plain(*menu, u"p-latte"_s, 2), plain(*menu, u"p-croissant"_s, 2),
                       plain(*menu, u"p-samsa"_s, 1)};
        const PricingContext pricing{.menu = menu, .at = QDateTime()};
        // Changes the order in place. The samsa, added last, comes out first, because the combo's
        // lines now stand after the untouched one.
        applyAutoPromotions(order, menu->promotions, *menu, pricing);
        QStringList marks;
        // Each mark is the product id, "#" and the promotion id, so "p-samsa#" means no promotion
        // took that line.
        for (const OrderLine &line : order.lines)
            marks.append(line.product.id + u'#' + line.promotionId.value_or(QString()));
        QCOMPARE(marks, (QStringList{u"p-samsa#"_s, u"p-latte#promo-breakfast"_s,
                                     u"p-croissant#promo-breakfast"_s}));
        const QList<GiftHint> hints = giftHints(order, menu->promotions);
        QCOMPARE(hints.size(), 1);
        // Amounts are in minor units: 10 000 000 less 8 000 000 for the combos and 900 000 for the
        // samsa leaves 1 100 000, or 11 000 in whole units.
        QCOMPARE(hints[0].missing, qint64(10'000'000 - 8'000'000 - 900'000));
        const auto offers = visiblePromotions(menu->promotions, cartProductIds(order));
        // Only the suggestion shows up as an offer; the combo and the gift are not listed.
        QCOMPARE(offers.size(), 1);
        QCOMPARE(offers[0].id, u"promo-tea"_s);
    }
};

VELK_TEST(DemoPromotionsTest)
#include "demo_promotions_test.moc"
