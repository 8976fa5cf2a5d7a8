// Gallery entries of the back-office kit: search and pickers, the form page
// and its unsaved-changes question, the report kit, the list panels and the
// load error, the colour picker, the range picker and the picture dialog.
// Render each narrow (599 px) and wide (600 px and more).
#include "gallery.h"

#include "i18n/l.h"
#include "kit/colour_picker.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/office_bar_chart.h"
#include "kit/office/office_card.h"
#include "kit/office/office_date_range.h"
#include "kit/office/office_field.h"
#include "kit/office/office_form_columns.h"
#include "kit/office/office_form_page.h"
#include "kit/office/office_kpi_tile.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_option.h"
#include "kit/office/office_period_chips.h"
#include "kit/office/office_picker_field.h"
#include "kit/office/office_report_scaffold.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_search_picker.h"
#include "kit/office/office_segments.h"
#include "kit/office/office_share_list.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_tile_grid.h"
#include "kit/picture_file_picker.h"
#include "kit/theme.h"
#include "kit/unsaved_guard.h"
#include "office/office_rules.h"
#include "platform/clock.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace velk::kit;

namespace {

// Builds each kit piece from fixed sample data and pushes it on the stage's navigator, with no
// service behind it. Small pieces go through officeStage, which gives them the office background,
// while form pages and reports are pushed as pages of their own. Helpers with a flag build both
// variants of a piece, so paired entries differ in that one point. Entries that show an opened
// picker or a question first push a page and then act on it, since the navigator needs something
// beneath. Callbacks are mostly empty because the look is what is shown.
QList<OfficeOption> dishes()
{
    return {{1, QStringLiteral("Большая пицца")},      {2, QStringLiteral("Суп дня")},
            {3, QStringLiteral("пицца Маргарита")},    {4, QStringLiteral("Лимонад домашний")},
            {5, QStringLiteral("Плов по-ташкентски")}, {6, QStringLiteral("Чизкейк")}};
}

// An office page to show a kit piece on: the office background, the piece
// inset as a page body would have it, or filling the page.
QWidget *officeStage(QWidget *content, bool inset = true)
{
    auto *page = new QWidget;
    // A plain child widget does not paint its own background, so without this the palette colour
    // set below would not show.
    page->setAutoFillBackground(true);
    QPalette p = page->palette();
    p.setColor(QPalette::Window, QColor::fromRgba(palette::officePage));
    page->setPalette(p);
    auto *column = new QVBoxLayout(page);
    if (inset)
        column->setContentsMargins(16, 20, 16, 20);
    else
        column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content);
    // The stretch takes the spare height and keeps an inset piece at its natural size at the top.
    // Without the inset there is no stretch, so lists and state bodies get the full height.
    if (inset)
        column->addStretch(1);
    return page;
}

QWidget *fieldsColumn()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Two search fields in a row show both states: this one stays empty, the next one has text set
    // in its editor.
    column->addWidget(new OfficeSearchField([](const QString &) {}));
    auto *typed = new OfficeSearchField([](const QString &) {});
    typed->editor()->setText(QStringLiteral("пиц"));
    column->addWidget(typed);
    column->addWidget(
        new OfficeField(QStringLiteral("Дата"),
                        new OfficePickerField(QStringLiteral("11.03.2024"), kit::icon::dateRange, [] {})));
    // Id 3 is in dishes(), so this picker has a chosen option to show; the next one is given 99,
    // which no dish has, and so shows the state without a valid choice.
    column->addWidget(new OfficeField(QStringLiteral("Блюдо"),
                                      new OfficeSearchPicker(3, dishes(), {}, QStringLiteral("Блюдо"))));
    column->addWidget(
        new OfficeField(QStringLiteral("Категория"),
                        new OfficeSearchPicker(99, dishes(), {}, QStringLiteral("Выберите блюдо"))));
    return box;
}

VELK_GALLERY_ENTRY("office-search", "fields",
                   [](gallery::Stage &stage) { stage.navigator->push(officeStage(fieldsColumn())); });

// Opens the picker on dish 3 and types the query into it. "ПиЦ" in lower case is part of two
// names, dishes 1 and 3, one with the word at the end and one at the start, so it exercises
// matching regardless of case and position. "бургер" is in none of the names, and an empty query
// leaves the whole list.
void openPicker(gallery::Stage &stage, const QString &query)
{
    auto *picker = new OfficeSearchPicker(3, dishes(), {}, QStringLiteral("Блюдо"));
    stage.navigator->push(officeStage(picker));
    // Events are handled once before open(), so the page is in place, and once after it, so the
    // search editor exists when it is looked up.
    QCoreApplication::processEvents();
    picker->open();
    QCoreApplication::processEvents();
    // The editor is sought by object name in whatever is now on top of the navigator, not in the
    // picker itself. If none is found the query is skipped and the entry still shows the page.
    if (auto *search = stage.navigator->top()->findChild<QLineEdit *>(QStringLiteral("searchEditor")))
        search->setText(query);
}

