/*
 * Fills four of the shell's screen slots with simple pages built from kit and shell parts.
 * registerPlaceholderScreens() stores factories in the object that shellScreens() returns; a page
 * is built when its factory is called and comes back without a parent, for the caller to place.
 * The pairing and unlock pages share the till background, while login and landing both come from
 * officePlaceholder() and differ by title and user id. Handlers that need the Navigator look it up
 * at the tap, since a page is in none while it is being built.
 */
#include "placeholder_screens.h"

#include "core/roster_user.h"
#include "i18n/app_update_l.h"
#include "i18n/l.h"
#include "kit/fonts.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "shell/ui/app_update_screen.h"
#include "shell/ui/language_switcher.h"
#include "shell/ui/office_bars.h"
#include "shell/ui/shell_screens.h"
#include "shell/ui/support_modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

class PlaceholderPage : public QWidget
{
public:
    // fromRgba() keeps the alpha of the packed colour, which the plain QColor(QRgb) constructor
    // would ignore.
    explicit PlaceholderPage(QRgb background)
        : m_background(QColor::fromRgba(background))
    {}

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_background); }

private:
    QColor m_background;
};

QLabel *centredText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // A title can hold a location id or a user's name. Plain text shows it as written, where Qt's
    // automatic detection would take "<b>Ann</b>" for markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    kit::setFont(label, 20, 600);
    return label;
}

// The pairing screen's place: its title, the language switcher it carries.
QWidget *pairingPlaceholder()
{
    auto *page = new PlaceholderPage(palette::tillPage);
    auto *column = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    // The switcher is made without a parent; addLayout() below hands it to the page, which then
    // owns it.
    top->addWidget(new LanguageSwitcher);
    column->addLayout(top);
    column->addStretch(1);
    column->addWidget(centredText(l().pairTitle, page));
    // The stretches split the spare height 1 to 2 around the title: of 300 spare pixels, 100 go
    // above it and 200 below.
    column->addStretch(2);
    return page;
}

// An office-framed page standing for the PIN screen and the landings, so
// the bars, the lock, the support modal and the update page can be reached.
QWidget *officePlaceholder(const QString &title, std::optional<QString> userId)
{
    auto *page = new PlaceholderPage(palette::officePage);
    applyTheme(page, officeLightTheme(themeOf(page)));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(officeAppBar(
        title, {.actions = {new LanguageSwitcher, officeLockAction({.light = true, .userId = userId})},
                .light = true}));
    // The only stretch in the column, so the title takes the spare height and the footer stays at
    // the bottom edge.
    column->addWidget(centredText(title, page), 1);
    // Becomes null when the page is deleted, so the support handler can tell that it has no page
    // left to open the modal on.
    QPointer<QWidget> self(page);
    auto *support = new BarButton(QChar(0xe8fd), l().support,
                                  {.onTap =
                                       [self] {
                                           if (self)
                                               showSupportModal(self, true);
                                       },
                                   .light = true});
    auto *update = new BarButton(baricon::systemUpdate, appUpdateL().title,
                                 {.onTap =
                                      [self] {
                                          if (Navigator *navigator = Navigator::of(self))
                                              navigator->push(new AppUpdateScreen);
                                      },
                                  .light = true});
    column->addWidget(officeFooterBar({}, {.trailing = {support, update}, .light = true}));
    return page;
}

// The PIN screen's place in its returning mode: signs the demo owner in.
QWidget *unlockPlaceholder()
{
    auto *page = new PlaceholderPage(palette::tillPage);
    auto *column = new QVBoxLayout(page);
    column->addStretch(1);
    auto *unlock = new KitButton(l().signInButton, {.fill = QColor::fromRgba(palette::actionFill)}, page);
    unlock->setMaximumWidth(320);
    column->addWidget(unlock, 0, Qt::AlignCenter);
    column->addStretch(1);
    // The page is the connection's context, so the connection ends with it and the captured
    // pointers are not used afterwards. The user made here is the result handed over by the pop;
    // its id is the one the login page gives its lock action.
    QObject::connect(unlock, &QAbstractButton::clicked, page, [page, unlock] {
        if (Navigator *navigator = Navigator::of(page))
            navigator->popFromWith(unlock, RosterUser{.id = QStringLiteral("demo-owner"),
                                                      .name = QStringLiteral("Owner"),
                                                      .role = QStringLiteral("owner")});
    });
    return page;
}

} // namespace

void registerPlaceholderScreens()
{
    ShellScreens &screens = shellScreens();
    screens.pairing = pairingPlaceholder;
    screens.login = [](QString locationId) {
        return officePlaceholder(QStringLiteral("PIN · ") + locationId, QStringLiteral("demo-owner"));
    };
    screens.unlock = [](QString) { return unlockPlaceholder(); };
    screens.landing = [](QString, RosterUser user) { return officePlaceholder(user.name, user.id); };
}
