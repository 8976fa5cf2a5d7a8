#pragma once

#include "kit/office/office_option.h"
#include "platform/namespaces.h"

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace velk::kit {

// A strip of choice chips; a tap on any chip (the selected one too) reports
// its value. An optional period text follows the chips.
class OfficePeriodChips : public QWidget
{
    Q_OBJECT
public:
    OfficePeriodChips(QList<OfficeOption> options, QVariant selected,
                      std::function<void(const QVariant &)> onChanged,
                      std::optional<QString> periodLabel = std::nullopt, QWidget *parent = nullptr);
    QList<QAbstractButton *> chips() const { return m_chips; }

private:
    QList<QAbstractButton *> m_chips;
};

} // namespace velk::kit