VELK_GALLERY_ENTRY("office-search", "picker-open",
                   [](gallery::Stage &stage) { openPicker(stage, QString()); });
VELK_GALLERY_ENTRY("office-search", "picker-query",
                   [](gallery::Stage &stage) { openPicker(stage, QStringLiteral("ПиЦ")); });
VELK_GALLERY_ENTRY("office-search", "picker-nothing",
                   [](gallery::Stage &stage) { openPicker(stage, QStringLiteral("бургер")); });

// Builds the sample form for both the form entries and the unsaved-changes question. Deleting is
// offered in both variants; withSave decides only whether there is a save handler.
OfficeFormPage *formPage(bool withSave)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *name = new QLineEdit(QStringLiteral("Пицца Маргарита"));
    name->setMinimumHeight(52);
    auto *price = new QLineEdit(QStringLiteral("65 000"));
    price->setMinimumHeight(52);
    QWidget *segments = officeSegments(
        {{0, QStringLiteral("Кухня")}, {1, QStringLiteral("Бар")}, {2, QStringLiteral("Без цеха")}}, 1, {});
    column->addWidget(new OfficeFormColumns(
        {new OfficeField(QStringLiteral("Название"), name), new OfficeField(QStringLiteral("Цех"), segments)},
        {new OfficeField(QStringLiteral("Цена"), price),
         new OfficeField(QStringLiteral("Категория"),
                         new OfficeSearchPicker(2, dishes(), {}, QStringLiteral("Блюдо")))},
        QStringLiteral("Основное"), QStringLiteral("Цены")));
    // The snapshot holds the name alone, so an edit of the price, the segment or the category does
    // not count as a change on this sample page. The lambda keeps a bare pointer to the name
    // field, which must therefore live as long as the page can ask for a snapshot.
    OfficeFormSettings settings{.snapshot =
                                    [name] {
                                        return Snapshot::map({{QStringLiteral("name"), name->text()}});
                                    },
                                .title = QStringLiteral("Товар"),
                                .saveLabel = l().save,
                                .deleteLabel = QStringLiteral("Удалить"),
                                .onDelete = [] {},
                                .backLabel = l().back};
    // The handler finishes at once and stores nothing; its presence is what matters. It has to be
    // set before the settings are moved into the page.
    if (withSave)
        settings.onSave = []() -> QCoro::Task<> { co_return; };
    return new OfficeFormPage(std::move(settings), body);
}

VELK_GALLERY_ENTRY("office-form", "page",
                   [](gallery::Stage &stage) { stage.navigator->push(formPage(true)); });
VELK_GALLERY_ENTRY("office-form", "no-save",
                   [](gallery::Stage &stage) { stage.navigator->push(formPage(false)); });

// Brings up the question as a user would: open the form, change a field, go back. With a save
// handler the question can offer saving, without one only discarding.
void askOnBack(gallery::Stage &stage, bool withSave)
{
    OfficeFormPage *page = formPage(withSave);
    stage.navigator->push(page);
    QCoreApplication::processEvents();
    // The first line edit found must be the name, as only its text is in the snapshot: "Пицца
    // Маргарита" becomes "Пицца Пепперони" and the page counts as changed. If another field were
    // moved ahead of it, the form would look untouched.
    if (auto *edit = page->body()->findChild<QLineEdit *>())
        edit->setText(QStringLiteral("Пицца Пепперони"));
    // Asks to leave instead of popping outright, which gives the page its chance to raise the
    // question.
    stage.navigator->maybePop();
}

VELK_GALLERY_ENTRY("unsaved-question", "save", [](gallery::Stage &stage) { askOnBack(stage, true); });
VELK_GALLERY_ENTRY("unsaved-question", "discard", [](gallery::Stage &stage) { askOnBack(stage, false); });

