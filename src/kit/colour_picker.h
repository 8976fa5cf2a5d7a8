#pragma once

#include <QColor>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "platform/namespaces.h"

class QLineEdit;

namespace velk::kit {

// The colour picker: a saturation/value square, a hue slider and a hex field
// (no transparency), in portrait layout. Hue is kept apart from the colour
// so that dragging through black or grey does not lose it.
class ColourPicker : public QWidget
{
    Q_OBJECT
public:
    explicit ColourPicker(const QColor &initial, QWidget *parent = nullptr);

    QColor colour() const;
    void setColour(const QColor &colour);
    QLineEdit *hexField() const { return m_hex; }
    QWidget *square() const { return m_square; }
    QWidget *hueSlider() const { return m_hue; }

    // "#RRGGBB" for a colour; a typed text with or without "#" of six hex
    // digits reads back, anything else reads as nothing.
    static QString hexOf(const QColor &colour);
    static std::optional<QColor> colourOfHex(const QString &text);

Q_SIGNALS:
    void colourChanged(const QColor &colour);

private:
    friend class SvSquare;
    friend class HueSlider;
    void setHsv(double hue, double saturation, double value, bool fromHex);

    QWidget *m_square = nullptr;
    QWidget *m_hue = nullptr;
    QWidget *m_swatch = nullptr;
    QLineEdit *m_hex = nullptr;
    double m_h = 0; // 0..1
    double m_s = 0;
    double m_v = 0;
};

// Shows the picker in an office modal; nothing when it is dismissed.
QCoro::Task<std::optional<QColor>> pickColour(QWidget *context, QColor initial);
// The same under a title of its own, its confirming button saying `choose`.
QCoro::Task<std::optional<QColor>> pickColour(QWidget *context, QColor initial, QString title,
                                              QString choose);

} // namespace velk::kit
