#include "test_main.h"

#include "kit/fonts.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_spinner.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_table_row_painter.h"
#include "kit/office/office_table_rows.h"
#include "kit/office/office_width_box.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace velk;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

QList<OfficeTableRow> sampleTableRows(int n)
{
    QList<OfficeTableRow> list;
    for (int i = 0; i < n; ++i)
        list << officeTableRow(
            {{QStringLiteral("Строка %1").arg(i), 2}, {QStringLiteral("10"), 1, Qt::AlignTrailing}});
    return list;
}

// The children of a list body: one panel of n rows.
QList<QWidget *> rows(int n)
{
    return {officeListPanel(sampleTableRows(n))};
}

// The panel drawn as it shows, at its own height for `width`.
QImage drawnPanel(OfficeListPanel &panel, int width)
{
    panel.resize(width, 1); // the width first: the height at another width is a guess
    panel.resize(width, panel.heightForWidth(width));
    QImage image(panel.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (!image.isNull())
        panel.render(&image);
    return image;
}

// Where a column of the image has a pixel of `colour`, top to bottom.
QList<int> outlineRowsAt(const QImage &image, int x, QRgb colour)
{
    QList<int> lines;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(x, y) == colour)
            lines << y;
    }
    return lines;
}

const OfficeTableRowPainter::Text *paintedText(const QList<OfficeTableRowPainter::Text> &texts,
                                               const QString &text)
{
    for (const auto &t : texts) {
        if (t.text == text)
            return &t;
    }
    return nullptr;
}

