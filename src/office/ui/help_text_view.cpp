/*
 * Shows a list of styled spans as one read-only rich text that takes its full height instead of
 * scrolling. The constructor writes the spans into the document and gives a link the index of its
 * span as anchor. A click and linkSpots() both turn that index back into an entry of m_spans, so
 * that list must keep its order as long as the view lives. Height follows width: a resize rewraps
 * the document and then fixes the widget's height to the result.
 */
#include "office/ui/help_text_view.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace velk::office {

namespace {

constexpr qreal kTextPx = 14;
constexpr int kLineHeightPercent = 145;

// Anchors name a run by its index: the target itself never becomes a URL.
const QString kAnchorPrefix = QStringLiteral("velk-help-link:");

} // namespace

HelpTextView::HelpTextView(const QList<HelpSpan> &spans, QRgb colour, QWidget *parent)
    : QTextBrowser(parent)
    , m_spans(spans)
{
    // Stops QTextBrowser from loading the anchor as a page on a click; anchorClicked is still
    // emitted, and the handler below depends on it.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Has to follow setReadOnly(), which sets interaction flags of its own and would overwrite
    // these.
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::TextSelectableByMouse);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("background: transparent;"));
    document()->setDocumentMargin(0);
    const QFont base = kit::font(kTextPx);
    document()->setDefaultFont(base);

    QTextCursor cursor(document());
    QTextBlockFormat block;
    block.setLineHeight(kLineHeightPercent, QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(block);
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const HelpSpan &span = spans[i];
        QTextCharFormat format;
        format.setFont(base);
        format.setForeground(QColor::fromRgba(colour));
        if (span.kind == HelpSpan::Kind::Bold) {
            format.setFontWeight(700);
        } else if (span.kind == HelpSpan::Kind::Link) {
            format.setForeground(QColor::fromRgba(palette::accent));
            format.setFontUnderline(true);
            format.setAnchor(true);
            format.setAnchorHref(kAnchorPrefix + QString::number(i));
        }
        cursor.insertText(span.text, format);
    }
    // A click on "velk-help-link:2" parses the 2 and emits the target of m_spans[2]. Another
    // prefix, a bad number, an index out of range or a span that is no link is dropped.
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        const QString href = link.toString();
        if (!href.startsWith(kAnchorPrefix))
            return;
        bool ok = false;
        const int index = href.mid(kAnchorPrefix.size()).toInt(&ok);
        if (ok && index >= 0 && index < m_spans.size() && m_spans[index].kind == HelpSpan::Kind::Link)
            emit linkTapped(m_spans[index].target);
    });
}

QStringList HelpTextView::targets() const
{
    QStringList out;
    for (const HelpSpan &span : m_spans) {
        if (span.kind == HelpSpan::Kind::Link)
            out.append(span.target);
    }
    return out;
}

QList<ScreenPlaces::Entry> HelpTextView::linkSpots() const
{
    QList<ScreenPlaces::Entry> out;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            const QString href = piece.charFormat().anchorHref();
            bool ok = false;
            const int index = href.startsWith(kAnchorPrefix) ? href.mid(kAnchorPrefix.size()).toInt(&ok) : -1;
            if (!ok || index < 0 || index >= m_spans.size())
                continue;
            // The middle letter stays on the link when it wraps onto a
            // second line.
            QTextCursor middle(document());
            // A piece at position 10 with length 9 is measured at 10 + 4 = 14. cursorRect answers
            // in viewport coordinates, so the spot is then mapped to the view.
            middle.setPosition(piece.position() + piece.length() / 2);
            const QRect caret = cursorRect(middle);
            const QRect caretHere(viewport()->mapTo(this, caret.topLeft()), caret.size());
            out.append({QStringLiteral("link-") + m_spans[index].target, caretHere});
        }
    }
    return out;
}

int HelpTextView::heightForWidth(int width) const
{
    // Measures on a clone, so asking for a height leaves the wrapping of the live text alone. The
    // width is kept at 1 or more because Qt takes a text width of -1 as no wrapping.
    QTextDocument *measure = document()->clone();
    measure->setTextWidth(std::max(width, 1));
    const int height = int(std::ceil(measure->size().height()));
    delete measure;
    return height;
}

QSize HelpTextView::sizeHint() const
{
    // A view not yet laid out can be narrow, which would make the hint far too tall; with the
    // floor of 200, a view 100 wide is measured at 200.
    const int width = std::max(this->width(), 200);
    return {width, heightForWidth(width)};
}

QSize HelpTextView::minimumSizeHint() const
{
    return {0, heightForWidth(std::max(width(), 200))};
}

QVariant HelpTextView::loadResource(int, const QUrl &)
{
    // Never fetches anything: the text holds no resources, and none may be
    // asked for.
    return {};
}

void HelpTextView::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    document()->setTextWidth(viewport()->width());
    const int wanted = int(std::ceil(document()->size().height()));
    // setFixedHeight() brings another resize event; at the same width the wanted height comes out
    // the same, and this test ends the round.
    if (height() != wanted)
        setFixedHeight(wanted);
}

} // namespace velk::office
