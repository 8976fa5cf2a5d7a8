// Plays the guests' display window for the tests, over the real channels:
// started by the till's window facility as the display program, it serves
// the display's channel, says hello, and reports every message it gets and
// every answer to its hello to the test, which serves a channel of its own
// ("velk.test.display", method "event").
//
// Environment: VELK_TEST_DISPLAY_QUIET=1 says no hello at start (the test
// asks for one with the method "test.hello"); VELK_TEST_DISPLAY_FAIL names a
// method answered with a failure.

#include "platform/window_channel_client.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <qcoro/qcorotask.h>

using namespace velk::platform;
using Json = nlohmann::ordered_json;

namespace {

const QString kScreen = QStringLiteral("velk.customer_display.screen");
const QString kTill = QStringLiteral("velk.customer_display.till");
const QString kReport = QStringLiteral("velk.test.display");

QCoro::Task<> report(WindowChannelClient &client, Json event)
{
    const QString channel = kReport;
    const QString method = QStringLiteral("event");
    try {
        co_await client.invoke(channel, method, std::move(event));
    } catch (const ChannelError &) {
    }
}

QCoro::Task<> sayHello(WindowChannelClient &client)
{
    const QString channel = kTill;
    const QString method = QStringLiteral("hello");
    const Json none;
    Json event = Json::object();
    event["event"] = "hello";
    event["pid"] = QCoreApplication::applicationPid();
    try {
        Json answer = co_await client.invoke(channel, method, none);
        event["answer"] = std::move(answer);
    } catch (const ChannelError &error) {
        event["error"] = std::string(error.what());
    }
    co_await report(client, std::move(event));
}

QCoro::Task<> run(WindowChannelClient &client)
{
    const QString failing = qEnvironmentVariable("VELK_TEST_DISPLAY_FAIL");
    const ChannelHandler handler = [&client, failing](QString method, Json argument) -> QCoro::Task<Json> {
        Json event = Json::object();
        event["event"] = "message";
        event["method"] = method.toStdString();
        event["argument"] = argument;
        co_await report(client, std::move(event));
        if (method == failing)
            throw ChannelError("refused by the test");
        if (method == u"test.hello")
            QTimer::singleShot(0, &client, [&client] { sayHello(client); });
        if (method == u"close")
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        co_return Json();
    };
    const QString channel = kScreen;
    const bool served = co_await client.registerChannel(channel, handler);
    if (!served) {
        QCoreApplication::exit(3);
        co_return;
    }
    if (qEnvironmentVariable("VELK_TEST_DISPLAY_QUIET") != u"1") {
        co_await sayHello(client);
        co_return;
    }
    Json ready = Json::object();
    ready["event"] = "ready";
    ready["pid"] = QCoreApplication::applicationPid();
    co_await report(client, std::move(ready));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 3 || arguments.at(0) != u"multi_window")
        return 2;
    WindowChannelClient client(arguments.at(1));
    QObject::connect(&client, &WindowChannelClient::ownerGone, &app, &QCoreApplication::quit);
    QTimer::singleShot(0, &client, [&client] { run(client); });
    return app.exec();
}
