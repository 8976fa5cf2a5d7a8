/*
 * Runs the PIN screen, from the first paint to the signed-in user leaving it. Taps go into
 * m_entry, and repaintEntry draws the dots, error and spinner from it; the tap that completes the
 * PIN starts submit, which refuses, offers to reconnect, or moves on with the user. The screen and
 * its frosted keys draw from the images of one m_backdrop. Store, shift and start-up signals are
 * connected at the first show and lead to onStore. Coroutines check after a wait that the screen
 * still exists and is shown before using it. lockPage decides whether a locked page goes on.
 */
#include "shell/ui/login_screen.h"

#include "core/service/refusal_text.h"
#include "core/service/sign_in_requests.h"
#include "shell/device_services.h"
#include "shell/startup.h"
#include "shell/ui/shell_screens.h"

#include "core/http/http.h"
#include "core/menu/menu.h"
#include "i18n/device_l.h"
#include "i18n/string_table.h"
#include "i18n/tools_l.h"
#include "kit/confirm_action.h"
#include "kit/cover_picture.h"
#include "kit/fonts.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/picture_format.h"
#include "kit/plain_label.h"
#include "kit/press_ink.h"
#include "kit/retranslate.h"
#include "kit/sign_in_spinner.h"
#include "kit/text_block.h"
#include "kit/theme.h"
#include "platform/clock.h"
#include "shell/pin_sign_in_cache.h"
#include "shell/ui/auth_dialog.h"
#include "shell/ui/pin_reconnect.h"
#include "shell/ui/sign_in_hooks.h"
#include "shell/ui/support_modal.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"

#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

#include <QtConcurrent/QtConcurrentRun>

namespace velk::shell {

namespace {

// Three keys and two gaps take 3 * 96 + 2 * 14 = 316 pixels, which just fits the panel's 320. A
// larger key or gap needs a wider panel too.
constexpr int kKey = 96;
constexpr int kKeyGap = 14;
constexpr int kPanelWidth = 320;

namespace glyph {
// These are private-use code points: they give a picture only when drawn with kit::iconFont, so
// text that uses one must set that font as well.
constexpr QChar settings{0xe8b8};
constexpr QChar backspace{0xe14a};
constexpr QChar adminPanel{0xef3d};
constexpr QChar tune{0xe429};
constexpr QChar linkOff{0xe16f};
constexpr QChar supportAgent{0xf0e2};
constexpr QChar info{0xe88e};
} // namespace glyph

const QString kMarkFile = QStringLiteral(":/assets/images/velk_mark.png");

// The product mark read ahead (LoginScreen::prepareAhead), until a screen takes it.
QFuture<QImage> &markAhead()
{
    // A default-made future is not valid, and takeMark reads that as "nothing was read ahead". The
    // worker runs readMark alone and does not touch this variable.
    static QFuture<QImage> mark;
    return mark;
}

// Read by the PNG reader alone, with no search through the picture plugins.
QImage readMark()
{
    return kit::readPictureFile(kMarkFile, "png");
}

QImage takeMark()
{
    // The exchange empties the slot, so one screen gets the picture read ahead and a later one
    // reads the file itself. If the worker has not finished, result() blocks until it has.
    QFuture<QImage> ahead = std::exchange(markAhead(), {});
    return ahead.isValid() ? ahead.result() : readMark();
}

// The widget takes ownership of the effect. A widget holds one graphics effect at a time, so a
// second call replaces the first shadow, and it would also replace an opacity effect.
void softShadow(QWidget *widget, qreal blur = 12)
{
    auto *shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(blur);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 110));
    widget->setGraphicsEffect(shadow);
}

} // namespace

// The four dots over the keypad.
class PinDots : public QWidget
{
public:
    explicit PinDots(QWidget *parent)
        : QWidget(parent)
    {
        // Each dot has a cell of 28 pixels, so the widget is 112 by 22. The width is written for
        // four dots while paintEvent loops to PinEntry::kLength, so the two have to change
        // together.
        setFixedSize(4 * (14 + 14), 14 + 8);
        setObjectName(QStringLiteral("pinDots"));
    }

