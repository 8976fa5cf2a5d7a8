#include "kit/plain_label.h"
#include "kit/theme.h"
#include "office/reports/report_kit.h"
#include "office/ui/reports/report_rows_panel.h"
#include "test_main.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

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
    // Items by letter: h heading, n note, r row. Made: each run of rows is
    // one item whose rows are made as they are needed.
    void column_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("made");
        for (const bool made : {false, true}) {
            const char *how = made ? ", made as needed" : "";
            QTest::addRow("headings over runs of rows, wrapping%s", how) << u"hrrhrnr"_s << 320 << made;
            QTest::addRow("headings over runs of rows, wide%s", how) << u"hrrhrnr"_s << 900 << made;
            QTest::addRow("rows only%s", how) << u"rrr"_s << 600 << made;
            QTest::addRow("a note between rows, then a closing heading%s", how) << u"rnrh"_s << 400 << made;
        }
        QTest::newRow("headings without rows") << u"hnh"_s << 320 << false;
    }
    void column()
    {
        QFETCH(QString, items);
        QFETCH(int, width);
        QFETCH(bool, made);
        QWidget host;
        QList<int> tapped;
        QList<ReportItem> list;
        const auto rowAt = [&tapped](int row) {
            return reportRow(u"Ряд %1"_s.arg(row), u"1 200 UZS"_s, u"под ним"_s, std::nullopt,
                             [&tapped, row] { tapped.append(row); });
        };
        // What the panel is given: the same items, or each run of rows as
        // one item that makes them.
        QList<ReportItem> given;
        for (const QChar c : items) {
            if (c == u'h') {
                list.append(reportSection(kLongHeading));
            } else if (c == u'n') {
                list.append(reportNote(kLongNote, QMargins(4, 6, 4, 2)));
            } else {
                const int row = int(std::count(items.begin(), items.begin() + list.size(), u'r'));
                list.append(rowAt(row));
                if (made && !given.isEmpty() && given.back().kind == ReportItem::Kind::Rows) {
                    ++given.back().rowCount;
                    continue;
                }
                if (made) {
                    given.append(
                        reportRows(1, [rowAt, first = row](int index) { return rowAt(first + index); }));
                    continue;
                }
            }
            given.append(list.back());
        }
        auto *panel = new ReportRowsPanel(given, &host);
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

    // A year's checks under a heading, every seventh with a name that wraps:
    // before the first frame only the rows in sight are made, and once the
    // window is idle every row stands where it would if all had been given
    // made and measured at once. A row scrolled to is drawn in its place and
    // takes its tap.
    void longRunMadeAsNeeded()
    {
        constexpr int kRows = 20000;
        constexpr int kWidth = 480;
        QList<int> tapped;
        const auto rowAt = [&tapped](int row) {
            const QString label =
                row % 7 == 0 ? u"Чек №%1 · "_s.arg(row) + kLongHeading : u"Чек №%1"_s.arg(row);
            return reportRow(label, u"−1 200 UZS"_s, u"07.12.2026 09:00"_s, std::nullopt,
                             [&tapped, row] { tapped.append(row); });
        };
        QList<ReportItem> whole{reportSection(u"Чеки со скидкой"_s)};
        for (int row = 0; row < kRows; ++row)
            whole.append(rowAt(row));
        ReportRowsPanel eager(whole);

        int made = 0;
        QScrollArea area;
        area.setWidgetResizable(true);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto *panel = new ReportRowsPanel(
            {reportSection(u"Чеки со скидкой"_s), reportRows(kRows, [&made, rowAt](int row) {
                 ++made;
                 return rowAt(row);
             })});
        // In a column that follows the panel's height for its width, as the
        // page's body does.
        auto *column = new QWidget;
        auto *box = new QVBoxLayout(column);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(panel);
        area.setWidget(column);
        area.resize(kWidth + area.verticalScrollBar()->sizeHint().width() + 2 * area.frameWidth(), 600);
        // Laid out and painted once, before the window goes idle.
        area.show();
        QCoreApplication::sendPostedEvents();
        (void)area.grab();
        QVERIFY2(made < ReportRowsPanel::kMeasuredAtOnce, qPrintable(QString::number(made)));
        QCOMPARE(panel->rowCount(), kRows);
        QVERIFY(QTest::qWaitForWindowExposed(&area));

        const int width = panel->width();
        // Measured at the panel's width (an unplaced panel only guesses).
        eager.setFont(panel->font());
        eager.resize(width, 1);
        eager.resize(width, eager.heightForWidth(width));
        QTRY_COMPARE(panel->height(), eager.height());
        for (const int row : {0, 1, 6, 7, 8, kRows / 2, kRows - 1})
            QCOMPARE(panel->rowRect(row), eager.rowRect(row));

        const QRect last = panel->rowRect(kRows - 1);
        area.ensureVisible(last.center().x(), last.center().y());
        QTest::mouseClick(panel, Qt::LeftButton, {}, last.center());
        QCOMPARE(tapped, QList<int>{kRows - 1});
        QCOMPARE(std::get<ReportLine>(panel->row(kRows - 1).blocks.front()).label,
                 std::get<ReportLine>(eager.row(kRows - 1).blocks.front()).label);
    }
};

VELK_TEST(ReportRowsPanelTest)

#include "report_rows_panel_test.moc"
