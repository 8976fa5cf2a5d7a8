#pragma once

#include "floor/board/board_card.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QWidget>

namespace velk::kit {
class KitButton;
} // namespace velk::kit

namespace velk::floor {

// One card of the orders board, drawn from a BoardCard: the title, the tags
// as tinted pills and the detail line at the start, the amount and its lines
// in a column at the end (at most 320 wide in a window of 600 and more, 150
// narrower), and the buttons below, the danger ones apart. Painted but for
// the buttons; a new card for the same place is taken where it stands.
class BoardCardView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWide = 600;

    explicit BoardCardView(QWidget *parent = nullptr);

    void setCard(BoardCard card);
    const BoardCard &card() const { return m_card; }
    QList<kit::KitButton *> buttons() const { return m_buttons; }
    // The border's width: 1 in the neutral grey, else 2.
    int borderWidth() const;
    // Where the amount column lies; empty without one.
    QRect amountColumn() const { return layoutAt(width()).end; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Pill
    {
        QRect rect;
        int tag;
    };
    struct Layout
    {
        QRect title;
        QList<Pill> pills;
        QRect detail;
        QRect end; // the amount column
        QList<QRect> buttons;
        int height = 0;
    };

    Layout layoutAt(int width) const;
    void placeButtons();
    void tapped(int index);
    // The window's width, which sets the amount column's limit.
    int windowWidth() const;

    BoardCard m_card;
    QList<kit::KitButton *> m_buttons;
};

} // namespace velk::floor
