/*
 * Hands out one replaceable chooser: the one last given to setInstance(), or else a built-in that
 * sets up a Qt save dialog and awaits the path from askFilePath().
 */
#include "kit/save_file_chooser.h"

#include "kit/file_dialog_modal.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace velk::kit {

namespace {

class InWindowSaveFileChooser final : public SaveFileChooser
{
public:
    QCoro::Task<std::optional<QString>> choose(QWidget *context, QString suggestedName) override
    {
        // A local: a temporary std::function inside co_await is destroyed twice.
        const std::function<void(QFileDialog *)> setUp = [suggestedName](QFileDialog *dialog) {
            // Lets the user name a file that does not exist yet.
            dialog->setFileMode(QFileDialog::AnyFile);
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
            // The reported pictures folder may not exist on disk, so it is checked first.
            dialog->setDirectory(QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
            dialog->selectFile(suggestedName);
        };
        co_return co_await askFilePath(context, setUp);
    }
};

// Not owned: whoever sets a chooser keeps it alive until it is replaced.
SaveFileChooser *g_chooser = nullptr;

} // namespace

SaveFileChooser &SaveFileChooser::instance()
{
    static InWindowSaveFileChooser standard;
    return g_chooser ? *g_chooser : standard;
}

void SaveFileChooser::setInstance(SaveFileChooser *chooser)
{
    g_chooser = chooser;
}

} // namespace velk::kit
