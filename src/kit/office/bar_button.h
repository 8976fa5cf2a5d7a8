#pragma once

#include <QColor>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "platform/namespaces.h"

namespace velk::kit {

class PressInk;

// The height of a bar whose captions take `lines` lines at the window's text
// scale; never below 64.
qreal barHeight(int lines = 2);

struct BarButtonOptions
{
    // None: the button is disabled and ignores taps.
    std::function<void()> onTap;
    // A badge shows above 0.
    std::optional<int> badge;
    // Office colours.
    bool light = false;
    // The press tint shows permanently.
    bool selected = false;
    // Logical pixels before the text scale; none: 92, or 88 on a window
    // narrower than 480.
    std::optional<qreal> slotWidth;
    // Replaces the icon and caption colour of an enabled button (the page's
    // main command in blue, destructive ones in red).
    std::optional<QColor> colour;
};

// A footer command: an icon over an upper-case caption that shrinks (down to
// 10 px) until its longest word fits the slot, on two lines at most.
class BarButton : public QWidget
{
    Q_OBJECT
public:
    BarButton(QChar icon, const QString &label, BarButtonOptions options = {}, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    void setIcon(QChar icon);
    // None disables the button.
    void setOnTap(std::function<void()> onTap);
    void setBadge(std::optional<int> badge);
    void setSelected(bool selected);
    void setColour(std::optional<QColor> colour);
    // A bar that narrows with the window changes its buttons' slot.
    void setSlotWidth(std::optional<qreal> slotWidth);

    bool isActive() const { return bool(m_options.onTap); }
    bool isSelected() const { return m_options.selected; }
    QChar icon() const { return m_icon; }
    std::optional<int> badge() const { return m_options.badge; }
    PressInk *ink() const { return m_ink; }

    // The slot width in logical pixels, text scale applied.
    qreal slotWidth() const;
    // The caption's font size after fitting to the slot.
    qreal captionPx() const;
    QColor iconColour() const;
    QColor captionColour() const;
    // The caption as drawn, one entry per line (ellipsis included).
    QStringList captionLines() const;

    // The fitting rule: the caption size at which the widest word of `text`
    // fits `available` (12 × available / widest × 0.95, at least 10).
    static qreal fittedCaptionPx(const QString &text, qreal available);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class BarButtonFace;
    void relayout();

    QChar m_icon;
    QString m_label;
    BarButtonOptions m_options;
    PressInk *m_ink = nullptr;
    QWidget *m_face = nullptr;
    QPointer<QWidget> m_watchedWindow;
};

} // namespace velk::kit
