#pragma once

#include "kit/screen_namespaces.h"

#include <QAbstractButton>
#include <QRgb>
#include <QString>

class QLabel;

namespace velk::office {

// A stock document's type to choose: a badge with the type's icon in its
// colour and the caption; the chosen one outlined in blue with its caption
// bold and blue and a check at the end. 52 high.
class StockTypeButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kHeight = 52;

    StockTypeButton(QChar icon, const QString &caption, QRgb colour, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QLabel *captionLabel() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected = false;
    QLabel *m_caption = nullptr;
    QLabel *m_check = nullptr;
};

} // namespace velk::office
