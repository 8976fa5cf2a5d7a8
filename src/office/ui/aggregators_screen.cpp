/*
 * Shows the aggregators as table rows, with the presets as quick-add buttons above them.
 * EditorList holds the answer, the busy state and the error; its changed signal leads to refresh,
 * which updates the presets and hands the page its state, while fillRows turns the answer into
 * rows. A tap on a row, a preset or the add button ends in openForm, which awaits the dialog and
 * gives EditorList one write together with a sync step. Rows and presets are addressed by their
 * position in the lists read from the answer.
 */
#include "office/ui/aggregators_screen.h"

#include "core/service/menu_setup_requests.h"
#include "i18n/aggregators_l.h"
#include "i18n/string_table.h"
#include "kit/flow_layout.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/office/office_table_rows.h"
#include "kit/plain_label.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/aggregator_draft.h"
#include "office/editor_list.h"
#include "office/stock_captions.h"
#include "office/ui/aggregator_dialog.h"
#include "sync/offline_store.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// Gives an empty list when there is no answer, it is not an object, or the key is missing or not
// an array. Entries that are not objects are dropped, so positions count the kept ones: from [A,
// null, B], B is at 1. fillRows and openForm both read through here, which keeps their indexes in
// step.
QList<Json> listOf(const std::optional<Json> &answer, const char *key)
{
    QList<Json> out;
    if (!answer || !answer->is_object())
        return out;
    const auto it = answer->find(key);
    if (it == answer->end() || !it->is_array())
        return out;
    for (const Json &row : *it) {
        if (row.is_object())
            out.append(row);
    }
    return out;
}

// The explanation and the quick-add presets above the rows.
QWidget *leadBox()
{
    const AggregatorsL &t = aggregatorsL();
    auto *lead = new QWidget;
    auto *column = new QVBoxLayout(lead);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(8);
    QLabel *explanation = wrappedLabel(t.explanation, 13, 400, palette::officeSecondary, lead);
    explanation->setObjectName(QStringLiteral("aggregatorsExplanation"));
    column->addWidget(explanation);
    auto *presetBox = new QWidget(lead);
    // The constructor finds this box again by its object name.
    presetBox->setObjectName(QStringLiteral("aggregatorPresets"));
    auto *presetColumn = new QVBoxLayout(presetBox);
    presetColumn->setContentsMargins(0, 8, 0, 0);
    presetColumn->setSpacing(8);
    // The order matters: the caption is item 0 of this layout and the button holder item 1, and
    // placePresets fetches the holder by that number.
    presetColumn->addWidget(plainLabel(t.quickAdd, 13, 600, palette::officeSecondary, presetBox));
    auto *buttons = new QWidget(presetBox);
    new FlowLayout(buttons, 8);
    presetColumn->addWidget(buttons);
    column->addWidget(presetBox);
    return lead;
}

} // namespace

// The base class is built first, so the load lambda captures this and reads m_list when it is
// called; it must not run before m_list is set below.
AggregatorsScreen::AggregatorsScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficeRecordsPage({.title = aggregatorsL().title,
                         .name = QStringLiteral("aggregators"),
                         .emptyText = aggregatorsL().empty,
                         .addText = aggregatorsL().add,
                         .userId = user.id,
                         .load = [this] { m_list->load(); },
                         .search = false,
                         .lead = leadBox()},
                        parent)
    , m_api(std::move(api))
{
    setObjectName(QStringLiteral("aggregatorsScreen"));
    new ScreenPlaces(this, QStringLiteral("aggregators"),
                     [](const QString &name) { return name.startsWith(u"aggregatorPreset-"); });
    // leadBox ran before this class's members existed, so the box is looked up here. It has to be
    // set before the first refresh, which shows or hides it.
    m_presetBox = findChild<QWidget *>(QStringLiteral("aggregatorPresets"));
    // Copied out because user is moved into the EditorList in the next statement, while the load
    // lambda still needs the id.
    const QString userId = user.id;
    m_list = new EditorList({.user = std::move(user),
                             .permission = QString::fromLatin1(kPermission),
                             .noAccess = aggregatorsL().noAccess,
                             .noConnection = aggregatorsL().noConnection,
                             .load = [api = m_api, userId]() -> QCoro::Task<Json> {
                                 co_return co_await MenuSetupRequests(api).aggregators().list(userId);
                             }},
                            this);
    connect(m_list, &EditorList::changed, this, &AggregatorsScreen::refresh);
    refresh();
}

QList<Json> AggregatorsScreen::aggregators() const
{
    return listOf(m_list->answer(), "aggregators");
}

QList<Json> AggregatorsScreen::presets() const
{
    return listOf(m_list->answer(), "presets");
}

