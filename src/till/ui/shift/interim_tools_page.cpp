/*
 * Lays out the tools as two groups of equally wide buttons in a scrolling page, between an app bar
 * and a footer that leaves the page. Buttons are created blank and paired in m_titles with a
 * function that yields their text, so one pass of retranslate brings the whole page up to date.
 * That pass runs when the shift changes, when the texts change, when the personal status arrives
 * and when a service entry is added. Clicks start the shift coroutines with this page as their
 * context.
 */
#include "till/ui/shift/interim_tools_page.h"

#include "i18n/attendance_l.h"
#include "i18n/receipt_cashier_l.h"
#include "i18n/tools_l.h"
#include "kit/flow_layout.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_lock_action.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "till/ui/shift/cash_shift_actions.h"
#include "till/ui/shift/personal_shift_action.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velk::till {

namespace {

// One width for both groups, so the buttons line up when the flow layout wraps them.
constexpr int kEntryWidth = 220;

} // namespace

// The order matters: both captions and both flow layouts must exist before the first entry,
// because addEntry puts its button into a layout and addServiceEntry ends in retranslate, which
// writes both captions.
InterimToolsPage::InterimToolsPage(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficePage(parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
{
    setObjectName(QStringLiteral("toolsPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = officeAppBar(toolsL().title, {.actions = {officeLockAction({.userId = m_user.id})}});
    column->addWidget(bar);

    // Created without a parent, as the scroll area takes ownership of it in setWidget below.
    auto *content = new OfficePage;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(20, 20, 20, 20);
    contentColumn->setSpacing(12);
    m_tillCaption = plainLabel(QString(), 18, 600, palette::officeText, content);
    contentColumn->addWidget(m_tillCaption);
    auto *tillBlock = new QWidget(content);
    m_till = new FlowLayout(tillBlock, 12);
    contentColumn->addWidget(tillBlock);
    m_serviceBlock = new QWidget(content);
    auto *serviceColumn = new QVBoxLayout(m_serviceBlock);
    serviceColumn->setContentsMargins(0, 12, 0, 0);
    m_serviceCaption = plainLabel(QString(), 18, 600, palette::officeText, m_serviceBlock);
    serviceColumn->addWidget(m_serviceCaption);
    auto *serviceEntries = new QWidget(m_serviceBlock);
    m_service = new FlowLayout(serviceEntries, 12);
    serviceColumn->addWidget(serviceEntries);
    // Hidden so that an empty group shows no lone caption; addServiceEntry reveals it with its
    // first button.
    m_serviceBlock->hide();
    contentColumn->addWidget(m_serviceBlock);
    contentColumn->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    column->addWidget(officeFooterBar([this] { leave(); }));

    // Open or close, as the shift stands; the button changes in place.
    KitButton *shift = addEntry(m_till, QStringLiteral("toolShift"), [this] {
        // The shift is read at the click, so the action fits the state of that moment. `onDone` is
        // left empty because the button's text follows the shift's changed signal.
        if (OfflineStore::instance().shift().id())
            closeShiftAction(this, m_api, {}, m_user);
        else
            openShiftAction(this, {}, m_user);
    });
    // The text is a function and not a string, so that each retranslate picks it by the current
    // shift and language.
    m_titles.append({shift, [] {
                         return OfflineStore::instance().shift().id() ? toolsL().closeShift
                                                                      : toolsL().openShift;
                     }});
    const auto add = [this](const char *name, std::function<QString()> title, std::function<void()> action) {
        m_titles.append({addEntry(m_till, QString::fromLatin1(name), std::move(action)), std::move(title)});
    };
    add(
        "toolCashIn", [] { return toolsL().cashIn; }, [this] { cashOpAction(this, true, m_user); });
    add(
        "toolCashOut", [] { return toolsL().cashOut; }, [this] { cashOpAction(this, false, m_user); });
    add(
        "toolXReport", [] { return toolsL().xReport; }, [this] { xReportAction(this, m_api, m_user); });
    add(
        "toolDrawer", [] { return toolsL().openDrawer; }, [this] { openDrawerAction(this, m_user); });
    add(
        "toolReceiptCashier", [] { return receiptCashierL().title; },
        [this] { receiptCashierAction(this, m_api, m_user); });

    // The personal shift: closed until the service says otherwise, and asked
    // again after each clock-in or clock-out.
    addServiceEntry(
        QStringLiteral("toolPersonalShift"),
        [this] {
            // Reads the member at each retranslate, so storing a new status and retranslating is
            // enough to flip the button.
            return m_personalSince ? attendanceL().closePersonalShift : attendanceL().openPersonalShift;
        },
        [this](QWidget *page) {
            // The action gets its own copies of the client and the user, so it does not rely on
            // the page's members while it waits.
            personalShiftAction(
                page, ShiftRequests(m_api),
                [self = QPointer(this)] {
                    // The callback belongs to a coroutine that may outlast the page, hence the
                    // QPointer instead of a plain `this`.
                    if (self)
                        self->loadPersonalStatus();
                },
                m_user);
        });
    // Not awaited, as a constructor cannot suspend: a QCoro task starts at once and runs on after
    // its Task object is dropped. Until the answer comes the button offers to open the personal
    // shift.
    loadPersonalStatus();

    connect(&OfflineStore::instance().shift(), &CashShift::changed, this, &InterimToolsPage::retranslate);
    // The bar's title is not in m_titles, so it is set here beside the pass over the buttons.
    bindTexts(this, [this, bar] {
        bar->setTitle(toolsL().title);
        retranslate();
    });
    retranslate();
}

QCoro::Task<> InterimToolsPage::loadPersonalStatus()
{
    QPointer<InterimToolsPage> self(this);
    std::optional<QDateTime> since;
    try {
        since = co_await fetchPersonalOpenSince(ShiftRequests(m_api), m_user);
    } catch (...) {
        // Any failure ends quietly, since this request runs in the background and the user did not
        // ask for it.
        co_return;
    }
    if (!self)
        co_return;
    // None is stored as well, which is how the button turns back to opening after a clock-out.
    m_personalSince = since;
    retranslate();
}

// Makes the button without a text; the caller must add it to m_titles, or it stays blank. The
// object name is what entry() finds it by.
KitButton *InterimToolsPage::addEntry(FlowLayout *group, const QString &objectName,
                                      std::function<void()> action)
{
    auto *button = new KitButton(QString(), {.fill = rgba(palette::actionFill), .minHeight = 64}, this);
    button->setObjectName(objectName);
    button->setFixedWidth(kEntryWidth);
    connect(button, &QAbstractButton::clicked, this, std::move(action));
    group->addWidget(button);
    return button;
}

void InterimToolsPage::addServiceEntry(const QString &objectName, std::function<QString()> title,
                                       std::function<void(QWidget *page)> action)
{
    // Wraps the action so that it receives this page, letting callers from outside open dialogs
    // over it without holding a pointer of their own.
    KitButton *button = addEntry(m_service, objectName, [this, action = std::move(action)] { action(this); });
    m_titles.append({button, std::move(title)});
    // The personal shift stays last, so the entries added later keep the
    // places they had before it came.
    if (KitButton *personal = entry(QStringLiteral("toolPersonalShift")); personal && personal != button) {
        // Removing and adding again moves the button to the end: with the personal shift in place,
        // a new entry X first gives personal, X and then X, personal. The condition skips the call
        // that adds the personal shift itself.
        m_service->removeWidget(personal);
        m_service->addWidget(personal);
    }
    m_serviceBlock->show();
    // Needed for the new button, which has no text until its title function has run.
    retranslate();
}

KitButton *InterimToolsPage::entry(const QString &objectName) const
{
    // The search goes through all descendants, so it finds buttons inside the nested blocks; an
    // unknown name gives null.
    return findChild<KitButton *>(objectName);
}

void InterimToolsPage::retranslate()
{
    m_tillCaption->setText(toolsL().tillGroup);
    m_serviceCaption->setText(toolsL().serviceGroup);
    for (const auto &[button, title] : m_titles)
        button->setText(title());
}

} // namespace velk::till
