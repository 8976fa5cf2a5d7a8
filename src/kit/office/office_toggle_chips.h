#pragma once

#include "kit/office/office_option.h"
#include "platform/namespaces.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace velk::kit {

class OfficeChip;

// Chips of which any number may be selected, wrapping to more rows when
// narrow; a tap reports the chip's value and the owner sets the selection.
class OfficeToggleChips : public QWidget
{
    Q_OBJECT
public:
    OfficeToggleChips(QList<OfficeOption> options, std::function<void(const QString &)> onToggled,
                      QWidget *parent = nullptr);

    // Every chip whose value is in `values` is selected, the others not.
    void setSelected(const QStringList &values);
    QList<OfficeChip *> chips() const { return m_chips; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    QList<OfficeOption> m_options;
    QList<OfficeChip *> m_chips;
};

} // namespace velk::kit
