/*
 * Shows the assortment editor's state as a searchable list of category cards, with a summary and a
 * save button in the footer. The editor holds the data and the ticks; the screen keeps view state
 * such as the query and the opened categories. Taps on boxes and products go to the editor, its
 * changed signal runs refresh, and refresh picks the error panel, the loading state or the list,
 * whose cards showCards rebuilds. A search or a header tap changes view state alone and calls
 * showCards directly.
 */
#include "office/ui/assortment_screen.h"

#include "i18n/assortment_l.h"
#include "i18n/string_table.h"
#include "kit/confirm_action.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_width_box.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/assortment_editor.h"
#include "office/ui/assortment_card_list.h"
#include "sync/offline_store.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>

namespace velk::office {

namespace {

constexpr QChar kSaveIcon{0xe161};
constexpr int kSummaryWidth = 200;
// Used while the window is under 600 px: at 599 the summary is 108 px wide, at 600 it is 200.
constexpr int kNarrowSummaryWidth = 108;
constexpr int kNarrowWindow = 600;

} // namespace

// The summary box and the save button are made before the base class is built, because the base
// takes them in its options; the private constructor then keeps the same pointers.
AssortmentScreen::AssortmentScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : AssortmentScreen(std::move(api), std::move(user), new QWidget,
                       new kit::BarButton(kSaveIcon, assortmentL().save, {.light = true}), parent)
{}

// m_editor is not set until the body runs, so the base must not call load while it is being
// constructed. user.id is read for the base before user is moved into the editor.
AssortmentScreen::AssortmentScreen(ServiceClient api, RosterUser user, QWidget *summaryBox,
                                   kit::BarButton *save, QWidget *parent)
    : kit::OfficeLoadPage({.title = assortmentL().title,
                           .load = [this] { m_editor->load(); },
                           .userId = user.id,
                           .onBack = [this] { back(); },
                           .footerActions = {summaryBox, save}},
                          parent)
    , m_summary(summaryBox)
    , m_save(save)
{
    setObjectName(QStringLiteral("assortmentScreen"));
    const AssortmentL &t = assortmentL();
    m_editor = new AssortmentEditor({.api = std::move(api),
                                     .user = std::move(user),
                                     // The till's board follows; the page does not wait for it.
                                     .sync = [] { OfflineStore::instance().syncNow(); },
                                     .noConnection = t.noConnection},
                                    this);
    // The page loads when it opens; a refresh would throw the ticks away.
    refreshButton()->hide();

    // The footer: what is ticked and unsaved, then the save command.
    m_save->setObjectName(QStringLiteral("assortmentSave"));
    m_summary->setObjectName(QStringLiteral("assortmentSummary"));
    auto *summary = new QVBoxLayout(m_summary);
    summary->setContentsMargins(8, 0, 8, 0);
    summary->setSpacing(2);
    m_selected = kit::plainLabel(QString(), 14, 600, kit::palette::officeText, m_summary);
    m_selected->setObjectName(QStringLiteral("assortmentSelected"));
    m_unsaved = kit::plainLabel(QString(), 12, 400, kit::palette::warning, m_summary);
    m_unsaved->setObjectName(QStringLiteral("assortmentUnsaved"));
    // The stretches above and below keep the labels centred, also when the unsaved line is hidden.
    summary->addStretch(1);
    summary->addWidget(m_selected);
    summary->addWidget(m_unsaved);
    summary->addStretch(1);
    m_summary->setFixedWidth(kSummaryWidth);

    m_error = new kit::OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(QStringLiteral("assortmentError"));
    addState(QStringLiteral("error"), m_error);

    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    QLabel *hint = kit::wrappedLabel(t.hint, 14, 400, kit::palette::officeSecondary, inner);
    hint->setObjectName(QStringLiteral("assortmentHint"));
    column->addWidget(hint);
    m_search = new kit::OfficeSearchField(
        [this](const QString &query) {
            // Kept because refresh must apply the same filter again when the editor changes.
            m_query = query;
            showCards();
        },
        std::nullopt, false, inner);
    m_search->setObjectName(QStringLiteral("assortmentSearch"));
    m_search->editor()->setObjectName(QStringLiteral("assortmentSearchText"));
    column->addWidget(m_search);
    m_nothingFound = kit::plainLabel(t.nothingFound, 15, 400, kit::palette::officeSecondary, inner);
    m_nothingFound->setObjectName(QStringLiteral("assortmentNothingFound"));
    m_nothingFound->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_nothingFound->setContentsMargins(0, 24, 0, 0);
    column->addWidget(m_nothingFound);
    m_cardList = new AssortmentCardList(inner);
    m_cardList->setObjectName(QStringLiteral("assortmentCards"));
    column->addWidget(m_cardList);
    column->addStretch(1);
    QScrollArea *scroll = kit::verticalScroll(new kit::OfficeWidthBox(inner, kit::kOfficePageWidth), body());
    m_list = scroll;
    m_list->setObjectName(QStringLiteral("assortmentList"));
    addState(QStringLiteral("list"), m_list);

    QPointer<AssortmentScreen> self(this);
    connect(m_editor, &AssortmentEditor::changed, this, &AssortmentScreen::refresh);
    connect(m_editor, &AssortmentEditor::failed, this, [self](const QString &text) {
        if (self)
            showVelkToast(self, text, kit::ToastKind::Error);
    });
    // A back from the system (Esc, the window) is held while saving or with
    // unsaved ticks, and then asks as the footer's back does.
    kit::Navigator::setPopGuard(this, [self](const kit::RouteResult &) {
        // Returning true lets the page close. Once back has decided to leave, the unsaved count
        // may still be above zero, so m_leaving has to override it.
        if (!self || self->m_leaving)
            return true;
        if (!self->m_editor->isSaving() && self->m_editor->changes() == 0)
            return true;
        // back starts at once and its task is dropped; this pop is refused and the page closes
        // later through leave. While saving, back returns without asking.
        self->back();
        return false;
    });
    // The index is the category's place in the editor, not the card's place on screen. The query
    // goes with it because the box's count covers only the products that match.
    connect(m_cardList, &AssortmentCardList::boxTapped, this,
            [this](int category) { m_editor->setCategory(category, m_query); });
    connect(m_cardList, &AssortmentCardList::headerTapped, this, [this](int category) {
        const auto &categories = m_editor->categories();
        if (category < 0 || category >= categories.size())
            return;
        const QString id = categories[category].id;
        // remove returns true when the id was there, so one call both tests and closes. Storing
        // ids ties the open state to the category even if the indexes shift.
        if (!m_opened.remove(id))
            m_opened.insert(id);
        showCards();
    });
    connect(m_cardList, &AssortmentCardList::productTapped, this,
            [this](const QString &product) { m_editor->toggle(product); });
    // Where the search, the boxes and the save are, for the roads.
    auto *places = new kit::ScreenPlaces(this);
    places->watch(scroll->viewport());
    // The boxes are painted and have no widgets of their own, so the list reports their rectangles
    // itself.
    places->watchPainted(m_cardList, [list = m_cardList] { return list->boxPlaces(); });
    refresh();
}

void AssortmentScreen::resizeEvent(QResizeEvent *event)
{
    kit::OfficeLoadPage::resizeEvent(event);
    const int windowWidth = window() ? window()->width() : width();
    m_summary->setFixedWidth(windowWidth < kNarrowWindow ? kNarrowSummaryWidth : kSummaryWidth);
}

// Runs at the end of construction, on the editor's changed signal and before leaving. The footer
// is updated first, since the error and loading branches return early.
void AssortmentScreen::refresh()
{
    const AssortmentL &t = assortmentL();
    const bool saving = m_editor->isSaving();
    const int changes = m_editor->changes();
    QPointer<AssortmentScreen> self(this);
    backButton()->setOnTap(saving ? std::function<void()>() : std::function<void()>([self] {
        if (self)
            self->back();
    }));
    const bool loaded = m_editor->hasData();
    m_summary->setVisible(loaded);
    m_save->setVisible(loaded);
    m_selected->setText(
        fmt(t.selectedCount, {{QStringLiteral("count"), QString::number(m_editor->selectedCount())}}));
    m_unsaved->setText(fmt(t.unsaved, {{QStringLiteral("count"), QString::number(changes)}}));
    m_unsaved->setVisible(changes > 0);
    m_save->setLabel(saving ? t.saving : m_editor->justSaved() ? t.saved : t.save);
    // With 3 changes and no save running, a tap saves; with 0 changes, or during a save, the
    // button gets an empty function, so a second save cannot start from here.
    m_save->setOnTap(!saving && changes > 0 ? std::function<void()>([self] {
        if (self)
            self->m_editor->save();
    })
                                            : std::function<void()>());

    const auto kind = m_editor->errorKind();
    const std::function<void()> retry = [self] {
        if (self)
            self->m_editor->load();
    };
    // Errors are tested before missing data: a failed first load leaves no data either and would
    // otherwise stay on the loading state. Lack of access gets no retry.
    if (kind == AssortmentEditor::ErrorKind::NoAccess) {
        showPanel(m_error, t.noAccess, nullptr);
        return;
    }
    if (kind == AssortmentEditor::ErrorKind::Offline) {
        showPanel(m_error, t.offline, retry);
        return;
    }
    if (const auto &text = m_editor->errorText()) {
        showPanel(m_error, *text, retry);
        return;
    }
    if (!loaded) {
        showLoading();
        return;
    }
    showCards();
    showState(m_list);
}

void AssortmentScreen::showCards()
{
    if (!m_editor->hasData())
        return;
    const AssortmentL &t = assortmentL();
    // Spaces alone do not count as a search, so the cards then keep their own open state.
    const bool searching = !m_query.trimmed().isEmpty();
    const bool saving = m_editor->isSaving();
    const auto &categories = m_editor->categories();
    const auto &products = m_editor->products();
    QList<AssortmentCardList::Card> cards;
    QStringList said;
    for (int i = 0; i < categories.size(); ++i) {
        // A category with nothing to show gets no card, so card and category indexes drift apart:
        // with categories 0, 1 and 2 and nothing in 1, the second card carries category 2.
        const QList<int> visible = m_editor->visibleIn(i, m_query);
        if (visible.isEmpty())
            continue;
        const bool open = searching || m_opened.contains(categories[i].id);
        // An open card's rows say whether each is ticked: counted on the way.
        QList<AssortmentCardList::Product> rows;
        int selected = 0;
        if (open) {
            rows.reserve(visible.size());
            for (int product : visible) {
                const auto &row = products[product];
                const bool ticked = m_editor->isSelected(row.id);
                selected += ticked ? 1 : 0;
                rows.append({row.id, row.name, row.active, ticked});
            }
        } else {
            // A closed card needs only the count, so no rows are built for it.
            selected = m_editor->selectedIn(visible);
        }
        const auto ticked = AssortmentEditor::tickedOf(selected, visible.size());
        const QString summary =
            fmt(t.cardSummary, {{QStringLiteral("selected"), QString::number(selected)},
                                {QStringLiteral("total"), QString::number(visible.size())}});
        // The spoken text names what a tap will do: untick when all shown products are ticked,
        // otherwise tick, also when only some are.
        AssortmentCardList::Card shown{
            .category = i,
            .id = categories[i].id,
            .name = categories[i].name,
            .summary = searching ? t.found + QStringLiteral(": ") + summary : summary,
            .spoken = categories[i].name + QStringLiteral(": ") +
                      (ticked == AssortmentEditor::Ticked::All ? t.untickAll : t.tickAll) +
                      QStringLiteral(". ") + summary,
            .ticked = ticked,
            .open = open,
            .searching = searching,
            .products = std::move(rows)};
        cards.append(std::move(shown));
        said.append(categories[i].name + QStringLiteral(" ") + QString::number(selected) + u'/' +
                    QString::number(visible.size()));
    }
    // Read before the move below, after which cards can no longer be relied on.
    const bool any = !cards.isEmpty();
    m_cardList->setCards(std::move(cards), saving);
    m_nothingFound->setVisible(!any);
    m_cardList->setVisible(any);
    // What the cards say, for support logs and the end-to-end roads.
    const QString text = said.join(QStringLiteral(" | ")) + QStringLiteral(" ; unsaved ") +
                         QString::number(m_editor->changes());
    // Two categories read like "Drinks 2/5 | Food 0/3 ; unsaved 2". The cards are also rebuilt
    // when nothing in this text has changed, so only a different text is logged.
    if (text != m_logged) {
        m_logged = text;
        qCInfo(lcScreen).noquote() << "assortment:" << text;
    }
}

QCoro::Task<> AssortmentScreen::back()
{
    // m_asking keeps a second back, from the footer or the pop guard, from opening another
    // question over the first.
    if (m_editor->isSaving() || m_asking)
        co_return;
    QPointer<AssortmentScreen> self(this);
    if (m_editor->changes() > 0) {
        const AssortmentL &t = assortmentL();
        m_asking = true;
        const kit::ConfirmRequest question{.title = t.leaveTitle,
                                           .message = t.leaveMessage,
                                           .confirmLabel = t.leaveConfirm,
                                           .cancelLabel = t.leaveCancel,
                                           .danger = true,
                                           .light = true};
        const bool leave = co_await kit::confirmAction(this, question);
        // The page may have been destroyed while the question was open, so no member is touched
        // before this test.
        if (!self)
            co_return;
        // Reset for either answer, so that after a cancel the next back asks again.
        m_asking = false;
        if (!leave)
            co_return;
    }
    // Set before leave runs, or the pop guard would see the unsaved ticks and ask again. The timer
    // below has the page as its context and does not fire if the page is gone.
    m_leaving = true;
    refresh();
    // Closed once the current frame is done (the question's own closing included).
    QTimer::singleShot(0, this, [this] { leave(); });
}

} // namespace velk::office
