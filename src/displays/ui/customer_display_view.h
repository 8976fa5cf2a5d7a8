#pragma once

#include "displays/customer_display_look.h"
#include "displays/customer_display_snapshot.h"
#include "displays/ui/customer_display_pages.h"
#include "displays/ui/display_pictures.h"
#include "displays/ui/display_scene.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace velk::platform {
class ClockTimer;
} // namespace velk::platform

namespace velk::displays {

// The guests' display: the page of the current snapshot's phase, drawn from
// the snapshot and the look (CustomerDisplayPages). One long-lived widget:
// a new snapshot or look redraws it in place, and its animations (the promo
// pictures' fade, the last line's highlight, the lines' scroll) carry on
// across changes. The idle page's promo pictures take turns every 8 seconds
// on the clock while it shows, starting again from the first each time it
// comes back.
class CustomerDisplayView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 kPromoMs = 8000;
    static constexpr int kFadeMs = 700;
    static constexpr int kHighlightMs = 400;
    static constexpr int kScrollMs = 250;

    explicit CustomerDisplayView(QWidget *parent = nullptr);
    ~CustomerDisplayView() override;

    // Both in one step, redrawn once.
    void setState(const CustomerDisplaySnapshot &snapshot, const CustomerDisplayLook &look);
    void setSnapshot(const CustomerDisplaySnapshot &snapshot);
    void setLook(const CustomerDisplayLook &look);
    const CustomerDisplaySnapshot &snapshot() const { return m_snapshot; }
    const CustomerDisplayLook &look() const { return m_look; }

    CustomerDisplayPages::Page page() const { return CustomerDisplayPages::pageOf(m_snapshot.phase); }
    qreal scale() const { return CustomerDisplayPages::scaleFor(size()); }
    bool portrait() const { return CustomerDisplayPages::portraitFor(size()); }
    // The promo picture shown (its place in the look's list).
    int promoIndex() const;
    bool promoTimerRunning() const;
    qreal linesScroll() const { return m_scroll; }

    // What the view draws now.
    DisplayScene scene() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The scene of the state as it is, built once per change.
    const DisplayScene &frame() const;
    // Forgets the frame and asks for a repaint.
    void redraw();
    void paintLines(QPainter &painter, const DisplayScene &scene);
    DisplayPageInput input() const;
    void changed(bool pageChanged, bool linesFresh);
    void followLines(bool fresh);
    void syncPromoTimer();
    void nextPromo();

    mutable std::optional<DisplayScene> m_frame;
    // The order lines as last drawn, a picture of their part of the page
    // with the items it shows: a new total or payment leaves the lines as
    // they were, and a long order's lines are the costliest part of a frame
    // on a large screen. Kept only once the same lines were drawn twice in a
    // row, so that a scroll under way does not also fill a picture per frame.
    QList<DisplaySceneItem> m_linesDrawn;
    QRect m_linesArea;
    QImage m_linesPicture;
    CustomerDisplaySnapshot m_snapshot = CustomerDisplaySnapshot::idle();
    CustomerDisplayLook m_look;
    QImage m_logoPicture;
    mutable DisplayPictures m_pictures;
    platform::ClockTimer *m_promoTimer = nullptr;
    QVariantAnimation *m_fade = nullptr;
    QVariantAnimation *m_scrollAnimation = nullptr;
    QVariantAnimation *m_highlight = nullptr;
    int m_promo = 0;
    int m_fadingFrom = -1;
    qreal m_fadeValue = 1;
    qreal m_scroll = 0;
    std::optional<qreal> m_highlightTop;
    qreal m_highlightFrom = 0; // where the last line stood
    // What the lines' scroll follows: a change of either scrolls to the end.
    qsizetype m_lineCount = -1;
    qint64 m_total = 0;
};

} // namespace velk::displays
