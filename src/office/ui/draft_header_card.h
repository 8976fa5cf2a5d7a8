#pragma once

#include "kit/screen_namespaces.h"

#include <QWidget>

class QBoxLayout;

namespace velk::office {

// The rounded card over a purchase order's lines: the supplier field and the
// note, side by side (2 to 3) once the card's inner width allows, else the
// note under the supplier.
class DraftHeaderCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSideBySideWidth = 640;
    static constexpr int kPadding = 16;

    DraftHeaderCard(QWidget *supplier, QWidget *note, QWidget *parent = nullptr);

    bool isSideBySide() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(int width);

    QBoxLayout *m_row = nullptr;
};

} // namespace velk::office
