#pragma once

#include <QAbstractButton>

#include <functional>

#include "kit/screen_namespaces.h"

namespace velk::till {

// One tile of the bottom bar's "Ещё" sheet: the button's icon (30) with its
// badge over its label as written (not upper-cased) — up to two centred
// lines cut with an ellipsis when the label has a blank, else one line
// shrunk to fit. At least 84 high, blue when its button is active, grey
// otherwise; dimmed and inert without an action.
class TillMoreTile : public QAbstractButton
{
    Q_OBJECT
public:
    TillMoreTile(QChar icon, const QString &label, int badge, bool active, std::function<void()> onTap,
                 QWidget *parent = nullptr);

    bool isActive() const { return m_active; }
    int badge() const { return m_badge; }
    // The label as drawn, one entry per line.
    QStringList labelLines() const;

    QSize sizeHint() const override { return {96, 84}; }
    QSize minimumSizeHint() const override { return {60, 84}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont labelFont() const;

    QChar m_icon;
    int m_badge = 0;
    bool m_active = false;
};

} // namespace velk::till
