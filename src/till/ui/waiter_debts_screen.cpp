/*
 * Shows waiters' debts as a list of cards and passes a tap on a card's accept button to the
 * WaiterDebts object, which holds the data. Its changed signal runs refresh, which picks one of
 * four stacked pages: error, loading, empty or list. Its accepted and failed signals become toasts
 * over the screen. Loading starts when the screen is first shown, and the refresh button repeats
 * it.
 */
#include "till/ui/waiter_debts_screen.h"

#include "core/menu.h"
#include "i18n/waiter_debts_l.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_spinner.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "sync/offline_store.h"
#include "till/ui/waiter_debt_card.h"
#include "till/waiter_debts.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::inline ui {

WaiterDebtsScreen::WaiterDebtsScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficePage(parent)
    , m_debts(new WaiterDebts(api, user, this))
{
    setObjectName(QStringLiteral("waiterDebtsScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *reload = new OfficeIconButton(kit::icon::refresh, 24, rgba(palette::officeText), 20);
    reload->setObjectName(QStringLiteral("debtsRefresh"));
    connect(reload, &QAbstractButton::clicked, this, [this] { load(); });
    m_refresh = reload;
    m_title = officeAppBar(
        waiterDebtsL().title,
        {.actions = {m_refresh, officeLockAction({.light = true, .userId = user.id})}, .light = true});
    column->addWidget(m_title);

    m_stack = new QStackedWidget(this);
    m_loading = officeLoading(m_stack);
    m_stack->addWidget(m_loading);
    // An empty holder: refresh puts the error widget inside, since that is built for one
    // particular message.
    m_errorPlace = new QWidget(m_stack);
    auto *errorColumn = new QVBoxLayout(m_errorPlace);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_errorPlace);
    m_empty = wrappedLabel(QString(), 16, 400, palette::officeSecondary, m_stack);
    m_empty->setObjectName(QStringLiteral("debtsEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_empty);
    auto *cards = new QWidget;
    auto *cardsOuter = new QVBoxLayout(cards);
    cardsOuter->setContentsMargins(16, 16, 16, 24);
    // Cards go into this inner column, so a card added later still lands above the stretch that
    // keeps a short list at the top.
    m_cardsColumn = new QVBoxLayout;
    m_cardsColumn->setSpacing(10);
    cardsOuter->addLayout(m_cardsColumn);
    cardsOuter->addStretch(1);
    m_listPage = verticalScroll(cards, m_stack);
    m_stack->addWidget(m_listPage);
    column->addWidget(m_stack, 1);

    OfficeFooterBar *footer =
        officeFooterBar([this] { leave(); }, {.backLabel = waiterDebtsL().back, .light = true});
    m_back = footer->backButton();
    column->addWidget(footer);

    connect(m_debts, &WaiterDebts::changed, this, &WaiterDebtsScreen::refresh);
    connect(m_debts, &WaiterDebts::accepted, this,
            [this](const QString &text) { showVelkToast(this, text, ToastKind::Success); });
    connect(m_debts, &WaiterDebts::failed, this,
            [this](const QString &text) { showVelkToast(this, text, ToastKind::Error); });
    bindTexts(this, [this] {
        retranslate();
        refresh();
    });
    // Called once by hand so that the texts and the right page are in place before the first load.
    retranslate();
    refresh();
}

WaiterDebtsScreen::~WaiterDebtsScreen() = default;

void WaiterDebtsScreen::load()
{
    m_debts->load();
}

// Names the current page by comparing widgets; whatever is not one of the first three is the list.
QString WaiterDebtsScreen::showing() const
{
    QWidget *current = m_stack->currentWidget();
    if (current == m_errorPlace)
        return QStringLiteral("error");
    if (current == m_loading)
        return QStringLiteral("loading");
    if (current == m_empty)
        return QStringLiteral("empty");
    return QStringLiteral("list");
}

void WaiterDebtsScreen::retranslate()
{
    const WaiterDebtsL &t = waiterDebtsL();
    m_title->setTitle(t.title);
    m_refresh->setToolTip(t.refresh);
    m_back->setLabel(t.back);
    m_empty->setText(t.empty);
    // Cards are kept between refreshes, so a language change has to reach the existing ones.
    for (WaiterDebtCard *card : std::as_const(m_cards))
        card->retranslate();
}

// The order of the checks matters: a load error wins even if debts are present, and the debts are
// read only after it is ruled out.
void WaiterDebtsScreen::refresh()
{
    if (const auto &error = m_debts->loadError()) {
        // refresh runs at every change, so an error widget with the same message is kept and only
        // a different message builds a new one.
        if (!m_error || m_error->message() != *error) {
            delete m_error;
            m_error = new OfficeLoadError(
                *error, [this] { m_debts->retry(); }, m_errorPlace);
            m_error->setObjectName(QStringLiteral("debtsError"));
            m_errorPlace->layout()->addWidget(m_error);
        }
        m_stack->setCurrentWidget(m_errorPlace);
        return;
    }
    const auto &debts = m_debts->debts();
    // No value means the debts have not arrived yet, which differs from an empty list, handled
    // next.
    if (!debts) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (debts->isEmpty()) {
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    // One card per debt, in the service's order; cards are reused.
    while (m_cards.size() > debts->size())
        delete m_cards.takeLast();
    // Without a menu the currency is empty, and the cards are still filled.
    const auto menu = OfflineStore::instance().menu();
    const QString currency = menu ? menu->currency : QString();
    for (qsizetype i = 0; i < debts->size(); ++i) {
        // Missing cards are made on the way: with 2 cards and 4 debts, i = 2 and i = 3 each append
        // one. With 5 cards and 3 debts the loop above has already deleted the last two.
        if (i == m_cards.size()) {
            auto *card = new WaiterDebtCard;
            // The debt is asked from the card at the tap, because a reused card may by then hold
            // another debt than when it was connected.
            connect(card, &WaiterDebtCard::acceptTapped, this,
                    [this, card] { m_debts->accept(card->debt()); });
            m_cards.append(card);
            m_cardsColumn->addWidget(card);
        }
        const Json &debt = (*debts)[i];
        // Set on reused and new cards alike, so each takes the debt at its position together with
        // whether its acceptance is under way.
        m_cards[i]->setDebt(debt, currency, m_debts->isAccepting(debt));
    }
    m_stack->setCurrentWidget(m_listPage);
}

void WaiterDebtsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A screen can be shown again after being hidden, and only the first time loads by itself.
    if (m_loadedOnce)
        return;
    m_loadedOnce = true;
    load();
}

} // namespace velk::inline ui
