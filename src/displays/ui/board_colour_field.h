#pragma once

#include "kit/screen_namespaces.h"

#include <QAbstractButton>
#include <QString>

namespace velk::displays {

// A colour of the pickup board's settings: its label, a swatch and the
// stored text, "#000000" when the key holds none. A tap asks for a colour.
class BoardColourField : public QAbstractButton
{
    Q_OBJECT
public:
    BoardColourField(const QString &label, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    // The stored text, or none.
    void setStored(const std::optional<QString> &text);
    QString shownText() const { return m_text; }
    QColor swatch() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QString m_text = QStringLiteral("#000000");
};

} // namespace velk::displays
