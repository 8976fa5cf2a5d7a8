#pragma once

#include <QWidget>

#include "platform/namespaces.h"

namespace velk::kit {

class KeyboardKey;
class VirtualKeyboard;

// The on-screen keyboard's panel: the letter, symbol or number keys for the
// connected field, across the full width at the bottom of the window. It
// follows the controller (VirtualKeyboard::instance()) and lays its keys out
// again only when what they show changes, so a held key survives the edits it
// makes.
class KeyboardPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 296;
    static constexpr int kTextMaxWidth = 1100;
    static constexpr int kNumberMaxWidth = 440;

    explicit KeyboardPanel(QWidget *parent = nullptr);

    // The keys now shown, row by row.
    QList<QList<KeyboardKey *>> rows() const;
    // The first key with this label (or, for an empty label, this icon).
    KeyboardKey *key(const QString &label) const;
    KeyboardKey *iconKey(QChar icon) const;

    // The glyphs of the function keys.
    static const QChar kShiftIcon;
    static const QChar kCapsLockIcon;
    static const QChar kBackspaceIcon;
    static const QChar kHideIcon;
    static const QChar kReturnIcon;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void rebuild();
    void placeArea();
    QWidget *textKeys();
    QWidget *numberKeys();
    QWidget *rowOf(const QList<KeyboardKey *> &keys, QWidget *area);

    VirtualKeyboard &m_keyboard;
    QWidget *m_area = nullptr;
    QString m_shown; // what the keys show, to lay them out again only on a change
    bool m_rebuildPending = false;
};

// The action key's caption for the connected field.
QString keyboardActionLabel(const VirtualKeyboard &keyboard);

} // namespace velk::kit
