/*
 * Checks the promotions page and its real form against a local test service, from the list through
 * editing to the request that is sent. A test opens a Shown, goes to the form through openForm(),
 * changes it by typing, picking or toggling chips, and taps save or delete. The outcome is then
 * read in three places: the service's request log, the toast, and the rows after the list has
 * loaded again. Scripted answers have to be in place before the request they are meant for, and
 * the menu before any page opens.
 */
#include "await.h"
#include "kit/press_ink.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"

#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_chip_flow.h"
#include "kit/office/office_field.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_search_picker.h"
#include "kit/office/office_segments.h"
#include "kit/office/office_table_rows.h"
#include "kit/text_block.h"
#include "kit/toggle_switch.h"
#include "office/editor_list.h"
#include "office/ui/menu_promotions_screen.h"
#include "office/ui/promotion_form.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kPromotionsLocation = u"loc-center"_s;
// Loading, saving and deleting share this path and differ by method; the delete adds its ids as a
// query.
const QString kPromotionsPath = u"/api/pos/loc-center/promotions"_s;

using PromotionKind = PromotionDraft::Kind;

// The whole body is compared as text, so key order and explicit nulls count: a field that is left
// out, or sent in another place, fails the test.
QString promotionDumped(const Json &value)
{
    return QString::fromStdString(value.dump());
}

} // namespace

