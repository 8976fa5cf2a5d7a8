/*
 * Parses one till message per case and checks its two flags and the detail line built from it.
 * reading_data holds the JSON texts, an empty object among them, and reading passes each through
 * TillMessage::from. The one readable time is expected in UTC+5 and the words in Russian, so the
 * cases need that zone and language.
 */
#include "test_main.h"

#include "office/till_message.h"

#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace Qt::StringLiterals;

// A till message as the list reads it: only true counts for the flags, odd
// values read as absent, and the detail line keeps its order.
class TillMessageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void reading_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("important");
        QTest::addColumn<QString>("detail");
        QTest::newRow("read absent: unread") << u"{}"_s << false << false << u""_s;
        QTest::newRow("read false: unread") << uR"({"read":false})"_s << false << false << u""_s;
        // The text "true" and the number 1 are not the JSON value true, so both flags stay off;
        // neither is converted.
        QTest::newRow("read as text: unread")
            << uR"({"read":"true","important":1})"_s << false << false << u""_s;
        QTest::newRow("read true") << uR"({"read":true,"important":true})"_s << true << true << u""_s;
        // Tashkent, five hours ahead of UTC (the test's zone).
        QTest::newRow("time, author, all locations, system in this order")
            << uR"({"kind":"system","allLocations":true,"authorName":"Азиза","createdAt":"2026-03-01T06:00:00.000Z"})"_s
            << false << false << u"01.03.2026 11:00 · Азиза · Все точки · Система"_s;
        // A time that cannot be read drops only itself: the author stays, with no separator before
        // it. The kind news adds no word, unlike system.
        QTest::newRow("an unreadable time shows none")
            << uR"({"kind":"news","createdAt":"вчера","authorName":"Азиза"})"_s << false << false
            << u"Азиза"_s;
        QTest::newRow("an empty author is left out")
            << uR"({"authorName":"","allLocations":true})"_s << false << false << u"Все точки"_s;
    }
    void reading()
    {
        QFETCH(QString, message);
        QFETCH(bool, read);
        QFETCH(bool, important);
        QFETCH(QString, detail);
        const TillMessage shown = TillMessage::from(Json::parse(message.toStdString()));
        QCOMPARE(shown.read, read);
        QCOMPARE(shown.important, important);
        QCOMPARE(shown.detailLine(), detail);
    }
};

VELK_TEST(TillMessageTest)
#include "till_message_test.moc"
