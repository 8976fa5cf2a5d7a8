#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

namespace velk::platform {
class ClockTimer;
} // namespace velk::platform

namespace velk::kitchen {

class KdsDesk;

// The board of order cards, painted: columns of cards placed by their height
// estimate, each a timing header and a row per dish. Nothing is a widget of
// its own, so the whole board is laid out and painted anew every second at
// little cost; only the cards in sight are painted.
//
// A tap on a dish row moves the dish on, a long press offers its removal, a
// tap on the header readies the card, its close button cancels the order.
class KdsBoardView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 64;
    static constexpr int kLongPressMs = 600;

    explicit KdsBoardView(KdsDesk &desk, QWidget *parent = nullptr);

    // The cards' places for the width, from the desk as it stands.
    void relayout();

    // Where a card, its header, its close button and a dish row are, in the
    // view's coordinates (empty when not shown).
    QRect cardRect(const QString &orderId) const;
    QRect headerRect(const QString &orderId) const;
    QRect closeRect(const QString &orderId) const;
    QRect itemRect(const QString &orderId, const QString &itemId) const;
    int columnCount() const { return m_columns; }
    // The cards' order ids, column by column, top to bottom.
    QList<QStringList> columnsShown() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void itemTapped(const QString &orderId, const QString &itemId);
    void itemHeld(const QString &orderId, const QString &itemId);
    void headerTapped(const QString &orderId);
    void cancelTapped(const QString &orderId);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Placed
    {
        QString orderId;
        int column = 0;
        QRect rect; // left to right; mirrored when painted
    };
    enum class Part { None, Header, Close, Item };
    struct Hit
    {
        Part part = Part::None;
        QString orderId;
        QString itemId;
    };

    const Json *orderOf(const QString &orderId) const;
    Hit hitAt(const QPoint &point) const;
    // A rectangle of the left-to-right layout where the interface shows it.
    QRect place(const QRect &rect) const;
    void paintCard(class QPainter &p, const Json &order, const QRect &card, const QDateTime &now) const;

    KdsDesk &m_desk;
    QList<Placed> m_placed;
    int m_columns = 1;
    int m_height = 0;
    Hit m_pressed;
    bool m_held = false;
    ClockTimer *m_longPress;
};

} // namespace velk::kitchen
