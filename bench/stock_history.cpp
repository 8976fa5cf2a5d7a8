// The movement history of one busy stock item: 200 000 movements, nine in
// ten of them sales with two dishes (about 79 MB), at 1280 x 800. Measured
// in the same run: a bare ordered_json parse of the bytes; the page's answer
// held by the stand-in until the page asked, then released until the first
// frame shows the rows, less the time the same bytes take to arrive over
// loopback (so from the last byte received); how late a 16 ms timer on the
// UI thread came at worst meanwhile; the memory the shown rows hold above
// the same page showing an empty history; and scrolling a screenful until
// drawn (the 95th percentile). The first of the rounds warms up; the
// medians are of the five after it, each of which times the page, the same
// bytes over loopback and the bare parse one after the other, as the
// machine's pace drifts over a run. The stand-in serves from a thread of its own.
// Targets: 1.2 x the bare parse, 50 ms, 100 MB, 16 ms.

#include "office_list_bench.h"
#include "tick_watch.h"

#include "core/http/http.h"
#include "core/json.h"
#include "core/service/service_client.h"
#include "office/ui/stock_movements_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScrollArea>
#include <QScrollBar>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;

namespace {

constexpr int kMovements = 200'000;
// The first round warms up; the medians are of the rounds after it.
constexpr int kRounds = 6;
constexpr int kScrolls = 20;
const QString kLocation = QStringLiteral("loc-center");
const QString kPath = QStringLiteral("/api/pos/loc-center/stock/movements");

// A year of a flour's life in the answer's shape: sales taking it with two
// dishes each, and every tenth movement a delivery from a supplier.
std::string historyBytes()
{
    std::string out;
    out.reserve(size_t(kMovements) * 380);
    out += R"({"opening":1250.5,"closing":1250.5,"item":{"unit":"kg"},"rows":[)";
    const qint64 start = QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch();
    double balance = 1250.5;
    for (int i = 0; i < kMovements; ++i) {
        if (i)
            out += ',';
        const std::string at = QDateTime::fromMSecsSinceEpoch(start + qint64(i) * 150'000, Qt::UTC)
                                   .toString(Qt::ISODateWithMs)
                                   .toStdString();
        if (i % 10 == 9) {
            balance += 25;
            out += R"({"at":")" + at + R"(","type":"supply","quantity":25,"balance":)" +
                   std::to_string(balance) + R"(,"doc":{"kind":"purchase","number":")" +
                   std::to_string(1000 + i / 10) + R"(","id":"po-)" + std::to_string(i) +
                   R"("},"counterparty":"ФруктОпт","by":"Азиза Каримова","note":null,"costPerUnit":650000,)"
                   R"("value":16250000,"dishes":null})";
        } else {
            balance -= 0.125;
            out += R"({"at":")" + at + R"(","type":"sale_deduction","quantity":-0.125,"balance":)" +
                   std::to_string(balance) + R"(,"doc":{"kind":"order","number":")" +
                   std::to_string(50000 + i) + R"(","id":"ord-)" + std::to_string(i) +
                   R"("},"counterparty":null,"by":"Тимур Юсупов","note":null,"costPerUnit":650000,)"
                   R"("value":-81250,"dishes":[{"name":"Самса с говядиной","quantity":"2","usesItem":true},)"
                   R"({"name":"Чай зелёный","quantity":"1","usesItem":false}]})";
        }
    }
    out += "]}";
    return out;
}

// The history's answer as the service sends it: `body`, held until released.
standin::Script heldAnswer(const QByteArray &body)
{
    standin::Script script{.body = body, .times = 1, .held = true};
    script.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    return script;
}

