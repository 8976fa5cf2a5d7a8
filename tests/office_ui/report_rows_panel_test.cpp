#include "kit/plain_label.h"
#include "kit/theme.h"
#include "office/reports/report_kit.h"
#include "office/ui/reports/report_rows_panel.h"
#include "test_main.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace report_rows_panel_test {

// Long enough to wrap in a narrow column.
const QString kLongHeading = u"Смена 07.12.2026 09:00 - 07.12.2026 23:10 · Азиза Каримова, старший кассир"_s;
const QString kLongNote = u"Выручка по позициям до скидки на чек; возвраты и отмены в неё не входят."_s;

// The label a heading or a note used to be, measured at `width`.
int labelHeight(const ReportItem &item, int width, QWidget *host)
{
    const bool heading = item.kind == ReportItem::Kind::Section;
    QLabel *label = kit::plainLabel(reportItemText(item), heading ? 13 : 12, heading ? 700 : 400,
                                    kit::palette::officeText, host);
    label->setWordWrap(true);
    label->setContentsMargins(heading ? QMargins(4, 16, 4, 4) : item.space);
    const int height = label->heightForWidth(width);
    delete label;
    return height;
}

} // namespace report_rows_panel_test

using namespace report_rows_panel_test;

// The painted column of a report tab: headings and notes stand where the
// wrapping labels they replace stood, rows in panels between them, and a tap
// reaches the row under it, never a heading.
class ReportRowsPanelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Items by letter: h heading, n note, r row.
    void column_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<int>("width");
        QTest::newRow("headings over runs of rows, wrapping") << u"hrrhrnr"_s << 320;
        QTest::newRow("headings over runs of rows, wide") << u"hrrhrnr"_s << 900;
        QTest::newRow("rows only") << u"rrr"_s << 600;
        QTest::newRow("a note between rows, then a closing heading") << u"rnrh"_s << 400;
        QTest::newRow("headings without rows") << u"hnh"_s << 320;
    }
    void column()
    {
        QFETCH(QString, items);
        QFETCH(int, width);
        QWidget host;
        QList<int> tapped;
        QList<ReportItem> list;
        for (const QChar c : items) {
            if (c == u'h') {
                list.append(reportSection(kLongHeading));
            } else if (c == u'n') {
                list.append(reportNote(kLongNote, QMargins(4, 6, 4, 2)));
            } else {
                const int row = int(std::count(items.begin(), items.begin() + list.size(), u'r'));
                list.append(reportRow(u"Ряд %1"_s.arg(row), u"1 200 UZS"_s, u"под ним"_s, std::nullopt,
                                      [&tapped, row] { tapped.append(row); }));
            }
        }
        auto *panel = new ReportRowsPanel(list, &host);
        host.resize(width, 2000);
        panel->resize(width, panel->heightForWidth(width));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(panel->rowCount(), int(items.count(u'r')));

        // Where a heading's or a note's label and the 6-px air around a
        // panel would put each row.
        int y = 0;
        int row = 0;
        QList<int> textMiddles;
        for (int i = 0; i < items.size(); ++i) {
            if (items[i] != u'r') {
                const int height = labelHeight(list[i], width, &host);
                textMiddles.append(y + height / 2);
                y += height;
                continue;
            }
            y += i > 0 && items[i - 1] == u'r' ? 1 : ReportRowsPanel::kPanelGap;
            const QRect rect = panel->rowRect(row);
            QCOMPARE(rect.top(), y);
            QCOMPARE(rect.width(), width);
            QCOMPARE(panel->rowAt(rect.center().y()), row);
            y += rect.height();
            if (i + 1 == items.size() || items[i + 1] != u'r')
                y += ReportRowsPanel::kPanelGap;
            ++row;
        }
        QCOMPARE(panel->heightForWidth(width), y);

        // A tap on a heading or a note runs nothing; one on a row runs that row.
        for (const int middle : textMiddles) {
            QCOMPARE(panel->rowAt(middle), -1);
            QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(width / 2, middle));
        }
        QCOMPARE(tapped, QList<int>{});
        QList<int> expected;
        for (int r = panel->rowCount() - 1; r >= 0; --r) {
            QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rowRect(r).center());
            expected.append(r);
        }
        QCOMPARE(tapped, expected);
    }
};

VELK_TEST(ReportRowsPanelTest)

#include "report_rows_panel_test.moc"
