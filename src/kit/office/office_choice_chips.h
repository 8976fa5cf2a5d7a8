#pragma once

#include "kit/office/office_option.h"
#include "platform/namespaces.h"

#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace velk::kit {

class OfficeChip;

// A row of choice chips, one selected, wrapping to more rows when narrow; a
// tap reports the chip's value and the owner sets the selection.
class OfficeChoiceChips : public QWidget
{
    Q_OBJECT
public:
    OfficeChoiceChips(QList<OfficeOption> options, QVariant selected,
                      std::function<void(const QVariant &)> onChanged, QWidget *parent = nullptr);

    void setSelected(const QVariant &selected);
    QVariant selected() const { return m_selected; }
    // Labels change with the language; the values stay.
    void setLabels(const QStringList &labels);
    QList<OfficeChip *> chips() const { return m_chips; }
    // The selected chip without its check mark.
    void setShowsChecks(bool shows);

private:
    QList<OfficeOption> m_options;
    QList<OfficeChip *> m_chips;
    QVariant m_selected;
};

} // namespace velk::kit
