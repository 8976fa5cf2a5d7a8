#include "fixture_lines.h"
#include "test_main.h"

#include "i18n/attendance_l.h"
#include "i18n/current_language.h"
#include "i18n/offline_ops_l.h"
#include "i18n/string_table.h"

#include <QTest>

using namespace velk;
using namespace velk::i18n;

// The texts of queued operations and of the personal and cash shift, which
// the offline badge, the shift chip, the tables screen, the orders board and
// the timesheet read.
class OfflineTextsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { CurrentLanguage::instance().setCode(QStringLiteral("ru")); }

    // Three records for the operation texts, ten for attendance; any other
    // language reads Russian.
    void languages()
    {
        QCOMPARE(offlineOpsLInfo().languages, (QStringList{u"ru"_qs, u"uz"_qs, u"en"_qs}));
        QCOMPARE(attendanceLInfo().languages, interfaceLanguages());
        CurrentLanguage::instance().setCode(u"fr"_qs);
        QCOMPARE(&offlineOpsL(), &offlineOpsL(u"ru"));
        QCOMPARE(offlineOpsL().titleCancel, u"Отмена заказа"_qs);
        QCOMPARE(attendanceL().shiftOpenChip, u"Service ouvert"_qs);
        CurrentLanguage::instance().setCode(u"de"_qs);
        QCOMPARE(&attendanceL(), &attendanceL(u"ru"));
        QCOMPARE(attendanceL(u"en").shiftOpenChip, u"Shift open"_qs);
        QCOMPARE(attendanceL(u"en").shiftClosedChip, u"Shift not open"_qs);
    }

    void hoursAndMinutes_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("135") << 135 << u"2 ч 15 мин"_qs;
        QTest::newRow("59") << 59 << u"0 ч 59 мин"_qs;
    }

    void hoursAndMinutes()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(fmt(attendanceL().hoursMinutesTemplate,
                     {{u"h"_qs, QString::number(minutes / 60)}, {u"m"_qs, QString::number(minutes % 60)}}),
                 text);
    }

    // On shift since, and the time on a line of its own, in every language.
    void onShiftSinceTakesTwoLines()
    {
        for (const QString &language : interfaceLanguages()) {
            const QStringList lines = attendanceL(language).onShiftSinceTemplate.split(u'\n');
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines[1], u"{time}"_qs);
        }
    }
};

VELK_TEST(OfflineTextsTest)

#include "offline_texts_test.moc"
