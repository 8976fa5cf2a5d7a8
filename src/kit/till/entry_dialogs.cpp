/*
 * Opens the till's entry panels as centred modals and awaits their results. Each builder captures
 * its arguments by copy and creates the panel once it is given the modal. The type passed to
 * showCenteredModal() is that of the value handed back, such as the int index OptionChooser pops
 * with.
 */
#include "kit/till/entry_dialogs.h"

#include "kit/till/number_pad_panel.h"
#include "kit/till/text_entry_panel.h"
#include "kit/unsaved_guard.h"

#include <QPointer>

namespace velk::kit {

namespace {

QCoro::Task<> saveText(QPointer<TextEntryPanel> panel)
{
    if (panel)
        panel->save();
    co_return;
}

} // namespace

ModalOptions tillDialogOptions(const QString &title, double maxHeightFactor)
{
    return {.title = title, .showClose = true, .maxHeightFactor = maxHeightFactor};
}

// The options and title are taken by value because the coroutine can outlive the caller's
// expression, and references could dangle across the co_await.
QCoro::Task<std::optional<int>> pickOptionIndex(QWidget *context, QList<OptionChip> options, QString title)
{
    // The builder is a local: a temporary std::function inside co_await is
    // destroyed twice by this compiler.
    const ModalBuilder builder = [options](QWidget *modal) { return new OptionChooser(options, modal); };
    co_return co_await showCenteredModal<int>(context, builder, 520, tillDialogOptions(title));
}

QCoro::Task<std::optional<qint64>> pickNumber(QWidget *context, QString title, std::optional<qint64> initial,
                                              qint64 min, qint64 max)
{
    const ModalBuilder builder = [=](QWidget *modal) { return new NumberPadPanel(initial, min, max, modal); };
    co_return co_await showCenteredModal<qint64>(context, builder, 360, tillDialogOptions(title));
}

QCoro::Task<std::optional<QString>> editText(QWidget *context, QString title, QString hint, QString initial)
{
    const ModalBuilder builder = [=](QWidget *modal) -> QWidget * {
        auto *panel = new TextEntryPanel(hint, initial);
        QPointer<TextEntryPanel> guarded(panel);
        // Both callbacks hold the panel through a QPointer, so a call after its destruction yields
        // an empty Snapshot or saves nothing.
        return new UnsavedGuard([guarded] { return guarded ? Snapshot(guarded->trimmedText()) : Snapshot(); },
                                [guarded] { return saveText(guarded); }, panel, modal);
    };
    co_return co_await showCenteredModal<QString>(context, builder, 640, tillDialogOptions(title, 0.92));
}

} // namespace velk::kit