    void setFilled(int filled)
    {
        // repaintEntry passes the count after every change of the entry, even one that only sets
        // an error; an equal count costs no repaint.
        if (filled == m_filled)
            return;
        m_filled = filled;
        update();
    }
    int filled() const { return m_filled; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < PinEntry::kLength; ++i) {
            // Dot 0 spans 7 to 21 and dot 3 spans 91 to 105, which leaves 7 pixels free at either
            // end of the 112.
            const QRectF dot(7 + i * 28, 4, 14, 14);
            // Reset on every turn, because an empty dot leaves its outline pen set and the next
            // dot's shadow would be drawn with that outline.
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 40));
            painter.drawEllipse(dot.translated(0, 1).adjusted(-1, -1, 1, 1));
            if (i < m_filled) {
                painter.setBrush(Qt::white);
                painter.drawEllipse(dot);
            } else {
                painter.setBrush(QColor::fromRgba(0x73000000));
                painter.setPen(QPen(atPercent(0xFFFFFFFF, 60), 1));
                // Drawn half a pixel inwards so that the one-pixel outline stays within the same
                // 14-pixel circle a filled dot covers.
                painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
            }
        }
    }

private:
    int m_filled = 0;
};

// A round key of frosted glass: the screen's background blurred behind it.
class FrostKey : public PressInk
{
public:
    // The base gets no content widget, since the key paints its own glyph. The radius of half the
    // side, 48, makes the pressed area a circle like the painted one. Object names come out as
    // "key5" or "keyBackspace".
    FrostKey(LoginScreen *screen, QChar glyph, bool icon, QWidget *parent)
        : PressInk(nullptr, parent)
        , m_screen(screen)
        , m_glyph(glyph)
        , m_icon(icon)
    {
        setFixedSize(kKey, kKey);
        setRadius(kKey / 2.0);
        setFocusable(true);
        setObjectName(icon ? QStringLiteral("keyBackspace") : QStringLiteral("key") + glyph);
        setAccessibleName(icon ? QStringLiteral("backspace") : QString(glyph));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.save();
        painter.setClipPath(circle);
        // While there is no blurred image, the dark fill below is drawn straight over what lies
        // behind the key, so the key stays readable.
        const QImage &blurred = m_screen->blurredBackdrop();
        if (!blurred.isNull()) {
            // The blurred image is in screen coordinates, so the key's own position picks the
            // piece to copy: a key at (600, 300) takes the 96 by 96 pixels from there. This needs
            // the key to be a descendant of m_screen, as mapTo requires.
            const QPoint origin = mapTo(m_screen, QPoint(0, 0));
            painter.drawImage(QPoint(0, 0), blurred, QRect(origin, size()));
        }
        painter.fillPath(circle, QColor(10, 8, 6, 107)); // at 42 %
        painter.restore();
        painter.setPen(QPen(atPercent(0xFFFFFFFF, 28), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(circle);
        if (m_icon) {
            painter.setFont(kit::iconFont(22));
            painter.setPen(atPercent(0xFFFFFFFF, 70));
        } else {
            painter.setFont(kit::font(26, 500));
            painter.setPen(Qt::white);
        }
        painter.drawText(rect(), Qt::AlignCenter, QString(m_glyph));
        if (hasFocus()) {
            painter.setPen(QPen(QColor::fromRgba(palette::accent), 2));
            // Inset by one pixel, half the pen's width, so the focus ring is not cut off at the
            // widget's edge.
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        PressInk::paintEvent(event);
    }

private:
    LoginScreen *m_screen;
    QChar m_glyph;
    bool m_icon;
};

namespace {

// The device menu's gear: its glyph alone, white at 54 %, pressed or not
// (a tool button drawn by a style sheet, without the sheet).
class GearButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QColor(255, 255, 255, 138));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
};

// An entry of the device menu: icon, label, a light highlight while pressed.
QWidget *menuTile(QWidget *parent, QChar icon, const QString &label, const QString &name,
                  std::function<void()> onTap)
{
    // Made without a parent and handed to the PressInk below, which is the widget the caller
    // places in its layout. The label takes the stretch, so the icon keeps its natural width.
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(20, 16, 20, 16);
    row->setSpacing(16);
    auto *glyphLabel = new QLabel(QString(icon), content);
    glyphLabel->setFont(kit::iconFont(22));
    glyphLabel->setStyleSheet(QStringLiteral("color: white"));
    auto *text = plainLabel({}, 15, 400, palette::tillText, content);
    text->setText(label);
    row->addWidget(glyphLabel);
    row->addWidget(text, 1);
    auto *tile = new PressInk(content, parent);
    tile->setObjectName(name);
    tile->setOnTap(std::move(onTap));
    tile->setFocusable(true);
    return tile;
}

QWidget *textModalBody(QWidget *modal, const QString &text)
{
    auto *body = new QWidget(modal);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 12, 20, 24);
    auto *block = new TextBlock(text, 15, 400, 1.4, atPercent(0xFFEBEBF5, 85), body);
    block->setObjectName(QStringLiteral("modalText"));
    column->addWidget(block);
    return body;
}

} // namespace

