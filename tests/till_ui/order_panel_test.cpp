#include "../till/promotion_fixture.h"
#include "test_main.h"
#include "ui/widget_input.h"

#include "i18n/aggregators_l.h"
#include "i18n/l.h"
#include "till/ui/order/guest_header.h"
#include "till/ui/order/line_row.h"
#include "till/ui/order/order_panel.h"
#include "till/ui/order/panel_button.h"
#include "till/ui/order/total_row.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace velk;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;
using namespace promofixture;

namespace {

const QChar kMinus{0x2212};

struct Shown
{
    QStringList tools;
    QStringList enabledTools;
};

QStringList labels(const QList<PanelButton *> &buttons, bool onlyEnabled = false)
{
    QStringList out;
    for (const PanelButton *button : buttons) {
        if (!onlyEnabled || button->isEnabled())
            out.append(button->text());
    }
    return out;
}

// Each totals row as "label | amount", top to bottom.
QStringList totals(const OrderPanel &panel)
{
    QStringList out;
    for (const TotalRow *row : panel.totals())
        out.append(row->look().label + u" | "_s + row->look().amount);
    return out;
}

// What the line list shows, top to bottom: "# Гость 1 (сюда добавляются) x"
// for a header (x: its close button shows), the title for a line.
QStringList entries(const OrderPanel &panel)
{
    QStringList out;
    for (QWidget *widget : panel.entries()) {
        if (const auto *header = qobject_cast<GuestHeader *>(widget)) {
            QString text = u"# "_s + header->header().title;
            if (!header->header().note.isEmpty())
                text += u" ("_s + header->header().note + u')';
            if (header->closeButton()->isVisibleTo(header))
                text += u" x"_s;
            out.append(text);
        } else if (const auto *row = qobject_cast<LineRow *>(widget)) {
            out.append(row->row().title);
        }
    }
    return out;
}

// The fixture's order at a thousand times its prices, so that amounts read
// in whole units.
TillOrder priced(const QStringList &tokens, const QList<MenuPromotion> &promos = {})
{
    TillOrder o = order(tokens, promos);
    for (OrderLine &line : o.lines) {
        line.listPrice *= 1000;
        if (line.priceOverride)
            *line.priceOverride *= 1000;
    }
    return o;
}

} // namespace

// The order panel as a person reads it off the screen: tools, the channel
// row, the lines with their guest headers, the totals in order, the action
// bar's state, and the rows kept in place while the order changes.
class OrderPanelTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<OrderPanel> m_panel;
    TillOrder m_order = order({});
    OrderPanelView::Inputs m_inputs;
    QList<std::optional<QString>> m_channels; // each channel tapped
    QStringList m_taps;                       // every other control tapped

    void show()
    {
        m_inputs.order = &m_order;
        m_panel->setData(OrderPanelView::of(m_inputs), m_order, {}, *menu(), u"ru"_s);
        settle();
    }

