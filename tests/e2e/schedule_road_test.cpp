#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QDate>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

using standin::Json;

// The shipped client as the demo owner (PIN 1111): "График работы", the
// cashier's Monday, 22:00 to 06:00, "Сохранить" — the service holds the
// shift from Monday 17:00 UTC to Tuesday 01:00 UTC, and the week shows it
// again after "Следующая неделя" and "Сегодня".
class ScheduleRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    // Taps a control of the shift dialog, or of the time page over it.
    void tapDialog(const QString &name, const QString &caption)
    {
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(name, caption).has_value(), qPrintable(m_client.log()),
                                  30000);
        const QPoint at = *m_client.placed(name, caption);
        m_client.click(at.x(), at.y());
    }

    // The time page from the dialog's `field`. The places of the page opened
    // before are forgotten first: until the new one says its own, a tap read
    // from them lands on the dialog beneath.
    void openTimePage(const QString &field)
    {
        m_client.clearLog({u"shift dialog"_s});
        tapDialog(field, u"shift dialog"_s);
    }

    // The time page's "Готово", then until the page is gone and the dialog is
    // on top again: a tap before lands on the page going away or on its
    // barrier.
    void closeTimePage()
    {
        const auto routes = [this] { return m_client.log().count(u"velk.screen: screen: "_s); };
        const qsizetype before = routes();
        m_client.tapOn(u"timePage"_s, u"Готово"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(routes() > before && m_client.lastScreen() == u"ModalRoute"_s,
                                  qPrintable(m_client.log()), 30000);
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerPlansAnOvernightShift()
    {
        // The business day is UTC+5, whatever the machine's zone.
        const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(5 * 3600)).date();
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;

        m_client.openTile(u"график"_s, u"tileSchedule"_s, u"ScheduleScreen scheduleScreen"_s);
        // The demo plans the cashier's Tuesday.
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastSaid(u"schedule"_s)
                                      .value_or(QString())
                                      .contains(u"Тимур Юсупов: Вт 09:00–18:00 |"_s),
                                  qPrintable(m_client.log()), 30000);
        tapDialog(u"scheduleAdd-u-cashier-0"_s, u"schedule grid"_s);
        openTimePage(u"shiftStart"_s);
        for (int hour = 9; hour < 22; ++hour)
            m_client.tapOn(u"timePage"_s, u"hourUp"_s);
        closeTimePage();
        openTimePage(u"shiftEnd"_s);
        for (int hour = 18; hour > 6; --hour)
            m_client.tapOn(u"timePage"_s, u"hourDown"_s);
        closeTimePage();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"shiftOvernight"_s, u"shift dialog"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);
        tapDialog(u"dialogSave"_s, u"shift dialog"_s);
        const QString planned = u"Тимур Юсупов: Пн 22:00–06:00, Вт 09:00–18:00 |"_s;
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastSaid(u"schedule"_s).value_or(QString()).contains(planned),
                                  qPrintable(m_client.log()), 30000);

        Json saved;
        for (const Json &shift : m_service.state()["store"]["loc-center"]["schedule"]) {
            if (shift.value("userId", "") == "u-cashier" && shift.value("note", Json()).is_null())
                saved = shift;
        }
        const QString startAt = monday.toString(Qt::ISODate) + u"T17:00:00.000Z"_s;
        const QString endAt = monday.addDays(1).toString(Qt::ISODate) + u"T01:00:00.000Z"_s;
        QVERIFY2(saved.value("startAt", "") == startAt.toStdString(), saved.dump().c_str());
        QVERIFY2(saved.value("endAt", "") == endAt.toStdString(), saved.dump().c_str());

        const QString nextRange = monday.addDays(7).toString(u"dd.MM"_s);
        tapDialog(u"scheduleNext"_s, u"schedule grid"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastSaid(u"schedule"_s).value_or(QString()).startsWith(nextRange),
                                  qPrintable(m_client.log()), 30000);
        QVERIFY(!m_client.lastSaid(u"schedule"_s)->contains(planned));
        tapDialog(u"scheduleToday"_s, u"schedule grid"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastSaid(u"schedule"_s).value_or(QString()).contains(planned),
                                  qPrintable(m_client.log()), 30000);
    }
};

VELK_TEST(ScheduleRoadTest)

#include "schedule_road_test.moc"