// A valid index wins over a preset. If neither points into its list, both row and from stay empty
// and the dialog opens for a new aggregator; with three rows, index 3 and no preset does that.
QCoro::Task<> AggregatorsScreen::openForm(std::optional<qsizetype> index, std::optional<qsizetype> preset)
{
    // The lists are read before the dialog opens, so the position refers to what was shown at the
    // tap, even if the answer changes while the dialog is up.
    const QList<Json> rows = aggregators();
    const QList<Json> offered = presets();
    std::optional<Json> row;
    std::optional<Json> from;
    if (index && *index >= 0 && *index < rows.size())
        row = rows[*index];
    else if (preset && *preset >= 0 && *preset < offered.size())
        from = offered[*preset];
    QPointer<AggregatorsScreen> self(this);
    const AggregatorDraft opened(row, from);
    const auto answer = co_await AggregatorDialog::open(this, opened);
    // No answer means the dialog was left without saving or deleting, so nothing is written. The
    // screen itself may also be gone by now.
    if (!self || !answer)
        co_return;
    const MenuSetupRequests api(m_api);
    const QString userId = m_list->user().id;
    const AggregatorDraft draft = answer->draft;
    const bool remove = answer->remove;
    // The coroutine reads its captures from the closure, not from copies in its own frame, so the
    // closure has to outlive it. As a local of openForm, request stays alive across the await of
    // the write.
    const EditorList::Request request = [api, draft, userId, remove]() -> QCoro::Task<Json> {
        if (remove)
            co_return co_await api.aggregators().remove(draft.id().value_or(QString()), userId);
        // The captured api is const in this lambda, so the save is called on a local copy.
        MenuSetupRequests requests = api;
        co_return co_await requests.saveAggregator(draft.active, draft.commissionText, draft.id(),
                                                   draft.labelText, draft.presetKey(), userId);
    };
    // Waits for a running sync first: the snapshot it brings must hold this
    // change before the page shows it.
    const EditorList::Step sync = []() -> QCoro::Task<> { co_await OfflineStore::instance().syncNow(); };
    const auto failure = co_await m_list->write(request, sync);
    if (self && failure)
        showVelkToast(self, *failure, ToastKind::Error);
}

void AggregatorsScreen::refresh()
{
    QPointer<AggregatorsScreen> self(this);
    // Comes before the loop below, so that buttons made just now are also switched off while the
    // list is busy.
    placePresets();
    const bool busy = m_list->isBusy();
    for (KitButton *button : std::as_const(m_presetButtons))
        button->setEnabled(!busy);
    const auto &answer = m_list->answer();
    // empty stays unset until there is an answer, which keeps "not known yet" apart from "no
    // rows": an answer with an empty list gives true, no answer gives nullopt.
    showRecords({.error = m_list->error(),
                 .retry = m_list->canRetry(),
                 .empty = answer ? std::optional<bool>(aggregators().isEmpty()) : std::nullopt,
                 .busy = busy,
                 .onAdd = [self] {
                     if (self)
                         self->openForm(std::nullopt);
                 }});
}

void AggregatorsScreen::placePresets()
{
    const QList<Json> offered = presets();
    Json now = Json::array();
    for (const Json &preset : offered)
        now.push_back(preset);
    m_presetBox->setVisible(!offered.isEmpty());
    // refresh runs on every change of the list, so the buttons are rebuilt only when the presets
    // differ from those shown. The visibility is set above this return and is brought up to date
    // either way.
    if (now == m_shownPresets)
        return;
    m_shownPresets = now;
    QWidget *holder = m_presetBox->layout()->itemAt(1)->widget();
    QLayout *flow = holder->layout();
    // Deleted later, not at once, so that a button whose click is still being handled is not
    // destroyed under its own signal.
    for (KitButton *button : std::as_const(m_presetButtons))
        button->deleteLater();
    m_presetButtons.clear();
    QPointer<AggregatorsScreen> self(this);
    for (qsizetype i = 0; i < offered.size(); ++i) {
        auto *button = new KitButton(AggregatorDraft::label(offered[i]),
                                     {.kind = KitButton::Kind::Outlined,
                                      .label = rgba(palette::officeText),
                                      .outline = rgba(palette::officeOutline),
                                      .fontPx = 15,
                                      .icon = kit::icon::addCircleOutline},
                                     holder);
        button->setObjectName(QStringLiteral("aggregatorPreset-") + memberText(offered[i], "key"));
        connect(button, &QAbstractButton::clicked, this, [self, i] {
            // openForm does not check for a running write itself; its callers on this page do,
            // here and in the row's tap, while the page is told of the busy state through
            // showRecords.
            if (self && !self->m_list->isBusy())
                self->openForm(std::nullopt, i);
        });
        flow->addWidget(button);
        m_presetButtons.append(button);
    }
}

void AggregatorsScreen::fillRows()
{
    const AggregatorsL &t = aggregatorsL();
    const QList<Json> rows = aggregators();
    QList<OfficeTableRow> shown;
    QPointer<AggregatorsScreen> self(this);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Json &row = rows[i];
        const bool onTill = AggregatorDraft::isShown(row);
        OfficeTableRowOptions options{.onTap = [self, i] {
            if (self && !self->m_list->isBusy())
                self->openForm(i);
        }};
        // A row the till does not show stays in the list and can be opened: its label is greyed
        // and a line below says it is hidden.
        if (!onTill) {
            options.colors = {{0, palette::officeSecondary}};
            options.sub = t.hiddenOnTill;
        }
        const QString commission =
            fmt(t.commissionPct,
                {{QStringLiteral("pct"), AggregatorDraft::percentText(AggregatorDraft::commission(row))}});
        // The row's chevron points where the page goes, the end of the line:
        // a mirrored character, which a right-to-left row turns round itself.
        const QString chevron = QStringLiteral("›");
        shown.append(officeTableRow({{AggregatorDraft::label(row), 6, Qt::AlignLeading},
                                     {commission, 4, Qt::AlignTrailing | Qt::AlignVCenter},
                                     {chevron, 1, Qt::AlignTrailing | Qt::AlignVCenter}},
                                    options));
    }
    // The local list named rows hides the inherited rows(), hence this->.
    this->rows()->setRows(shown);
}

} // namespace velk::office