// Builds every child but connects nothing to the store and starts no timer; that waits for the
// first showEvent, so a screen that is made and never shown does no running work.
LoginScreen::LoginScreen(QString locationId, bool returnUser, QWidget *parent)
    : QWidget(parent)
    , m_locationId(std::move(locationId))
    , m_returnUser(returnUser)
    , m_now(Clock::instance().now().toLocalTime())
    , m_cover(new CoverPicture(this))
{
    setObjectName(QStringLiteral("loginScreen"));
    // Connected before setUrl is called at the end of the constructor, so a change of picture
    // during that call already reaches the backdrop.
    connect(m_cover, &CoverPicture::changed, this, [this] { invalidateBackdrop(); });

    // Centre block: notice over the clock and the panel.
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The centre widget grows to the viewport, which lets the equal stretches at the top and
    // bottom of its column centre the content. In a window too low for the content, the area
    // scrolls instead.
    m_scroll->setWidgetResizable(true);
    // Neither the area nor its viewport fills a background: the cover shows
    // through. No style sheet says so: the first style sheet of a run makes
    // the style that reads them, and polishes every widget under the sheet's
    // owner with it, before the first frame.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_centre = new QWidget;
    m_centre->setAutoFillBackground(false);
    auto *outer = new QVBoxLayout(m_centre);
    outer->setSpacing(0);
    outer->addStretch(1);

    m_notice = new QWidget(m_centre);
    m_notice->setObjectName(QStringLiteral("shiftNotice"));
    m_notice->setMaximumWidth(360);
    // Lets this plain widget paint the background and border from the style sheet that
    // showShiftNotice gives it later.
    m_notice->setAttribute(Qt::WA_StyledBackground);
    auto *noticeColumn = new QVBoxLayout(m_notice);
    noticeColumn->setContentsMargins(18, 14, 18, 14);
    noticeColumn->setSpacing(4);
    // Shown or not once the screen shows and reads the shift; its texts are
    // made when it first shows (showShiftNotice). At start-up the first frame
    // has no notice, and a hidden widget's texts are still measured when its
    // pending resize reaches it: each text size and weight measured costs
    // the UI thread a font of its own. Its style sheet comes with its texts.
    m_notice->hide();
    auto *noticeRow = new QHBoxLayout;
    noticeRow->addStretch(1);
    noticeRow->addWidget(m_notice);
    noticeRow->addStretch(1);
    outer->addLayout(noticeRow);
    outer->addSpacing(20);

    // Only the starting direction: applyLayout turns the same layout into a column on a narrow
    // screen, so the clock and the panel are never rebuilt.
    m_row = new QBoxLayout(QBoxLayout::LeftToRight);
    m_row->setAlignment(Qt::AlignCenter);
    auto *clock = new QWidget(m_centre);
    auto *clockColumn = new QVBoxLayout(clock);
    clockColumn->setContentsMargins(0, 0, 0, 0);
    clockColumn->setSpacing(8);
    m_time = plainLabel({}, 104, 200, palette::tillText, clock);
    m_time->setObjectName(QStringLiteral("clockTime"));
    m_time->setAlignment(Qt::AlignCenter);
    softShadow(m_time, 18);
    m_date = plainLabel({}, 20, 500, palette::tillText, clock);
    m_date->setObjectName(QStringLiteral("clockDate"));
    m_date->setAlignment(Qt::AlignCenter);
    softShadow(m_date);
    clockColumn->addWidget(m_time);
    clockColumn->addWidget(m_date);
    m_row->addWidget(clock, 0, Qt::AlignCenter);

    auto *panel = new QWidget(m_centre);
    panel->setObjectName(QStringLiteral("pinPanel"));
    panel->setFixedWidth(kPanelWidth);
    auto *panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(0);
    m_dots = new PinDots(panel);
    panelColumn->addWidget(m_dots, 0, Qt::AlignHCenter);
    panelColumn->addSpacing(14);
    auto *status = new QWidget(panel);
    // The fixed height keeps the keypad in place when the error or the spinner appears and goes.
    // The two share this row, and repaintEntry shows at most one of them.
    status->setFixedHeight(20);
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    m_error = plainLabel({}, 13, 600, palette::error, status);
    m_error->setObjectName(QStringLiteral("pinError"));
    m_error->setAlignment(Qt::AlignCenter);
    // Shown with an error only; not measured for a frame without one.
    m_error->hide();
    m_spinner = new SignInSpinner(16, Qt::white, status);
    statusRow->addWidget(m_error, 1);
    statusRow->addWidget(m_spinner, 0, Qt::AlignCenter);
    panelColumn->addWidget(status);
    panelColumn->addSpacing(18);
    auto *keys = new QWidget(panel);
    // A phone's keypad in every language: 1 2 3 from the left in Arabic too.
    keys->setLayoutDirection(Qt::LeftToRight);
    auto *grid = new QGridLayout(keys);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kKeyGap);
    // The place in the string is the place in the grid: row i / 3, column i % 3. The space at
    // index 9 leaves the cell at row 3, column 0 empty, "0" at index 10 lands in the middle below
    // the 8, and "<" at index 11 becomes the backspace key at the right.
    const QString order = QStringLiteral("123456789 0<");
    for (int i = 0; i < order.size(); ++i) {
        const QChar c = order[i];
        if (c == u' ')
            continue;
        const bool back = c == u'<';
        auto *key = new FrostKey(this, back ? glyph::backspace : c, back, keys);
        if (back) {
            key->setOnTap([this] { backspace(); });
        } else {
            const int digit = c.digitValue();
            key->setOnTap([this, digit] { tap(digit); });
        }
        m_keys.append(key);
        grid->addWidget(key, i / 3, i % 3, Qt::AlignCenter);
    }
    panelColumn->addWidget(keys, 0, Qt::AlignHCenter);
    m_row->addWidget(panel, 0, Qt::AlignCenter);
    outer->addLayout(m_row);
    outer->addStretch(1);
    // m_centre was made without a parent; from here the scroll area owns it. setWidget also turns
    // on the background fill, so switching it off has to come after this call.
    m_scroll->setWidget(m_centre);
    // The scroll area fills what it holds; the cover must show through.
    m_centre->setAutoFillBackground(false);

    // Bottom left: the product mark.
    m_mark = new QWidget(this);
    auto *markRow = new QHBoxLayout(m_mark);
    markRow->setContentsMargins(0, 0, 0, 0);
    markRow->setSpacing(10);
    auto *markPicture = new QLabel(m_mark);
    {
        // The picture travels as a QImage, which a worker may read, and becomes a QPixmap only
        // here on the UI thread. A null image draws nothing and leaves the square transparent.
        const QImage mark = takeMark();
        QPixmap rounded(28, 28);
        rounded.fill(Qt::transparent);
        QPainter painter(&rounded);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, 28, 28), 7, 7);
        painter.setClipPath(clip);
        painter.drawImage(QRect(0, 0, 28, 28), mark);
        markPicture->setPixmap(rounded);
    }
    m_powered = plainLabel({}, 13, 500, atPercent(0xFFFFFFFF, 70).rgba(), m_mark);
    m_powered->setText(QStringLiteral("Powered by Velk"));
    softShadow(m_powered, 8);
    markRow->addWidget(markPicture);
    markRow->addWidget(m_powered);
    // Keeps the picture to the left of the words in right-to-left languages too, as the words are
    // not translated.
    m_mark->setLayoutDirection(Qt::LeftToRight);

    // Top right: the device menu.
    m_gear = new GearButton(this);
    m_gear->setObjectName(QStringLiteral("deviceMenuButton"));
    m_gear->setAutoRaise(true);
    m_gear->setFont(kit::iconFont(26));
    m_gear->setText(QString(glyph::settings));
    m_gear->setFixedSize(48, 48);
    // The returned task is dropped here and the coroutine runs on by itself, so it has to find out
    // on its own whether the screen outlived the menu.
    connect(m_gear, &QToolButton::clicked, this, [this] { openDeviceMenu(); });

    m_clockTimer = new ClockTimer(this);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &ClockTimer::timeout, this, &LoginScreen::tick);

    // retranslate writes to the gear, the clock labels, the dots, the error and the spinner, so
    // the binding has to come after all of them are made.
    bindTexts(this, [this] { retranslate(); });
    m_cover->setUrl(coverUrl());
    repaintEntry();
    applyLayout();
}

