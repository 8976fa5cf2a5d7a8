#include "test_main.h"

#include "kit/edge_fade_scroll.h"
#include "kit/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>

using namespace velk;
using namespace velk::kit;

class EdgeFadeScrollTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installVelkTheme(*qApp); }

    // A child shown after the row was laid out (the office page's floor plan
    // button, shown once the menu arrives) gets its room in the layout the
    // row sits in, instead of staying scrolled out of sight.
    void childShownLaterGetsRoom()
    {
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *first = new QPushButton(QStringLiteral("Заказы"));
        auto *later = new QPushButton(QStringLiteral("Схема зала"));
        later->hide();
        auto *row = new EdgeFadeScroll({first, later}, Qt::black);
        layout->addWidget(row);
        layout->addStretch(1);
        window.resize(800, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int before = row->width();

        later->show();
        QTRY_VERIFY(row->width() >= before + later->width());
        const QPoint end = later->mapTo(row, QPoint(later->width() - 1, 0));
        QVERIFY(end.x() < row->width());
        QVERIFY(!row->rightFade());
    }
};

VELK_TEST(EdgeFadeScrollTest)
#include "edge_fade_scroll_test.moc"
