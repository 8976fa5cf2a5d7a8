#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/namespaces.h"

namespace velk::platform {

// Starts other programs. The real launcher hands them to the system as
// detached processes that outlive this one; tests use the recorder below,
// which starts nothing and shows what would have run.
class ProcessLauncher
{
public:
    virtual ~ProcessLauncher() = default;
    // False when the program could not be started.
    virtual bool startDetached(const QString &program, const QStringList &arguments = {}) = 0;
};

class DetachedProcessLauncher : public ProcessLauncher
{
public:
    bool startDetached(const QString &program, const QStringList &arguments = {}) override;
};

class RecordingProcessLauncher : public ProcessLauncher
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
    };

    bool startDetached(const QString &program, const QStringList &arguments = {}) override;

    QList<Start> started; // every start asked for, in order
    bool refuse = false;  // answer as a system that cannot start it
};

} // namespace velk::platform
