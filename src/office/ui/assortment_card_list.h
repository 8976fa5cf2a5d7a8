#pragma once

#include "kit/screen_namespaces.h"
#include "kit/screen_places.h"
#include "office/assortment_editor.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

namespace velk::office {

// The assortment's categories as one painted list of cards: a header per
// category (its three-state box, name, how many of its shown products are
// ticked, the arrow) and, when open, its products with a box each, in two
// columns when the card is wider than 600 px. Painted rather than made of
// widgets: a menu holds hundreds of categories and thousands of products,
// and a keystroke or a tick must not lay them all out again; only what is
// on screen is drawn. Taps are reported; the screen decides what they do.
// A screen reader hears each shown card's box by its spoken label.
class AssortmentCardList : public QWidget
{
    Q_OBJECT
public:
    using Ticked = AssortmentEditor::Ticked;

    static constexpr int kCardGap = 12;
    static constexpr int kRowHeight = 44;
    static constexpr int kColumnGap = 16;
    static constexpr int kTwoColumnsAbove = 600;

    struct Product
    {
        QString id;
        QString name;
        bool active = true;
        bool checked = false;
    };
    struct Card
    {
        // The category's place among the editor's categories, and its id.
        int category = -1;
        QString id;
        QString name;
        QString summary;
        // What the box says to a screen reader.
        QString spoken;
        Ticked ticked = Ticked::None;
        bool open = false;
        // While searching every card is open and its header does not react.
        bool searching = false;
        // The products, only when open.
        QList<Product> products;
    };

    explicit AssortmentCardList(QWidget *parent = nullptr);

    // The shown cards, in order; while saving no box or product takes a tap.
    void setCards(QList<Card> cards, bool saving);
    const QList<Card> &cards() const { return m_cards; }
    bool isSaving() const { return m_saving; }
    // The shown card of the category with that name; -1 when none shows.
    int cardNamed(const QString &name) const;

    // Where things lie at the list's width (empty when absent).
    QRect cardRect(int card) const;
    QRect boxRect(int card) const;
    QRect headerRect(int card) const;
    QRect productRect(int card, int product) const;
    int columns() const;
    // Each shown card's box, named "assortmentBox_<category id>", for the
    // screen log's places.
    QList<kit::ScreenPlaces::Entry> boxPlaces() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void boxTapped(int category);
    void headerTapped(int category);
    void productTapped(const QString &id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Part { None, Box, Header, Product };
    struct Hit
    {
        Part part = Part::None;
        int card = -1;
        int product = -1;
        bool operator==(const Hit &) const = default;
    };

    int columnsAt(int width) const;
    // The card's margin on its box's side: 8 on the left and 12 on the
    // right stay where they are in either writing.
    int boxSideMargin() const;
    // The height of the header's row (the box, or name over summary when
    // they need more), measured per text; digits all count as one.
    int headerRowHeight(int card, const QFont &nameFont, const QFont &summaryFont) const;
    // `role` tells the fonts apart in the cache (fonts change only with a
    // FontChange, which empties it).
    int textHeight(QChar role, const QFont &font, const QString &text) const;
    int productsTop(int card) const;
    int cardHeight(int card, int width) const;
    // Where each card starts at `width`, and where the last one ends.
    const std::vector<int> &topsAt(int width) const;
    int cardAt(int y) const;
    Hit hitAt(const QPoint &point) const;
    // A rectangle laid out left to right, turned for a right-to-left interface.
    QRect visual(const QRect &rect) const;
    void paintCard(QPainter &painter, int card, const QRect &exposed) const;

    QList<Card> m_cards;
    std::vector<int> m_rowHeights; // each card's header row
    mutable QHash<QString, int> m_textHeights;
    bool m_saving = false;
    mutable int m_topsWidth = -1;
    mutable std::vector<int> m_tops;
    Hit m_pressed;
};

} // namespace velk::office
