#pragma once

#include <QChar>
#include <QString>
#include <QWidget>

#include <functional>

#include "platform/namespaces.h"

namespace velk::platform {
class ClockTimer;
} // namespace velk::platform

namespace velk::kit {

class PressInk;

// One key of the on-screen keyboard: a rounded tile with a label or an icon
// that runs its action on a tap. Keys never take the focus, so the field
// being typed into keeps it.
class KeyboardKey : public QWidget
{
    Q_OBJECT
public:
    struct Flags
    {
        bool function = false;
        bool active = false;
        bool primary = false;
        bool danger = false;
        bool largeText = false;
        // Held down, the action runs again and again (backspace).
        bool repeating = false;
    };

    // Either a label or an icon (an icon-font glyph; a null QChar for none).
    KeyboardKey(int weight, const QString &label, QChar icon, std::function<void()> onTap, Flags flags,
                QWidget *parent = nullptr);

    int weight() const { return m_weight; }
    QString label() const { return m_label; }
    QChar icon() const { return m_icon; }
    const Flags &flags() const { return m_flags; }

    QColor fillColour() const;
    QColor foregroundColour() const;
    QFont labelFont() const;

    // Repetition of a held key: the action starts this long after the press
    // was recognised as a long one, then runs at every interval.
    static constexpr qint64 kRepeatDelayMs = 450;
    static constexpr qint64 kRepeatIntervalMs = 60;
    // When a held press counts as a long one: the platform's press-and-hold time.
    static qint64 longPressMs();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    enum class Hold { None, Waiting, Long };
    void pressChanged(bool pressed);
    void holdTimeout();
    void stopHold();

    int m_weight;
    QString m_label;
    QChar m_icon;
    std::function<void()> m_onTap;
    Flags m_flags;
    PressInk *m_ink = nullptr;
    ClockTimer *m_hold = nullptr;
    Hold m_holdState = Hold::None;
    bool m_longPressed = false;
};

} // namespace velk::kit
