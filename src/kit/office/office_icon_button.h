#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLineEdit>
#include <QWidget>

#include <functional>

#include "platform/namespaces.h"

class QLineEdit;
class QPlainTextEdit;

namespace velk::kit {

// A round icon button without inner margin (the clear button of office
// fields, the refresh button of report pages).
class OfficeIconButton : public QAbstractButton
{
    Q_OBJECT
public:
    OfficeIconButton(QChar glyph, qreal iconPx, QColor colour, qreal splashRadius, QWidget *parent = nullptr);
    void setColour(const QColor &colour);
    void setGlyph(QChar glyph);
    QChar glyph() const { return m_glyph; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QChar m_glyph;
    qreal m_iconPx;
    QColor m_colour;
    qreal m_splash;
};

// The clear button that office text fields put at their end: shown only
// while the editor holds text; a tap runs `onClear`.
QAbstractButton *clearFieldSuffix(QLineEdit *editor, std::function<void()> onClear,
                                  QWidget *parent = nullptr);
QAbstractButton *clearFieldSuffix(QPlainTextEdit *editor, std::function<void()> onClear,
                                  QWidget *parent = nullptr);

} // namespace velk::kit
