#pragma once

#include "kit/screen_namespaces.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedWidget;

namespace velk::kit {
class FlowLayout;
} // namespace velk::kit

namespace velk::displays {

class PickupTile;

// One half of the pickup screen: a header band in the half's colour (its
// icon, its title and, for the ready half, the hint) over the grid of
// numbers, or a grey line when there is none. Its tiles are kept and
// refilled as the orders change.
class PickupHalf : public QWidget
{
    Q_OBJECT
public:
    // How the hint line stands: shown, holding its height while empty (the
    // other band beside it shows one), or gone.
    enum class Hint { Shown, Reserved, None };

    PickupHalf(const QColor &colour, QChar icon, bool tappable, QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &hint, const QString &empty);
    void setHint(Hint hint);
    void setCompact(bool compact);
    // The numbers to show: order id and padded number, in order.
    void setNumbers(const QList<QPair<QString, QString>> &numbers);

    QLabel *title() const { return m_title; }
    QLabel *hint() const { return m_hint; }
    QLabel *empty() const { return m_empty; }
    QLabel *icon() const { return m_icon; }
    QWidget *band() const { return m_band; }
    QList<PickupTile *> tiles() const; // the ones shown
    bool showsEmpty() const;

Q_SIGNALS:
    void tapped(const QString &orderId);

private:
    QColor m_colour;
    bool m_tappable;
    bool m_compact = false;
    QWidget *m_band;
    QLabel *m_icon;
    QLabel *m_title;
    QLabel *m_hint;
    QStackedWidget *m_stack;
    QLabel *m_empty;
    QScrollArea *m_scroll;
    QWidget *m_grid;
    FlowLayout *m_flow;
    QList<PickupTile *> m_tiles;
    int m_shown = 0;
};

} // namespace velk::displays
