// An office list page of 20 000 rows, as the staff and product lists hold: a
// name with a phone under it, a role, an amount at the end in red when
// negative, every row tappable, under a header, with a search field. Timed
// whole: from the page's records to the first frame drawn (the rows made, the
// list body and its panel built, laid out and painted), as the first list a
// fresh process shows (its window up with an empty page, the list's caches
// cold: the median of several processes started for it); one search keystroke
// (the page's filter applied in place, the list laid out again and the frame
// drawn), typing a query and clearing it again; and the resident memory the
// shown list holds above an empty one. Budgets: 100 ms to show, 16 ms for the
// slowest keystrokes, 30 MB.

#include "bench_stats.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_table_rows.h"
#include "kit/theme.h"
#include "window_frame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QVBoxLayout>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace velk;
using namespace velk::kit;

namespace {

constexpr int kRows = 20'000;
constexpr int kShowRounds = 7;
constexpr int kTypeRounds = 5;

struct Person
{
    QString name;
    QString phone;
    QString role;
    QString debt;
    bool owes = false;
    QString search; // lower-cased once, as a page keeps it
};

std::vector<Person> people()
{
    const char *first[] = {"Алишер", "Мария", "Тимур", "Дильноза", "Сергей", "Нигора", "Азиз", "Ольга"};
    const char *last[] = {"Каримов", "Иванова", "Юсупов", "Рахимова", "Петров", "Ахмедова", "Садыков", "Ким"};
    const char *roles[] = {"Кассир", "Официант", "Повар", "Бармен", "Администратор"};
    std::vector<Person> out;
    out.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        Person p;
        p.name = QString::fromUtf8(first[i % 8]) + u' ' + QString::fromUtf8(last[(i / 8) % 8]) + u' ' +
                 QString::number(i);
        p.phone = QStringLiteral("+998 90 %1 %2 %3")
                      .arg((i / 10000) % 1000, 3, 10, QLatin1Char('0'))
                      .arg((i / 100) % 100, 2, 10, QLatin1Char('0'))
                      .arg(i % 100, 2, 10, QLatin1Char('0'));
        p.role = QString::fromUtf8(roles[i % 5]);
        p.owes = i % 7 == 0;
        p.debt = p.owes ? QStringLiteral("-%1 000").arg(i % 900 + 100) : QStringLiteral("0");
        p.search = (p.name + u'\n' + p.phone).toLower();
        out.push_back(std::move(p));
    }
    return out;
}

QList<OfficeTableRow> rowsOf(const std::vector<Person> &people, int *taps)
{
    QList<OfficeTableRow> rows;
    rows.reserve(qsizetype(people.size()));
    for (const Person &p : people) {
        OfficeTableRowOptions options{.onTap = [taps] { ++*taps; }, .sub = p.phone};
        if (p.owes)
            options.colors.insert(2, palette::error);
        rows.append(
            officeTableRow({{p.name, 3}, {p.role, 2}, {p.debt, 2, Qt::AlignTrailing}}, std::move(options)));
    }
    return rows;
}

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// The list page: its rows, the body with the search field and the panel.
struct Page
{
    OfficeTableRows *rows = nullptr;
    OfficeListBody *body = nullptr;
};

Page buildPage(QWidget &window, QList<OfficeTableRow> rows, const std::vector<Person> &people)
{
    Page page;
    page.rows = new OfficeTableRows(std::move(rows));
    auto *header = officeTableHeader({{QStringLiteral("Сотрудник"), 3},
                                      {QStringLiteral("Должность"), 2},
                                      {QStringLiteral("Долг"), 2, Qt::AlignTrailing}});
    auto *panel = new OfficeListPanel(page.rows, header);
    OfficeTableRows *model = page.rows;
    auto body = std::make_shared<OfficeListBody *>(nullptr);
    page.body = new OfficeListBody(
        {panel}, {.onSearch =
                      [model, &people, body](const QString &query) {
                          const QString needle = query.trimmed().toLower();
                          if (needle.isEmpty())
                              model->setFilter({});
                          else
                              model->setFilter([&people, needle](int row) {
                                  return people[size_t(row)].search.contains(needle);
                              });
                          if (*body)
                              (*body)->setNoMatches(!needle.isEmpty() && model->rowCount() == 0);
                      },
                  .searchHint = QStringLiteral("Имя или телефон")});
    *body = page.body;
    window.layout()->addWidget(page.body);
    return page;
}

