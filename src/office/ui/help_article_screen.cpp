/*
 * Builds a whole article page in its constructor: app bar, scrolled card and footer. The body text
 * is parsed into blocks, and each block becomes labels or HelpTextViews in the card's column. Taps
 * leave by two roads: a view's linkTapped reaches followLink, which looks the slug up, and a
 * related row calls openRelated with its place in the list. Both make a fresh screen from copies
 * of the stored Json and give it to the Navigator.
 */
#include "office/ui/help_article_screen.h"

#include "kit/navigator.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_width_box.h"
#include "kit/plain_label.h"
#include "kit/press_ink.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "office/help_content.h"
#include "office/help_markup.h"
#include "office/ui/help_text_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

constexpr QRgb kNoteColour = 0xFF0A84FF;
constexpr QRgb kWarningColour = 0xFFFFD60A;

// Builds a style sheet colour with an opacity of its own and ignores the alpha in the QRgb:
// 0xFF0A84FF at 12 gives "rgba(10, 132, 255, 12%)".
QString rgbaText(QRgb colour, int alphaPercent)
{
    return QStringLiteral("rgba(%1, %2, %3, %4%)")
        .arg(qRed(colour))
        .arg(qGreen(colour))
        .arg(qBlue(colour))
        .arg(alphaPercent);
}

} // namespace

