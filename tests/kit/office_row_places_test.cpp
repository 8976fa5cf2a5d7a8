#include "test_main.h"

#include "kit/office/office_list_panel.h"
#include "kit/office/office_row_places.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_table_rows.h"

#include <QLoggingCategory>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

QStringList g_rowPlacesLog;
QtMessageHandler g_rowPlacesOtherLogs = nullptr;

void keepRowPlacesLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArrayView(context.category) == "velk.screen")
        g_rowPlacesLog.append(message);
    else if (g_rowPlacesOtherLogs)
        g_rowPlacesOtherLogs(type, context, message);
}

QString lastRowPlaces()
{
    return g_rowPlacesLog.isEmpty() ? QString() : g_rowPlacesLog.last();
}

// Where the window draws the centre of the shown row at `index`, as the
// line writes it.
QString rowAt(const OfficeListPanel *panel, int index)
{
    const QPoint centre = panel->mapTo(panel->window(), panel->rowRect(index).center());
    return u"@%1,%2"_s.arg(centre.x()).arg(centre.y());
}

} // namespace

// A painted table's rows in the screen log, where the end-to-end roads find
// the row to tap: by the first cell's text, in the window's coordinates;
// only rows that take a tap and stand in sight, written again once a scroll
// brings others into sight.
class OfficeRowPlacesTest : public QObject
{
    Q_OBJECT

private slots:
    void namesTheRowsInSight()
    {
        QLoggingCategory::setFilterRules(u"velk.screen.info=true"_s);
        g_rowPlacesLog.clear();
        g_rowPlacesOtherLogs = qInstallMessageHandler(keepRowPlacesLog);
        const auto stopListening = qScopeGuard([] {
            qInstallMessageHandler(g_rowPlacesOtherLogs);
            QLoggingCategory::setFilterRules(QString());
        });

        QList<OfficeTableRow> rows;
        for (int i = 0; i < 40; ++i) {
            OfficeTableRowOptions options;
            // The second row is a total: nothing to tap.
            if (i != 1)
                options.onTap = [] {};
            rows.append(officeTableRow({{u"Строка %1"_s.arg(i), 1, Qt::AlignLeading}}, options));
        }
        QWidget screen;
        auto *column = new QVBoxLayout(&screen);
        auto *area = new QScrollArea(&screen);
        auto *panel = new OfficeListPanel(new OfficeTableRows(rows));
        panel->resize(340, panel->heightForWidth(340));
        area->setWidget(panel);
        column->addWidget(area);
        new OfficeRowPlaces(panel, u"testRows"_s);
        screen.resize(400, 300);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));

        QTRY_VERIFY(lastRowPlaces().startsWith(u"places testRows: Строка 0"_s + rowAt(panel, 0) +
                                               u" | Строка 2"_s + rowAt(panel, 2)));
        QVERIFY(!lastRowPlaces().contains(u"Строка 1@"_s));
        QVERIFY(!lastRowPlaces().contains(u"Строка 39@"_s));

        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QTRY_VERIFY(lastRowPlaces().endsWith(u" | Строка 39"_s + rowAt(panel, 39)));
        QVERIFY(!lastRowPlaces().contains(u"Строка 0@"_s));
    }
};

VELK_TEST(OfficeRowPlacesTest)
#include "office_row_places_test.moc"
