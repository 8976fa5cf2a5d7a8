#pragma once

#include "kit/screen_namespaces.h"
#include "office/transfer_acceptance.h"
#include "office/ui/submit_dialog.h"

#include <QList>

#include <functional>

class QLabel;
class QLineEdit;

namespace velk::office {

// Accepting a transfer: per line what actually arrived. The dialog sends
// the acceptance itself and stays open, every field kept, until the service
// has taken it.
class TransferAcceptDialog : public SubmitDialog
{
    Q_OBJECT
public:
    static constexpr int kFieldWidth = 150;
    // Sends the lines; true once the service took them.
    using Send = std::function<QCoro::Task<bool>(Json lines)>;

    TransferAcceptDialog(TransferAcceptance acceptance, Send send, QWidget *parent = nullptr);

    // Opens the dialog over `context`; true once the acceptance was taken.
    static QCoro::Task<bool> open(QWidget *context, TransferAcceptance acceptance, Send send);

    TransferAcceptance acceptance() const;
    QLineEdit *receivedEdit(qsizetype line) const { return m_fields.value(line); }
    // Shown once a save found an empty or wrong field.
    QLabel *errorLabel() const { return m_error; }

protected:
    bool check() override;
    QCoro::Task<bool> submit() override;
    QString snapshot() const override;

private:
    TransferAcceptance m_acceptance;
    Send m_send;
    QList<QLineEdit *> m_fields;
    QLabel *m_error = nullptr;
};

} // namespace velk::office