void LoginScreen::prepareAhead(QSize windowSize)
{
    PinBackdrop::prepareAhead(windowSize);
    // Replaces a read still held from an earlier call. The screen's constructor collects this one
    // through takeMark.
    markAhead() = QtConcurrent::run(QThreadPool::globalInstance(), readMark);
}

void LoginScreen::dropAhead()
{
    PinBackdrop::dropAhead();
    // Does not stop a read already running; its picture is simply released when it ends. A screen
    // made after this reads the file itself.
    markAhead() = {};
}

LoginScreen::~LoginScreen()
{
    // Tells the hooks only if showEvent ran, so a screen that was never shown does not report that
    // it was hidden.
    if (SignInHooks *hooks = signInHooks(); m_started && hooks)
        hooks->lockScreenHidden();
}

ServiceClient &LoginScreen::api()
{
    // Made on first use and then kept. On the keypad and menu paths this happens after the wait
    // for DeviceServices, so the client is not created while the device services are still
    // starting.
    if (!m_api)
        m_api.emplace(m_locationId);
    return *m_api;
}

PinCheckHooks LoginScreen::checkHooks(const QString &locationId)
{
    PinCheckHooks hooks;
    hooks.cache = PinSignInCache::installed();
    hooks.startSync = [] { sync::OfflineStore::instance().sync(); };
    hooks.markDeviceUnlinked = [] { sync::OfflineStore::instance().markDeviceUnlinked(); };
    // Captures the location by value and not the screen, so the hook can still run once the screen
    // that asked for the check is gone. It replaces all routes with a screen that opens a landing
    // page instead of returning a user, and does nothing without a root navigator.
    hooks.showFreshLogin = [locationId] {
        if (Navigator *root = navigatorKey())
            root->replaceAll(new LoginScreen(locationId, false));
    };
    return hooks;
}

