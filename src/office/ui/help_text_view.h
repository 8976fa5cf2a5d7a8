#pragma once

#include "kit/screen_namespaces.h"
#include "kit/screen_places.h"
#include "office/help_span.h"

#include <QList>
#include <QTextBrowser>

namespace velk::office {

// One line of an article's running text. The runs go in as characters with
// a character format each (bold, the link's colour and underline), never
// as HTML, so markup of any other kind in the service's text shows as the
// characters it is; nothing is ever loaded from anywhere. A tap on a link
// reports its target as written, for the article page to look up.
class HelpTextView : public QTextBrowser
{
    Q_OBJECT
public:
    HelpTextView(const QList<HelpSpan> &spans, QRgb colour, QWidget *parent = nullptr);

    const QList<HelpSpan> &spans() const { return m_spans; }
    // The link targets in order, for what taps would report.
    QStringList targets() const;
    // Where each link is drawn, named "link-" and its target: the middle of
    // its text, in this view's coordinates.
    QList<ScreenPlaces::Entry> linkSpots() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant loadResource(int type, const QUrl &name) override;

Q_SIGNALS:
    void linkTapped(const QString &target);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<HelpSpan> m_spans;
};

} // namespace velk::office
