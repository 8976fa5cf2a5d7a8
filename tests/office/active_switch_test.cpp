#include "test_main.h"

#include "office/active_switch.h"
#include "office/discount_preset_draft.h"

#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace Qt::StringLiterals;

// The one rule of the menu forms' active switch, and the discount form that
// reads it.
class ActiveSwitchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsActive_data()
    {
        QTest::addColumn<QString>("row"); // empty: a new row
        QTest::addColumn<bool>("active");
        QTest::newRow("new row") << QString() << true;
        QTest::newRow("absent") << u"{\"name\":\"A\"}"_s << true;
        QTest::newRow("null") << u"{\"isActive\":null}"_s << true;
        QTest::newRow("false") << u"{\"isActive\":false}"_s << false;
        QTest::newRow("true") << u"{\"isActive\":true}"_s << true;
        // Only the boolean false switches a row off.
        QTest::newRow("text false") << u"{\"isActive\":\"false\"}"_s << true;
        QTest::newRow("zero") << u"{\"isActive\":0}"_s << true;
    }

    void startsActive()
    {
        QFETCH(QString, row);
        QFETCH(bool, active);
        const std::optional<Json> stored =
            row.isEmpty() ? std::nullopt : std::optional(Json::parse(row.toStdString()));
        QCOMPARE(office::startsActive(stored), active);
        QCOMPARE(DiscountPresetDraft(stored).active, active);
    }
};

VELK_TEST(ActiveSwitchTest)
#include "active_switch_test.moc"
