#pragma once

#include "kit/press_ink.h"
#include "kit/screen_namespaces.h"

#include <QString>

namespace velk::till {

// One chip of the promotions strip: an icon, a bold title over a body line,
// and a price at the far end. A hint chip is grey and does nothing when
// tapped; an offer chip is drawn in the accent colour and taps.
class PromoChip : public PressInk
{
    Q_OBJECT
public:
    struct Content
    {
        bool offer = false;
        QString title;
        QString body;
        QString price; // empty: none

        bool operator==(const Content &) const = default;
    };

    // Never wider than this, whatever its texts.
    static constexpr int kMaxWidth = 240;

    explicit PromoChip(Content content, QWidget *parent = nullptr);

    const Content &content() const { return m_content; }
    void setContent(const Content &content);

    // The title and body as drawn: one line each, cut with an ellipsis.
    QString shownTitle() const;
    QString shownBody() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Layout
    {
        QRect icon;
        QRect title;
        QRect body;
        QRect price;
    };
    // Where each part goes, laid out left to right and mirrored for a
    // right-to-left interface.
    Layout layoutIn(const QRect &box) const;
    int textWidth() const;

    Content m_content;
};

} // namespace velk::till