// ---- look ------------------------------------------------------------------

void LoginScreen::retranslate()
{
    // Both notice labels are made together on the first show, so one test covers both. Before that
    // there is nothing to translate, and showShiftNotice takes the texts of the language then in
    // use.
    if (m_noticeTitle) {
        m_noticeTitle->setText(toolsL().shiftNotOpenTitle);
        m_noticeText->setText(toolsL().shiftNotOpenHint);
    }
    m_gear->setToolTip(deviceL().menu);
    tick();
    repaintEntry();
}

void LoginScreen::tick()
{
    // Time and date come from one reading, so they cannot fall on different sides of midnight.
    m_now = Clock::instance().now().toLocalTime();
    m_time->setText(clockTimeText(m_now.time()));
    m_date->setText(clockDateLine(m_now.date()));
}

// Draws the whole entry state afresh, so each change of m_entry has to be followed by a call. An
// error wins over the spinner, and without an error the label is hidden, which statusText relies
// on.
void LoginScreen::repaintEntry()
{
    m_dots->setFilled(int(m_entry.digits().size()));
    m_error->setText(m_entry.error().value_or(QString()));
    m_error->setVisible(m_entry.error().has_value());
    m_spinner->setVisible(!m_entry.error() && m_entry.busy());
}

// Runs for each of the signals connected in showEvent and once directly from there. It reads the
// current state instead of being told what changed, so the order and number of the signals do not
// matter.
void LoginScreen::onStore()
{
    // Until the device services have started, the store has not read the
    // location's shift back: no notice rather than a wrong one.
    showShiftNotice(!DeviceServices::instance().isStarting() &&
                    !sync::OfflineStore::instance().shift().id().has_value());
    m_cover->setUrl(coverUrl());
    update();
}

QString LoginScreen::coverUrl() const
{
    // Without a menu, or with a menu that names no cover, the service's default picture is used.
    // Once a menu with a cover arrives, onStore asks again and switches.
    if (const auto menu = sync::OfflineStore::instance().menu(); menu && menu->loginCoverImage)
        return *menu->loginCoverImage;
    return SignInRequests::defaultCoverUrl();
}

void LoginScreen::showShiftNotice(bool shown)
{
    // The style sheet and labels are made once and kept, so later calls only switch visibility.
    // Hiding a notice that was never shown builds nothing.
    if (shown && !m_noticeTitle) {
        m_notice->setStyleSheet(
            QStringLiteral("#shiftNotice { background: rgba(0,0,0,140);"
                           " border: 1px solid rgba(255,255,255,115); border-radius: 14px; }"));
        m_noticeTitle = plainLabel(toolsL().shiftNotOpenTitle, 15, 700, palette::tillText, m_notice);
        m_noticeTitle->setAlignment(Qt::AlignCenter);
        m_noticeText =
            plainLabel(toolsL().shiftNotOpenHint, 13, 400, atPercent(0xFFFFFFFF, 70).rgba(), m_notice);
        m_noticeText->setAlignment(Qt::AlignCenter);
        m_noticeText->setWordWrap(true);
        m_notice->layout()->addWidget(m_noticeTitle);
        m_notice->layout()->addWidget(m_noticeText);
    }
    m_notice->setVisible(shown);
}