// Builds the report body shared by both report entries. The period chips sit outside the inset
// column and so run edge to edge, while tiles and cards keep 16 at the sides.
QWidget *dashboard(gallery::Stage &stage, bool emptyChart)
{
    // The same 600 limit drives both the number of tile columns and the split of the two cards, so
    // they switch together. It is read once from the stage size, so a later resize does not change
    // the choice.
    const bool wide = stage.size.width() >= 600;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new OfficePeriodChips(
        {{0, QStringLiteral("День")}, {1, QStringLiteral("Неделя")}, {2, QStringLiteral("Месяц")}}, 1, {},
        QStringLiteral("04.03 – 10.03")));
    auto *inner = new QWidget;
    auto *innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(16, 0, 16, 16);
    innerColumn->setSpacing(12);
    // Five tiles leave the last row short in both layouts: 4 and 1 when wide, 2, 2 and 1 when
    // narrow. The figures cover a rise (250 against 200, a quarter more), a fall (1 against 3), no
    // change (80 and 80), a rise that is bad because lower is better, and a tile with nothing to
    // compare.
    innerColumn->addWidget(new OfficeTileGrid(
        wide ? 4 : 2,
        {new OfficeKpiTile({.label = QStringLiteral("Выручка"),
                            .value = officeMoney(qint64(1250000000), QStringLiteral("UZS")),
                            .current = 250,
                            .previous = 200,
                            .caption = QStringLiteral("к прошлой неделе")}),
         new OfficeKpiTile({.label = QStringLiteral("Чеки"),
                            .value = QStringLiteral("412"),
                            .current = 1,
                            .previous = 3,
                            .caption = QStringLiteral("к прошлой неделе")}),
         new OfficeKpiTile({.label = QStringLiteral("Средний чек"),
                            .value = QStringLiteral("303 398"),
                            .current = 80,
                            .previous = 80,
                            .caption = QStringLiteral("без изменений")}),
         new OfficeKpiTile({.label = QStringLiteral("Списания"),
                            .value = QStringLiteral("1 200 000"),
                            .current = 250,
                            .previous = 200,
                            .caption = QStringLiteral("к прошлой неделе"),
                            .lowerIsBetter = true,
                            .alert = true}),
         new OfficeKpiTile({.label = QStringLiteral("Гости"), .value = QStringLiteral("980")})}));
    QList<double> values{12, 18, 9, 0, 22, 30, 27};
    // No value is above zero, yet one is -3, so the empty case is not just a row of zeros. Seven
    // values are kept to match the seven labels.
    if (emptyChart)
        values = {0, -3, 0, 0, 0, 0, 0};
    // The highlighted index counts from zero: 5 is the sixth bar, "сб", with 30, the highest of
    // the week. The empty set highlights nothing.
    auto *chart = new OfficeBarChart(
        {.values = values,
         .labels = {QStringLiteral("пн"), QStringLiteral("вт"), QStringLiteral("ср"), QStringLiteral("чт"),
                    QStringLiteral("пт"), QStringLiteral("сб"), QStringLiteral("вс")},
         .labelStep = 1,
         .highlighted = emptyChart ? std::nullopt : std::optional<int>(5),
         .emptyText = QStringLiteral("Нет продаж за период")});
    // The total is passed separately and must equal the sum of the rows: 5200000 + 2500000 +
    // 300000 = 8000000, which gives shares of 65, 31.25 and 3.75 percent.
    auto *shares =
        new OfficeShareList({{QStringLiteral("Наличные"), 5200000},
                             {QStringLiteral("Карта"), 2500000},
                             {QStringLiteral("Перевод"), 300000}},
                            8000000, [](double v) { return officeMoney(v, QStringLiteral("UZS")); });
    auto *more = new QLabel(QStringLiteral("Все"));
    innerColumn->addWidget(officeSplit(wide, new OfficeCard(QStringLiteral("Выручка по дням"), chart, more),
                                       new OfficeCard(QStringLiteral("Способы оплаты"), shares), 3, 2));
    innerColumn->addWidget(
        new OfficeCard(QStringLiteral("Отзывы"), officeEmpty(QStringLiteral("Отзывов пока нет"))));
    column->addWidget(inner);
    column->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the width of the viewport; otherwise it would keep its own size and
    // the cards would not stretch.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // Must come after setWidget(), which turns the background fill of its widget on. With both
    // fills off, the page colour behind the scroll area shows through.
    content->setAutoFillBackground(false);
    return scroll;
}

VELK_GALLERY_ENTRY("office-report", "dashboard", [](gallery::Stage &stage) {
    stage.navigator->push(new OfficeReportScaffold({.title = QStringLiteral("Дашборд"),
                                                    .onRefresh = [] {},
                                                    .refreshTooltip = QStringLiteral("Обновить")},
                                                   dashboard(stage, false)));
});
VELK_GALLERY_ENTRY("office-report", "refreshing-empty", [](gallery::Stage &stage) {
    stage.navigator->push(
        new OfficeReportScaffold({.title = QStringLiteral("Дашборд"), .onRefresh = [] {}, .refreshing = true},
                                 dashboard(stage, true)));
});

