#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A CUPS scheduler of the test's own: its configuration, spool and socket in
// a temporary folder, never the system's scheduler. Raw queues are added
// with the system's lpadmin against this scheduler alone.
class PrivateCups
{
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    // Starts the scheduler and waits until it answers; on failure `why` says
    // what was missing, for the test's skip message.
    bool start(QString *why);
    // The local socket, as CupsSpooler and CUPS_SERVER take it.
    QString server() const;

    // A raw queue (no driver: bytes pass unchanged) to a device URI.
    bool addRawQueue(const QString &name, const QString &deviceUri);
    // The queue a program's print dialog offers first.
    bool setDefault(const QString &name);
    // The queue stops taking jobs.
    bool reject(const QString &name);
    // The queue is stopped: it still takes jobs but holds them.
    bool pause(const QString &name);
    bool remove(const QString &name);

private:
    bool run(const QString &program, const QStringList &arguments);

    QTemporaryDir m_dir;
    QProcess m_daemon;
};
