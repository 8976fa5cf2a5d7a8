#include "platform/process_launcher.h"

#include <QProcess>

namespace velk::platform {

bool DetachedProcessLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    // No shell in between: the program and each argument reach the system as
    // they are.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

bool RecordingProcessLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    started.append({program, arguments});
    return !refuse;
}

} // namespace velk::platform