// The promotions' list over the stand-in: the pattern's load with its own
// permission and texts.
class MenuPromotionsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Made in init() after the service is reset and dropped in cleanup(), so a location lives for
    // one test only.
    std::unique_ptr<StartedLocation> m_location;

    struct Shown : velktest::ShownPage<MenuPromotionsScreen>
    {
        explicit Shown(QStringList permissions)
            : ShownPage(new MenuPromotionsScreen(ServiceClient(kPromotionsLocation),
                                                 RosterUser{.id = u"u-owner"_s,
                                                            .role = u"owner"_s,
                                                            .permissions = std::move(permissions)},
                                                 u"Акции"_s),
                        QSize(1200, 800))
        {}
        // Null whenever something other than the form is on top, such as the delete question.
        // Tests that go on using the form therefore keep the pointer they got first.
        PromotionForm *form() const { return qobject_cast<PromotionForm *>(navigator->top()); }
        // Waits until the list is loaded and idle, since an index means nothing before that. No
        // index opens a new promotion; otherwise it counts in list order, so 2 is Чай к выпечке.
        void openForm(std::optional<qsizetype> index)
        {
            QTRY_COMPARE(page->showing(), u"list"_s);
            QTRY_VERIFY(!page->list()->isBusy());
            page->edit(index);
            QTRY_VERIFY(form());
        }
        // Name and kind label of each row. A missing sub line reads as empty text.
        QStringList rows() const
        {
            QStringList out;
            for (int i = 0; i < page->rows()->rowCount(); ++i)
                out.append(page->rows()->shown(i).cells[0].text + u" | "_s +
                           page->rows()->shown(i).options.sub.value_or(QString()));
            return out;
        }
        QString toast() const { return velktest::shownToastText(navigator); }
        // The click goes to the button's ink widget and not to the button itself.
        void tap(BarButton *button) const { QTest::mouseClick(button->ink(), Qt::LeftButton); }
    };

    // Matches by method and path without the query, so a DELETE with ids in its target is found
    // too.
    QList<standin::Request> sent(const QByteArray &method) const
    {
        return m_service.logFor(method, kPromotionsPath);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    // The forms' product pickers and chips read the till's menu: it is in
    // hand before a page opens.
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kPromotionsLocation);
        // The sync is awaited to its end, so the menu can be checked at once, without retrying.
        velktest::await(sync::OfflineStore::instance().sync());
        QVERIFY(sync::OfflineStore::instance().menu());
    }
    void cleanup() { m_location.reset(); }

    // The last column is the number of list requests: a role without the permission must cause
    // none, while a refused list has been asked for once.
    void states_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<int>("status"); // 0: the stand-in's own answer
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<int>("requests");
        QTest::newRow("an owner without promotions.manage")
            << QStringList{u"menu.manage"_s} << 0 << u"У вашей роли нет доступа к акциям"_s << false << 0;
        QTest::newRow("a refused list")
            << QStringList{u"promotions.manage"_s} << 403 << u"Нет связи с сервером"_s << true << 1;
        QTest::newRow("loaded") << QStringList{u"promotions.manage"_s} << 0 << QString() << false << 1;
    }

    // The no-access text sends nothing; the list reads every failure as a
    // lost connection, even a refusal with a text of its own.
    void states()
    {
        QFETCH(QStringList, permissions);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(bool, retry);
        QFETCH(int, requests);
        // The answer carries a text of its own, Закрыто, so the test can tell that the page shows
        // its general message instead.
        if (status)
            m_service.script("GET", kPromotionsPath, {.status = status, .body = R"({"error":"Закрыто"})"});
        Shown shown(std::move(permissions));
        // Both conditions must hold before the requests are counted, or a load still on its way
        // could be missed.
        QTRY_VERIFY(shown.page->showing() != u"loading"_s && !shown.page->list()->isBusy());
        QCOMPARE(m_service.count("GET", kPromotionsPath), requests);
        if (error.isEmpty()) {
            QCOMPARE(shown.page->showing(), u"list"_s);
            // The row count is compared with the loaded promotions and then with zero, because two
            // empty lists would be equal as well.
            QCOMPARE(shown.page->rows()->rowCount(), int(shown.page->promotions().size()));
            QVERIFY(shown.page->rows()->rowCount() > 0);
            return;
        }
        QCOMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(shown.page->loadError()->message(), error);
        QCOMPARE(bool(shown.page->loadError()->retryButton()), retry);
    }

    // The seed's rows with their kind labels: a kind of its own reads as a
    // suggestion; a switched-off promotion is grey.
    void rows()
    {
        Shown shown({u"promotions.manage"_s});
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        QCOMPARE(shown.rows(),
                 (QStringList{u"Завтрак: латте и круассан | Комбо"_s, u"Самса в подарок | Подарок"_s,
                              u"Чай к выпечке | Предложение"_s, u"Счастливый час | Предложение"_s}));
        // Key 0 is the name cell. Only the switched-off promotion, last in the seed, has a colour
        // set there.
        QVERIFY(!shown.page->rows()->shown(0).options.colors.contains(0));
        QVERIFY(shown.page->rows()->shown(3).options.colors.contains(0));
    }

    // A new promotion is an active gift, saved with a name and a product;
    // switched to a combo its gift fields stay in the form but not in the
    // body.
    void newGiftThenCombo()
    {
        Shown shown({u"promotions.manage"_s});
        shown.openForm(std::nullopt);
        PromotionForm *form = shown.form();
        QVERIFY(!form->deleteButton());
        // Focus may come only after the form is on screen, so it is waited for.
        QTRY_VERIFY(form->nameEdit()->hasFocus());
        QCOMPARE(form->kindChoice()->selected().toInt(), int(PromotionKind::Gift));
        QCOMPARE(form->kindCaption()->text(), u"при сумме заказа от X дарим товар"_s);
        QVERIFY(form->activeSwitch()->isChecked());
        QVERIFY(form->minSubtotalField()->isVisibleTo(form));
        QVERIFY(form->productField()->isVisibleTo(form));
        QVERIFY(!form->rewardPriceField()->isVisibleTo(form));
        QVERIFY(!form->chips()->isVisibleTo(form));
        // A gift needs both a name and a product: save stays off here and after the name alone,
        // and comes on once the product is picked.
        QVERIFY(!form->saveButton()->isActive());
        typeText(form->nameEdit(), u"Подарок к обеду"_s);
        QVERIFY(!form->saveButton()->isActive());
        form->pickProduct(u"p-samsa"_s);
        QCOMPARE(form->productPicker()->shownText(), u"Самса"_s);
        QVERIFY(form->saveButton()->isActive());
        // Typed in whole units and kept in hundredths: 50000 shows as 50 000 and goes into the
        // draft as 5000000.
        typeText(form->minSubtotalEdit(), u"50000"_s);
        QCOMPARE(form->minSubtotalEdit()->text(), u"50 000"_s);
        QCOMPARE(promotionDumped(form->draft().fields()["minSubtotal"]), u"5000000"_s);

        form->setKind(PromotionKind::Combo);
        QCOMPARE(form->kindCaption()->text(), u"набор товаров по специальной цене"_s);
        QVERIFY(!form->minSubtotalField()->isVisibleTo(form));
        QVERIFY(!form->productField()->isVisibleTo(form));
        QVERIFY(form->rewardPriceField()->isVisibleTo(form));
        QVERIFY(form->chips()->isVisibleTo(form));
        // The name is still there, but a combo has its own requirements, so save goes off again
        // until they are met.
        QVERIFY(!form->saveButton()->isActive());
        form->toggleChip(u"p-latte"_s);
        form->toggleChip(u"p-croissant"_s);
        // Zero is a valid combo price: save comes on, and the body carries 0 and not null.
        typeText(form->rewardPriceEdit(), u"0"_s);
        QVERIFY(form->saveButton()->isActive());
        shown.tap(form->saveButton());
        QTRY_COMPARE(sent("POST").size(), 1);
        // The gift's sum and product were filled in, yet both go out as null because the kind is
        // now combo. The chips keep the order they were tapped in, and there is no id since the
        // promotion is new.
        QCOMPARE(
            promotionDumped(sent("POST")[0].json()),
            uR"({"userId":"u-owner","name":"Подарок к обеду","kind":"combo","isActive":true,"minSubtotal":null,)"
            uR"("triggerProductIds":[],"rewardProductId":null,"rewardPrice":0,"comboProductIds":["p-latte","p-croissant"]})"_s);
        // The four seeded rows and the new one, which appear only once the list has loaded again
        // after the save.
        QTRY_COMPARE(shown.rows().size(), 5);
        QCOMPARE(shown.rows().last(), u"Подарок к обеду | Комбо"_s);
    }

    // The chips: one search for both lists, a chosen product stays whatever
    // the search, a chip switched off and on goes to the end.
    void chips()
    {
        Shown shown({u"promotions.manage"_s});
        shown.openForm(2);
        PromotionForm *form = shown.form();
        QCOMPARE(form->kindChoice()->selected().toInt(), int(PromotionKind::Suggest));
        OfficeChipFlow *chips = form->chips();
        QVERIFY(chips->shownValues().size() > 10);
        form->chipSearch()->editor()->setText(u"ЛИМОНАД"_s);
        // The search ignores case. Samsa and croissant do not match it but are this promotion's
        // chosen triggers, so they stay in front of the two lemonades.
        QTRY_COMPARE(chips->shownValues(),
                     (QStringList{u"p-samsa"_s, u"p-croissant"_s, u"p-lemonade"_s, u"p-mint-lemonade"_s}));
        // Lemonade joins the end of the chosen ones, then samsa leaves them, so croissant and
        // lemonade remain. No longer chosen and not matching, samsa also disappears from the chips
        // shown.
        chips->toggle(u"p-lemonade"_s);
        chips->toggle(u"p-samsa"_s);
        QCOMPARE(form->draft().triggerIds(), (QStringList{u"p-croissant"_s, u"p-lemonade"_s}));
        QCOMPARE(chips->shownValues(),
                 (QStringList{u"p-croissant"_s, u"p-lemonade"_s, u"p-mint-lemonade"_s}));
        // Switching croissant off leaves lemonade alone; switching it on again appends it, so the
        // order turns round.
        chips->toggle(u"p-croissant"_s);
        chips->toggle(u"p-croissant"_s);
        QCOMPARE(form->draft().triggerIds(), (QStringList{u"p-lemonade"_s, u"p-croissant"_s}));
        // The combo's chips under the same search.
        form->setKind(PromotionKind::Combo);
        // The combo has its own chosen list, still empty here. The croissant chosen as a trigger
        // is therefore not carried over, and only the matches show.
        QCOMPARE(chips->shownValues(), (QStringList{u"p-lemonade"_s, u"p-mint-lemonade"_s}));
        // A tap on a painted chip toggles it.
        const QRect chip = chips->chipRect(u"p-mint-lemonade"_s);
        // An empty rectangle would send the click to no chip. The rectangle is in viewport
        // coordinates, so the viewport is what gets clicked.
        QVERIFY(!chip.isEmpty());
        QTest::mouseClick(chips->viewport(), Qt::LeftButton, {}, chip.center());
        QCOMPARE(form->draft().comboIds(), QStringList{u"p-mint-lemonade"_s});
        QVERIFY(form->saveButton()->isActive());
        shown.tap(form->saveButton());
        QTRY_COMPARE(sent("POST").size(), 1);
        // The id marks a change to an existing promotion. The price was never typed and comes from
        // the promotion as opened, while the two triggers still chosen in the form go out as an
        // empty list.
        QCOMPARE(
            promotionDumped(sent("POST")[0].json()),
            uR"({"userId":"u-owner","id":"promo-tea","name":"Чай к выпечке","kind":"combo","isActive":true,)"
            uR"("minSubtotal":null,"triggerProductIds":[],"rewardProductId":null,"rewardPrice":800000,)"
            uR"("comboProductIds":["p-mint-lemonade"]})"_s);
        // The list loads again after the save, and that load ends here.
        QTRY_COMPARE(sent("GET").size(), 2);
        QTRY_VERIFY(!shown.page->list()->isBusy());
    }

    // An answer without the saved promotion is no connection; the list
    // stays without a reload.
    void answerWithoutThePromotion()
    {
        m_service.script("POST", kPromotionsPath, {.body = R"({"ok":true})"});
        Shown shown({u"promotions.manage"_s});
        // An existing promotion is saved unchanged, so nothing but the scripted answer can lead to
        // the toast.
        shown.openForm(1);
        shown.tap(shown.form()->saveButton());
        QTRY_COMPARE(shown.toast(), u"Нет связи с сервером"_s);
        // The list must be idle before the requests are counted, so that a reload started by
        // mistake would show up as a second GET.
        QTRY_VERIFY(!shown.page->list()->isBusy());
        QCOMPARE(sent("GET").size(), 1);
    }

    // The delete question names the promotion as typed; confirmed, it is
    // deleted and the list loads again.
    void deletePromotion()
    {
        Shown shown({u"promotions.manage"_s});
        shown.openForm(2);
        PromotionForm *form = shown.form();
        // Taken with the form already open, so one level more means the question lies over the
        // form.
        const int depth = shown.navigator->depth();
        shown.tap(form->deleteButton());
        QTRY_COMPARE(shown.navigator->depth(), depth + 1);
        bool asked = false;
        // The question is looked for among all labels on top, and one match is enough; the message
        // below it has an object name and is found directly.
        for (QLabel *label : shown.navigator->top()->findChildren<QLabel *>())
            asked = asked || label->text() == u"Удалить «Чай к выпечке»?"_s;
        QVERIFY(asked);
        QCOMPARE(shown.navigator->top()->findChild<TextBlock *>(u"confirmMessage"_s)->text(),
                 u"Подсказка на кассе пропадёт."_s);
        shown.topButton(u"Удалить"_s)->click();
        QTRY_COMPARE(sent("DELETE").size(), 1);
        // The promotion and the user travel in the query, so the whole target is compared and not
        // just the path.
        QCOMPARE(sent("DELETE")[0].target,
                 QByteArray("/api/pos/loc-center/promotions?id=promo-tea&userId=u-owner"));
        // Of the four seeded rows three are left once the list has loaded again.
        QTRY_COMPARE(shown.rows().size(), 3);
    }
};

VELK_TEST(MenuPromotionsScreenTest)
#include "menu_promotions_screen_test.moc"
