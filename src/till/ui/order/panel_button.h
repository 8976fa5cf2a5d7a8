#pragma once

#include <QAbstractButton>
#include <QChar>
#include <QRgb>
#include <QString>

#include "kit/screen_namespaces.h"

namespace velk::till {

// The order panel's buttons, drawn in one of five shapes: a tool tile (icon
// over a one-line label), a channel chip (pill, icon beside the label), a
// meta item of the summary box (icon and short text, no ground), an action
// of the line bar (icon or text on a tile) and a bare icon. Disabled it is
// dimmed and ignores taps; highlighted it takes the accent on an accent
// tint; destructive and enabled it is drawn in the warning red. Updated in
// place by setLook.
class PanelButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Shape { Tool, Chip, Meta, Action, Icon };
    struct Look
    {
        Shape shape = Shape::Tool;
        QChar icon; // none when null
        QString label;
        bool highlighted = false;
        bool destructive = false;
        bool strong = false;  // meta text in bold yellow
        bool figures = false; // a number, time or amount: read left to right in any interface
        bool operator==(const Look &) const = default;
    };

    explicit PanelButton(Look look, QWidget *parent = nullptr);

    void setLook(const Look &look);
    const Look &look() const { return m_look; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QColor ink() const;

    Look m_look;
};

} // namespace velk::till