private slots:
    void init()
    {
        m_order = order({});
        m_inputs = {.currency = u"UZS"_s, .cashierName = u"Анна"_s, .language = u"ru"_s};
        m_channels.clear();
        m_taps.clear();
        OrderPanelActions actions;
        actions.setChannel = [this](const std::optional<QString> &key) { m_channels.append(key); };
        actions.inc = [this] { m_taps.append(u"inc"_s); };
        actions.deleteLine = [this] { m_taps.append(u"delete"_s); };
        actions.hold = [this] { m_taps.append(u"hold"_s); };
        actions.discount = [this] { m_taps.append(u"discount"_s); };
        actions.tapLine = [this](const QString &id) { m_taps.append(u"line "_s + id); };
        actions.removeGuest = [this](int guest) {
            m_taps.append(u"remove guest "_s + QString::number(guest));
        };
        m_panel = std::make_unique<OrderPanel>(std::move(actions));
        m_panel->resize(420, 900);
        m_panel->show();
    }

    void cleanup() { m_panel.reset(); }

    // An empty order: the empty text instead of lines, no clear button, Hold
    // and the whole action bar dimmed, the discount row at "0"; Table and
    // Loyalty absent, not dimmed, without tables or loyalty.
    void emptyOrder()
    {
        show();
        QVERIFY(m_panel->emptyText()->isVisible());
        QCOMPARE(m_panel->emptyText()->text(), u"Чек пуст: нажмите на товар справа"_s);
        QVERIFY(!m_panel->lineList()->isVisible());
        QVERIFY(!m_panel->clearButton()->isVisible());
        QCOMPARE(labels(m_panel->visibleTools()),
                 (QStringList{u"Гость"_s, u"Сразу"_s, u"MIX"_s, u"Отложить"_s}));
        QCOMPARE(labels(m_panel->visibleTools(), true), (QStringList{u"Гость"_s, u"Сразу"_s, u"MIX"_s}));
        QVERIFY(labels(m_panel->lineActions(), true).isEmpty());
        QCOMPARE(totals(*m_panel), (QStringList{u"Скидка | 0"_s, u"Итого | 0 UZS"_s}));
        QVERIFY(!m_panel->channelRow()->isVisible());
        QCOMPARE(m_panel->orderName()->text(), u"Заказ 1"_s);

        m_inputs.hasTables = true;
        m_inputs.loyaltyOn = true;
        m_inputs.currentCourse = 2;
        m_order.table = MenuTable{.id = u"t-5"_s, .name = u"Стол 5"_s};
        m_order.customer =
            LoyaltyCustomer{.id = u"c"_s, .phone = u"+998"_s, .name = u"Ира"_s, .bonusBalance = 500'000};
        show();
        QCOMPARE(labels(m_panel->visibleTools()),
                 (QStringList{u"Гость"_s, u"2-й курс"_s, u"Стол 5"_s, u"Ира"_s, u"MIX"_s, u"Отложить"_s}));
        QVERIFY(m_panel->tool(OrderPanelView::Tool::Course)->look().highlighted);
        QVERIFY(!m_panel->tool(OrderPanelView::Tool::Guest)->look().highlighted);
        QCOMPARE(labels(m_panel->metas()).mid(1), (QStringList{u"Анна"_s, u"Стол 5"_s, u"1"_s, u"5 000"_s}));
    }

    // With aggregators the channel row shows the direct chip first, chosen
    // while the order has no source; a tap sets that chip's channel.
    void channelRow()
    {
        m_inputs.aggregators = {{u"wolt"_s, u"Wolt"_s}, {u"uzum"_s, u"Uzum Tezkor"_s}};
        show();
        QVERIFY(m_panel->channelRow()->isVisible());
        const QList<PanelButton *> chips = m_panel->channelChips();
        QCOMPARE(labels(chips), (QStringList{aggregatorsL().direct, u"Wolt"_s, u"Uzum Tezkor"_s}));
        QCOMPARE(chips[0]->objectName(), u"channel-direct"_s);
        QCOMPARE(chips[2]->objectName(), u"channel-uzum"_s);
        QVERIFY(chips[0]->look().highlighted && !chips[1]->look().highlighted);

        QTest::mouseClick(chips[1], Qt::LeftButton);
        QTest::mouseClick(chips[0], Qt::LeftButton);
        QCOMPARE(m_channels, (QList<std::optional<QString>>{u"wolt"_s, std::nullopt}));
        m_order.source = u"wolt"_s;
        show();
        QVERIFY(!chips[0]->look().highlighted && chips[1]->look().highlighted);
    }

    // Two tabs: both headers, the current one saying where new items go, an
    // empty one saying so; only a guest without lines has a close button.
    void guestHeaders()
    {
        m_order.guestTabs = 2;
        show();
        QCOMPARE(entries(*m_panel),
                 (QStringList{u"# Гость 1 (сюда добавляются) x"_s, u"# Гость 2 (пусто) x"_s}));

        m_order = order({u"A*1"_s, u"B*1/g2"_s, u"C*2"_s});
        m_order.guestTabs = 3;
        m_inputs.currentGuest = 2;
        show();
        QCOMPARE(entries(*m_panel),
                 (QStringList{u"# Гость 1"_s, u"Товар A"_s, u"Товар C"_s, u"# Гость 2 (сюда добавляются)"_s,
                              u"Товар B"_s, u"# Гость 3 (пусто) x"_s}));
        auto *third = qobject_cast<GuestHeader *>(m_panel->entries().last());
        QTest::mouseClick(third->closeButton(), Qt::LeftButton);
        QCOMPARE(m_taps, QStringList{u"remove guest 3"_s});

        m_order.guestTabs = 1;
        show();
        QCOMPARE(entries(*m_panel), (QStringList{u"Товар A"_s, u"Товар B"_s, u"Товар C"_s}));
    }

    void totalsInOrder_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("discountPercent");
        QTest::addColumn<qint64>("prepaid");
        QTest::addColumn<QStringList>("rows");

        const QString m = kMinus;
        QTest::newRow("promotion and discount: one subtotal")
            << QStringList{u"A*2@50#aab"_s, u"B*1"_s} << 10 << qint64(0)
            << QStringList{u"Подытог | 2 500"_s, u"Акция: Два A и B | "_s + m + u"1 000"_s,
                           u"Скидка 10% | "_s + m + u"150"_s, u"Итого | 1 350 UZS"_s};
        QTest::newRow("discount alone: subtotal below it")
            << QStringList{u"A*2"_s} << 10 << qint64(0)
            << QStringList{u"Скидка 10% | "_s + m + u"200"_s, u"Подытог | 2 000"_s, u"Итого | 1 800 UZS"_s};
        QTest::newRow("a line discount fills the row")
            << QStringList{u"A*2/disc"_s} << 0 << qint64(0)
            << QStringList{u"Скидка | "_s + m + u"200"_s, u"Подытог | 2 000"_s, u"Итого | 1 800 UZS"_s};
        QTest::newRow("deposit above the total shows the total")
            << QStringList{u"A*1"_s} << 0 << qint64(500'000)
            << QStringList{u"Скидка | 0"_s, u"Внесён депозит | "_s + m + u"1 000"_s, u"Итого | 1 000 UZS"_s};
        // A booking's guests seated before anything is ordered: the deposit
        // is there, but nothing of it is taken off yet.
        QTest::newRow("deposit on an empty order takes off nothing")
            << QStringList{} << 0 << qint64(500'000)
            << QStringList{u"Скидка | 0"_s, u"Внесён депозит | 0"_s, u"Итого | 0 UZS"_s};
    }

    void totalsInOrder()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, discountPercent);
        QFETCH(qint64, prepaid);
        QFETCH(QStringList, rows);
        m_order = priced(lines, promotions(R"([{"id":"aab","name":"Два A и B","kind":"combo"}])"));
        m_order.discountPercent = discountPercent;
        m_order.prepaid = prepaid;
        show();
        QCOMPARE(totals(*m_panel), rows);
        QTest::mouseClick(m_panel->totals()[rows.indexOf(QRegularExpression(u"^Скидка.*"_s))],
                          Qt::LeftButton);
        QCOMPARE(m_taps, QStringList{u"discount"_s});
    }

    // The action bar acts only while the selection is a line of the order.
    void actionBarFollowsTheSelection()
    {
        m_order = order({u"A*1"_s, u"B*1"_s});
        m_inputs.selectedLine = u"gone"_s;
        show();
        QVERIFY(labels(m_panel->lineActions(), true).isEmpty());
        QTest::mouseClick(m_panel->lineActions()[0], Qt::LeftButton);
        QVERIFY(m_taps.isEmpty());

        m_inputs.selectedLine = m_order.lines[1].id;
        show();
        QCOMPARE(labels(m_panel->lineActions(), true).size(), 6);
        QVERIFY(m_panel->lineActions().last()->look().destructive);
        QVERIFY(m_panel->row(m_order.lines[1].id)->row().selected);
        QVERIFY(m_panel->clearButton()->isVisible());
        QCOMPARE(labels(m_panel->visibleTools(), true).last(), u"Отложить"_s);
        QTest::mouseClick(m_panel->lineActions()[0], Qt::LeftButton);
        QTest::mouseClick(m_panel->lineActions()[5], Qt::LeftButton);
        QTest::mouseClick(m_panel->row(m_order.lines[0].id), Qt::LeftButton);
        QCOMPARE(m_taps, (QStringList{u"inc"_s, u"delete"_s, u"line "_s + m_order.lines[0].id}));
    }

    // Every sub-line of a row, in order; a weighed line shows no count.
    void rowSubLines()
    {
        m_order = priced({u"W*1/weigh"_s, u"A*2@80#g/note/disc/course"_s},
                         promotions(R"([{"id":"g","name":"Утро","kind":"gift"}])"));
        m_order.lines[1].modifiers = {ModifierOption{u"m"_s, NameMap::fromJson({{"ru", "Сироп"}}), 0}};
        show();
        const LineRow *weighed = m_panel->row(m_order.lines[0].id);
        QVERIFY(weighed->row().qty.isEmpty() && weighed->row().weighed);
        QCOMPARE(weighed->subLines(), QStringList{u"0,500 кг × 1 000 = 500"_s});
        const LineRow *gift = m_panel->row(m_order.lines[1].id);
        QCOMPARE(gift->subLines(),
                 (QStringList{u"Сироп, «без лука»"_s, kMinus + u"10%"_s, u"Подарок · Утро"_s}));
        QCOMPARE(gift->row().course, u"2-й курс"_s);
        QCOMPARE(gift->row().struck, u"2 000"_s);
        QCOMPARE(gift->row().amount, u"1 440"_s);
    }

    // A change touches only its own row; rows of lines that stay keep their
    // widgets and the list keeps its scroll position.
    void updatedInPlace()
    {
        QStringList tokens;
        for (int i = 0; i < 40; ++i)
            tokens.append(i % 2 ? u"A*1"_s : u"B*1"_s);
        m_order = order(tokens);
        show();
        QScrollBar *bar = m_panel->lineList()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 200);
        bar->setValue(200);
        QList<LineRow *> before;
        for (const OrderLine &line : m_order.lines)
            before.append(m_panel->row(line.id));

        m_order.lines[5].qty = 3;
        m_order.lines.removeAt(0);
        show();
        QCOMPARE(bar->value(), 200);
        QCOMPARE(m_panel->row(m_order.lines[4].id)->row().qty, u"3"_s);
        for (int i = 0; i < m_order.lines.size(); ++i)
            QCOMPARE(m_panel->row(m_order.lines[i].id), before[i + 1]);
        QCOMPARE(m_panel->entries().size(), 39);
    }
};

VELK_TEST(OrderPanelTest)
#include "order_panel_test.moc"
