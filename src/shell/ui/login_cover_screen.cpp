/*
 * Shows the current login cover and lets the user upload another or go back to the default. The
 * picture on display comes from a LoginCoverSource, by default the offline store, and not from the
 * file picked: upload() and clear() send the change to the service and then sync the source. Both
 * report through m_busy and m_error, and repaintState() turns these and the source's cover into
 * what the widgets show. The source and the picker are process-wide settings; a replacement source
 * must be set before the screen is built, because the constructor takes its pointer then.
 */
#include "shell/ui/login_cover_screen.h"
#include "core/service/api_rejected.h"
#include "core/service/sign_in_requests.h"

#include "core/menu/menu.h"
#include "i18n/l.h"
#include "i18n/login_cover_l.h"
#include "kit/cover_picture.h"
#include "kit/fonts.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/retranslate.h"
#include "kit/sign_in_spinner.h"
#include "kit/theme.h"
#include "sync/offline_store.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/signal_awaiter.h"

#include <exception>

namespace velk::shell {

namespace {

// Width divided by height, so a preview 400 wide is 250 high.
constexpr qreal kAspect = 1.6;

// The default source. It passes on the store's general change signal, so changes that have nothing
// to do with the cover make the screen repaint as well.
class StoreCoverSource : public LoginCoverSource
{
public:
    StoreCoverSource()
    {
        connect(&sync::OfflineStore::instance(), &sync::OfflineStore::changed, this,
                &LoginCoverSource::changed);
    }

    std::optional<QString> customCover() const override
    {
        // Having no menu counts as having no custom cover, which leads the screen to the default
        // picture.
        const auto menu = sync::OfflineStore::instance().menu();
        return menu ? menu->loginCoverImage : std::nullopt;
    }

    QCoro::Task<> sync() override { co_await sync::OfflineStore::instance().sync(); }
};

// The default picker: yields the chosen path, or nothing when the dialog is cancelled or
// disappears.
QCoro::Task<std::optional<QString>> pickWithFileDialog(QWidget *parent)
{
    // A guarded pointer, since the dialog deletes itself on closing and also goes with its parent,
    // either of which can happen around the wait below.
    QPointer<QFileDialog> dialog = new QFileDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("Images (*.bmp *.gif *.jpeg *.jpg *.png)"));
    // Returns at once; the outcome arrives through the finished signal, so no nested event loop
    // runs here.
    dialog->open();
    const int result = co_await platform::nextSignal(dialog.data(), &QDialog::finished);
    // The pointer is tested first because the last condition dereferences it.
    if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().constFirst();
}

LoginCoverScreen::PicturePicker &picker()
{
    // A local static is built on first use and returned by reference, which lets
    // setPicturePicker() assign to it.
    static LoginCoverScreen::PicturePicker current = pickWithFileDialog;
    return current;
}

std::shared_ptr<LoginCoverSource> &sharedSource()
{
    // Stays null until setSource() is called; the constructor reads null as a request for the
    // store's own source.
    static std::shared_ptr<LoginCoverSource> source;
    return source;
}

} // namespace

// The preview: the picture cropped to a 1.6 box, the badge, and the veil
// with a spinner while a change runs.
class LoginCoverPreview : public QWidget
{
public:
    // The picture is borrowed: the screen is its parent, and the preview only reads it and
    // repaints when it changes.
    explicit LoginCoverPreview(CoverPicture *picture, QWidget *parent)
        : QWidget(parent)
        , m_picture(picture)
        , m_spinner(new SignInSpinner(28, QColor::fromRgba(palette::accent), this))
    {
        setObjectName(QStringLiteral("coverPreview"));
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        connect(picture, &CoverPicture::changed, this, qOverload<>(&QWidget::update));
        m_spinner->hide();
    }

    void setBadge(const QString &badge)
    {
        m_badge = badge;
        update();
    }
    QString badge() const { return m_badge; }
    void setBusy(bool busy)
    {
        m_busy = busy;
        m_spinner->setVisible(busy);
        update();
    }