constexpr int kFreshProcesses = 7;
const char *const kFirstFrameArgument = "--first-frame";

// In a process of its own: the list page's first frame, the first the
// process shows of a list. The window is up with an empty page first, as the
// office is before a list opens: what the process's start costs (fonts, the
// window) is the start benchmark's, not the list's. Prints the milliseconds.
int firstFrame()
{
    installVelkTheme(*qApp);
    const std::vector<Person> staff = people();
    int taps = 0;
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    window.resize(1280, 800);
    window.show();
    QPixmap canvas(window.size());
    Page empty = buildPage(window, {}, staff);
    bench::frame(window, canvas);
    delete empty.body;
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    buildPage(window, rowsOf(staff, &taps), staff);
    bench::frame(window, canvas);
    std::printf("%.3f\n", bench::millisSince(timer));
    return 0;
}

// The first frames of fresh processes, each started for it.
std::vector<double> firstFrames()
{
    std::vector<double> out;
    for (int i = 0; i < kFreshProcesses; ++i) {
        QProcess fresh;
        fresh.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kFirstFrameArgument)});
        const bool ended = fresh.waitForFinished(120000) && fresh.exitStatus() == QProcess::NormalExit &&
                           fresh.exitCode() == 0;
        bool number = false;
        const double ms = fresh.readAllStandardOutput().trimmed().toDouble(&number);
        if (!ended || !number)
            return {};
        out.push_back(ms);
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (app.arguments().contains(QString::fromLatin1(kFirstFrameArgument)))
        return firstFrame();
    const std::vector<double> firsts = firstFrames();
    if (firsts.empty()) {
        std::printf("office_list: a fresh process did not show the list\n");
        return 1;
    }
    installVelkTheme(app);
    const std::vector<Person> staff = people();
    int taps = 0;

    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    window.resize(1280, 800);
    window.show();
    QPixmap canvas(window.size());

    // An empty list shown first: what the rows and their view add is measured above it.
    Page empty = buildPage(window, {}, staff);
    bench::frame(window, canvas);
    const double emptyMb = residentMb();

    std::vector<double> shows;
    Page page;
    double shownMb = 0;
    for (int round = 0; round < kShowRounds; ++round) {
        delete page.body;
        delete empty.body;
        empty = {};
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        page = buildPage(window, rowsOf(staff, &taps), staff);
        bench::frame(window, canvas);
        shows.push_back(bench::millisSince(timer));
        if (round == 0)
            shownMb = residentMb();
    }

    QLineEdit *editor = page.body->searchField()->editor();
    const QString typed = QStringLiteral("алишер 12");
    std::vector<double> keystrokes;
    for (int round = 0; round < kTypeRounds; ++round) {
        for (const QChar c : typed) {
            QElapsedTimer timer;
            timer.start();
            editor->insert(QString(c));
            bench::frame(window, canvas);
            keystrokes.push_back(bench::millisSince(timer));
        }
        for (qsizetype i = typed.size(); i > 0; --i) {
            QElapsedTimer timer;
            timer.start();
            editor->backspace();
            bench::frame(window, canvas);
            keystrokes.push_back(bench::millisSince(timer));
        }
    }

    std::printf("rows: %d, window 1280x800, offscreen; shown again in a warm process: median %.2f ms\n",
                kRows, bench::median(shows));
    std::printf("keystrokes: %zu, median %.2f ms; an empty list holds %.1f MB resident\n", keystrokes.size(),
                bench::median(keystrokes), emptyMb);
    // The slowest keystrokes count: each one is felt.
    std::printf("office_list_keystroke: %.2f ms (budget <= 16 ms)\n", bench::percentile95(keystrokes));
    std::printf("office_list_memory: %.1f MB (budget <= 30 MB)\n", shownMb - emptyMb);
    std::printf("first list a fresh process shows, from the page's records to its frame: median of %d "
                "processes\n",
                kFreshProcesses);
    std::printf("office_list: %.2f ms (budget <= 100 ms)\n", bench::median(firsts));
    return 0;
}
