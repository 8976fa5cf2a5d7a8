#pragma once

#include "core/option_group.h"
#include "platform/namespaces.h"

#include <QList>
#include <QWidget>

namespace velk::kit {

class Chip;

// One choice shown as a chip: its text, its group caption and whether it is
// the current one.
struct OptionChip
{
    QString label;
    std::optional<QString> group;
    bool selected = false;
};

// The body of the option chooser: the options as chips in rows that wrap,
// under their group captions, in a scrolling body. A tap on a chip closes
// the dialog with that option's position.
class OptionChooser : public QWidget
{
    Q_OBJECT
public:
    explicit OptionChooser(const QList<OptionChip> &options, QWidget *parent = nullptr);

    // In the caller's order.
    const QList<Chip *> &chips() const { return m_chips; }

private:
    QList<Chip *> m_chips;
};

} // namespace velk::kit