HelpArticleScreen::HelpArticleScreen(Json article, Json collection, QList<Json> collections, QWidget *parent)
    : OfficePage(parent)
    , m_article(std::move(article))
    , m_collection(std::move(collection))
    , m_collections(std::move(collections))
{
    setObjectName(QStringLiteral("helpArticleScreen"));
    applyTheme(this, officeLightTheme(themeOf(this)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Reads m_collection, not the parameter, which the initialiser list has already moved from.
    column->addWidget(officeAppBar(helpContent::text(m_collection, "title"),
                                   {.actions = {officeLockAction({.light = true})}, .light = true}));

    // The card the article stands on.
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("helpArticleCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#helpArticleCard { background: %1; border-radius: 10px; }")
                            .arg(QColor::fromRgba(palette::officeSurface).name()));
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(20, 20, 20, 20);
    inner->setSpacing(0);
    QLabel *title = wrappedLabel(helpContent::text(m_article, "title"), 20, 800, palette::officeText, card);
    title->setObjectName(QStringLiteral("helpArticleTitle"));
    inner->addWidget(title);
    inner->addSpacing(6);
    QLabel *summary =
        wrappedLabel(helpContent::text(m_article, "summary"), 14, 400, palette::officeSecondary, card);
    summary->setObjectName(QStringLiteral("helpArticleSummary"));
    inner->addWidget(summary);
    inner->addSpacing(16);

    // The tap callbacks below hold a QPointer, which turns null when the screen is destroyed, so a
    // late tap does nothing.
    QPointer<HelpArticleScreen> self(this);
    // Makes one text view and wires its links. The card is its first parent and the connection's
    // context; a layout that takes the view later moves it under its own widget, as in the list
    // and box cases.
    auto line = [self, card](const QList<HelpSpan> &spans, QRgb colour) {
        auto *view = new HelpTextView(spans, colour, card);
        QObject::connect(view, &HelpTextView::linkTapped, card, [self](const QString &target) {
            if (self)
                self->followLink(target);
        });
        return view;
    };
    for (const HelpBlock &block : readHelpBody(helpContent::text(m_article, "body"))) {
        switch (block.kind) {
        case HelpBlock::Kind::Heading: {
            inner->addSpacing(16);
            QLabel *heading = wrappedLabel(block.heading, 16, 700, palette::officeText, card);
            heading->setObjectName(QStringLiteral("helpHeading"));
            inner->addWidget(heading);
            inner->addSpacing(8);
            break;
        }
        case HelpBlock::Kind::Numbered:
        case HelpBlock::Kind::Bulleted:
            for (const QList<HelpSpan> &item : block.lines) {
                auto *indent = new QWidget(card);
                auto *row = new QHBoxLayout(indent);
                row->setContentsMargins(4, 0, 0, 4);
                row->addWidget(line(item, palette::officeText));
                inner->addWidget(indent);
            }
            inner->addSpacing(10);
            break;
        case HelpBlock::Kind::Paragraph:
            // value(0) gives an empty span list when the block has no lines, where plain indexing
            // would be out of range.
            inner->addWidget(line(block.lines.value(0), palette::officeText));
            inner->addSpacing(10);
            break;
        case HelpBlock::Kind::Warning:
        case HelpBlock::Kind::Note: {
            const QRgb colour = block.kind == HelpBlock::Kind::Warning ? kWarningColour : kNoteColour;
            auto *box = new QFrame(card);
            box->setObjectName(block.kind == HelpBlock::Kind::Warning ? QStringLiteral("helpWarning")
                                                                      : QStringLiteral("helpNote"));
            // The selector names the box because the text view inside is a QFrame too, and a bare
            // QFrame rule would give it the same border. The three-argument arg() replaces in one
            // pass, so percent signs in the inserted colour are not scanned again.
            box->setStyleSheet(
                QStringLiteral("QFrame#%1 { background: %2; border-left: 3px solid %3;"
                               " border-radius: 8px; }")
                    .arg(box->objectName(), rgbaText(colour, 12), QColor::fromRgba(colour).name()));
            auto *boxed = new QVBoxLayout(box);
            boxed->setContentsMargins(12, 12, 12, 12);
            boxed->addWidget(line(block.lines.value(0), palette::officeText));
            inner->addWidget(box);
            inner->addSpacing(10);
            break;
        }
        }
    }

    const QList<Json> others = relatedArticles();
    if (!others.isEmpty()) {
        inner->addSpacing(24);
        auto *divider = new QWidget(card);
        divider->setFixedHeight(1);
        divider->setAttribute(Qt::WA_StyledBackground);
        divider->setStyleSheet(
            QStringLiteral("background: %1;").arg(QColor::fromRgba(palette::officeOutline).name()));
        inner->addWidget(divider);
        inner->addSpacing(16);
        QLabel *heading =
            wrappedLabel(helpContent::text(m_collection, "title"), 12, 700, palette::officeSecondary, card);
        heading->setObjectName(QStringLiteral("helpRelatedHeading"));
        inner->addWidget(heading);
        inner->addSpacing(8);
        for (qsizetype i = 0; i < others.size(); ++i) {
            QLabel *name = wrappedLabel(helpContent::text(others[i], "title"), 14, 400, palette::accent);
            name->setContentsMargins(0, 8, 0, 8);
            auto *ink = new PressInk(name, card);
            ink->setObjectName(QStringLiteral("helpRelated"));
            ink->setCursor(Qt::PointingHandCursor);
            // The place is captured rather than the article; openRelated rebuilds the list from
            // the same two members, so the index means the same article there.
            ink->setOnTap([self, i] {
                if (self)
                    self->openRelated(int(i));
            });
            inner->addWidget(ink);
        }
    }

    auto *page = new QWidget;
    auto *margin = new QVBoxLayout(page);
    margin->setContentsMargins(16, 16, 16, 16);
    margin->addWidget(card);
    margin->addStretch(1);
    // The 32 is the page's left and right margins of 16, so a width of 712 leaves 680 for the
    // card.
    QScrollArea *scroll = verticalScroll(new OfficeWidthBox(page, kCardWidth + 32), this);
    scroll->setObjectName(QStringLiteral("helpArticleScroll"));
    column->addWidget(scroll, 1);
    column->addWidget(officeFooterBar([this] { leave(); }, {.light = true}));
    // Where the body's links are, for support logs and the end-to-end roads.
    auto *places =
        new ScreenPlaces(this, QStringLiteral("help links"), [](const QString &) { return false; });
    // textViews() searches the widget tree, so this must come after the card has gone into the
    // scroll area and the scroll area into this page.
    for (HelpTextView *view : textViews())
        places->watchPainted(view, [view] { return view->linkSpots(); });
    qCInfo(lcScreen).noquote() << "help article:" << helpContent::text(m_article, "slug");
}

QList<HelpTextView *> HelpArticleScreen::textViews() const
{
    return findChildren<HelpTextView *>();
}

// Keeps the collection's order and drops the shown article by its slug. With a, b, c and b shown
// the result is a, c; when the shown slug is not in this collection, nothing is dropped and the
// list is a, b, c.
QList<Json> HelpArticleScreen::relatedArticles() const
{
    QList<Json> out;
    const QString shown = helpContent::text(m_article, "slug");
    for (const Json &other : helpContent::articles(m_collection)) {
        if (helpContent::text(other, "slug") != shown)
            out.append(other);
    }
    return out;
}

// Goes through relatedArticles(), so a title's place here is the index openRelated() takes.
QStringList HelpArticleScreen::related() const
{
    QStringList out;
    for (const Json &other : relatedArticles())
        out.append(helpContent::text(other, "title"));
    return out;
}

// Searches the full set of collections, yet hands on m_collection, which keeps the bar title and
// related list as they are here. An unknown slug or a missing navigator ends it before a screen is
// made, so no unowned widget is left over.
void HelpArticleScreen::followLink(const QString &target)
{
    const std::optional<Json> found = helpContent::findBySlug(m_collections, target);
    Navigator *navigator = Navigator::of(this);
    if (!found || !navigator)
        return;
    navigator->push(new HelpArticleScreen(*found, m_collection, m_collections));
}

// The index is checked because callers outside the class can pass one too. The new screen gets its
// own copies before pushReplacement() runs, so its data does not depend on this page living on.
void HelpArticleScreen::openRelated(int index)
{
    const QList<Json> others = relatedArticles();
    Navigator *navigator = Navigator::of(this);
    if (index < 0 || index >= others.size() || !navigator)
        return;
    navigator->pushReplacement(new HelpArticleScreen(others[index], m_collection, m_collections));
}

} // namespace velk::office
