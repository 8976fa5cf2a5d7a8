#include "test_main.h"

#include "kit/screen_places.h"

#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

QStringList g_placesLog;
QtMessageHandler g_placesOtherLogs = nullptr;

void keepPlacesLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArrayView(context.category) == "velk.screen")
        g_placesLog.append(message);
    else if (g_placesOtherLogs)
        g_placesOtherLogs(type, context, message);
}

QString lastPlaces()
{
    return g_placesLog.isEmpty() ? QString() : g_placesLog.last();
}

// Where the window draws the widget's centre, as the line writes it.
QString at(const QWidget *widget)
{
    const QPoint centre = widget->mapTo(widget->window(), widget->rect().center());
    return u"@%1,%2"_s.arg(centre.x()).arg(centre.y());
}

// A page that paints its own entries: two chips near its top, one far down.
class PaintedChips : public QWidget
{
public:
    const QList<ScreenPlaces::Entry> chips{{u"p-tea"_s, QRect(10, 10, 80, 30)},
                                           {u"p-samsa"_s, QRect(100, 10, 80, 30)},
                                           {u"p-plov"_s, QRect(10, 500, 80, 30)}};

    QList<ScreenPlaces::Entry> chipsIn(const QRect &area) const
    {
        QList<ScreenPlaces::Entry> out;
        for (const ScreenPlaces::Entry &chip : chips) {
            if (chip.rect.intersects(area))
                out.append(chip);
        }
        return out;
    }

    // Where the window draws the chip's centre, as the line writes it.
    QString at(int chip) const
    {
        const QPoint centre = mapTo(window(), chips[chip].rect.center());
        return u"%1@%2,%3"_s.arg(chips[chip].name).arg(centre.x()).arg(centre.y());
    }

protected:
    void paintEvent(QPaintEvent *) override {}
};

// The same for a spot a painted view draws at `rect`.
QString at(const QWidget *view, const QRect &rect)
{
    const QPoint centre = view->mapTo(view->window(), rect.center());
    return u"@%1,%2"_s.arg(centre.x()).arg(centre.y());
}

} // namespace

// A screen's places in the screen log, where the end-to-end roads find what
// to tap: buttons by their caption, fields by their object name, in the
// window's coordinates; nothing hidden, nothing scrolled out of sight, and
// the line written again once a scroll brings a control into sight. A
// painted view's named spots are placed the same way.
class ScreenPlacesTest : public QObject
{
    Q_OBJECT

private slots:
    void namesWhatCanBeTapped()
    {
        QLoggingCategory::setFilterRules(u"velk.screen.info=true"_s);
        g_placesLog.clear();
        g_placesOtherLogs = qInstallMessageHandler(keepPlacesLog);
        const auto stopListening = qScopeGuard([] {
            qInstallMessageHandler(g_placesOtherLogs);
            QLoggingCategory::setFilterRules(QString());
        });

        QWidget screen;
        screen.setObjectName(u"testScreen"_s);
        auto *column = new QVBoxLayout(&screen);
        auto *till = new QPushButton(u"Касса"_s, &screen);
        column->addWidget(till);
        auto *pin = new QLineEdit(&screen);
        pin->setObjectName(u"staffPin"_s);
        column->addWidget(pin);
        column->addWidget(new QLabel(u"Подпись"_s, &screen));
        auto *hidden = new QPushButton(u"Скрытая"_s, &screen);
        hidden->hide();
        column->addWidget(hidden);
        auto *area = new QScrollArea(&screen);
        area->setFixedHeight(100);
        auto *content = new QWidget;
        content->setFixedSize(300, 600);
        auto *far = new QPushButton(u"Скидка на чек"_s, content);
        far->setGeometry(10, 500, 200, 40);
        area->setWidget(content);
        column->addWidget(area);
        // The scrolled content paints two boxes of its own, one at each end.
        const QRect near(10, 10, 40, 20);
        const QRect below(240, 560, 40, 20);
        auto *places = new ScreenPlaces(&screen);
        places->watchPainted(content, [near, below] {
            return QList<ScreenPlaces::Entry>{{u"boxNear"_s, near}, {u"boxBelow"_s, below}};
        });
        screen.resize(400, 320);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));

        QTRY_COMPARE(lastPlaces(), u"places testScreen: Касса"_s + at(till) + u" | staffPin"_s + at(pin) +
                                       u" | boxNear"_s + at(content, near));
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QTRY_COMPARE(lastPlaces(), u"places testScreen: Касса"_s + at(till) + u" | staffPin"_s + at(pin) +
                                       u" | Скидка на чек"_s + at(far) + u" | boxBelow"_s +
                                       at(content, below));
    }

    // Entries a page paints itself are named by the page and placed only
    // while their centre is in sight: a chip scrolled away is left out, one
    // scrolled in is added.
    void placesPaintedEntriesInSight()
    {
        QLoggingCategory::setFilterRules(u"velk.screen.info=true"_s);
        g_placesLog.clear();
        g_placesOtherLogs = qInstallMessageHandler(keepPlacesLog);
        const auto stopListening = qScopeGuard([] {
            qInstallMessageHandler(g_placesOtherLogs);
            QLoggingCategory::setFilterRules(QString());
        });

        QScrollArea area;
        auto *flow = new PaintedChips;
        flow->setFixedSize(300, 600);
        area.setWidget(flow);
        new ScreenPlaces(flow, u"test chips"_s, [flow](const QRect &sight) { return flow->chipsIn(sight); });
        area.resize(320, 200);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));

        QTRY_COMPARE(lastPlaces(), u"test chips: "_s + flow->at(0) + u' ' + flow->at(1));
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        QTRY_COMPARE(lastPlaces(), u"test chips: "_s + flow->at(2));
    }
};

VELK_TEST(ScreenPlacesTest)
#include "screen_places_test.moc"
