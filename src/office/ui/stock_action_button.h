#pragma once

#include "kit/screen_namespaces.h"

#include <QAbstractButton>
#include <QRgb>
#include <QString>

class QLabel;

namespace velk::office {

// A full-width button of a stock item's action sheet: its icon in a tinted
// circle, the caption with its hint under it, and a chevron at the end.
class StockActionButton : public QAbstractButton
{
    Q_OBJECT
public:
    StockActionButton(QChar icon, const QString &caption, const QString &hint, QRgb colour,
                      QWidget *parent = nullptr);

    QLabel *captionLabel() const { return m_caption; }
    QLabel *hintLabel() const { return m_hint; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_caption = nullptr;
    QLabel *m_hint = nullptr;
};

} // namespace velk::office
