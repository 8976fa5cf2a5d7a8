/*
 * Finds a loyalty customer by phone, or adds one, and closes the dialog with that customer.
 * CustomerSearch holds the state: refreshForm passes it the typed text, the buttons start its
 * requests, and its changed signal leads to showState, which redraws the error, the add section
 * and the card from it. The dialog closes with a customer in two ways, by using the found guest or
 * by a successful add.
 */
#include "till/ui/forms/customer_panel.h"

#include "core/numbers/format.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "kit/till/primary_button.h"
#include "kit/till/till_controls.h"
#include "kit/unsaved_guard.h"
#include "till/forms/phone_rule.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace velk::till {

namespace {

// No error gives an empty string, which showState takes as the sign to hide the whole error row.
// The return after the switch covers a value that matches none of the cases.
QString errorText(CustomerSearch::Error error)
{
    switch (error) {
    case CustomerSearch::Error::None:
        return {};
    case CustomerSearch::Error::Offline:
        return l().guestOffline;
    case CustomerSearch::Error::AddFailed:
        return l().guestAddFailed;
    }
    return {};
}

// The found guest's card: a rounded tile.
class GuestCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Draws the tile itself and leaves out the base class's painting; the labels and the button
    // are child widgets and paint on top of it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintRoundedFill(painter, this, kTillTile, kTillRadius);
    }
};

} // namespace

CustomerPanel::CustomerPanel(const ServiceClient &api, QString organizationId, QWidget *parent)
    : QWidget(parent)
    , m_search(new CustomerSearch(api, std::move(organizationId), this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(0);

    column->addWidget(caption(l().guestPhone, this));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kTillGap);
    m_phone = field(this, PhoneRule::hint(), 1, FormField::Keys::Phone);
    m_phone->setObjectName(QStringLiteral("customerPhone"));
    // Fills the field from the search before refreshForm can run, since that copies the field's
    // text back into the search.
    m_phone->setText(m_search->phone());
    row->addWidget(m_phone, 1);
    auto *searchButton = new KitButton(
        QString(icon::search), {.fill = rgba(palette::accent), .minHeight = 52, .sidePadding = 14}, this);
    searchButton->setFont(iconFont(24));
    searchButton->setFixedHeight(52);
    searchButton->setObjectName(QStringLiteral("customerSearch"));
    m_searchButton = searchButton;
    row->addWidget(searchButton);
    column->addLayout(row);

    // The icon and the text share one parent, so hiding this row removes both along with their top
    // margin.
    m_errorRow = new QWidget(this);
    auto *errorRow = new QHBoxLayout(m_errorRow);
    errorRow->setContentsMargins(0, 10, 0, 0);
    errorRow->setSpacing(6);
    auto *errorIcon = new QLabel(QString(icon::errorOutline), m_errorRow);
    errorIcon->setFont(iconFont(18));
    setTextColour(errorIcon, palette::error);
    errorRow->addWidget(errorIcon, 0, Qt::AlignTop);
    m_error = tillLabel({}, 14, QFont::Medium, palette::error, m_errorRow);
    m_error->setObjectName(QStringLiteral("customerError"));
    errorRow->addWidget(m_error, 1);
    column->addWidget(m_errorRow);

    m_addSection = new QWidget(this);
    m_addSection->setObjectName(QStringLiteral("customerAddSection"));
    auto *add = new QVBoxLayout(m_addSection);
    add->setContentsMargins(0, 12, 0, 0);
    add->setSpacing(0);
    add->addWidget(tillLabel(l().guestNotFound, 15, QFont::Normal, palette::tillSecondary, m_addSection));
    add->addWidget(caption(l().guestName, m_addSection));
    m_name = field(m_addSection, l().guestName);
    m_name->setObjectName(QStringLiteral("customerName"));
    add->addWidget(m_name);
    add->addSpacing(16);
    m_add = new PrimaryButton(l().add, {}, std::nullopt, m_addSection);
    m_add->setObjectName(QStringLiteral("customerAdd"));
    add->addWidget(m_add);
    column->addWidget(m_addSection);

    m_card = new GuestCard(this);
    m_card->setObjectName(QStringLiteral("customerCard"));
    auto *card = new QVBoxLayout(m_card);
    card->setContentsMargins(16, 14, 16, 16);
    card->setSpacing(6);
    auto *top = new QHBoxLayout;
    m_cardName = tillLabel({}, 17, QFont::DemiBold, palette::tillText, m_card);
    m_cardName->setObjectName(QStringLiteral("customerCardName"));
    m_cardBalance = tillLabel({}, 17, QFont::Bold, palette::accent, m_card, false);
    m_cardBalance->setObjectName(QStringLiteral("customerCardBalance"));
    top->addWidget(m_cardName, 1);
    top->addWidget(m_cardBalance);
    card->addLayout(top);
    m_cardOrders = tillLabel({}, 14, QFont::Normal, palette::tillSecondary, m_card);
    m_cardOrders->setObjectName(QStringLiteral("customerCardOrders"));
    card->addWidget(m_cardOrders);
    card->addSpacing(8);
    auto *use = new PrimaryButton(
        l().useGuest,
        [this] {
            // Looks at the result when tapped, not when the button is built, because there is no
            // guest yet at that time and later searches can change it. The test also guards the
            // dereference below.
            if (m_search->found())
                if (Navigator *nav = Navigator::of(this))
                    nav->popFromWith(this, *m_search->found());
        },
        std::nullopt, m_card);
    use->setObjectName(QStringLiteral("customerUse"));
    card->addWidget(use);
    column->addSpacing(12);
    column->addWidget(m_card);
    column->addStretch(1);

    connect(searchButton, &QAbstractButton::clicked, this, [this] { runSearch(); });
    m_add->setAction([this] { runAdd(); });
    // Requests finish after the tap that began them, so their outcome reaches the widgets through
    // this signal and not through a return value.
    connect(m_search, &CustomerSearch::changed, this, [this] { showState(); });
    watch(this, {m_phone, m_name});
    // Sets the first visibility of the error row, add section and card, so it has to follow the
    // creation of all of them.
    showState();
}

