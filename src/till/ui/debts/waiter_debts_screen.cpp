/*
 * Shows what WaiterDebts holds as one of four states: an error, loading, an empty notice or a list
 * of cards. Its changed signal runs refresh, which picks the state and brings the cards in line
 * with the debts. A tap on a card calls accept with that card's debt, and the accepted and failed
 * signals are shown as toasts. retranslate sets the fixed texts and leaves the choice of state to
 * refresh.
 */
#include "till/ui/debts/waiter_debts_screen.h"

#include "core/menu/menu.h"
#include "i18n/waiter_debts_l.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "sync/offline_store.h"
#include "till/debts/waiter_debts.h"
#include "till/ui/debts/waiter_debt_card.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::till {

// The base is constructed before m_debts, so the load callback may run only once m_debts is set.
WaiterDebtsScreen::WaiterDebtsScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficeLoadPage({.title = waiterDebtsL().title,
                      .load = [this] { m_debts->load(); },
                      .refreshName = QStringLiteral("debtsRefresh"),
                      .userId = user.id,
                      .backLabel = waiterDebtsL().back},
                     parent)
    , m_debts(new WaiterDebts(OfflineStore::instance().lists(), api, user, this))
{
    setObjectName(QStringLiteral("waiterDebtsScreen"));
    m_error = new OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(QStringLiteral("debtsError"));
    addState(QStringLiteral("error"), m_error);
    m_empty = wrappedLabel(QString(), 16, 400, palette::officeSecondary, body());
    m_empty->setObjectName(QStringLiteral("debtsEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    addState(QStringLiteral("empty"), m_empty);
    auto *cards = new QWidget;
    auto *cardsOuter = new QVBoxLayout(cards);
    cardsOuter->setContentsMargins(16, 16, 16, 24);
    m_cardsColumn = new QVBoxLayout;
    m_cardsColumn->setSpacing(10);
    cardsOuter->addLayout(m_cardsColumn);
    cardsOuter->addStretch(1);
    m_listPage = verticalScroll(cards, body());
    addState(QStringLiteral("list"), m_listPage);

    connect(m_debts, &WaiterDebts::changed, this, &WaiterDebtsScreen::refresh);
    connect(m_debts, &WaiterDebts::accepted, this,
            [this](const QString &text) { showVelkToast(this, text, ToastKind::Success); });
    connect(m_debts, &WaiterDebts::failed, this,
            [this](const QString &text) { showVelkToast(this, text, ToastKind::Error); });
    // refresh is needed as well, because a card's retranslate leaves the amount as it was last
    // formatted.
    bindTexts(this, [this] {
        retranslate();
        refresh();
    });
    retranslate();
    refresh();
}

WaiterDebtsScreen::~WaiterDebtsScreen() = default;

void WaiterDebtsScreen::retranslate()
{
    const WaiterDebtsL &t = waiterDebtsL();
    appBar()->setTitle(t.title);
    refreshButton()->setToolTip(t.refresh);
    backButton()->setLabel(t.back);
    m_empty->setText(t.empty);
    for (WaiterDebtCard *card : std::as_const(m_cards))
        card->retranslate();
}

// An error comes first, even when a list is held; then no list yet, then an empty one. The early
// returns leave m_cards untouched for the next list to reuse.
void WaiterDebtsScreen::refresh()
{
    if (const auto &error = m_debts->loadError()) {
        showPanel(m_error, *error, [this] { m_debts->retry(); });
        return;
    }
    const auto &debts = m_debts->debts();
    if (!debts) {
        showLoading();
        return;
    }
    if (debts->isEmpty()) {
        showState(m_empty);
        return;
    }
    // One card per debt, in the service's order; cards are reused.
    while (m_cards.size() > debts->size())
        delete m_cards.takeLast();
    // Without a menu the amounts are formatted with an empty currency.
    const auto menu = OfflineStore::instance().menu();
    const QString currency = menu ? menu->currency : QString();
    // There are no more cards than debts by now, so i reaches m_cards.size() only when one must be
    // added: with 3 cards and 5 debts, at 3 and 4.
    for (qsizetype i = 0; i < debts->size(); ++i) {
        if (i == m_cards.size()) {
            auto *card = new WaiterDebtCard;
            // The debt is read at the tap, not captured, because a reused card may show another
            // one by then.
            connect(card, &WaiterDebtCard::acceptTapped, this,
                    [this, card] { m_debts->accept(card->debt()); });
            m_cards.append(card);
            m_cardsColumn->addWidget(card);
        }
        const Json &debt = (*debts)[i];
        m_cards[i]->setDebt(debt, currency, m_debts->isAccepting(debt));
    }
    showState(m_listPage);
}

} // namespace velk::till