    bool hasHeightForWidth() const override { return true; }
    // The fraction is cut off: 528 gives 330, and 401 gives 250 rather than 250.625.
    int heightForWidth(int width) const override { return int(width / kAspect); }
    QSize sizeHint() const override { return {528, int(528 / kAspect)}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // The spinner is in no layout, so it has to be centred again at each new size.
        m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 16, 16);
        painter.setClipPath(box);
        const QImage crop = coverCrop(m_picture->image(), size());
        // A null crop means there is no picture to draw, and a translucent grey fills the box
        // instead.
        if (crop.isNull())
            painter.fillRect(rect(), QColor(0x80, 0x80, 0x80, 0x40));
        else
            painter.drawImage(QPoint(0, 0), crop);
        // The veil goes over the picture but under the badge, which keeps its full contrast during
        // a change. The spinner is a child widget and so appears above both.
        if (m_busy)
            painter.fillRect(rect(), QColor(0, 0, 0, 115));

        const QFont font = kit::font(12, 600);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        // Leaves 10 pixels on either side of the text and 5 above and below it.
        const QSize badge(metrics.horizontalAdvance(m_badge) + 20, metrics.height() + 10);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The badge sits 12 pixels from the leading edge. In a right-to-left layout, a preview 528
        // wide with a badge 80 wide gives 528 - 12 - 80 = 436.
        const int x = rtl ? width() - 12 - badge.width() : 12;
        const QRectF badgeRect(x, height() - 12 - badge.height(), badge.width(), badge.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 140));
        painter.drawRoundedRect(badgeRect, 8, 8);
        painter.setPen(Qt::white);
        painter.drawText(badgeRect, Qt::AlignCenter, m_badge);
    }

private:
    CoverPicture *m_picture;
    SignInSpinner *m_spinner;
    QString m_badge;
    bool m_busy = false;
};

void LoginCoverScreen::setPicturePicker(PicturePicker picker_)
{
    // An empty picker restores the file dialog, so the stored one can be called without a test.
    picker() = picker_ ? std::move(picker_) : PicturePicker(pickWithFileDialog);
}

// Affects only screens built afterwards, as an existing one keeps the source it started with. Null
// brings back the store's source.
void LoginCoverScreen::setSource(std::shared_ptr<LoginCoverSource> source)
{
    sharedSource() = std::move(source);
}

