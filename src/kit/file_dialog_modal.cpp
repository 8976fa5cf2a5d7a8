/*
 * Shows Qt's file dialog as a plain child widget inside the kit's centred modal and turns its
 * signals into a coroutine result. In both functions a builder creates the dialog, accepting it
 * pops the modal with the chosen value, and rejecting it pops the modal without one. The co_await
 * then resumes, and a missing value becomes an empty result.
 */
#include "kit/file_dialog_modal.h"

#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/theme.h"

#include <QFileDialog>
#include <QVBoxLayout>

namespace velk::kit {

// setUp is called unconditionally, so it must not be an empty std::function. It is taken by value
// and copied into the builder, so neither depends on the caller's object while the coroutine is
// suspended.
QCoro::Task<std::optional<QString>> askFilePath(QWidget *context, std::function<void(QFileDialog *)> setUp)
{
    // A local: a temporary std::function inside co_await is destroyed twice.
    const ModalBuilder builder = [setUp](QWidget *modal) -> QWidget * {
        auto *body = new QWidget(modal);
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        auto *dialog = new QFileDialog(body);
        // A QFileDialog is a window even when it has a parent; as Qt::Widget it can sit in the
        // column. Changing the flags hides a widget, hence the explicit show() below.
        dialog->setWindowFlags(Qt::Widget);
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        dialog->setSizeGripEnabled(false);
        dialog->setMinimumHeight(420);
        // Runs after the settings above, so it can override them, the minimum height for instance.
        setUp(dialog);
        // The dialog is also the connection's context, so the lambda cannot run with a dangling
        // pointer.
        QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                         [dialog](const QString &file) { Navigator::of(dialog)->popFromWith(dialog, file); });
        QObject::connect(dialog, &QDialog::rejected, dialog,
                         [dialog] { Navigator::of(dialog)->popFrom(dialog); });
        column->addWidget(dialog);
        dialog->show();
        return body;
    };
    const ModalOptions options{.backgroundColor = QColor::fromRgba(palette::officeSurface),
                               .maxHeightFactor = 0.9};
    const auto path = co_await showCenteredModal<QString>(context, builder, 720, options);
    // Closing without a value and accepting an empty path give the same answer, so a returned path
    // is never empty.
    if (!path || path->isEmpty())
        co_return std::nullopt;
    co_return path;
}

QCoro::Task<QStringList> askFilePaths(QWidget *context, std::function<void(QFileDialog *)> setUp)
{
    // A local: a temporary std::function inside co_await is destroyed twice.
    const ModalBuilder builder = [setUp](QWidget *modal) -> QWidget * {
        auto *body = new QWidget(modal);
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        auto *dialog = new QFileDialog(body);
        dialog->setWindowFlags(Qt::Widget);
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        dialog->setSizeGripEnabled(false);
        dialog->setMinimumHeight(420);
        setUp(dialog);
        // Set after setUp, so a mode chosen there does not last.
        dialog->setFileMode(QFileDialog::ExistingFiles);
        QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [dialog](const QStringList &files) {
            Navigator::of(dialog)->popFromWith(dialog, files);
        });
        QObject::connect(dialog, &QDialog::rejected, dialog,
                         [dialog] { Navigator::of(dialog)->popFrom(dialog); });
        column->addWidget(dialog);
        dialog->show();
        return body;
    };
    const ModalOptions options{.backgroundColor = QColor::fromRgba(palette::officeSurface),
                               .maxHeightFactor = 0.9};
    const auto paths = co_await showCenteredModal<QStringList>(context, builder, 720, options);
    co_return paths.value_or(QStringList());
}

} // namespace velk::kit
