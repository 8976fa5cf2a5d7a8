/*
 * Checks which payment methods a till offers, which one it starts with and what name it shows for
 * a key. Each table row describes a menu as "key=label" pairs; menuWith() turns them into an
 * optional Menu and ptr() passes it on as the pointer the functions take, null standing for no
 * menu. The label rows also pick a language, since built-in names are translated and names given
 * by the location are not. The last test takes its menu from the shared store, which must not have
 * loaded one in this process.
 */
#include "test_main.h"

#include "core/menu/menu.h"
#include "i18n/l.h"
#include "printing/payment_methods.h"
#include "sync/offline_store.h"

#include <QTest>

#include <optional>

using namespace velk;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;

namespace {

// "key=label" pairs, as the snapshot lists them.
template <typename Entry> QList<Entry> entries(const QStringList &pairs)
{
    // Splits at the first '=', so a label may hold further ones, and blanks are kept: "cash=Cash "
    // gives the key "cash" and the label "Cash " with its trailing blank. Entry must be buildable
    // from two strings, key first.
    QList<Entry> out;
    for (const QString &pair : pairs) {
        const qsizetype at = pair.indexOf(u'=');
        out.append({pair.left(at), pair.mid(at + 1)});
    }
    return out;
}

// None for "no menu loaded".
std::optional<Menu> menuWith(bool loaded, const QStringList &methods, const QStringList &aggregators = {})
{
    // No menu and a menu with empty lists are separate inputs, and the tables cover both.
    if (!loaded)
        return std::nullopt;
    Menu menu;
    menu.paymentMethods = entries<PaymentMethodOption>(methods);
    menu.aggregators = entries<SalesAggregator>(aggregators);
    return menu;
}

// The pointer leads into the caller's optional, so that optional has to stay alive while the
// pointer is used; the tests keep it in a local variable.
const Menu *ptr(const std::optional<Menu> &menu)
{
    return menu ? &*menu : nullptr;
}

} // namespace

class PaymentMethodsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A menu that lists methods decides the keys and their order; otherwise the fixed four apply.
    // The default is cash if it is among the keys, and the first key if not.
    void keys_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("defaultKey");
        const QStringList fixed{"cash", "card_terminal", "payme", "click"};
        QTest::newRow("no menu") << false << QStringList{} << fixed << "cash";
        QTest::newRow("a menu without methods") << true << QStringList{} << fixed << "cash";
        // Methods the menu leaves out are not added from the fixed list. Without cash the default
        // falls to the first key, card_terminal.
        QTest::newRow("card and payme only") << true << QStringList{"card_terminal=Карта", "payme=Payme"}
                                             << QStringList{"card_terminal", "payme"} << "card_terminal";
        // Cash is second here and still becomes the default, ahead of uzcard.
        QTest::newRow("cash wherever it stands")
            << true << QStringList{"uzcard=Uzcard", "cash=Касса"} << QStringList{"uzcard", "cash"} << "cash";
        QTest::newRow("own keys in menu order")
            << true << QStringList{"humo=Humo", "uzcard=Uzcard"} << QStringList{"humo", "uzcard"} << "humo";
    }
    void keys()
    {
        QFETCH(bool, loaded);
        QFETCH(QStringList, methods);
        QFETCH(QStringList, keys);
        QFETCH(QString, defaultKey);
        const auto menu = menuWith(loaded, methods);
        QCOMPARE(activePaymentMethodKeys(ptr(menu)), keys);
        QCOMPARE(defaultPaymentMethodKey(ptr(menu)), defaultKey);
    }

    // The rows follow the order of lookup: an aggregator's name first, then the menu's method,
    // then the built-in name, and finally the key itself. A method's label that equals a built-in
    // name counts as not renamed and is shown in the language asked for.
    void label_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<QStringList>("aggregators");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        const QStringList none;
        QTest::newRow("no menu: built-in card in English") << false << none << none << "en"
                                                           << "card_terminal"
                                                           << "Card";
        QTest::newRow("no menu: built-in cash in Russian") << false << none << none << "ru"
                                                           << "cash"
                                                           << "Наличные";
        // "Наличные" is the Russian built-in name for cash, so the location has not renamed it and
        // an Uzbek record shows "Naqd".
        QTest::newRow("default Russian name shown in Uzbek")
            << true << QStringList{"cash=Наличные"} << none << "uz"
            << "cash"
            << "Naqd";
        QTest::newRow("default English name shown in Russian")
            << true << QStringList{"card_terminal=Card"} << none << "ru"
            << "card_terminal"
            << "Карта";
        // The stored label may be the built-in name of any supported language tried here, not just
        // of the one shown: Uzbek "Naqd" turns into Spanish "Efectivo".
        QTest::newRow("default name in another language's record")
            << true << QStringList{"cash=Naqd"} << none << "es"
            << "cash"
            << "Efectivo";
        // "Касса 1" matches no built-in name, so it is the location's own and stays untranslated
        // in each language.
        QTest::newRow("renamed cash keeps its name in Uzbek")
            << true << QStringList{"cash=Касса 1"} << none << "uz"
            << "cash"
            << "Касса 1";
        QTest::newRow("renamed cash keeps its name in English")
            << true << QStringList{"cash=Касса 1"} << none << "en"
            << "cash"
            << "Касса 1";
        // A small first letter is enough to make the label differ from "Наличные", so it is kept
        // as a custom name and not turned into "Cash".
        QTest::newRow("defaults compare exactly: case")
            << true << QStringList{"cash=наличные"} << none << "en"
            << "cash"
            << "наличные";
        // The trailing blank makes this a custom name too, and it comes back untrimmed.
        QTest::newRow("defaults compare exactly: blanks") << true << QStringList{"cash=Cash "} << none << "ru"
                                                          << "cash"
                                                          << "Cash ";
        QTest::newRow("payme under its default") << true << QStringList{"payme=Payme"} << none << "en"
                                                 << "payme"
                                                 << "Payme";
        QTest::newRow("payme renamed") << true << QStringList{"payme=Payme QR"} << none << "en"
                                       << "payme"
                                       << "Payme QR";
        // The menu is loaded but has no entry for the key, so the built-in name fills in as it
        // does without a menu.
        QTest::newRow("click without a menu entry") << true << none << none << "uz"
                                                    << "click"
                                                    << "Click";
        QTest::newRow("aggregator wins over a method")
            << true << QStringList{"glovo=Glovo card"} << QStringList{"glovo=Glovo"} << "ru"
            << "glovo"
            << "Glovo";
        // The method's label alone would be shown as the cash name; the aggregator with the same
        // key is looked up before it and replaces it.
        QTest::newRow("aggregator wins over a built-in key")
            << true << QStringList{"cash=Наличные"} << QStringList{"cash=Курьер"} << "ru"
            << "cash"
            << "Курьер";
        // Duplicate keys are not merged or rejected: the earlier entry gives the label.
        QTest::newRow("the first of equal keys")
            << true << QStringList{"humo=Humo", "humo=Humo 2"} << none << "ru"
            << "humo"
            << "Humo";
        // Prepayment is not among the four fixed keys a till offers, yet it has a built-in name in
        // each language, so old or special records can be labelled.
        QTest::newRow("prepayment in the record's language")
            << true << QStringList{"cash=Наличные"} << none << "uz"
            << "prepayment"
            << "Oldindan toʻlov";
        QTest::newRow("prepayment named by the location")
            << true << QStringList{"prepayment=Предоплата"} << none << "en"
            << "prepayment"
            << "Предоплата";
        // A key found nowhere is returned unchanged, so the reader sees something instead of an
        // empty label.
        QTest::newRow("unknown key as itself") << true << none << none << "en"
                                               << "bank_transfer"
                                               << "bank_transfer";
        QTest::newRow("unknown key without a menu") << false << none << none << "ru"
                                                    << "humo"
                                                    << "humo";
    }
    void label()
    {
        QFETCH(bool, loaded);
        QFETCH(QStringList, methods);
        QFETCH(QStringList, aggregators);
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, label);
        const auto menu = menuWith(loaded, methods, aggregators);
        QCOMPARE(paymentMethodLabel(l(language), key, ptr(menu)), label);
    }

    // Callers pass the store's menu; before any menu is loaded they get the
    // fixed keys and the built-in names.
    void storeWithoutMenu()
    {
        // The empty store is checked first, because the expectations below hold only while no menu
        // is loaded. get() on the empty shared pointer then gives the same null as ptr() does.
        const std::shared_ptr<const Menu> menu = OfflineStore::instance().menu();
        QVERIFY(!menu);
        QCOMPARE(activePaymentMethodKeys(menu.get()),
                 (QStringList{"cash", "card_terminal", "payme", "click"}));
        QCOMPARE(defaultPaymentMethodKey(menu.get()), QStringLiteral("cash"));
        QCOMPARE(paymentMethodLabel(l(u"en"), QStringLiteral("card_terminal"), menu.get()),
                 QStringLiteral("Card"));
    }
};

VELK_TEST(PaymentMethodsTest)

#include "payment_methods_test.moc"
