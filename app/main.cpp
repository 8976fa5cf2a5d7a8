#include "core/http.h"

#include <QApplication>
#include <QLabel>

// The composition root: builds the whole-run services, wires the hooks and
// starts the UI.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velk"));
    QApplication::setApplicationName(QStringLiteral("Velk POS"));
    QApplication::setApplicationVersion(QStringLiteral(VELK_VERSION));
    setAppVersion(QStringLiteral(VELK_VERSION "+" VELK_BUILD));

    // Development runs point the client at a stand-in service.
    if (const QString base = qEnvironmentVariable("VELK_API_BASE"); !base.isEmpty())
        setApiBase(base);

    QLabel window(QStringLiteral("Velk POS\n") + apiBase());
    window.setAlignment(Qt::AlignCenter);
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
