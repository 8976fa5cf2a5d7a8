/*
 * Asks the service for the products, groups them by station and shows each group as a card of name
 * tags. The first time the page is shown starts load(), which ends in showError() or
 * showProducts(); both choose the visible page of one stack, and showing() reads the state back
 * from that stack. Loads can overlap, so each takes a number and drops its answer if a later one
 * has begun.
 */
#include "kitchen/ui/menu_stations_screen.h"

#include "core/service/api_rejected.h"
#include "core/service/menu_setup_requests.h"
#include "i18n/stations_l.h"
#include "kit/flow_layout.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_card.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_spinner.h"
#include "kit/office/office_width_box.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::kitchen {

namespace {

constexpr int kPageWidth = 960;

// A product's name as a small rounded tag.
QLabel *nameChip(const QString &name, QWidget *parent)
{
    QLabel *chip = plainLabel(name, 13, 400, palette::officeText, parent);
    chip->setObjectName(QStringLiteral("stationProduct"));
    // The rule finds the label by its object name, so the name set above and the one in this
    // selector must stay the same or the tag loses its background and padding.
    chip->setStyleSheet(QStringLiteral("QLabel#stationProduct { background: %1; border-radius: 8px; "
                                       "padding: 3px 10px; }")
                            .arg(rgba(palette::officeOutline).name()));
    return chip;
}

QWidget *groupCard(const StationGroup &group, QWidget *parent)
{
    auto *names = new QWidget;
    auto *flow = new FlowLayout(names, 6);
    for (const QString &name : group.names)
        flow->addWidget(nameChip(name, names));
    // The heading is the group's key and the number of its names: a key "Bar" with three names
    // reads "Bar · 3".
    auto *card = new OfficeCard(group.key + QStringLiteral(" · ") + QString::number(group.names.size()),
                                names, nullptr, false, parent);
    card->setObjectName(QStringLiteral("stationGroup"));
    return card;
}

} // namespace

