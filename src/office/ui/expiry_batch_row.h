#pragma once

#include "kit/screen_namespaces.h"
#include "office/expiry_batch.h"

#include <QWidget>

class QGridLayout;
class QLabel;

namespace velk::kit {
class KitButton;
} // namespace velk::kit

namespace velk::office {

// One batch of the expiring list: the name, the status badge (red once past
// its day, else amber), the best-before and received days, what is left of
// the batch out of what came, and its write-off button. On one line from
// 600 wide; narrower, the quantities and the button go under the texts.
class ExpiryBatchRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kOneLineWidth = 600;

    explicit ExpiryBatchRow(QWidget *parent = nullptr);

    void setBatch(const ExpiryBatch &batch);
    const ExpiryBatch &batch() const { return m_batch; }
    KitButton *writeOffButton() const { return m_writeOff; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *receivedLabel() const { return m_received; }
    QWidget *badge() const { return m_badge; }
    // The badge's colour: red or amber.
    QRgb accent() const;
    bool inOneLine() const { return m_oneLine; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    ExpiryBatch m_batch;
    QGridLayout *m_grid = nullptr;
    QWidget *m_texts = nullptr;
    QWidget *m_quantities = nullptr;
    QLabel *m_name = nullptr;
    QWidget *m_badge = nullptr;
    QLabel *m_badgeIcon = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_bestBefore = nullptr;
    QLabel *m_received = nullptr;
    QLabel *m_remaining = nullptr;
    QLabel *m_ofReceived = nullptr;
    KitButton *m_writeOff = nullptr;
    bool m_oneLine = true;
    bool m_placed = false;
};

} // namespace velk::office
