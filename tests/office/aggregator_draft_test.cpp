/*
 * Checks what an aggregator draft opens with when given a stored row, a preset, both or neither,
 * and how its texts count when it is compared or saved. The data rows hold JSON text, which
 * aggregatorJson turns into the optional row and preset that the constructor takes in that order.
 * Tests then read the draft's public fields, or edit them and ask snapshot() and canSave() again.
 */
#include "test_main.h"

#include "office/aggregator_draft.h"

#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

// Empty text stands for no row or no preset, so it must not reach the parser.
std::optional<Json> aggregatorJson(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return Json::parse(text.toStdString());
}

} // namespace

// The aggregator dialog's rules without its widgets: what a row or a preset
// opens with and how the list reads a row.
class AggregatorDraftTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void percentText_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 5.0 << u"5"_s;
        QTest::newRow("half") << 2.5 << u"2.5"_s;
        QTest::newRow("zero") << 0.0 << u"0"_s;
        QTest::newRow("never exponent") << 0.0001 << u"0.0001"_s;
    }

    void percentText()
    {
        QFETCH(double, percent);
        QFETCH(QString, text);
        QCOMPARE(AggregatorDraft::percentText(percent), text);
    }

    void opening_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("commission");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("presetKey");
        QTest::addColumn<bool>("listedAsShown");
        QTest::newRow("a row of 5.0 %")
            << u"{\"id\":\"a\",\"label\":\"Wolt\",\"commissionPercent\":5.0,\"active\":true}"_s << QString()
            << u"Wolt"_s << u"5"_s << true << QString() << true;
        // percentText(0) is "0", yet a row with zero commission opens with an empty field, so the
        // draft handles zero before formatting.
        QTest::newRow("0 % opens empty")
            << u"{\"id\":\"a\",\"label\":\"Свой\",\"commissionPercent\":0,\"active\":false}"_s << QString()
            << u"Свой"_s << QString() << false << QString() << false;
        // A missing active flag counts as true in both places, the draft and isShown().
        QTest::newRow("without active: shown, in the list too")
            << u"{\"id\":\"a\",\"label\":\"Свой\"}"_s << QString() << u"Свой"_s << QString() << true
            << QString() << true;
        QTest::newRow("a preset") << QString()
                                  << u"{\"key\":\"wolt\",\"label\":\"Wolt\",\"commissionPercent\":22.5}"_s
                                  << u"Wolt"_s << u"22.5"_s << true << u"wolt"_s << true;
        // When both are given the row wins: commission 20 comes from it, and the preset's key is
        // not reported.
        QTest::newRow("a row never sends a preset")
            << u"{\"id\":\"a\",\"label\":\"Wolt\",\"commissionPercent\":20}"_s
            << u"{\"key\":\"wolt\",\"label\":\"Wolt\"}"_s << u"Wolt"_s << u"20"_s << true << QString()
            << true;
        QTest::newRow("nothing") << QString() << QString() << QString() << QString() << true << QString()
                                 << true;
    }

    void opening()
    {
        QFETCH(QString, row);
        QFETCH(QString, preset);
        QFETCH(QString, label);
        QFETCH(QString, commission);
        QFETCH(bool, active);
        QFETCH(QString, presetKey);
        QFETCH(bool, listedAsShown);
        const AggregatorDraft draft(aggregatorJson(row), aggregatorJson(preset));
        QCOMPARE(draft.labelText, label);
        QCOMPARE(draft.commissionText, commission);
        QCOMPARE(draft.active, active);
        // A missing key becomes an empty string, so one column can describe both cases.
        QCOMPARE(draft.presetKey().value_or(QString()), presetKey);
        // Only a stored row can be listed; without one there would be nothing to dereference.
        if (!row.isEmpty())
            QCOMPARE(AggregatorDraft::isShown(*aggregatorJson(row)), listedAsShown);
    }

    // The guard compares what would be saved: spaces around the texts do not count.
    void snapshotTrims()
    {
        AggregatorDraft draft(aggregatorJson(u"{\"id\":\"a\",\"label\":\"Wolt\",\"commissionPercent\":20}"_s),
                              std::nullopt);
        const Json opened = draft.snapshot();
        draft.labelText = u" Wolt "_s;
        draft.commissionText = u"20 "_s;
        QVERIFY(draft.snapshot() == opened);
        // Spaces alone trim to an empty label, and that is enough to block saving although the
        // commission is still 20.
        draft.labelText = u"   "_s;
        QVERIFY(!draft.canSave());
    }
};

VELK_TEST(AggregatorDraftTest)
#include "aggregator_draft_test.moc"
