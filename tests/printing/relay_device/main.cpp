#include "core/http/http.h"
#include "printing/fiscal_relay_service.h"

#include <QCoreApplication>
#include <QUrl>

using namespace velk;
using namespace velk::core;
using namespace velk::printing;

// velk_fiscal_relay_device <service base> <locationId> <bridge base> <interval ms>:
// one paired device's fiscal relay, with the device token from
// VELK_TEST_DEVICE_TOKEN (kept off the command line), until it is killed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 5 || !qEnvironmentVariableIsSet("VELK_TEST_DEVICE_TOKEN"))
        return 2;
    velkHttp().identity().setBase(arguments[1]);
    velkHttp().identity().setToken(qEnvironmentVariable("VELK_TEST_DEVICE_TOKEN"));
    FiscalRelayService relay(arguments[2], arguments[4].toLongLong(), QUrl(arguments[3]));
    relay.start();
    return app.exec();
}
