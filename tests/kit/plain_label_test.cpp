/*
 * Shows labels made by plainLabel and wrappedLabel in a host window and checks through inkSide
 * where their text is drawn. Each row of sides_data gives a text, an alignment and a logical side;
 * sides runs the row in both layout directions, and expected turns the logical side into the word
 * to compare with. absoluteStays goes without that mapping, as its answer is the same in both
 * directions.
 */
#include "test_main.h"
#include "ui/ink_side.h"

#include "kit/plain_label.h"

#include <QLabel>
#include <QTest>

using namespace velk;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

enum class Side { Start, End, Centre };

QString expected(Side side, Qt::LayoutDirection direction)
{
    if (side == Side::Centre)
        return u"middle"_s;
    // Two yes/no answers are compared: Start in left-to-right is true == true, so left; End in
    // right-to-left is false == false, also left; Start in right-to-left differs, so right.
    const bool left = (side == Side::Start) == (direction == Qt::LeftToRight);
    return left ? u"left"_s : u"right"_s;
}

} // namespace

// QTest::addColumn takes only types declared to the meta-type system, and the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Side)

// A plain label puts its text at the interface's start or end whatever the
// script of the text, also after the interface turns to the other direction;
// centred and absolute alignments stay as asked.
class PlainLabelTest : public QObject
{
    Q_OBJECT
private slots:
    void sides_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment"); // 0: as made
        QTest::addColumn<bool>("wrapped");
        QTest::addColumn<Side>("side");

        // Without Qt::AlignAbsolute, Qt mirrors AlignRight in a right-to-left layout, so here it
        // means the end and not the right.
        const int end = int(Qt::AlignRight | Qt::AlignVCenter);
        const int centre = int(Qt::AlignCenter);
        for (const auto &[script, text] :
             {std::pair{"Cyrillic", u"Тип оплаты"_s}, std::pair{"Arabic", u"نقدًا"_s},
              std::pair{"figures", u"1 200 UZS"_s}}) {
            QTest::addRow("%s, as made", script) << text << 0 << false << Side::Start;
            QTest::addRow("%s, wrapped", script) << text << 0 << true << Side::Start;
            QTest::addRow("%s, at the end", script) << text << end << false << Side::End;
            QTest::addRow("%s, centred", script) << text << centre << false << Side::Centre;
        }
    }

    void sides()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(bool, wrapped);
        QFETCH(Side, side);
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QWidget host;
            host.setLayoutDirection(direction);
            host.resize(320, 40);
            QLabel *label = wrapped ? wrappedLabel(text, 16, 400, 0xff000000, &host)
                                    : plainLabel(text, 16, 400, 0xff000000, &host);
            // 0 leaves the alignment the maker gave the label, which is what the "as made" and
            // "wrapped" rows test.
            if (alignment)
                label->setAlignment(Qt::Alignment(alignment));
            label->setGeometry(0, 0, 320, 40);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            QCOMPARE(inkSide(*label), expected(side, direction));

            // The interface turns to the other direction while it shows.
            const Qt::LayoutDirection other =
                direction == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight;
            // The label is not made again, so a side worked out once at creation would fail here.
            host.setLayoutDirection(other);
            QCOMPARE(inkSide(*label), expected(side, other));
        }
    }

    // An absolute side is the caller's: it holds in both directions.
    void absoluteStays()
    {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QWidget host;
            host.setLayoutDirection(direction);
            host.resize(320, 40);
            QLabel *label = plainLabel(u"Тип оплаты"_s, 16, 400, 0xff000000, &host);
            label->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
            label->setGeometry(0, 0, 320, 40);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            QCOMPARE(inkSide(*label), u"left"_s);
        }
    }
};

VELK_TEST(PlainLabelTest)
#include "plain_label_test.moc"
