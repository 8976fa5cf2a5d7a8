#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "platform/namespaces.h"

namespace velk::platform {

// How a raw job ended. The printing library turns a failure into the text a
// person reads; the spooler itself knows no language.
enum class SpoolResult {
    Done,
    NotFound,    // no printer of that name
    Refused,     // the printer would not take a job
    Paused,      // the printer's queue is stopped: a job would wait there unprinted
    WriteFailed, // the job was taken but not all bytes reached the spooler
};

// The system's print spooler: its printers by name, and raw jobs that pass
// bytes to a printer unchanged (a receipt printer speaks ESC/POS itself).
// Every call runs on a worker of its own and ends with the call.
class Spooler
{
public:
    virtual ~Spooler() = default;

    // The printer names in the spooler's own order; empty when there are
    // none or the spooler cannot be asked.
    virtual QCoro::Task<QStringList> list() = 0;
    // One raw job titled "Velk" holding all of `bytes`.
    virtual QCoro::Task<SpoolResult> write(QString printer, QByteArray bytes) = 0;
    // One job titled `title` holding a whole document of a MIME type (a PDF
    // sheet), which the spooler converts for the printer as it does for any
    // other program's document.
    virtual QCoro::Task<SpoolResult> writeDocument(QString printer, QString title, QByteArray document,
                                                   QByteArray mimeType) = 0;

    // The spooler of this system (CUPS here). Tests install one of their own.
    static Spooler &instance();
    static void setInstance(Spooler *spooler); // nullptr: back to the default
};

} // namespace velk::platform
