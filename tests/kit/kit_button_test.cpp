#include "test_main.h"

#include "kit/icons.h"
#include "kit/kit_button.h"

#include <QImage>
#include <QTest>

using namespace velk;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

// The columns of a button's face where its label colour (white on black)
// shows.
QList<bool> inkColumns(KitButton &button)
{
    const QImage image = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<bool> ink(image.width(), false);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink[x] = ink[x] || qGray(image.pixel(x, y)) > 128;
    return ink;
}

} // namespace

// A kit button with an icon before its label: the two centred as one, the
// icon on the side the text starts from.
class KitButtonTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void iconLeadsTheLabel_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void iconLeadsTheLabel()
    {
        QFETCH(Qt::LayoutDirection, direction);
        KitButton::Look look{.fill = Qt::black, .radius = 0};
        KitButton plain(u"Печать"_s, look);
        look.icon = icon::print;
        KitButton withIcon(u"Печать"_s, look);
        for (KitButton *button : {&plain, &withIcon}) {
            button->setLayoutDirection(direction);
            button->resize(400, 60);
        }
        QVERIFY(withIcon.sizeHint().width() > plain.sizeHint().width() + 24);

        const QList<bool> ink = inkColumns(withIcon);
        const qsizetype first = ink.indexOf(true);
        const qsizetype last = ink.lastIndexOf(true);
        QVERIFY(first > 0 && last > first);
        // Centred as one piece.
        QVERIFY2(std::abs((first - 0) - (ink.size() - 1 - last)) <= 4,
                 qPrintable(u"%1..%2"_s.arg(first).arg(last)));
        // The widest blank run inside the ink parts the icon from the label;
        // it lies on the side the text starts from.
        qsizetype gapAt = -1;
        qsizetype gapWidth = 0;
        for (qsizetype x = first, run = 0; x <= last; ++x) {
            run = ink[x] ? 0 : run + 1;
            if (run > gapWidth) {
                gapWidth = run;
                gapAt = x;
            }
        }
        QVERIFY(gapWidth >= 8);
        const bool nearStart = gapAt - first < (last - first) / 2;
        const bool nearEnd = last - gapAt < (last - first) / 2;
        QVERIFY(direction == Qt::LeftToRight ? nearStart : nearEnd);
        // The label alone is as wide as before; the icon adds to it.
        const QList<bool> plainInk = inkColumns(plain);
        QVERIFY(last - first > plainInk.lastIndexOf(true) - plainInk.indexOf(true) + 20);
    }
};

VELK_TEST(KitButtonTest)
#include "kit_button_test.moc"
