/*
 * Builds the update page once, with empty labels, and lets follow() fill it from the checker. The
 * checker's changed signal and a change of the texts both lead there, and each pass rewrites every
 * text and both commands, so nothing on the page has to remember the previous state. The first
 * time the page is shown it starts a check by itself; later checks and the installation come from
 * the footer buttons. Callbacks that may outlive the page hold a QPointer to it and do nothing
 * once it is gone.
 */
#include "shell/ui/app_update_screen.h"

#include "i18n/app_update_l.h"
#include "i18n/string_table.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_lock_action.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/text_block.h"
#include "kit/theme.h"
#include "shell/app_update_checker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::shell {

namespace {

constexpr int kPageWidth = 960;

// palette() gives a constant reference, so the colour is changed in a copy and set back.
void recolour(QLabel *label, QRgb colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(p);
}

// The card of the three version rows.
class InfoCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(palette::officeOutline), 1));
        painter.setBrush(QColor::fromRgba(palette::officeSurface));
        // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp
        // and inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

class Divider : public QWidget
{
public:
    explicit Divider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor::fromRgba(palette::officeOutline));
    }
};

// The body centred at the office page width.
class PageWidth : public QWidget
{
public:
    // The child takes the full width up to kPageWidth, and the two stretches share what is left:
    // in 1200 pixels it gets 960, with 120 on either side.
    explicit PageWidth(QWidget *child)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(0);
        child->setMaximumWidth(kPageWidth);
        row->addWidget(child, 1);
        row->addStretch(0);
    }
};

} // namespace

