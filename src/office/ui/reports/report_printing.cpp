#include "office/ui/reports/report_printing.h"

#include "kit/paper/print_destination_chooser.h"
#include "office/reports/report_pdf.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <optional>
#include <stdexcept>
#include <utility>

namespace velk::office {

QCoro::Task<> printReport(QWidget *context, QList<ReportBlock> blocks, QString emptyText, QString subtitle,
                          QString title, Qt::LayoutDirection direction)
{
    const std::optional<PrintDestination> destination =
        co_await PrintDestinationChooser::instance().choose(context, title);
    if (!destination)
        co_return;
    // The failure's text travels back as a value: a worker's exception
    // would reach here only as Qt's unhandled-exception wrapper. The future
    // is a local: a temporary inside co_await is destroyed twice.
    QFuture<std::pair<QByteArray, QString>> building =
        QtConcurrent::run([blocks = std::move(blocks), emptyText, layout = destination->layout, subtitle,
                           title, direction]() -> std::pair<QByteArray, QString> {
            try {
                return {buildReportPdf(blocks, emptyText, layout, subtitle, title, direction), QString()};
            } catch (const std::exception &e) {
                return {QByteArray(), QString::fromUtf8(e.what())};
            }
        });
    const std::pair<QByteArray, QString> built = co_await building;
    const QByteArray &pdf = built.first;
    const QString &failure = built.second;
    if (!failure.isEmpty())
        throw std::runtime_error(failure.toStdString());
    co_await deliverPdf(*destination, title, pdf);
}

} // namespace velk::office