// Without a shared source each screen makes a StoreCoverSource of its own. The picture is created
// here because the preview, built further down, takes its pointer.
LoginCoverScreen::LoginCoverScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : QWidget(parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_source(sharedSource() ? sharedSource() : std::make_shared<StoreCoverSource>())
    , m_picture(new CoverPicture(this))
{
    setObjectName(QStringLiteral("loginCoverScreen"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgba(palette::officePage));
    setPalette(p);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // The bar: the title on the page's own colour.
    auto *bar = new QWidget(this);
    bar->setFixedHeight(56);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 0, 12, 0);
    m_title = new QLabel(bar);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("color: #F2F2F7"));
    kit::setFont(m_title, 17, 600);
    barRow->addWidget(m_title, 1);
    page->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *centre = new QHBoxLayout(content);
    centre->setContentsMargins(16, 16, 16, 16);
    auto *columnBox = new QWidget(content);
    // The column stops growing at 560, which also caps the preview at 560 by 350.
    columnBox->setMaximumWidth(560);
    auto *column = new QVBoxLayout(columnBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_explanation = new QLabel(columnBox);
    m_explanation->setTextFormat(Qt::PlainText);
    m_explanation->setWordWrap(true);
    m_explanation->setStyleSheet(QStringLiteral("color: #AEAEB2"));
    kit::setFont(m_explanation, 13);
    column->addWidget(m_explanation);
    column->addSpacing(14);
    m_preview = new LoginCoverPreview(m_picture, columnBox);
    column->addWidget(m_preview);
    m_errorLine = new QLabel(columnBox);
    m_errorLine->setObjectName(QStringLiteral("coverError"));
    m_errorLine->setTextFormat(Qt::PlainText);
    m_errorLine->setWordWrap(true);
    m_errorLine->setStyleSheet(QStringLiteral("color: #FF453A; margin-top: 10px"));
    kit::setFont(m_errorLine, 13);
    column->addWidget(m_errorLine);
    column->addSpacing(16);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_upload = new KitButton(QString(),
                             {.kind = KitButton::Kind::Filled,
                              .fill = QColor::fromRgba(palette::actionFill),
                              .label = Qt::white,
                              .radius = 12,
                              .minHeight = 48,
                              .fontPx = 15,
                              .fontWeight = 600},
                             columnBox);
    m_upload->setObjectName(QStringLiteral("coverUpload"));
    m_reset = new KitButton(QString(),
                            {.kind = KitButton::Kind::Outlined,
                             .label = QColor::fromRgba(palette::officeSecondary),
                             .outline = QColor::fromRgba(palette::officeOutline),
                             .radius = 12,
                             .minHeight = 48,
                             .fontPx = 15,
                             .fontWeight = 600},
                            columnBox);
    m_reset->setObjectName(QStringLiteral("coverReset"));
    buttons->addWidget(m_upload, 1);
    buttons->addWidget(m_reset);
    column->addLayout(buttons);
    column->addStretch(1);
    centre->addWidget(columnBox);
    scroll->setWidget(content);
    page->addWidget(scroll, 1);

    // The footer: back closes the page.
    auto *footer = new QWidget(this);
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(12, 8, 12, 8);
    m_back = new KitButton(QString(),
                           {.kind = KitButton::Kind::Text,
                            .label = QColor::fromRgba(palette::officeText),
                            .radius = 12,
                            .minHeight = 44,
                            .fontPx = 15,
                            .fontWeight = 600},
                           footer);
    m_back->setObjectName(QStringLiteral("coverBack"));
    footerRow->addWidget(m_back);
    footerRow->addStretch(1);
    page->addWidget(footer);

    connect(m_upload, &QAbstractButton::clicked, this, [this] { upload(); });
    connect(m_reset, &QAbstractButton::clicked, this, [this] { clear(); });
    // Outside a navigator the click does nothing.
    connect(m_back, &QAbstractButton::clicked, this, [this] {
        if (Navigator *nav = Navigator::of(this))
            nav->maybePop();
    });
    // A shared source can outlive the screen; having the screen as receiver ends the connection
    // when it is destroyed.
    connect(m_source.get(), &LoginCoverSource::changed, this, &LoginCoverScreen::repaintState);
    // Comes last because retranslate() writes to the labels and buttons made above and, through
    // repaintState(), to the preview and the error line.
    bindTexts(this, [this] { retranslate(); });
}

LoginCoverScreen::~LoginCoverScreen() = default;

bool LoginCoverScreen::hasCustomCover() const
{
    return m_source->customCover().has_value();
}

QString LoginCoverScreen::previewUrl() const
{
    // The address changes only when the source does, so a newly uploaded picture appears after the
    // sync and not at the moment it is picked.
    return m_source->customCover().value_or(SignInRequests::defaultCoverUrl());
}

QString LoginCoverScreen::badgeText() const
{
    return m_preview->badge();
}

void LoginCoverScreen::retranslate()
{
    const LoginCoverL &t = loginCoverL();
    m_title->setText(t.title);
    m_explanation->setText(t.explanation);
    m_upload->setText(QStringLiteral("\u2B06  ") + t.upload);
    m_reset->setText(t.reset);
    m_back->setText(QStringLiteral("\u2190  ") + l().back);
    // The badge is translated too, but its wording depends on whether there is a custom cover, so
    // it is set there.
    repaintState();
}

// Derives the whole visible state afresh and changes none of the fields it reads, so it can be
// called at any time after construction. Code that alters m_busy or m_error must call it for the
// change to show.
void LoginCoverScreen::repaintState()
{
    const bool custom = hasCustomCover();
    m_picture->setUrl(previewUrl());
    m_preview->setBadge(custom ? loginCoverL().customBadge : loginCoverL().defaultBadge);
    m_preview->setBusy(m_busy);
    m_errorLine->setText(m_error.value_or(QString()));
    m_errorLine->setVisible(m_error.has_value());
    m_upload->setEnabled(!m_busy);
    // With the default cover in place there is nothing to reset, so the button is hidden rather
    // than disabled.
    m_reset->setVisible(custom);
    m_reset->setEnabled(!m_busy);
}

// Runs in three stages: permission check, choice of a file, then the request followed by a sync.
// The outcome is shown on the error line and not returned to the caller.
QCoro::Task<> LoginCoverScreen::upload()
{
    if (m_busy)
        co_return;
    // Checked before the picker opens, so a user without the permission is told at once and
    // doesn't choose a file in vain.
    if (!m_user.has(QStringLiteral("settings.manage"))) {
        m_error = loginCoverL().noPermission;
        repaintState();
        co_return;
    }
    QPointer<LoginCoverScreen> self(this);
    // Copied, so that a setPicturePicker() call during the wait can't replace the callable in use.
    PicturePicker pick = picker();
    const std::optional<QString> path = co_await pick(this);
    // The page may have closed while the picker was open, so this comes before the next use of a
    // member. A cancelled choice leaves an earlier error message standing.
    if (!self || !path)
        co_return;
    m_busy = true;
    m_error.reset();
    repaintState();

    // Collected in a local, so the handlers below don't touch the page's members.
    std::optional<QString> failure;
    try {
        QFile file(*path);
        // This text never reaches the user: the general handler below replaces it with the
        // translated upload message.
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("unreadable picture");
        const QByteArray bytes = file.readAll();
        file.close();
        // Copies: the page may close while the request runs.
        ServiceClient api = m_api;
        co_await SignInRequests(api).uploadCover(bytes, QFileInfo(*path).fileName(), m_user.id);
        std::shared_ptr<LoginCoverSource> source = m_source;
        co_await source->sync();
    } catch (const ApiRejected &rejected) {
        // A refusal shows the text that came with it. Other exceptions, a failed sync after a
        // finished upload included, show the general message.
        failure = rejected.text();
    } catch (const std::exception &) {
        failure = loginCoverL().uploadFailed;
    }
    if (!self)
        co_return;
    // After a success this is empty, which keeps the error line hidden.
    m_error = failure;
    m_busy = false;
    repaintState();
}

// Shares m_busy with upload(), so a reset can't start while a picture is being sent, nor an upload
// while a reset runs.
QCoro::Task<> LoginCoverScreen::clear()
{
    if (m_busy)
        co_return;
    QPointer<LoginCoverScreen> self(this);
    m_busy = true;
    m_error.reset();
    // Puts up the veil and disables both buttons before the first wait.
    repaintState();
    std::optional<QString> failure;
    try {
        ServiceClient api = m_api;
        co_await SignInRequests(api).clearCover(m_user.id);
        std::shared_ptr<LoginCoverSource> source = m_source;
        co_await source->sync();
    } catch (const ApiRejected &rejected) {
        // The same split as in upload(): the refusal's own text, or a general message for the
        // rest.
        failure = rejected.text();
    } catch (const std::exception &) {
        failure = loginCoverL().resetFailed;
    }
    if (!self)
        co_return;
    m_error = failure;
    // Cleared before the repaint, which would otherwise leave the veil up and the buttons
    // disabled. The reset button disappears here if the source no longer has a custom cover.
    m_busy = false;
    repaintState();
}

} // namespace velk::shell
