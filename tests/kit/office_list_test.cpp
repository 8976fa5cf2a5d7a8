#include "test_main.h"

#include "kit/office/office_list_body.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_spinner.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_width_box.h"
#include "kit/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace velk;

namespace {

QList<QWidget *> rows(int n)
{
    QList<QWidget *> list;
    for (int i = 0; i < n; ++i)
        list << officeTableRow(
            {{QStringLiteral("Строка %1").arg(i), 2}, {QStringLiteral("10"), 1, Qt::AlignTrailing}});
    return list;
}

} // namespace

class OfficeListTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_window;

    OfficeListBody *show(int windowWidth, QList<QWidget *> children, OfficeListOptions options)
    {
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *body = new OfficeListBody(children, std::move(options));
        layout->addWidget(body);
        m_window->resize(windowWidth, 600);
        m_window->show();
        QCoreApplication::processEvents();
        return body;
    }

private Q_SLOTS:
    void initTestCase() { installVelkTheme(*qApp); }
    void cleanup() { m_window.reset(); }

    void topBar_data()
    {
        QTest::addColumn<bool>("search");
        QTest::addColumn<bool>("filter");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneRow");
        QTest::newRow("both at 599 stack") << true << true << 599 << false;
        QTest::newRow("both at 600 share a row") << true << true << 600 << true;
        QTest::newRow("search alone") << true << false << 599 << true;
        QTest::newRow("neither") << false << false << 800 << true;
    }
    void topBar()
    {
        QFETCH(bool, search);
        QFETCH(bool, filter);
        QFETCH(int, width);
        QFETCH(bool, oneRow);
        QString query;
        OfficeListOptions options;
        if (search)
            options.onSearch = [&](const QString &q) { query = q; };
        if (filter)
            options.filter = new QComboBox;
        OfficeListBody *body = show(width, rows(2), std::move(options));
        QCOMPARE(bool(body->topBar()), search || filter);
        if (!body->topBar()) {
            // No top bar: the list is inset 16 on every side.
            QCOMPARE(body->list()->widget()->layout()->contentsMargins(), QMargins(16, 16, 16, 16));
            return;
        }
        QCOMPARE(body->list()->widget()->layout()->contentsMargins(), QMargins(16, 12, 16, 16));
        QCOMPARE(body->topBarInOneRow(), oneRow);
        if (search && filter) {
            QWidget *f = body->filter();
            QWidget *s = body->searchField();
            if (oneRow) {
                QCOMPARE(f->width(), 240);
                QVERIFY(qAbs(f->geometry().center().y() - s->geometry().center().y()) <= 1);
                QVERIFY(f->x() >= s->x() + s->width() + 12 || s->x() >= f->x() + f->width() + 12);
            } else {
                QVERIFY(f->y() >= s->y() + s->height() + 8);
                QCOMPARE(f->width(), s->width());
            }
        }
        if (search) {
            QTest::keyClicks(body->searchField()->editor(), QStringLiteral("ab"));
            QCOMPARE(query, QStringLiteral("ab"));
        }
    }

    void noMatchesHidesRows()
    {
        OfficeListBody *body = show(800, rows(3), {.noMatches = true});
        QVERIFY(body->noMatchesLabel()->isVisible());
        QVERIFY(!body->list()->isVisible());
        body->setChildren(rows(1), false);
        QVERIFY(!body->noMatchesLabel()->isVisible());
        QVERIFY(body->list()->isVisible());
    }

    void pageWidth_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("childWidth");
        QTest::newRow("narrow window") << false << 700 << 700;
        QTest::newRow("capped") << false << 1400 << 960;
        QTest::newRow("wide cap") << true << 1400 << 1200;
    }
    void pageWidth()
    {
        QFETCH(bool, wide);
        QFETCH(int, width);
        QFETCH(int, childWidth);
        auto *child = new QWidget;
        std::unique_ptr<QWidget> box(officePageWidth(child, wide));
        box->resize(width, 100);
        box->show();
        QCOMPARE(child->width(), childWidth);
        QCOMPARE(child->x(), (width - childWidth) / 2);
    }

    void panelDividers_data()
    {
        QTest::addColumn<bool>("header");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("dividers");
        QTest::newRow("header and two rows") << true << 2 << 2;
        QTest::newRow("one row") << false << 1 << 0;
        QTest::newRow("three rows") << false << 3 << 2;
        QTest::newRow("empty") << false << 0 << 0;
    }
    void panelDividers()
    {
        QFETCH(bool, header);
        QFETCH(int, rowCount);
        QFETCH(int, dividers);
        OfficeListPanel panel(rows(rowCount),
                              header ? officeTableHeader({{QStringLiteral("Имя"), 1}}) : nullptr);
        QCOMPARE(panel.dividerCount(), dividers);
        QCOMPARE(int(panel.findChildren<QWidget *>(QStringLiteral("panelDivider")).size()), dividers);
    }

    void tableRowLooks()
    {
        std::unique_ptr<QWidget> row(officeTableRow(
            {{QStringLiteral("Иван"), 2},
             {QStringLiteral("Кассир"), 1},
             {QStringLiteral("-5"), 1, Qt::AlignTrailing}},
            {.colors = {{2, 0xFFFF453A}}, .strong = true, .sub = QStringLiteral("+998 90 000 00 00")}));
        auto colourOf = [&](const char *name) {
            return row->findChild<QLabel *>(QString::fromLatin1(name))
                ->palette()
                .color(QPalette::WindowText)
                .rgba();
        };
        QCOMPARE(colourOf("cell0"), QRgb(0xFFF2F2F7));
        QCOMPARE(colourOf("cell1"), QRgb(0xFFF2F2F7));
        QCOMPARE(colourOf("cell2"), QRgb(0xFFFF453A));
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("cell0"))->font().weight(), QFont::DemiBold);
        QCOMPARE(row->findChild<QLabel *>(QStringLiteral("cell1"))->font().weight(), QFont::Normal);
        QVERIFY(row->findChild<QLabel *>(QStringLiteral("cellSub")));
    }

    void tableRowTaps()
    {
        int taps = 0;
        std::unique_ptr<QWidget> tappable(
            officeTableRow({{QStringLiteral("a"), 1}}, {.onTap = [&] { ++taps; }}));
        tappable->resize(300, 50);
        tappable->show();
        QTest::mouseClick(tappable.get(), Qt::LeftButton);
        QCOMPARE(taps, 1);
        std::unique_ptr<QWidget> still(officeTableRow({{QStringLiteral("b"), 1}}));
        QVERIFY(!still->findChild<QWidget *>(QStringLiteral("tableRowTap")));
        QCOMPARE(still->objectName(), QString());
    }

    void stateBody_data()
    {
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<bool>("withRetry");
        QTest::addColumn<bool>("spinner");
        QTest::addColumn<bool>("button");
        QTest::newRow("loading") << std::optional<QString>() << true << true << false;
        QTest::newRow("failed, retry")
            << std::optional<QString>(QStringLiteral("Нет связи")) << true << false << true;
        QTest::newRow("no access, no retry")
            << std::optional<QString>(QStringLiteral("Нет доступа")) << false << false << false;
    }
    void stateBody()
    {
        QFETCH(std::optional<QString>, error);
        QFETCH(bool, withRetry);
        QFETCH(bool, spinner);
        QFETCH(bool, button);
        int retries = 0;
        std::function<void()> retry;
        if (withRetry)
            retry = [&] { ++retries; };
        std::unique_ptr<QWidget> body(officeStateBody(error, retry));
        body->resize(500, 500);
        body->show();
        QCoreApplication::processEvents();
        auto *spin = qobject_cast<OfficeSpinner *>(body.get());
        QCOMPARE(bool(spin), spinner);
        if (spin) {
            QCOMPARE(spin->colour(), QRgb(0xFF0A84FF));
            return;
        }
        auto *panel = qobject_cast<OfficeLoadError *>(body.get());
        QVERIFY(panel);
        QCOMPARE(panel->message(), *error);
        QCOMPARE(bool(panel->retryButton()), button);
        if (button) {
            QTest::mouseClick(panel->retryButton(), Qt::LeftButton);
            QCOMPARE(retries, 1);
        }
    }

    // A message longer than the panel's column wraps and shows every line.
    void longMessageShowsWhole()
    {
        const QString message =
            QStringLiteral("Нет связи с сервером: чеки видны только онлайн, повторите позже");
        OfficeLoadError panel(message, [] {});
        panel.resize(1024, 600);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto *label = panel.findChild<QLabel *>(QStringLiteral("loadErrorMessage"));
        QVERIFY(label);
        QVERIFY(label->heightForWidth(label->width()) > QFontMetrics(label->font()).lineSpacing() * 3 / 2);
        QVERIFY2(
            label->height() >= label->heightForWidth(label->width()),
            qPrintable(
                QStringLiteral("%1 < %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
    }
};

VELK_TEST(OfficeListTest)

#include "office_list_test.moc"