bool LoginScreen::shiftNoticeShown() const
{
    // isHidden tells what was asked of the notice itself; isVisible would also be false whenever
    // the screen or another parent is not shown.
    return !m_notice->isHidden();
}

QString LoginScreen::clockText() const
{
    return m_time->text();
}

QString LoginScreen::dateText() const
{
    return m_date->text();
}

QString LoginScreen::statusText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

bool LoginScreen::coverSettled() const
{
    return !m_cover->loading();
}

bool LoginScreen::hasCoverPicture() const
{
    return !m_cover->image().isNull();
}

void LoginScreen::applyLayout()
{
    // A width of 940 is already wide, 939 is not. Wide puts 72 pixels between clock and panel with
    // no outer margins; narrow stacks them 28 apart and adds margins, since the content may then
    // reach the edges.
    m_wide = width() >= kWideFrom;
    m_row->setDirection(m_wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_row->setSpacing(m_wide ? 72 : 28);
    if (auto *outer = m_centre->layout())
        outer->setContentsMargins(m_wide ? 0 : 24, m_wide ? 0 : 32, m_wide ? 0 : 24, m_wide ? 0 : 32);
    m_scroll->setGeometry(rect());
    // The gear, the mark and the scroll area are in no layout, so each resize has to place them.
    // In a screen 1280 wide the gear's left edge is at 1280 - 12 - 48 = 1220.
    m_gear->move(width() - 12 - m_gear->width(), 12);
    // The mark's height is used in the next line, so it must have taken its size first.
    m_mark->adjustSize();
    m_mark->move(24, height() - 20 - m_mark->height());
    // The scroll area covers the whole screen. The mark and the gear must stay above it, or the
    // gear would get no clicks.
    m_mark->raise();
    m_gear->raise();
}

void LoginScreen::invalidateBackdrop()
{
    // Before its first resize the screen does not have the size it shows at.
    if (!testAttribute(Qt::WA_PendingResizeEvent))
        m_backdrop.prepare(m_cover->image(), size());
    // Called even when nothing was prepared. Repainting the screen also repaints the keys above
    // it, so their blurred pieces follow the new cover.
    update();
}

const QImage &LoginScreen::backdrop()
{
    // The cover and size passed here are the pair given to prepare, so a paint asks for the very
    // images whose making was started earlier. blurredBackdrop does the same.
    return m_backdrop.images(m_cover->image(), size()).plain;
}

const QImage &LoginScreen::blurredBackdrop()
{
    return m_backdrop.images(m_cover->image(), size()).blurred;
}

void LoginScreen::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The backdrop has the screen's size, so the same rectangle serves as source and target, and a
    // small repaint copies only its own part.
    painter.drawImage(event->rect().topLeft(), backdrop(), event->rect());
}

void LoginScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Made while the rest of the screen is laid out and drawn.
    m_backdrop.prepare(m_cover->image(), size());
    update();
    applyLayout();
}

void LoginScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it reappears. Without this guard the signals would be
    // connected again and onStore would run several times for one change.
    if (m_started)
        return;
    m_started = true;
    // The cover comes with the menu, the notice with the shift.
    connect(&sync::OfflineStore::instance(), &sync::OfflineStore::changed, this, &LoginScreen::onStore);
    connect(&sync::OfflineStore::instance().shift(), &sync::CashShift::changed, this, &LoginScreen::onStore);
    connect(&DeviceServices::instance(), &DeviceServices::startEnded, this, &LoginScreen::onStore);
    if (SignInHooks *hooks = signInHooks())
        hooks->lockScreenShown();
    // Sets the clock at once, as the timer's first tick comes a second later. In the same way
    // onStore below catches up on changes made before the signals were connected.
    tick();
    m_clockTimer->start();
    onStore();
}

// ---- keypad and check ----------------------------------------------------------

void LoginScreen::tap(int digit)
{
    // The entry reports whether this digit completed the PIN. Painting comes before submit so that
    // the last dot fills before the check begins.
    const bool complete = m_entry.tap(digit);
    repaintEntry();
    if (complete)
        submit();
}

void LoginScreen::backspace()
{
    m_entry.backspace();
    repaintEntry();
}

