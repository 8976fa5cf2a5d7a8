#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"
#include "office/aggregator_draft.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace velk::kit {
class OfficeDialogButtonRow;
class ToggleSwitch;
} // namespace velk::kit

namespace velk::office {

// The dialog of one delivery aggregator: its label, commission and whether
// the till shows it, with delete for a stored row. It answers yes with the
// edited draft, or with the delete.
class AggregatorDialog : public QWidget
{
    Q_OBJECT
public:
    struct Answer
    {
        AggregatorDraft draft;
        bool remove = false;
    };

    explicit AggregatorDialog(AggregatorDraft draft, QWidget *parent = nullptr);

    // Opens the dialog for `draft`; none when it was left without saving or
    // deleting.
    static QCoro::Task<std::optional<Answer>> open(QWidget *context, AggregatorDraft draft);

    const AggregatorDraft &draft() const { return m_draft; }
    QLineEdit *labelEdit() const { return m_label; }
    QLineEdit *commissionEdit() const { return m_commission; }
    ToggleSwitch *activeSwitch() const { return m_active; }
    OfficeDialogButtonRow *buttons() const { return m_buttons; }

private:
    void follow();
    void save();
    QCoro::Task<> askDelete();

    AggregatorDraft m_draft;
    QLineEdit *m_label = nullptr;
    QLineEdit *m_commission = nullptr;
    ToggleSwitch *m_active = nullptr;
    OfficeDialogButtonRow *m_buttons = nullptr;
};

} // namespace velk::office
