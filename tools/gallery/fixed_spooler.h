#pragma once

#include "platform/spooler.h"

#include <QStringList>

#include <memory>

namespace gallery {

// A spooler that lists fixed names and takes every job, so a screen that
// offers the system's printers shows the same ones on every machine.
class FixedSpooler final : public velk::platform::Spooler
{
public:
    explicit FixedSpooler(QStringList names)
        : m_names(std::move(names))
    {}
    QCoro::Task<QStringList> list() override { co_return m_names; }
    QCoro::Task<velk::platform::SpoolResult> write(QString, QByteArray) override
    {
        co_return velk::platform::SpoolResult::Done;
    }
    QCoro::Task<velk::platform::SpoolResult> writeDocument(QString, QString, QByteArray, QByteArray) override
    {
        co_return velk::platform::SpoolResult::Done;
    }

    // Installs a spooler listing `names` for the rest of the run.
    static void install(QStringList names)
    {
        static std::unique_ptr<FixedSpooler> spooler;
        spooler = std::make_unique<FixedSpooler>(std::move(names));
        Spooler::setInstance(spooler.get());
    }

private:
    QStringList m_names;
};

} // namespace gallery
