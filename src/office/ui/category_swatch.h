#pragma once

#include "kit/screen_namespaces.h"

#include <QAbstractButton>
#include <QChar>
#include <QRgb>

namespace velk::office {

// One colour circle of the category form: 40 px; marked, a 2 px ring around
// a 28 px disc. A swatch without a colour is a clear disc with a rim and its
// icon.
class CategorySwatch : public QAbstractButton
{
    Q_OBJECT
public:
    CategorySwatch(std::optional<QRgb> fill, QChar icon, QWidget *parent = nullptr);

    void setFill(std::optional<QRgb> fill, QChar icon);
    void setMarked(bool marked);
    bool isMarked() const { return m_marked; }
    std::optional<QRgb> fill() const { return m_fill; }

    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QRgb> m_fill;
    QChar m_icon;
    bool m_marked = false;
};

} // namespace velk::office
