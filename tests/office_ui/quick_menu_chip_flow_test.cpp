#include "test_main.h"

#include "kit/fonts.h"
#include "office/ui/quick_menu_chip_flow.h"

#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

QList<QuickMenuChipFlow::Chip> chips(const QStringList &captions)
{
    QList<QuickMenuChipFlow::Chip> out;
    for (const QString &caption : captions)
        out.append({.id = u"p-"_s + caption, .caption = caption});
    return out;
}

// Where every entry of `flow` lies, as a flow shown these sections for the
// first time lays them out.
void expectFreshLayout(QuickMenuChipFlow &flow)
{
    QuickMenuChipFlow fresh(false);
    fresh.setFont(flow.font());
    fresh.resize(flow.width(), 10);
    fresh.setSections(flow.sections());
    QCOMPARE(flow.heightForWidth(flow.width()), fresh.heightForWidth(fresh.width()));
    for (int s = 0; s < flow.sections().size(); ++s) {
        for (int c = -1; c < flow.sections()[s].chips.size(); ++c)
            QCOMPARE(flow.entryRect(s, c), fresh.entryRect(s, c));
    }
}

} // namespace

// The flow keeps a section's measured chips while it is handed the very
// list again; whatever it keeps, it lays out as a flow that measures anew.
class QuickMenuChipFlowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keptMeasures()
    {
        const QList<QuickMenuChipFlow::Chip> hot = chips({u"Плов"_s, u"Лагман с говядиной"_s, u"Манты"_s});
        const QList<QuickMenuChipFlow::Chip> drinks =
            chips({u"Чай"_s, u"Кофе по-восточному с кардамоном и молоком"_s, u"Сок"_s});
        QuickMenuChipFlow flow(false);
        flow.resize(260, 10);
        flow.setSections(
            {{.caption = u"Горячее"_s, .chips = hot}, {.caption = u"Напитки"_s, .chips = drinks}});
        expectFreshLayout(flow);

        // One list kept, one shortened, one handed twice, one new.
        QList<QuickMenuChipFlow::Chip> fewerDrinks = drinks;
        fewerDrinks.removeAt(1);
        flow.setSections({{.caption = u"Горячее"_s, .chips = hot},
                          {.caption = u"Напитки"_s, .chips = fewerDrinks},
                          {.caption = u"Ещё раз"_s, .chips = hot},
                          {.caption = QString(), .chips = chips({u"Самса"_s})}});
        expectFreshLayout(flow);

        // Sections swapped: each keeps its own measures, not its place's.
        flow.setSections(
            {{.caption = u"Напитки"_s, .chips = drinks}, {.caption = u"Горячее"_s, .chips = hot}});
        expectFreshLayout(flow);

        // A larger font measures every chip again.
        kit::setFont(&flow, 22, 500);
        expectFreshLayout(flow);

        // Narrower than a chip: the chip is cut to the width.
        flow.resize(120, 10);
        expectFreshLayout(flow);
        QCOMPARE(flow.entryRect(0, 1).width(), 120);
    }
};

VELK_TEST(QuickMenuChipFlowTest)
#include "quick_menu_chip_flow_test.moc"