// Passes both texts on before redrawing, so that showState judges the buttons by the current phone
// and name together. The call is explicit and does not depend on the setters emitting changed.
void CustomerPanel::refreshForm()
{
    m_search->setPhone(m_phone->text());
    m_search->setName(m_name->text());
    showState();
}

// Can run at any time and any number of times: it only reads the search and sets the widgets to
// match. It must not call the search's setters, or a change signal could lead straight back here.
void CustomerPanel::showState()
{
    m_searchButton->setEnabled(m_search->canSearch());
    m_add->setAction(m_search->canAdd() ? std::function<void()>([this] { runAdd(); })
                                        : std::function<void()>());
    const QString error = errorText(m_search->error());
    m_error->setText(error);
    m_errorRow->setVisible(!error.isEmpty());
    m_addSection->setVisible(m_search->notFound());
    const auto &found = m_search->found();
    m_card->setVisible(found.has_value());
    // The labels are filled only for a found guest; otherwise they keep their old text inside the
    // hidden card.
    if (found) {
        // A missing name and an empty one are treated alike, and the phone takes the name's place,
        // so the card always has a heading to show if the phone is present.
        const QString name = found->name.value_or(QString());
        m_cardName->setText(name.isEmpty() ? found->phone : name);
        m_cardBalance->setText(figuresInSentence(formatMoney(found->bonusBalance)));
        m_cardOrders->setText(
            fmt(l().ordersCount, {{QStringLiteral("n"), QString::number(found->totalOrders)}}));
    }
    updateGuard();
}

void CustomerPanel::updateGuard()
{
    UnsavedGuard *guard = UnsavedGuard::enclosing(this);
    if (!guard)
        return;
    // Returns runAdd's own task, so the guard can wait until the request is over. The condition is
    // guardCanSave, separate from the canAdd that governs the button.
    guard->setSaveAction(m_search->guardCanSave() ? UnsavedGuard::SaveAction([this] { return runAdd(); })
                                                  : UnsavedGuard::SaveAction());
}

// Uses nothing of the panel after the wait, so it needs no QPointer; what was found is shown
// through the changed signal.
QCoro::Task<> CustomerPanel::runSearch()
{
    co_await m_search->search();
}

// The dialog may be closed while the request runs, so the QPointer is tested before the panel is
// used again. If no customer comes back, the panel stays open with the typed text in place.
// Otherwise the new customer becomes the dialog's result, with no second tap on the card.
QCoro::Task<> CustomerPanel::runAdd()
{
    QPointer self(this);
    const std::optional<LoyaltyCustomer> created = co_await m_search->add();
    if (!self || !created)
        co_return;
    if (Navigator *nav = Navigator::of(this))
        nav->popFromWith(this, *created);
}

} // namespace velk::till