// Builds a panel of three rows under a filter and a search field. The rows are passed even when
// noMatches is set, so that flag alone makes the difference between the two entries.
QWidget *listPage(gallery::Stage &, bool noMatches)
{
    QList<OfficeTableRow> panelRows;
    panelRows << officeTableRow({{QStringLiteral("Алишер Каримов"), 3},
                                 {QStringLiteral("Кассир"), 2},
                                 {QStringLiteral("12 400 000"), 2, Qt::AlignTrailing}},
                                {.onTap = [] {}, .strong = true, .sub = QStringLiteral("+998 90 123 45 67")});
    // The colour is keyed by cell index from zero, so 2 paints the third cell, the negative
    // amount, and leaves the name and position as they are.
    panelRows << officeTableRow({{QStringLiteral("Мария Иванова"), 3},
                                 {QStringLiteral("Официант"), 2},
                                 {QStringLiteral("-350 000"), 2, Qt::AlignTrailing}},
                                {.colors = {{2, palette::error}}, .highlighted = true, .onTap = [] {}});
    // Has no options at all, so it shows the bare row: no tap handler, no second line and no
    // highlight.
    panelRows << officeTableRow({{QStringLiteral("Тимур"), 3},
                                 {QStringLiteral("Повар"), 2},
                                 {QStringLiteral("0"), 2, Qt::AlignTrailing}});
    // The header repeats the 3, 2, 2 widths and the trailing alignment of the rows; the columns
    // line up only while both use the same numbers.
    QWidget *panel =
        officeListPanel(panelRows, officeTableHeader({{QStringLiteral("Сотрудник"), 3},
                                                      {QStringLiteral("Должность"), 2},
                                                      {QStringLiteral("Долг"), 2, Qt::AlignTrailing}}));
    auto *filter = new QComboBox;
    filter->addItem(QStringLiteral("Все должности"));
    filter->setMinimumHeight(44);
    return new OfficeListBody({panel}, {.filter = filter,
                                        .noMatches = noMatches,
                                        .onSearch = [](const QString &) {},
                                        .searchHint = QStringLiteral("Имя или телефон")});
}

VELK_GALLERY_ENTRY("office-list", "rows", [](gallery::Stage &stage) {
    stage.navigator->push(officeStage(listPage(stage, false), false));
});
VELK_GALLERY_ENTRY("office-list", "no-matches", [](gallery::Stage &stage) {
    stage.navigator->push(officeStage(listPage(stage, true), false));
});
// The three state entries differ in what they pass: a message with a callback to try again, a
// message alone when trying again would not help, and no message while loading.
VELK_GALLERY_ENTRY("office-list", "load-error", [](gallery::Stage &stage) {
    stage.navigator->push(officeStage(officeStateBody(l().nothingFound, [] {}), false));
});
VELK_GALLERY_ENTRY("office-list", "no-access", [](gallery::Stage &stage) {
    stage.navigator->push(officeStage(officeStateBody(QStringLiteral("Нет доступа к этому разделу")), false));
});
VELK_GALLERY_ENTRY("office-list", "loading", [](gallery::Stage &stage) {
    stage.navigator->push(officeStage(officeStateBody(std::nullopt), false));
});

// The picker opens over an empty page. Its result is not used, since the entry ends with the
// picker still open.
VELK_GALLERY_ENTRY("colour-picker", "open", [](gallery::Stage &stage) {
    stage.navigator->push(officeStage(new QWidget));
    pickColour(stage.navigator, QColor(0x2E, 0x7D, 0x32));
});

VELK_GALLERY_ENTRY("range-picker", "open", [](gallery::Stage &stage) {
    // The clock is set before the picker opens, so that "today" is the same on each run. The
    // chosen range is a full week, Monday to Sunday, that ended four days before it, which keeps
    // today outside the selection.
    stage.clock->setNow(QDateTime(QDate(2026, 3, 12), QTime(9, 0), Qt::UTC));
    stage.navigator->push(officeStage(new QWidget));
    pickOfficeRange(stage.navigator, OfficeDateRange{QDate(2026, 3, 2), QDate(2026, 3, 8)});
});

VELK_GALLERY_ENTRY("picture-dialog", "open", [](gallery::Stage &stage) {
    stage.navigator->push(officeStage(new QWidget));
    pickPictureFile(stage.navigator);
});

} // namespace
