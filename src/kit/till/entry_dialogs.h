#pragma once

#include "kit/modal.h"
#include "kit/till/option_chooser.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace velk::kit {

// The small entry dialogs in the till's look, which the till and the floor
// both ask with. Each opens as a centred modal over the context's page with
// the caller's title and a close button, and gives its result, or nothing
// when it is closed in any other way than its own confirm (or a chip). A
// confirm or chip closes its dialog once: a second tap queued behind it
// gives no second result.

// The modal of a till dialog: the title, the close button and a body at most
// `maxHeightFactor` of the window tall.
ModalOptions tillDialogOptions(const QString &title, double maxHeightFactor = 0.85);

// One option out of a list, tapped as a chip; with `group`, under captions
// in order of first appearance (options without one in an uncaptioned block
// where the first of them stands). 520 wide.
template <typename T> struct OptionPick
{
    std::function<std::optional<QString>(const T &)> group;
    std::function<bool(const T &)> isSelected;
};
QCoro::Task<std::optional<int>> pickOptionIndex(QWidget *context, QList<OptionChip> options, QString title);
template <typename T, typename Label>
QCoro::Task<std::optional<T>> pickOption(QWidget *context, Label label, QList<T> options, QString title,
                                         OptionPick<T> pick = {})
{
    QList<OptionChip> chips;
    for (const T &option : options)
        chips.append({label(option), pick.group ? pick.group(option) : std::nullopt,
                      pick.isSelected ? pick.isSelected(option) : false});
    const std::optional<int> index = co_await pickOptionIndex(context, std::move(chips), std::move(title));
    if (!index)
        co_return std::nullopt;
    co_return options[*index];
}

// A whole number between min and max on the keypad; the first key replaces
// the proposed value. 360 wide.
QCoro::Task<std::optional<qint64>> pickNumber(QWidget *context, QString title,
                                              std::optional<qint64> initial = std::nullopt, qint64 min = 0,
                                              qint64 max = 999'999'999);

// One short text, trimmed (it may be empty). Leaving with an edit asks first
// whether to save it. 640 wide.
QCoro::Task<std::optional<QString>> editText(QWidget *context, QString title, QString hint = {},
                                             QString initial = {});

} // namespace velk::kit
