/*
 * Shows the support contacts as two tappable rows and opens the chosen one outside the program.
 * showSupportModal reads the contacts fixed at build time, gives each SupportRow its link, and
 * waits; a tap pops the modal with that link as its result, and only then does openExternalLink
 * run. That function goes through a replaceable opener shared by the whole process, which starts
 * empty and so leaves links to the desktop.
 */
#include "shell/ui/support_modal.h"

#include "i18n/l.h"
#include "kit/fonts.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace velk::shell {

namespace {

constexpr QChar kChatIcon{0xe163};  // a paper plane
constexpr QChar kPhoneIcon{0xe0cd}; // a telephone receiver

std::function<void(const QUrl &)> &linkOpener()
{
    static std::function<void(const QUrl &)> opener;
    return opener;
}

// One contact: icon, main line over the second line; the whole row is one
// tap area with the press tint.
class SupportRow : public QAbstractButton
{
public:
    SupportRow(QChar icon, const QString &main, const QString &second, const QColor &colour, QWidget *parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 14, 12, 14);
        row->setSpacing(16);
        auto *glyph = new QLabel(QString(icon), this);
        glyph->setFont(kit::iconFont(22));
        QPalette p = glyph->palette();
        p.setColor(QPalette::WindowText, colour);
        glyph->setPalette(p);
        // The labels cover most of the button, so each one lets the mouse through; otherwise a
        // press on the icon or the text might not reach the row.
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(glyph);
        auto *lines = new QVBoxLayout;
        lines->setSpacing(2);
        // Start-aligned whatever the script of the text.
        // The handle and the number read left to right in every language,
        // at the start edge of the row (the right one in a right-to-left
        // window), where the modal opens.
        auto *mainLine = plainLabel(main, 15, 600, colour.rgba(), this);
        mainLine->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The direction is read from the application, because the label's own is forced to
        // left-to-right on the next line and can no longer tell the start edge. AlignAbsolute then
        // stops Qt from mirroring the chosen edge again.
        const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
        mainLine->setLayoutDirection(Qt::LeftToRight);
        mainLine->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft));
        lines->addWidget(mainLine);
        QColor faded = colour;
        // Scales the colour's own alpha instead of replacing it: an opaque colour ends at 0.6, one
        // at 0.5 ends at 0.3.
        faded.setAlphaF(colour.alphaF() * 0.6);
        auto *secondLine = plainLabel(second, 12, 400, faded.rgba(), this);
        secondLine->setAttribute(Qt::WA_TransparentForMouseEvents);
        lines->addWidget(secondLine, 0, Qt::AlignLeading);
        row->addLayout(lines, 1);
        // Not drawn, since paintEvent paints only the tint; it gives accessibility tools a name
        // for the button.
        setText(main);
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!isDown())
            return;
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(palette::pressTint));
    }
};

} // namespace

SupportContacts SupportContacts::built()
{
    // The values follow the field order of SupportContacts. The last two are both strings, so
    // swapping those fields in the struct would still compile and would dial the grouped number.
    // Each macro must be a string literal, as QStringLiteral accepts nothing else.
    return {QStringLiteral(VELK_SUPPORT_CHAT_HANDLE), QUrl(QStringLiteral(VELK_SUPPORT_CHAT_URL)),
            QStringLiteral(VELK_SUPPORT_PHONE), QStringLiteral(VELK_SUPPORT_PHONE_DIAL)};
}

QUrl SupportContacts::phoneUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(phoneDial);
    return url;
}

void setExternalLinkOpener(std::function<void(const QUrl &)> opener)
{
    linkOpener() = std::move(opener);
}

void openExternalLink(const QUrl &url)
{
    if (linkOpener())
        linkOpener()(url);
    else
        QDesktopServices::openUrl(url);
}

QCoro::Task<> showSupportModal(QWidget *context, bool light)
{
    const QColor foreground = QColor::fromRgba(light ? palette::officeText : palette::tillText);
    const QColor background = QColor::fromRgba(light ? palette::officeSurface : palette::tillSurface);
    const SupportContacts contacts = SupportContacts::built();
    const L &t = l();
    // Copied out one by one so that the [=] below captures two strings; naming t inside the lambda
    // would capture a copy of the whole L.
    const QString chatLine = t.supportChat;
    const QString callLine = t.supportCall;

    ModalBuilder body = [=](QWidget *modal) -> QWidget * {
        auto *column = new QWidget(modal);
        auto *rows = new QVBoxLayout(column);
        rows->setContentsMargins(8, 0, 8, 12);
        rows->setSpacing(0);
        // Capturing by reference is fine for addRow, which runs only while the body is being
        // built. The click handler outlives that call, so it takes its own copies of the pointers
        // and the link.
        auto addRow = [&](QChar icon, const QString &main, const QString &second, const QUrl &link,
                          const char *name) {
            auto *row = new SupportRow(icon, main, second, foreground, column);
            row->setObjectName(QString::fromLatin1(name));
            // With the modal as context object, the connection ends when the modal is destroyed.
            QObject::connect(row, &QAbstractButton::clicked, modal, [modal, row, link] {
                if (Navigator *navigator = Navigator::of(modal))
                    navigator->popFromWith(row, link);
            });
            rows->addWidget(row);
        };
        addRow(kChatIcon, contacts.chatHandle, chatLine, contacts.chatUrl, "supportChat");
        addRow(kPhoneIcon, contacts.phoneShown, callLine, contacts.phoneUrl(), "supportCall");
        return column;
    };
    ModalOptions options;
    options.title = t.support;
    options.backgroundColor = background;
    options.foregroundColor = foreground;
    const std::optional<QUrl> link = co_await showCenteredModal<QUrl>(context, std::move(body), 360, options);
    // The modal is closed by now; the link leaves the program after it.
    if (link)
        openExternalLink(*link);
}

} // namespace velk::shell