// How long the same bytes take from their release to their last byte in a
// plain reply over loopback.
double arrivalMs(bench::OfficeListBench &rig, const QByteArray &body, const QString &baseUrl)
{
    rig.holdNext(kPath, heldAnswer(body));
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(baseUrl + kPath)));
    rig.waitAsked(kPath);
    QElapsedTimer timer;
    timer.start();
    rig.release();
    qint64 read = 0;
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, &read] { read += reply->readAll().size(); });
    bench::waitFor([reply] { return reply->isFinished(); }, 30000);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    read += reply->readAll().size();
    reply->deleteLater();
    return read == body.size() ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::OfficeListBench rig(kLocation, {QStringLiteral("stock.manage"), QStringLiteral("reports.view")});
    if (!rig.listening())
        return 1;
    rig.startStore(false);
    QString baseUrl;
    rig.device().onService([&baseUrl](standin::StandIn &service) { baseUrl = service.baseUrl(); });
    const QByteArray body = QByteArray::fromStdString(historyBytes());
    const QByteArray empty = R"({"opening":0,"closing":0,"item":{"unit":"kg"},"rows":[]})";

    office::StockMovementsScreen *screen = nullptr;
    // A frame counts once it shows the loaded history: the spinner's do not.
    rig.countFramesWhen(
        [&screen] { return screen && screen->showing() == u"history" && !screen->loading(); });

    bench::TickWatch ticks;
    const auto show = [&](const QByteArray &answer) {
        rig.popPage();
        rig.holdNext(kPath, heldAnswer(answer));
        screen =
            new office::StockMovementsScreen(ServiceClient(kLocation), rig.user(), QStringLiteral("st-flour"),
                                             QStringLiteral("Мука пшеничная"), std::nullopt, std::nullopt);
        rig.navigator()->push(screen);
        rig.waitAsked(kPath);
        ticks.start();
        rig.release();
        return rig.untilDrawn();
    };

    if (show(empty) < 0) {
        std::fprintf(stderr, "the page did not show the empty history\n");
        return 1;
    }
    malloc_trim(0);
    const double emptyMiB = bench::ownStatusMiB("VmRSS").value_or(0);
    std::printf("stock history: %d movements, %.1f MB, window 1280x800\n", kMovements, body.size() / 1e6);

    std::vector<double> parses, arrivals, frames, stalls;
    double shownMiB = 0;
    double trimmedMiB = 0;
    for (int round = 0; round < kRounds; ++round) {
        // untilDrawn gives up after five seconds: the wait is ours here.
        double ms = show(body);
        while (ms < 0 && bench::millisSince(rig.timer) < 60000)
            ms = rig.untilDrawn();
        stalls.push_back(ticks.stop());
        if (ms < 0 || !screen->history() || screen->history()->rows.size() != kMovements) {
            std::fprintf(stderr, "the page did not draw the history\n");
            return 1;
        }
        if (round > 0)
            frames.push_back(ms);
        // Read at the first load, before any bare parse ran here: the
        // parse's freed tree stays in the heap, and a later answer of the
        // page's size is taken from that room instead of a mapping of its
        // own, where it stays resident once freed and would count as the
        // page's.
        if (round == 0) {
            shownMiB = bench::ownStatusMiB("VmRSS").value_or(0);
            malloc_trim(0);
            trimmedMiB = bench::ownStatusMiB("VmRSS").value_or(0);
        }
        QElapsedTimer parse;
        parse.start();
        {
            const Json bare = Json::parse(body.constData(), body.constData() + body.size());
            if (round > 0)
                parses.push_back(double(parse.nsecsElapsed()) / 1e6);
        }
        const double arrival = arrivalMs(rig, body, baseUrl);
        if (round > 0)
            arrivals.push_back(arrival);
        malloc_trim(0);
    }
    const double parseMs = bench::median(parses);
    const double fromLastByte = bench::median(frames) - bench::median(arrivals);
    std::printf("bare parse: median %.1f ms; bytes over loopback: median %.1f ms\n", parseMs,
                bench::median(arrivals));
    std::printf("release to first frame: median %.1f ms; from the last byte %.1f ms\n", bench::median(frames),
                fromLastByte);
    std::printf("UI thread held at worst: %.1f ms (budget <= 50 ms)\n",
                *std::max_element(stalls.begin(), stalls.end()));
    std::printf("memory above the empty history: %.1f MB, %.1f MB once freed memory is returned "
                "(budget <= 100 MB)\n",
                shownMiB - emptyMiB, trimmedMiB - emptyMiB);

    // The scroll the rows stand in.
    QScrollArea *scroll = nullptr;
    for (QWidget *up = screen->content(); up && !scroll; up = up->parentWidget())
        scroll = qobject_cast<QScrollArea *>(up);
    std::vector<double> scrolls;
    for (int i = 0; scroll && i < kScrolls; ++i) {
        QScrollBar *bar = scroll->verticalScrollBar();
        rig.startClock();
        bar->setValue(bar->value() + scroll->viewport()->height());
        const double ms = rig.untilDrawn();
        if (i > 0)
            scrolls.push_back(ms < 0 ? 0 : ms);
    }
    std::printf("scrolling a screenful: median %.3f ms, 95th percentile %.3f ms (budget <= 16 ms)\n",
                bench::median(scrolls), bench::percentile95(scrolls));
    std::printf("stock_history: ratio %.2f (target <= 1.2)\n", fromLastByte / parseMs);
    sync::OfflineStore::instance().clear();
    return 0;
}
