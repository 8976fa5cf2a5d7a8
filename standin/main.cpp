/*
 * Reads the options, starts the service, fills it with the demo data asked for unless a kept state
 * was restored, and then starts the bridge if it has a port. The base URL is printed last, so a
 * process that reads it knows both listeners are bound. A port that cannot be bound ends the run
 * with code 1 and no URL on stdout.
 */
#include "fiscal_bridge.h"
#include "standin.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

// velk-standin [--seed file] [--data folder] [--port n] [--bridge-port n] [--demo-tabs] [--demo-orders]
// [--past-shift]: the service on 127.0.0.1 for the demo run and multi-process tests, and with a bridge port
// the local fiscal bridge beside it. Prints the base URL once it listens.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed file (JSON)."),
                            QStringLiteral("file"));
    QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port (0 picks one)."),
                            QStringLiteral("n"), QStringLiteral("0"));
    QCommandLineOption bridgePort(QStringLiteral("bridge-port"),
                                  QStringLiteral("Also play the fiscal bridge on this port."),
                                  QStringLiteral("n"));
    QCommandLineOption data(QStringLiteral("data"),
                            QStringLiteral("Keep the service's state in this folder across restarts."),
                            QStringLiteral("folder"));
    parser.addOption(seed);
    parser.addOption(data);
    parser.addOption(port);
    QCommandLineOption demoTabs(QStringLiteral("demo-tabs"), QStringLiteral("Open the demo's table tabs."));
    QCommandLineOption pastShift(
        QStringLiteral("past-shift"),
        QStringLiteral("Add yesterday's closed shift with its receipts, and the month's payroll."));
    parser.addOption(bridgePort);
    parser.addOption(demoTabs);
    QCommandLineOption demoOrders(QStringLiteral("demo-orders"),
                                  QStringLiteral("Add the orders board's demo orders."));
    parser.addOption(demoOrders);
    parser.addOption(pastShift);
    parser.process(app);

    standin::StandIn service(parser.value(seed));
    if (!service.listen(quint16(parser.value(port).toUInt()))) {
        std::fprintf(stderr, "velk-standin: cannot listen on port %s\n", qPrintable(parser.value(port)));
        return 1;
    }
    // A state read back already holds the demo's tabs and past shift.
    const bool restored = parser.isSet(data) && service.keepStateIn(parser.value(data));
    if (!restored) {
        if (parser.isSet(demoTabs))
            service.addDemoTabs();
        if (parser.isSet(demoOrders))
            service.addDemoOrders();
        if (parser.isSet(pastShift)) {
            service.addPastShift();
            service.addPayrollDemo();
            service.addTimesheetDemo();
        }
        // Comes after the demo calls so that the saved state includes what they added.
        service.saveState();
    }
    // Built in each run but bound only with --bridge-port, so without that option no second port
    // is taken.
    standin::FiscalBridge bridge;
    if (parser.isSet(bridgePort) && !bridge.listen(quint16(parser.value(bridgePort).toUInt()))) {
        std::fprintf(stderr, "velk-standin: cannot listen on port %s\n",
                     qPrintable(parser.value(bridgePort)));
        return 1;
    }
    std::printf("%s\n", qPrintable(service.baseUrl()));
    // Output to a pipe is buffered and exec() does not return while the service runs, so without
    // the flush a waiting parent process might never see the URL.
    std::fflush(stdout);
    return app.exec();
}