// Checks the entered PIN and leaves the screen with the user. Each wait may outlast the screen, so
// after it `self` is tested first, then whether the screen is still the one shown; otherwise a
// late answer could navigate away from another page.
QCoro::Task<> LoginScreen::submit()
{
    QPointer<LoginScreen> self(this);
    m_entry.beginCheck();
    repaintEntry();
    // The screen may show before the device's token is read.
    co_await DeviceServices::instance().whenStarted();
    if (!self || !Navigator::isShown(this))
        co_return;
    const VerifyPinResult result = co_await verifyPin(api(), m_entry.digits(), checkHooks(m_locationId));
    if (!self || !Navigator::isShown(this))
        co_return;
    // Tested before the general refusal, so that an error which calls for reconnecting brings the
    // offer instead of a line under the dots. The entry is emptied first, leaving a clear keypad
    // if the offer is declined.
    if (const auto offer = reconnectOfferFor(result.error)) {
        m_entry.reset();
        repaintEntry();
        co_await reconnect(*offer);
        co_return;
    }
    // An answer that is ok but carries no user counts as a refusal too, since the code below takes
    // the user without a further test.
    if (!result.ok || !result.user) {
        m_entry.refuse(pinRefusalText(result.error));
        repaintEntry();
        co_return;
    }
    if (!m_returnUser) {
        // The screens after this one sell from the menu; it may still be read.
        co_await sync::OfflineStore::instance().menuReady();
        if (!self || !Navigator::isShown(this))
            co_return;
    }
    Navigator *nav = Navigator::of(this);
    if (m_returnUser) {
        // Closes this screen with the user as its result, which the page that pushed it is waiting
        // for. That page already exists, so this path skips the wait for the menu.
        nav->popFromWith(this, *result.user);
        co_return;
    }
    // The screen is leaving: its busy state stays.
    nav->pushReplacement(makeLandingScreen(m_locationId, *result.user));
}

QCoro::Task<> LoginScreen::reconnect(ReconnectOffer offer)
{
    QPointer<LoginScreen> self(this);
    const bool confirmed = co_await offerReconnect(this, offer);
    if (!self || !confirmed || !Navigator::isShown(this))
        co_return;
    co_await forgetDeviceLink();
}

// ---- device menu ----------------------------------------------------------------

QCoro::Task<> LoginScreen::openDeviceMenu()
{
    QPointer<LoginScreen> self(this);
    ModalOptions options{.title = deviceL().deviceMenuTitle};
    // Builds only the body. A tile acts by closing the modal with its MenuEntry, and the switch
    // below does the work once the modal is gone, so a dialog that follows opens over the screen
    // and not over the menu.
    ModalBuilder builder = [](QWidget *modal) -> QWidget * {
        auto *body = new QWidget(modal);
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 4, 0, 8);
        column->setSpacing(0);
        const DeviceL &t = deviceL();
        const struct
        {
            QChar icon;
            QString label;
            const char *name;
            MenuEntry entry;
        } entries[] = {{glyph::adminPanel, t.signInAsAdmin, "menuAdmin", MenuEntry::Admin},
                       {glyph::tune, t.deviceSettings, "menuSettings", MenuEntry::Settings},
                       {glyph::linkOff, t.unlinkDevice, "menuUnlink", MenuEntry::Unlink},
                       {glyph::supportAgent, t.support, "menuSupport", MenuEntry::Support},
                       {glyph::info, t.about, "menuAbout", MenuEntry::About}};
        for (const auto &e : entries) {
            QWidget *tile = nullptr;
            const MenuEntry entry = e.entry;
            tile = menuTile(body, e.icon, e.label, QString::fromLatin1(e.name),
                            [body, entry] { Navigator::of(body)->popFromWith(body, entry); });
            // The device settings come from a later area, through the hooks.
            if (entry == MenuEntry::Settings && !signInHooks()) {
                tile->setEnabled(false);
                auto *faded = new QGraphicsOpacityEffect(tile);
                faded->setOpacity(0.4);
                tile->setGraphicsEffect(faded);
            }
            column->addWidget(tile);
        }
        return body;
    };
    const auto chosen = co_await showCenteredModal<MenuEntry>(this, builder, 360, options);
    // The menu closed without a choice gives no value, and nothing happens.
    if (!self || !chosen || !Navigator::isShown(this))
        co_return;
    // Every entry may talk to the service as the device or forget it.
    co_await DeviceServices::instance().whenStarted();
    if (!self || !Navigator::isShown(this))
        co_return;
    switch (*chosen) {
    case MenuEntry::Admin:
        co_await openAuth();
        break;
    case MenuEntry::Settings:
        // Asked for again instead of kept from the builder, because the menu and the start-up wait
        // lie between the two.
        if (SignInHooks *hooks = signInHooks())
            hooks->showDeviceSettings(this, m_locationId);
        break;
    case MenuEntry::Unlink:
        co_await unlinkDevice();
        break;
    case MenuEntry::Support:
        showSupportModal(this, false);
        break;
    case MenuEntry::About:
        showAbout();
        break;
    }
}