MenuStationsScreen::MenuStationsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : OfficePage(parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
{
    setObjectName(QStringLiteral("menuStationsScreen"));
    const StationsL &t = stationsL();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(officeAppBar(
        title, {.actions = {officeLockAction({.light = true, .userId = m_user.id})}, .light = true}));

    m_stack = new QStackedWidget(this);
    // The first widget added to a QStackedWidget becomes its current one, so the page starts out
    // as loading, before any request.
    m_loading = officeLoading(m_stack);
    m_stack->addWidget(m_loading);
    // An error page without text, never shown as it is. It holds the place in the stack that
    // showError() looks up when it swaps in a real one.
    m_error = new OfficeLoadError(QString(), {}, m_stack);
    m_stack->addWidget(m_error);
    m_empty = plainLabel(t.empty, 15, 400, palette::officeSecondary, m_stack);
    m_empty->setObjectName(QStringLiteral("menuStationsEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_stack->addWidget(m_empty);

    auto *content = new QWidget;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(16, 16, 16, 16);
    contentColumn->setSpacing(12);
    QLabel *hint = wrappedLabel(t.hint, 13, 400, palette::officeSecondary, content);
    hint->setObjectName(QStringLiteral("menuStationsHint"));
    contentColumn->addWidget(hint);
    // The cards get a layout of their own between the hint and the stretch, so cards added later
    // still land above the empty space.
    m_cardColumn = new QVBoxLayout;
    m_cardColumn->setSpacing(12);
    contentColumn->addLayout(m_cardColumn);
    contentColumn->addStretch(1);
    auto *page = new QWidget;
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->addWidget(new OfficeWidthBox(content, kPageWidth, page));
    pageColumn->addStretch(1);
    m_list = verticalScroll(page, m_stack);
    m_list->setObjectName(QStringLiteral("menuStationsList"));
    m_stack->addWidget(m_list);
    column->addWidget(m_stack, 1);

    column->addWidget(officeFooterBar([this] { leave(); }, {.light = true}));
}

QString MenuStationsScreen::showing() const
{
    QWidget *current = m_stack->currentWidget();
    if (current == m_error)
        return QStringLiteral("error");
    if (current == m_empty)
        return QStringLiteral("empty");
    if (current == m_list)
        return QStringLiteral("list");
    // The loading page is what remains when none of the other three is current.
    return QStringLiteral("loading");
}

void MenuStationsScreen::showEvent(QShowEvent *event)
{
    OfficePage::showEvent(event);
    // Qt sends a show event each time the page becomes visible again, for instance after being
    // hidden; only the first one loads.
    if (m_loadedOnce)
        return;
    m_loadedOnce = true;
    load();
}

QCoro::Task<> MenuStationsScreen::load()
{
    // Counted before the permission test, so that even a refused load makes an earlier pending
    // answer stale. If load 1 is still waiting when load 2 starts, m_generation is 2 and the
    // answer to load 1 is dropped below.
    const quint64 generation = ++m_generation;
    // Without the permission nothing is asked of the service, and asking
    // again would not help.
    if (!m_user.has(QString::fromLatin1(kPermission))) {
        showError(stationsL().noAccess);
        co_return;
    }
    m_stack->setCurrentWidget(m_loading);
    QPointer<MenuStationsScreen> self(this);
    std::optional<QString> failure;
    Json answer;
    try {
        // The temporary request objects live until this whole expression ends, which includes the
        // wait for the answer.
        answer = co_await MenuSetupRequests(m_api).products().list(m_user.id);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = stationsL().network;
    }
    // The pointer has to be tested first, because m_generation is a member and cannot be read once
    // the page is gone.
    if (!self || generation != m_generation)
        co_return;
    if (failure) {
        showError(*failure);
        co_return;
    }
    QList<Json> products;
    // An answer that is not an array leaves the list empty and so leads to the empty page, not to
    // an error; entries that are not objects are skipped.
    if (answer.is_array()) {
        for (const Json &product : answer) {
            if (product.is_object())
                products.append(product);
        }
    }
    showProducts(products);
}

void MenuStationsScreen::showError(const QString &text)
{
    // A user without the permission gets no retry: it would fail the same way.
    std::function<void()> retry;
    if (m_user.has(QString::fromLatin1(kPermission))) {
        QPointer<MenuStationsScreen> self(this);
        retry = [self] {
            if (self)
                self->load();
        };
    }
    // The text and the retry are given to the constructor, so each error gets a new widget. It is
    // inserted at the old one's index before that is taken out, which keeps m_error a member of
    // the stack for the next swap.
    auto *fresh = new OfficeLoadError(text, retry, m_stack);
    fresh->setObjectName(QStringLiteral("menuStationsError"));
    m_stack->insertWidget(m_stack->indexOf(m_error), fresh);
    m_stack->removeWidget(m_error);
    // Deleted later and not at once, because the retry that led here may still be running inside
    // the old widget. removeWidget() only takes a page out of the stack and does not delete it.
    m_error->deleteLater();
    m_error = fresh;
    m_stack->setCurrentWidget(m_error);
}

void MenuStationsScreen::showProducts(const QList<Json> &products)
{
    // The groups are replaced even when there are no products, so groups() never describes an
    // earlier answer.
    m_groups = StationGroup::of(products, stationsL().noStation);
    for (QWidget *card : std::as_const(m_cards))
        card->deleteLater();
    // Emptied at once although the widgets die later, so cards() never hands out a card that is
    // about to go.
    m_cards.clear();
    if (products.isEmpty()) {
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    for (const StationGroup &group : std::as_const(m_groups)) {
        QWidget *card = groupCard(group, m_list);
        // Adding the card to the layout also moves it from m_list to the widget that owns the
        // layout, so it scrolls with the hint.
        m_cardColumn->addWidget(card);
        m_cards.append(card);
    }
    m_stack->setCurrentWidget(m_list);
}

} // namespace velk::kitchen