// Without a checker the page uses the shared instance. Either one is held by reference and must
// outlive the page.
AppUpdateScreen::AppUpdateScreen(AppUpdateChecker *checker, QWidget *parent)
    : QWidget(parent)
    , m_checker(checker ? *checker : AppUpdateChecker::instance())
{
    setObjectName(QStringLiteral("appUpdateScreen"));
    applyTheme(this, officeLightTheme(themeOf(this)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *lockArea = new QWidget;
    auto *lockRow = new QHBoxLayout(lockArea);
    lockRow->setContentsMargins(0, 0, 12, 0);
    lockRow->addWidget(officeLockAction({.light = true}));
    m_bar = officeAppBar(QString(), {.actions = {lockArea}, .light = true});
    column->addWidget(m_bar);

    auto *body = new QWidget;
    auto *list = new QVBoxLayout(body);
    list->setContentsMargins(16, 16, 16, 16);
    list->setSpacing(0);

    auto *card = new InfoCard(body);
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(16, 6, 16, 6);
    rows->setSpacing(0);
    // The first two parameters are references to the member pointers, so each call also sets the
    // members that follow() writes to later.
    auto addRow = [&](QLabel *&label, QLabel *&value, bool divider) {
        if (divider)
            rows->addWidget(new Divider(card));
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 10, 0, 10);
        label = plainLabel({}, 15, 400, palette::officeSecondary, card);
        value = plainLabel({}, 15, 600, palette::officeText, card);
        row->addWidget(label, 1);
        row->addWidget(value);
        rows->addLayout(row);
    };
    addRow(m_installedLabel, m_installed, false);
    addRow(m_latestLabel, m_latest, true);
    addRow(m_checkedLabel, m_checked, true);
    list->addWidget(card);

    list->addSpacing(14);
    m_status = plainLabel({}, 17, 700, palette::officeSecondary, body);
    m_status->setObjectName(QStringLiteral("updateStatus"));
    m_status->setWordWrap(true);
    list->addWidget(m_status);
    m_failure = plainLabel({}, 14, 400, palette::error, body);
    m_failure->setWordWrap(true);
    m_failure->setContentsMargins(0, 6, 0, 0);
    list->addWidget(m_failure);
    list->addSpacing(20);
    m_heading = plainLabel({}, 16, 700, palette::officeText, body);
    list->addWidget(m_heading);
    list->addSpacing(8);
    m_explanation = new TextBlock(QString(), 14, 400, 1.45, QColor::fromRgba(palette::officeSecondary), body);
    list->addWidget(m_explanation);
    // Takes the spare height, so the card and the texts stay at the top of a tall window.
    list->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, which PageWidth needs in order to centre the
    // body.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(new PageWidth(body));
    // Has to come after setWidget(), which turns the background filling on. With it off here and
    // on the viewport, the page colour from paintEvent() shows through.
    scroll->widget()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    m_check = new BarButton(kit::icon::refresh, QString(), {.light = true});
    m_check->setObjectName(QStringLiteral("updateCheck"));
    m_install = new BarButton(kit::icon::systemUpdate, QString(), {.light = true});
    m_install->setObjectName(QStringLiteral("updateInstall"));
    // The footer keeps this callback, so it holds a guarded pointer and not a bare one.
    QPointer<AppUpdateScreen> self(this);
    m_footer = officeFooterBar(
        [self] {
            if (self)
                if (Navigator *navigator = Navigator::of(self))
                    navigator->popFrom(self);
        },
        {.trailing = {m_check, m_install}, .light = true});
    column->addWidget(m_footer);

    connect(&m_checker, &AppUpdateChecker::changed, this, &AppUpdateScreen::follow);
    bindTexts(this, [this] { follow(); });
}

// Rewrites the whole page from the checker's present state, so it can run after any change and in
// any order.
void AppUpdateScreen::follow()
{
    const AppUpdateL &t = appUpdateL();
    m_bar->setTitle(t.title);
    m_installedLabel->setText(t.installedVersion);
    m_latestLabel->setText(t.latestVersion);
    m_checkedLabel->setText(t.lastChecked);
    // An unknown version shows as an ellipsis, which keeps the row from looking empty.
    m_installed->setText(m_checker.installedVersion().value_or(QStringLiteral("…")));
    m_latest->setText(m_checker.latestVersion().value_or(QStringLiteral("…")));
    const std::optional<QDateTime> checked = m_checker.lastCheckTime();
    // Day, month and time without the year: 5 March, 14:07 shows as "05.03 14:07".
    m_checked->setText(checked ? checked->toString(QStringLiteral("dd.MM HH:mm")) : t.neverChecked);

    const std::optional<QString> available = m_checker.availableVersion();
    switch (m_checker.status()) {
    case AppUpdateChecker::Status::Checking:
        m_status->setText(t.checking);
        recolour(m_status, palette::officeSecondary);
        break;
    case AppUpdateChecker::Status::CheckFailed:
        m_status->setText(t.checkFailed);
        recolour(m_status, palette::error);
        break;
    case AppUpdateChecker::Status::Available:
        m_status->setText(
            fmt(t.newerAvailable, {{QStringLiteral("version"), available.value_or(QString())}}));
        recolour(m_status, palette::accent);
        break;
    case AppUpdateChecker::Status::NotYetChecked:
        // No colour is set here, since an empty status line is hidden below.
        m_status->clear();
        break;
    case AppUpdateChecker::Status::UpToDate:
        m_status->setText(t.upToDate);
        recolour(m_status, palette::success);
        break;
    }
    m_status->setVisible(!m_status->text().isEmpty());
    m_failure->setText(t.downloadFailed);
    // Shown apart from the status, so a failed download can stand beside a line saying that a
    // newer version is available.
    m_failure->setVisible(m_checker.downloadFailed());
    m_heading->setText(t.howItWorks);
    m_explanation->setText(t.explanation);

    // A check cannot be started during another check or during a download. The button is switched
    // off by giving it an empty tap handler.
    const bool busy = m_checker.checking() || m_checker.downloading();
    m_check->setLabel(t.check);
    QPointer<AppUpdateScreen> self(this);
    if (busy)
        m_check->setOnTap({});
    else
        m_check->setOnTap([self] {
            if (self)
                self->m_checker.check(true);
        });

    const bool downloading = m_checker.downloading();
    // Depends on a known newer version and not on the status, so the button stays, and can be
    // tapped, while a new check is running. Only a download takes its handler away.
    m_install->setVisible(available.has_value());
    m_install->setLabel(downloading ? t.downloading : t.install);
    m_install->setColour(QColor::fromRgba(palette::accent));
    if (downloading)
        m_install->setOnTap({});
    else
        m_install->setOnTap([self] {
            if (self)
                self->m_checker.downloadAndInstall();
        });
}

void AppUpdateScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A page can be shown more than once, for example after being hidden; only the first time
    // starts a check.
    if (m_checkedOnOpen)
        return;
    // Set before the timer fires, so that a second show event in between does not queue another
    // check.
    m_checkedOnOpen = true;
    // After the first frame, and only while the page is still open.
    QPointer<AppUpdateScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && Navigator::isShown(self))
            self->m_checker.check(true);
    });
}

void AppUpdateScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(palette::officePage));
}

} // namespace velk::shell