// Signs in through the account dialog instead of the PIN. The user then gets the cabinet screen,
// where submit opens the landing page; with m_returnUser the screen closes with the user just as
// submit does.
QCoro::Task<> LoginScreen::openAuth()
{
    QPointer<LoginScreen> self(this);
    const AuthDialog::Settings settings{.mode = AuthMode::Login, .api = api()};
    const std::optional<RosterUser> user = co_await AuthDialog::open(this, settings, QStringLiteral("Velk"));
    if (!self || !user || !Navigator::isShown(this))
        co_return;
    if (!m_returnUser) {
        co_await sync::OfflineStore::instance().menuReady();
        if (!self || !Navigator::isShown(this))
            co_return;
    }
    Navigator *nav = Navigator::of(this);
    if (m_returnUser)
        nav->popFromWith(this, *user);
    else
        nav->pushReplacement(makeCabinetScreen(m_locationId, *user));
}

// Three steps must succeed before the link is forgotten: a sign-in, the right to do it, and a
// confirmation. The user signed in here serves only the permission check, so stopping at a step
// leaves the PIN screen as it was.
QCoro::Task<> LoginScreen::unlinkDevice()
{
    QPointer<LoginScreen> self(this);
    const AuthDialog::Settings settings{.mode = AuthMode::Login, .api = api()};
    const std::optional<RosterUser> user = co_await AuthDialog::open(this, settings, deviceL().signInTitle);
    if (!self || !user || !Navigator::isShown(this))
        co_return;
    if (!user->has(QStringLiteral("device.exit"))) {
        const QString text = deviceL().notAllowedUnlink;
        // The text is captured by value, so the builder does not depend on this coroutine's
        // locals, which end at the co_return below.
        openCenteredModal(this, [text](QWidget *modal) { return textModalBody(modal, text); }, 320,
                          {.title = deviceL().notAllowedTitle});
        co_return;
    }
    const ConfirmRequest question{.title = deviceL().unlinkQuestion,
                                  .message = deviceL().unlinkExplanation,
                                  .confirmLabel = deviceL().unlinkDevice,
                                  .cancelLabel = deviceL().unlinkKeep,
                                  .danger = true};
    const bool confirmed = co_await confirmAction(this, question);
    if (!self || !confirmed || !Navigator::isShown(this))
        co_return;
    co_await forgetDeviceLink();
}

void LoginScreen::showAbout()
{
    // The version the client announces ("<version>+<build>"), else the
    // application's own.
    QString version = QCoreApplication::applicationVersion();
    QString build;
    if (const std::optional<startup::AnnouncedVersion> announced = startup::announcedVersion()) {
        version = announced->version;
        build = announced->build;
    }
    const QString text =
        fmt(deviceL().versionLine, {{QStringLiteral("version"), version}, {QStringLiteral("build"), build}});
    openCenteredModal(this, [text](QWidget *modal) { return textModalBody(modal, text); }, 320,
                      {.title = QStringLiteral("VELK POS")});
}

// The parameters are taken by value because a coroutine keeps its own copies across the wait,
// while references might no longer hold when the user signs in. `page` is used only before the
// wait, since the page may be gone afterwards.
QCoro::Task<std::optional<RosterUser>> lockPage(QWidget *page, QString locationId,
                                                std::optional<QString> lockedById)
{
    Navigator *nav = Navigator::of(page);
    // A page that is in no navigator cannot be covered, so the caller gets none without a PIN
    // being asked for.
    if (!nav)
        co_return std::nullopt;
    QPointer<Navigator> navigator(nav);
    const std::optional<RosterUser> user = co_await nav->push<RosterUser>(makeUnlockScreen(locationId));
    // No user means that the unlock screen went away without a sign-in; the routes are then left
    // as they are.
    if (!user || !navigator)
        co_return std::nullopt;
    // With a page locked by "a1", a sign-in as "a1" returns that user and the page goes on, while
    // "b2" gets a landing page and the caller gets none. An empty lockedById fails the first test,
    // so the page is replaced whoever signs in.
    if (lockedById && user->id == *lockedById)
        co_return user;
    // Someone else: the locked page is not theirs to continue.
    navigator->replaceAll(makeLandingScreen(locationId, *user));
    co_return std::nullopt;
}

} // namespace velk::shell
