#pragma once

#include <QFont>
#include <QObject>

#include "platform/namespaces.h"

class QWidget;

namespace velk::kit {

// The workplace text scale (1.0, 0.85, 1.15 or 1.3) that every text of the
// interface is drawn at. The workplace preferences of the shell set it;
// until they do it stays 1.0.
class TextScale : public QObject
{
    Q_OBJECT
public:
    static TextScale &instance();

    double value() const { return m_value; }
    // Re-applies the fonts that setFont() gave out, in place, then notifies.
    void setValue(double scale);

Q_SIGNALS:
    void changed(double scale);

private:
    double m_value = 1.0;
};

// The interface font: size in logical pixels before the text scale, weight
// as 100..900 (400 regular, 600 semi-bold, 700 bold).
QFont font(qreal px, int weight = 400);

// Gives the widget font(px, weight) and keeps it in step with the text
// scale: a scale change updates the widget where it stands.
void setFont(QWidget *widget, qreal px, int weight = 400);

// The icon font at a size in logical pixels (icons do not follow the text
// scale); its glyphs are in kit/icons.h.
QFont iconFont(qreal px);

// Starts reading the font database and the icon font on a worker, so that
// the first screen's texts find them read instead of reading them on the UI
// thread. The application object must exist; the fonts are the same either
// way.
void preloadFonts();

} // namespace velk::kit
