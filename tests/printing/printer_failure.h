#pragma once

#include "await.h"

#include "printing/printer_exception.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The printer's failure text of a printing task, or none when it ran through.
inline std::optional<QString> printerFailureOf(QCoro::Task<> task)
{
    try {
        velktest::await(std::move(task));
    } catch (const velk::printing::PrinterException &e) {
        return e.message();
    }
    return std::nullopt;
}