// A row of a long list whose rows differ in height: texts of one to four
// lines' worth, every third with a phone under it.
OfficeTableRow variedRow(int i, std::function<void()> onTap = {})
{
    OfficeTableRowOptions options{.onTap = std::move(onTap)};
    if (i % 3 == 0)
        options.sub = QStringLiteral("+998 90 %1").arg(i);
    return officeTableRow(
        {{QStringLiteral("Строка %1 ").arg(i).repeated(1 + i % 4), 2}, {QStringLiteral("1"), 1}},
        std::move(options));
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

    // A box that fills its place (a scroll area's page) keeps its size while
    // its child grows, as when rows arrive: the child still gets its height.
    void pageWidthChildGrows()
    {
        auto *child = new QWidget;
        auto *column = new QVBoxLayout(child);
        auto *label = new QLabel(QStringLiteral("Один"), child);
        label->setWordWrap(true);
        column->addWidget(label);
        std::unique_ptr<QWidget> box(officePageWidth(child));
        box->resize(400, 700);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        const int before = child->height();
        label->setText(QStringLiteral("Одна строка, другая строка, третья строка ").repeated(12));
        QTRY_VERIFY(child->height() > 3 * before);
        QCOMPARE(child->height(), child->heightForWidth(child->width()));
        QCOMPARE(box->size(), QSize(400, 700));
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
        OfficeListPanel panel(new OfficeTableRows(sampleTableRows(rowCount)),
                              header ? officeTableHeader({{QStringLiteral("Имя"), 1}}) : nullptr);
        QCOMPARE(panel.dividerCount(), dividers);
        // Drawn 1 px high in the outline colour between neighbours only: the
        // first just under the header, none under the last row.
        const QImage image = drawnPanel(panel, 300);
        const QList<int> lines = outlineRowsAt(image, 12, palette::officeOutline);
        QCOMPARE(int(lines.size()), dividers);
        if (header && rowCount > 0) {
            QCOMPARE(lines.first(), panel.header()->height());
            QCOMPARE(panel.rowRect(0).top(), lines.first() + 1);
        }
        for (int i = 0; i + 1 < rowCount; ++i)
            QCOMPARE(panel.rowRect(i).bottom() + 1, lines[i + (header ? 1 : 0)]);
        if (rowCount > 0)
            QCOMPARE(panel.rowRect(rowCount - 1).bottom(), image.height() - 1);
    }

    void tableRowLooks()
    {
        const OfficeTableRow row = officeTableRow(
            {{QStringLiteral("Иван"), 2},
             {QStringLiteral("Кассир"), 1},
             {QStringLiteral("-5"), 1, Qt::AlignTrailing}},
            {.colors = {{2, 0xFFFF453A}}, .strong = true, .sub = QStringLiteral("+998 90 000 00 00")});
        QWidget canvas;
        OfficeTableRowPainter painter(canvas.font());
        const QRect box(0, 0, 400, painter.height(row, 400));
        const auto texts = painter.texts(row, box, Qt::LeftToRight);
        const auto *name = paintedText(texts, QStringLiteral("Иван"));
        const auto *role = paintedText(texts, QStringLiteral("Кассир"));
        const auto *amount = paintedText(texts, QStringLiteral("-5"));
        const auto *sub = paintedText(texts, QStringLiteral("+998 90 000 00 00"));
        QVERIFY(name && role && amount && sub);
        QCOMPARE(name->colour, QRgb(0xFFF2F2F7));
        QCOMPARE(role->colour, QRgb(0xFFF2F2F7));
        QCOMPARE(amount->colour, QRgb(0xFFFF453A));
        QCOMPARE(name->font.weight(), QFont::DemiBold);
        QCOMPARE(role->font.weight(), QFont::Normal);
        QCOMPARE(amount->font.weight(), QFont::Normal);
        // The first cell has two lines: the sub line 2 px under its text, in 12 px grey.
        QCOMPARE(sub->colour, QRgb(0xFFAEAEB2));
        QCOMPARE(sub->rect.top(), name->rect.bottom() + 1 + 2);
        QCOMPARE(sub->font.pixelSize(), kit::font(12).pixelSize());
        QCOMPARE(box.height(), 16 + name->rect.height() + 2 + sub->rect.height() + 16);

        // Drawn: the red is the amount's alone.
        OfficeListPanel panel(new OfficeTableRows({row}));
        const QImage image = drawnPanel(panel, 400);
        int red = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 160 && c.green() < 110 && c.blue() < 110) {
                    ++red;
                    QVERIFY2(amount->rect.contains(x, y),
                             qPrintable(QStringLiteral("red at %1,%2").arg(x).arg(y)));
                }
            }
        }
        QVERIFY(red > 0);
    }

    // A row fitting its figures to one line gives each its line whole, in
    // whatever script: the box a figure is drawn in holds its line as laid
    // out, as a shorter box cuts off what stands under the baseline (an
    // Arabic line stands taller than the interface font's).
    void fittedFiguresWhole_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::newRow("Latin") << QStringLiteral("1 200 000 UZS");
        QTest::newRow("Arabic-Indic digits and currency") << QStringLiteral("١٢٠٠٠٠ ر.س");
        QTest::newRow("digits and an Arabic currency") << QStringLiteral("1 200 000 سوم");
    }
    void fittedFiguresWhole()
    {
        QFETCH(QString, figure);
        const OfficeTableRow row = officeTableRow(
            {{QStringLiteral("Иван"), 4}, {figure, 3, Qt::AlignTrailing}, {QStringLiteral("5"), 3}},
            {.fitCells = true, .strong = true});
        QWidget canvas;
        OfficeTableRowPainter painter(canvas.font());
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            const QRect box(0, 0, 600, painter.height(row, 600));
            const QList<OfficeTableRowPainter::Text> texts = painter.texts(row, box, direction);
            const OfficeTableRowPainter::Text *drawn = paintedText(texts, figure);
            QVERIFY(drawn);
            const QRect laid = QFontMetrics(drawn->font).boundingRect(drawn->rect, drawn->flags, figure);
            QVERIFY2(drawn->rect.height() >= laid.height(),
                     qPrintable(QStringLiteral("a box of %1 px for a line of %2 px")
                                    .arg(drawn->rect.height())
                                    .arg(laid.height())));
            QVERIFY(box.contains(drawn->rect));
        }
    }

    // A cell kept to two lines: a text that fits is drawn as it is; a longer
    // one (in either script) is cut to two lines ending in an ellipsis, and the
    // row is as tall as those two lines. Lines broken by hand past the second
    // go on the second while it has room.
    void cellCutToTwoLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown"); // empty: cut with an ellipsis
        QTest::newRow("short") << QStringLiteral("Аренда") << QStringLiteral("Аренда");
        QTest::newRow("two lines by hand")
            << QStringLiteral("Аренда\nза март") << QStringLiteral("Аренда\nза март");
        QTest::newRow("long") << QStringLiteral("Оплата аренды помещения за март ").repeated(6) << QString();
        QTest::newRow("long arabic") << QStringLiteral("دفع إيجار المحل عن شهر مارس ").repeated(6)
                                     << QString();
        QTest::newRow("more lines by hand")
            << QStringLiteral("один\nдва\nтри\nчетыре") << QStringLiteral("один\nдва три четыре");
        QTest::newRow("many lines by hand") << QStringLiteral("строка\n").repeated(40) << QString();
    }

    void cellCutToTwoLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const bool cut = shown.isEmpty();
        OfficeCell note{text, 1};
        note.maxLines = 2;
        const OfficeTableRow row = officeTableRow({{QStringLiteral("01.03.2026"), 1}, note});
        const OfficeTableRow whole = officeTableRow({{QStringLiteral("01.03.2026"), 1}, {text, 1}});
        QWidget canvas;
        OfficeTableRowPainter painter(canvas.font());
        const int width = 400;
        const QRect box(0, 0, width, painter.height(row, width));
        const auto texts = painter.texts(row, box, Qt::LeftToRight);
        QCOMPARE(texts.size(), 2);
        const OfficeTableRowPainter::Text &drawn = texts[1];
        const QFontMetrics metrics(drawn.font);
        const QStringList lines = drawn.text.split(u'\n');
        QVERIFY(lines.size() <= 2);
        QCOMPARE(drawn.text.endsWith(QChar(0x2026)), cut);
        if (!cut)
            QCOMPARE(drawn.text, shown);
        else
            QVERIFY(painter.height(whole, width) > box.height());
        // Each line fits its cell, so the painter breaks none of them again.
        for (const QString &line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= drawn.rect.width(), qPrintable(line));
        QCOMPARE(box.height(), 2 * OfficeTableRowPainter::kInset + drawn.rect.height());
        QCOMPARE(drawn.rect.height(),
                 metrics.boundingRect(QRect(0, 0, drawn.rect.width(), 2000), Qt::TextWordWrap, drawn.text)
                     .height());
    }

    // Each text wraps at its cell's width: the row is as tall as the tallest
    // cell's text laid out as a word-wrapped label lays it out, whether the
    // text plainly fits, nearly fits, wraps or is in another script.
    void rowHeights_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("strong");
        QTest::addColumn<std::optional<QString>>("sub");
        const QString word = QStringLiteral("Капучино ");
        QTest::newRow("short") << QStringLiteral("Чай") << false << std::optional<QString>();
        QTest::newRow("empty") << QString() << false << std::optional<QString>();
        for (int n = 3; n <= 13; ++n)
            QTest::addRow("near the edge, %d words", n)
                << word.repeated(n).trimmed() << false << std::optional<QString>();
        QTest::newRow("strong near the edge")
            << word.repeated(5).trimmed() << true << std::optional<QString>();
        QTest::newRow("wide letters")
            << QStringLiteral("Ш").repeated(60) << false << std::optional<QString>();
        QTest::newRow("one long word")
            << QStringLiteral("x").repeated(300) << false << std::optional<QString>();
        QTest::newRow("line break") << QStringLiteral("Первая\nвторая") << false << std::optional<QString>();
        QTest::newRow("three short lines")
            << QStringLiteral("Чай\nКофе\nСок") << true << std::optional<QString>();
        QTest::newRow("empty line between")
            << QStringLiteral("Чай\n\nСок") << false << std::optional<QString>();
        QTest::newRow("ends with a line break")
            << QStringLiteral("Чай\n") << false << std::optional<QString>();
        QTest::newRow("second line wraps")
            << QStringLiteral("Чай\n") + word.repeated(12) << false << std::optional<QString>();
        QTest::newRow("sub of two lines") << QStringLiteral("Лола") << true
                                          << std::optional<QString>(QStringLiteral(
                                                 "+998901112233\nЗаказов: 12 · Потрачено: 54 000 000 UZS"));
        QTest::newRow("arabic") << QStringLiteral("قهوة بالحليب مع السكر") << false
                                << std::optional<QString>();
        QTest::newRow("mixed scripts") << QStringLiteral("Чай 茶 ☕") << false << std::optional<QString>();
        QTest::newRow("long sub") << QStringLiteral("Иван") << true
                                  << std::optional<QString>(
                                         QStringLiteral("+998 90 123 45 67, ").repeated(6));
    }
    void rowHeights()
    {
        QFETCH(QString, text);
        QFETCH(bool, strong);
        QFETCH(std::optional<QString>, sub);
        OfficeListPanel panel(new OfficeTableRows(
            {officeTableRow({{text, 3}, {QStringLiteral("1"), 1}}, {.strong = strong, .sub = sub})}));
        const int width = 400;
        panel.resize(width, 1); // the width first: the height at another width is a guess
        panel.resize(width, panel.heightForWidth(width));
        // Weights 3 and 1 of the width inside the 16 px insets; an empty
        // text takes no height.
        const int cellWidth = (width - 32) * 3 / 4;
        int first = std::max(0, wrappedLabel(text, 13, strong ? 600 : 400, palette::officeText, &panel)
                                    ->heightForWidth(cellWidth));
        if (sub)
            first +=
                2 + wrappedLabel(*sub, 12, 400, palette::officeSecondary, &panel)->heightForWidth(cellWidth);
        const int second = wrappedLabel(QStringLiteral("1"), 13, 400, palette::officeText, &panel)
                               ->heightForWidth(width - 32 - cellWidth);
        QCOMPARE(panel.rowRect(0).height(), 16 + std::max(first, second) + 16);
        QCOMPARE(panel.height(), panel.rowRect(0).height());
    }

    // The cells stand under their header's in either direction, the first
    // at the start, an end-aligned text at the end.
    void cellsUnderHeader_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("ltr") << Qt::LeftToRight;
        QTest::newRow("rtl") << Qt::RightToLeft;
    }
    void cellsUnderHeader()
    {
        QFETCH(Qt::LayoutDirection, direction);
        const QList<OfficeCell> heads{{QStringLiteral("Имя"), 3},
                                      {QStringLiteral("Роль"), 2},
                                      {QStringLiteral("Сумма"), 2, Qt::AlignTrailing}};
        const QList<OfficeCell> cells{{QStringLiteral("Иван"), 3},
                                      {QStringLiteral("Кассир"), 2},
                                      {QStringLiteral("100"), 2, Qt::AlignTrailing}};
        QWidget window;
        window.setLayoutDirection(direction);
        auto *column = new QVBoxLayout(&window);
        auto *panel =
            new OfficeListPanel(new OfficeTableRows({officeTableRow(cells)}), officeTableHeader(heads));
        column->addWidget(panel);
        column->addStretch(1);
        window.resize(933, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<QLabel *> labels = panel->header()->findChildren<QLabel *>();
        QCOMPARE(int(labels.size()), 3);
        OfficeTableRowPainter painter(panel->font());
        const auto texts = painter.texts(officeTableRow(cells), panel->rowRect(0), direction);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(texts[i].rect.left(), labels[i]->geometry().left());
            QCOMPARE(texts[i].rect.width(), labels[i]->geometry().width());
        }
        const bool rtl = direction == Qt::RightToLeft;
        QCOMPARE(texts[0].rect.left() > texts[2].rect.left(), rtl);
        QCOMPARE(bool(texts[0].flags & Qt::AlignRight), rtl);
        QCOMPARE(bool(texts[2].flags & Qt::AlignLeft), rtl);
    }

    // A header's text stands on the same side of its column as the rows'
    // texts below it, whatever the interface's direction and the text's
    // script: an end-aligned figures column's title over its figures.
    void headerTextsOnTheRowsSide_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QStringList>("heads");
        QTest::addColumn<QStringList>("cells");
        const QStringList cyrillicHeads{QStringLiteral("Имя"), QStringLiteral("Роль"),
                                        QStringLiteral("Сумма")};
        const QStringList cyrillicCells{QStringLiteral("Иван"), QStringLiteral("Кассир"),
                                        QStringLiteral("-350 000")};
        const QStringList arabicHeads{QStringLiteral("الاسم"), QStringLiteral("الدور"),
                                      QStringLiteral("المبلغ")};
        const QStringList arabicCells{QStringLiteral("سارة"), QStringLiteral("أمين الصندوق"),
                                      QStringLiteral("-350 000")};
        QTest::newRow("ltr, cyrillic") << Qt::LeftToRight << cyrillicHeads << cyrillicCells;
        QTest::newRow("rtl, cyrillic") << Qt::RightToLeft << cyrillicHeads << cyrillicCells;
        QTest::newRow("ltr, arabic") << Qt::LeftToRight << arabicHeads << arabicCells;
        QTest::newRow("rtl, arabic") << Qt::RightToLeft << arabicHeads << arabicCells;
    }
    void headerTextsOnTheRowsSide()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QStringList, heads);
        QFETCH(QStringList, cells);
        const QList<int> weights{3, 2, 2};
        QList<OfficeCell> headCells, rowCells;
        for (int i = 0; i < 3; ++i) {
            const Qt::Alignment alignment = i == 2 ? Qt::AlignTrailing : Qt::AlignLeading;
            headCells.append({heads[i], weights[i], alignment});
            rowCells.append({cells[i], weights[i], alignment});
        }
        OfficeListPanel panel(new OfficeTableRows({officeTableRow(rowCells)}), officeTableHeader(headCells));
        panel.setLayoutDirection(direction);
        const QImage image = drawnPanel(panel, 933);
        QVERIFY(!image.isNull());
        OfficeTableRowPainter painter(panel.font());
        const QRect rowBox = panel.rowRect(0);
        const auto texts = painter.texts(officeTableRow(rowCells), rowBox, direction);
        // The middle of the inked columns of a band of the image within a
        // column's span, against the middle of the span: -1 on its left,
        // 1 on its right, 0 for no ink.
        auto side = [&image](const QRect &span, int top, int bottom) {
            const QRgb ground = image.pixel(span.center().x(), top);
            int first = -1, last = -1;
            for (int x = span.left(); x <= span.right(); ++x) {
                for (int y = top; y < bottom; ++y) {
                    if (image.pixel(x, y) != ground) {
                        if (first < 0)
                            first = x;
                        last = x;
                        break;
                    }
                }
            }
            if (first < 0)
                return 0;
            return first + last < 2 * span.center().x() ? -1 : 1;
        };
        const int headerBottom = rowBox.top() - 1;
        for (int i = 0; i < 3; ++i) {
            const QRect span = texts[i].rect;
            const int row = side(span, rowBox.top() + 8, rowBox.bottom() - 8);
            QVERIFY2(row != 0, qPrintable(cells[i]));
            const bool endAligned = i == 2;
            const bool onRight = endAligned != (direction == Qt::RightToLeft);
            QCOMPARE(row, onRight ? 1 : -1);
            QCOMPARE(side(span, 4, headerBottom - 2), row);
        }
    }

    // A row with a tap action runs it on a completed tap and shows the press
    // tint while held; a press dragged off the row, or a row without an
    // action, does nothing.
    // A row's badge keeps its own width at the row's end, clear of the
    // cells, on the side the interface ends on, and the row is at least as
    // tall as the badge.
    void badgeAtTheRowsEnd_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("ltr") << Qt::LeftToRight;
        QTest::newRow("rtl") << Qt::RightToLeft;
    }
    void badgeAtTheRowsEnd()
    {
        QFETCH(Qt::LayoutDirection, direction);
        const QList<OfficeCell> cells{{QStringLiteral("ФруктОпт"), 1}};
        OfficeTableRow row =
            officeTableRow(cells, {.strong = true, .sub = QStringLiteral("Заказ №2 · 5 позиций")});
        OfficeTableRow badged = row;
        badged.options.badge = OfficeRowBadge{QStringLiteral("Черновик"), 0xFFFFD60A};
        QWidget host;
        OfficeTableRowPainter painter(host.font());
        const QRect box(0, 0, 600, painter.height(badged, 600));
        const QRect badge = painter.badgeRect(badged, box, direction);
        QVERIFY(!badge.isEmpty());
        QVERIFY(box.contains(badge));
        QVERIFY(painter.height(badged, 600) >= badge.height() + 2 * OfficeTableRowPainter::kInset);
        QVERIFY(painter.badgeRect(row, box, direction).isEmpty());
        const auto texts = painter.texts(badged, box, direction);
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts.last().text, QStringLiteral("Черновик"));
        QCOMPARE(texts.last().rect, badge);
        QCOMPARE(texts.last().colour, QRgb(0xFFFFD60A));
        const auto plain = painter.texts(row, box, direction);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(!texts[i].rect.intersects(badge));
            QVERIFY(texts[i].rect.width() < plain[i].rect.width());
        }
        if (direction == Qt::RightToLeft) {
            QCOMPARE(badge.left(), OfficeTableRowPainter::kInset);
            QCOMPARE(texts[0].rect.right(), plain[0].rect.right());
        } else {
            QCOMPARE(badge.right(), box.right() - OfficeTableRowPainter::kInset);
            QCOMPARE(texts[0].rect.left(), plain[0].rect.left());
        }
    }

    void tableRowTaps()
    {
        QList<int> tapped;
        OfficeListPanel panel(new OfficeTableRows({
            officeTableRow({{QStringLiteral("a"), 1}}, {.onTap = [&] { tapped << 0; }}),
            officeTableRow({{QStringLiteral("b"), 1}}),
            officeTableRow({{QStringLiteral("c"), 1}}, {.onTap = [&] { tapped << 2; }}),
        }));
        panel.resize(300, 1); // the width first: the height at another width is a guess
        panel.resize(300, panel.heightForWidth(300));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTest::mouseClick(&panel, Qt::LeftButton, {}, panel.rowRect(0).center());
        QTest::mouseClick(&panel, Qt::LeftButton, {}, panel.rowRect(1).center());
        QTest::mouseClick(&panel, Qt::LeftButton, {}, panel.rowRect(2).center());
        QCOMPARE(tapped, QList<int>({0, 2}));

        QTest::mousePress(&panel, Qt::LeftButton, {}, panel.rowRect(2).center());
        QCOMPARE(panel.pressedRow(), 2);
        const QColor tinted = panel.grab().toImage().pixelColor(4, panel.rowRect(2).center().y());
        QTest::mouseMove(&panel, panel.rowRect(1).center());
        QCOMPARE(panel.pressedRow(), -1);
        QVERIFY(panel.grab().toImage().pixelColor(4, panel.rowRect(2).center().y()) != tinted);
        QTest::mouseRelease(&panel, Qt::LeftButton, {}, panel.rowRect(1).center());
        QCOMPARE(tapped, QList<int>({0, 2}));

        QTest::mousePress(&panel, Qt::LeftButton, {}, panel.rowRect(1).center());
        QCOMPARE(panel.pressedRow(), -1);
    }

    // A search filters the rows in place: the same panel shows fewer rows
    // and is shorter, a tap runs the action of the row shown there, the
    // search field keeps its text and focus, and an empty query shows all.
    void filterInPlace()
    {
        QList<int> tapped;
        QList<OfficeTableRow> all;
        const QStringList names{QStringLiteral("Anna"), QStringLiteral("Boris"), QStringLiteral("Aliya"),
                                QStringLiteral("Vera"), QStringLiteral("Aziz")};
        for (int i = 0; i < names.size(); ++i)
            all << officeTableRow({{names[i], 1}}, {.onTap = [&tapped, i] { tapped << i; }});
        auto *rowsShown = new OfficeTableRows(all);
        auto *panel = new OfficeListPanel(rowsShown, officeTableHeader({{QStringLiteral("Имя"), 1}}));
        OfficeListBody *body = nullptr;
        OfficeListOptions options;
        options.onSearch = [&](const QString &query) {
            if (query.isEmpty())
                rowsShown->setFilter({});
            else
                rowsShown->setFilter(
                    [&, query](int row) { return names[row].startsWith(query, Qt::CaseInsensitive); });
            body->setNoMatches(rowsShown->rowCount() == 0);
        };
        body = show(800, {panel}, std::move(options));
        const int fullHeight = panel->height();
        QLineEdit *editor = body->searchField()->editor();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        editor->setFocus();
        QVERIFY(editor->hasFocus());
        QTest::keyClicks(editor, QStringLiteral("a"));
        QCOMPARE(rowsShown->rowCount(), 3);
        QTRY_VERIFY(panel->height() < fullHeight);
        QCOMPARE(panel->height(), panel->rowRect(2).bottom() + 1);
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rowRect(1).center());
        QCOMPARE(tapped, QList<int>({2}));
        QTest::keyClicks(editor, QStringLiteral("q"));
        QCOMPARE(rowsShown->rowCount(), 0);
        QVERIFY(body->noMatchesLabel()->isVisible());
        QVERIFY(!body->list()->isVisible());
        QVERIFY(editor->hasFocus());
        QCOMPARE(editor->text(), QStringLiteral("aq"));
        editor->clear();
        QCOMPARE(rowsShown->rowCount(), 5);
        QVERIFY(body->list()->isVisible());
        QTRY_COMPARE(panel->height(), fullHeight);
        QCOMPARE(body->list()->widget()->findChildren<OfficeListPanel *>(),
                 QList<OfficeListPanel *>({panel}));
    }

    // Far down a long list of rows of different heights, a tap runs the
    // action of the row drawn under the pointer.
    void longListTapsScrolledRow()
    {
        QList<int> tapped;
        QList<OfficeTableRow> all;
        for (int i = 0; i < 2000; ++i) {
            OfficeTableRowOptions options{.onTap = [&tapped, i] { tapped << i; }};
            if (i % 3 == 0)
                options.sub = QStringLiteral("+998 90 %1").arg(i);
            all << officeTableRow(
                {{QStringLiteral("Строка %1 ").arg(i).repeated(1 + i % 4), 2}, {QStringLiteral("1"), 1}},
                std::move(options));
        }
        auto *panel = new OfficeListPanel(new OfficeTableRows(all));
        OfficeListBody *body = show(500, {panel}, {});
        QScrollBar *bar = body->list()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 50'000);
        bar->setValue(bar->maximum() / 2);
        QWidget *viewport = body->list()->viewport();
        const QPoint at = panel->mapFrom(viewport, viewport->rect().center());
        const int row = panel->rowAt(at.y());
        QVERIFY(row > 500);
        QVERIFY(panel->rowRect(row).contains(at));
        QTest::mouseClick(panel, Qt::LeftButton, {}, at);
        QCOMPARE(tapped, QList<int>({row}));
        // The last row ends where the list's content does, above its inset.
        QCOMPARE(panel->rowRect(1999).bottom() + 1, panel->height());
    }

    // A long list shows its first screenful before the rest is measured,
    // whether its rows are held or made as they are needed: rows painted
    // stand at their own heights, also far down at once after opening, a
    // tap there runs the row drawn under the pointer, and once the rest is
    // measured the list is exactly as tall as its rows.
    void longListMeasuredAsNeeded_data()
    {
        QTest::addColumn<bool>("made");
        QTest::newRow("rows held") << false;
        QTest::newRow("rows made as needed") << true;
    }
    void longListMeasuredAsNeeded()
    {
        QFETCH(bool, made);
        constexpr int count = 30'000;
        QList<int> tapped;
        auto makes = std::make_shared<int>(0);
        const auto make = [&tapped, makes](int i) {
            ++*makes;
            return variedRow(i, [&tapped, i] { tapped << i; });
        };
        auto *rowsShown = new OfficeTableRows;
        if (made) {
            rowsShown->setRows(count, make);
        } else {
            QList<OfficeTableRow> all;
            for (int i = 0; i < count; ++i)
                all << make(i);
            rowsShown->setRows(all);
            *makes = 0;
        }
        auto *panel = new OfficeListPanel(rowsShown);
        // Sized as a layout sizes it: only a screenful is measured.
        panel->resize(460, 1);
        panel->heightForWidth(460);
        if (made)
            QVERIFY2(*makes < 1000, qPrintable(QString::number(*makes)));
        OfficeListBody *body = show(500, {panel}, {});
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QScrollBar *bar = body->list()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 100'000);
        bar->setValue(bar->maximum() / 2);
        QWidget *viewport = body->list()->viewport();
        viewport->repaint();
        OfficeTableRowPainter painter(panel->font());
        QPoint at = panel->mapFrom(viewport, viewport->rect().center());
        // The middle may fall on the 1 px line between two rows, which is no
        // row's; where it lies depends on how far the idle measuring went.
        if (panel->rowAt(at.y()) < 0)
            at.ry() += 1;
        const int row = panel->rowAt(at.y());
        QVERIFY2(row > 1000, qPrintable(QString::number(row)));
        for (int i = row - 2; i <= row + 2; ++i)
            QCOMPARE(panel->rowRect(i).height(), painter.height(variedRow(i), panel->width()));
        QTest::mouseClick(panel, Qt::LeftButton, {}, at);
        QCOMPARE(tapped, QList<int>({row}));
        // The rest measured while idle: the last row ends where the list does.
        QTRY_COMPARE_WITH_TIMEOUT(panel->rowRect(count - 1).bottom() + 1, panel->height(), 30000);
        int height = -1;
        for (int i = 0; i < count; ++i)
            height += painter.height(variedRow(i), panel->width()) + 1;
        QCOMPARE(panel->height(), height);
    }

    // A page may have a short list measured as a long one (rows costly to
    // measure): its rows far down stand at their own heights once painted,
    // and once the rest is measured while idle the list is exactly as tall
    // as its rows.
    void fewerMeasuredAtOnce()
    {
        constexpr int count = 300;
        QList<OfficeTableRow> all;
        for (int i = 0; i < count; ++i)
            all << variedRow(i);
        auto *panel = new OfficeListPanel(new OfficeTableRows(all));
        panel->setMeasuredAtOnce(20);
        OfficeListBody *body = show(500, {panel}, {});
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QScrollBar *bar = body->list()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        body->list()->viewport()->repaint();
        OfficeTableRowPainter painter(panel->font());
        QTRY_COMPARE(panel->rowRect(count - 1).bottom() + 1, panel->height());
        int height = -1;
        for (int i = 0; i < count; ++i) {
            QCOMPARE(panel->rowRect(i).height(), painter.height(variedRow(i), panel->width()));
            height += painter.height(variedRow(i), panel->width()) + 1;
        }
        QCOMPARE(panel->height(), height);
    }

    // A list made as needed hands out the rows its maker makes: shown,
    // filtered, whole, and one changed in place.
    void rowsMadeAsNeeded()
    {
        OfficeTableRows rowsShown;
        rowsShown.setRows(5, [](int i) { return officeTableRow({{QStringLiteral("Гость %1").arg(i), 1}}); });
        QCOMPARE(rowsShown.rowCount(), 5);
        QCOMPARE(rowsShown.shown(3).cells.first().text, u"Гость 3"_s);
        rowsShown.setFilter([](int row) { return row % 2 == 1; });
        QCOMPARE(rowsShown.rowCount(), 2);
        QCOMPARE(rowsShown.shown(1).cells.first().text, u"Гость 3"_s);
        QCOMPARE(rowsShown.data(rowsShown.index(0), Qt::DisplayRole).toString(), u"Гость 1"_s);
        rowsShown.setRow(1, officeTableRow({{QStringLiteral("Лола"), 1}}));
        QCOMPARE(rowsShown.shown(0).cells.first().text, u"Лола"_s);
        QCOMPARE(rowsShown.rowCount(), 2);
        const QList<OfficeTableRow> &all = rowsShown.all();
        QCOMPARE(all.size(), 5);
        QCOMPARE(all[4].cells.first().text, u"Гость 4"_s);
        QCOMPARE(all[1].cells.first().text, u"Лола"_s);
        rowsShown.setRows(0, [](int) { return OfficeTableRow(); });
        QCOMPARE(rowsShown.rowCount(), 0);
        QVERIFY(rowsShown.all().isEmpty());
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
