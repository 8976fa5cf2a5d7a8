#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

using standin::Json;

namespace {

const QString kPayrollCashier = u"Тимур Юсупов"_s;

// A figure of the detail's last "payroll figures" line, by its place
// (7: advances, 8: to pay), as a number of whole units.
std::optional<qint64> payrollFigureOf(const std::optional<QString> &figures, int index)
{
    if (!figures)
        return std::nullopt;
    const QStringList values = figures->split(u" | "_s);
    if (values.size() != 9)
        return std::nullopt;
    QString digits = values[index];
    digits.remove(u" UZS"_s).remove(u' ');
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

// The shipped client as the demo owner (PIN 1111), a cash shift open at the
// service: "Зарплата", the cashier, "Добавить", "Аванс", 200, "Выдать из
// кассы", "Сохранить". The advances read 200 more, the balance 200 less,
// and the shift holds a withdrawal of 20 000.
class PayrollRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerPaysAnAdvanceFromTheTill()
    {
        // The owner clocked in: the cashier's own hours stay still while the road runs.
        PosClient::openDayOnService(m_service, "u-owner");
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;

        m_client.openTile(u"зарпл"_s, u"tilePayroll"_s, u"PayrollScreen payrollScreen"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placedOn(u"payrollRows"_s, kPayrollCashier).has_value(),
                                  qPrintable(m_client.log()), 30000);
        m_client.tapOn(u"payrollRows"_s, kPayrollCashier);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"PayrollDetailScreen payrollDetailScreen"_s),
                                  qPrintable(m_client.log()), 30000);
        const std::optional<QString> before = m_client.lastSaid(u"payroll figures"_s);
        QVERIFY2(payrollFigureOf(before, 7) && payrollFigureOf(before, 8), qPrintable(m_client.log()));

        m_client.tapOn(u"payrollDetailScreen"_s, u"payrollAdd"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"OfficeFormPage payrollEntryPage"_s),
                                  qPrintable(m_client.log()), 30000);
        m_client.tapOn(u"payrollEntryPage"_s, u"Аванс"_s);
        m_client.typeIntoField(u"payrollEntryPage"_s, u"payrollAmount"_s, u"200"_s);
        m_client.tapOn(u"payrollEntryPage"_s, u"payrollFromCash"_s);
        m_client.tapOn(u"payrollEntryPage"_s, u"formSave"_s);

        QTRY_VERIFY2_WITH_TIMEOUT(payrollFigureOf(m_client.lastSaid(u"payroll figures"_s), 7) ==
                                      *payrollFigureOf(before, 7) + 200,
                                  qPrintable(m_client.log()), 30000);
        const std::optional<QString> after = m_client.lastSaid(u"payroll figures"_s);
        QCOMPARE(*payrollFigureOf(after, 8), *payrollFigureOf(before, 8) - 200);

        Json withdrawals = Json::array();
        for (const Json &shift : m_service.state()["shifts"]) {
            if (shift.value("id", std::string()) == "shift-road")
                withdrawals = shift["cashOps"];
        }
        QCOMPARE(withdrawals.size(), size_t(1));
        QVERIFY(withdrawals[0]["type"] == "withdrawal");
        QVERIFY(withdrawals[0]["amount"] == 20000);
    }
};

VELK_TEST(PayrollRoadTest)

#include "payroll_road_test.moc"
