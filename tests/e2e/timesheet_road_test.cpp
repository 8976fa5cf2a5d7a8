#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QDate>
#include <QTest>

using namespace Qt::StringLiterals;

using standin::Json;

// The shipped client as the demo owner (PIN 1111): "Редактировать явки",
// "Добавить", the cashier, 09:00 to 18:00 today, "Сохранить" — the day
// lists "09:00 – 18:00"; then "Расходы", "Добавить", "Аренда", 1 500 000,
// "Сохранить" — the total reads it and the service holds 150 000 000.
class TimesheetRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerKeepsTheTimesheetAndAnExpense()
    {
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;

        m_client.openTile(u"явк"_s, u"tileAttendance"_s, u"AttendanceScreen attendanceScreen"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_client.lastSaid(u"attendance"_s).value_or(QString()).contains(u"| empty"_s),
            qPrintable(m_client.log()), 30000);
        m_client.tapOn(u"attendanceScreen"_s, u"attendanceAdd"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"attendanceEmployee"_s, u"new attendance"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);
        // The roster starts with the owner; the cashier comes next. Down
        // moves to the cashier in the open list, or in the box before the
        // list opens, which then opens on the cashier.
        const QPoint employee = *m_client.placed(u"attendanceEmployee"_s, u"new attendance"_s);
        m_client.click(employee.x(), employee.y());
        m_client.key(u"Down"_s);
        m_client.key(u"Return"_s);
        const QPoint clockOut = *m_client.placed(u"attendanceClockOut"_s, u"new attendance"_s);
        m_client.click(clockOut.x(), clockOut.y());
        m_client.tapOn(u"datePage"_s, QString::number(QDate::currentDate().day()));
        // From the clock-in, 09:00, nine hours on.
        for (int hour = 9; hour < 18; ++hour)
            m_client.tapOn(u"timePage"_s, u"hourUp"_s);
        m_client.tapOn(u"timePage"_s, u"Готово"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"dialogSave"_s, u"new attendance"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);
        const QPoint save = *m_client.placed(u"dialogSave"_s, u"new attendance"_s);
        m_client.click(save.x(), save.y());
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastSaid(u"attendance"_s)
                                      .value_or(QString())
                                      .contains(u"Тимур Юсупов · 09:00 – 18:00"_s),
                                  qPrintable(m_client.log()), 30000);

        m_client.backToOfficeHome();
        m_client.openTile(u"расход"_s, u"tileExpenses"_s, u"ExpensesScreen expensesScreen"_s);
        m_client.tapOn(u"expensesScreen"_s, u"expensesAdd"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"expensePreset"_s, u"expense dialog"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);
        const QPoint rent = *m_client.placed(u"expensePreset"_s, u"expense dialog"_s);
        m_client.click(rent.x(), rent.y());
        const QPoint amount = *m_client.placed(u"expenseAmount"_s, u"expense dialog"_s);
        m_client.click(amount.x(), amount.y());
        m_client.type(u"1500000"_s);
        const QPoint keep = *m_client.placed(u"dialogSave"_s, u"expense dialog"_s);
        m_client.click(keep.x(), keep.y());
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_client.lastSaid(u"expenses"_s).value_or(QString()).contains(u"Итого: 1 500 000"_s),
            qPrintable(m_client.log()), 30000);
        const Json stored = m_service.state()["store"]["loc-center"]["expenses"];
        QCOMPARE(stored.size(), size_t(1));
        QVERIFY2(stored[0]["category"] == Json("Аренда"), stored.dump().c_str());
        QVERIFY2(stored[0]["amount"] == Json(150000000), stored.dump().c_str());
    }
};

VELK_TEST(TimesheetRoadTest)

#include "timesheet_road_test.moc"
