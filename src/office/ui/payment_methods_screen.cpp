/*
 * Shows the till's payment buttons as an editable page over a `PaymentMethodList`, which holds the
 * rows, the open edits and the requests. Taps and typing go to that list, and its `changed` signal
 * leads back to `refresh`, which sets the controls and picks the error, loading or list state.
 * `placeRows` then compares what each place should show with what its widget shows, and replaces
 * only the widgets that differ. The screen itself keeps just widgets and the last logged text, so
 * data is changed through the list alone.
 */
#include "office/ui/payment_methods_screen.h"

#include "i18n/payment_methods_l.h"
#include "kit/content_scroll.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_load_error.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/unsaved_guard.h"
#include "office/editor_list.h"
#include "office/payment_method_list.h"
#include "office/ui/payment_method_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::office {

// The add button is made before the base class, because the base takes it as a footer action and
// `m_add` has to point to the same one.
PaymentMethodsScreen::PaymentMethodsScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : PaymentMethodsScreen(std::move(api), std::move(user),
                           new BarButton(kit::icon::addCircleOutline, paymentMethodsL().add, {.light = true}),
                           parent)
{}

// `load` uses `m_list`, which is set only in the body, so the base may call it only after
// construction. `user.id` is read for the base before the body moves `user` into the list.
PaymentMethodsScreen::PaymentMethodsScreen(ServiceClient api, RosterUser user, BarButton *add,
                                           QWidget *parent)
    : OfficeLoadPage({.title = paymentMethodsL().title,
                      .load = [this] { m_list->load(); },
                      .refreshName = QStringLiteral("paymentMethodsRefresh"),
                      .userId = user.id,
                      .footerActions = {add},
                      .guarded = true},
                     parent)
    , m_add(add)
{
    const PaymentMethodsL &t = paymentMethodsL();
    setObjectName(QStringLiteral("paymentMethodsScreen"));
    m_list = new PaymentMethodList(std::move(api), std::move(user),
                                   {.noAccess = t.noAccess, .noConnection = t.noConnection}, this);
    // Every change is one request answered in place: nothing to load again.
    refreshButton()->hide();
    m_add->setObjectName(QStringLiteral("paymentMethodsAdd"));
    QPointer<PaymentMethodsScreen> live(this);
    // Once the screen is gone the guard gets a default `Snapshot` instead of a call through a dead
    // pointer.
    guard()->setSnapshot([live] { return live ? live->m_list->snapshot() : Snapshot(); });

    m_error = new OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(QStringLiteral("paymentMethodsError"));
    addState(QStringLiteral("error"), m_error);

    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 12, 0, 16);
    m_column->setSpacing(0);
    QLabel *explanation = wrappedLabel(t.explanation, 13, 400, palette::officeSecondary, m_content);
    explanation->setObjectName(QStringLiteral("paymentMethodsExplanation"));
    explanation->setContentsMargins(16, 0, 16, 8);
    // The explanation takes slot 0 of the column, and `placeRows` counts on it by putting row i at
    // slot i + 1. Another widget above the rows would mean changing that offset too.
    m_column->addWidget(explanation);
    m_column->addWidget(buildAddLine());
    m_column->addStretch(1);
    applyTheme(m_content, officeLightTheme(themeOf(m_content)));
    m_scroll = new ContentScroll(m_content, body());
    m_scroll->setObjectName(QStringLiteral("paymentMethodsList"));
    addState(QStringLiteral("list"), m_scroll);

    // The filter passes the page's own names, such as `paymentMethodsAdd`, and those of the rows,
    // such as `paymentMethodUp-` with an id. A new control needs the same prefix to pass it.
    auto *places = new ScreenPlaces(this, QStringLiteral("payment methods"),
                                    [](const QString &name) { return name.startsWith(u"paymentMethod"); });
    places->watch(m_scroll->viewport());

    QPointer<PaymentMethodsScreen> self(this);
    connect(m_list, &PaymentMethodList::changed, this, &PaymentMethodsScreen::refresh);
    connect(m_list, &PaymentMethodList::failed, this, [self](const QString &text) {
        if (self)
            showVelkToast(self, text, ToastKind::Error);
    });
    // Run once by hand, since the connection above brings only later changes.
    refresh();
}

// Called once, after `m_content` exists and before the first `refresh`, which uses the widgets
// made here. The line starts hidden and is shown while the list says a name is being added.
QWidget *PaymentMethodsScreen::buildAddLine()
{
    const PaymentMethodsL &t = paymentMethodsL();
    m_addLine = new QWidget(m_content);
    m_addLine->setObjectName(QStringLiteral("paymentMethodsAddLine"));
    auto *line = new QHBoxLayout(m_addLine);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(8);
    m_newName = settingsLineEdit(t.name, m_addLine);
    m_newName->setObjectName(QStringLiteral("paymentMethodsNewName"));
    // Only typing reaches the list: the `setText` and `clear` in `refresh` do not emit
    // `textEdited`, so they cannot overwrite the name it holds.
    connect(m_newName, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_list->setNewName(text); });
    connect(m_newName, &QLineEdit::returnPressed, this, [this] { m_list->add(); });
    m_saveNew = settingsFilledButton(m_addLine);
    m_saveNew->setObjectName(QStringLiteral("paymentMethodsSaveNew"));
    m_saveNew->setText(t.save);
    connect(m_saveNew, &QAbstractButton::clicked, this, [this] { m_list->add(); });
    auto *close = new OfficeIconButton(kit::icon::close, 24, rgba(palette::officeSecondary), 22, m_addLine);
    close->setObjectName(QStringLiteral("paymentMethodsCloseNew"));
    connect(close, &QAbstractButton::clicked, this, [this] { m_list->closeAdd(); });
    line->addWidget(m_newName, 1);
    line->addWidget(m_saveNew);
    line->addWidget(close);
    m_addLine->hide();
    return m_addLine;
}

// Sets everything from the list's present state, so it can run any number of times and needs no
// word of what changed.
void PaymentMethodsScreen::refresh()
{
    const bool busy = m_list->isBusy();
    QPointer<PaymentMethodsScreen> self(this);
    // No save while a request runs: the question offers stay or discard.
    guard()->setSaveAction(busy ? UnsavedGuard::SaveAction()
                                : UnsavedGuard::SaveAction([self]() -> QCoro::Task<> {
                                      if (self)
                                          co_await self->m_list->saveOpenRows();
                                  }));
    // While loading or in error there are no rows on view to add to, so the add button is hidden
    // as well.
    const bool listed = m_list->hasRows() && !m_list->error();
    m_add->setVisible(listed && !m_list->isAdding());
    m_add->setOnTap([self] {
        if (self)
            self->m_list->openAdd();
    });
    m_saveNew->setEnabled(!busy);
    // Acting on the difference sets the text and focus as the line opens, not on each refresh
    // while it is on view, so a name being typed keeps its cursor.
    if (m_list->isAdding() != m_addLine->isVisible()) {
        m_addLine->setVisible(m_list->isAdding());
        if (m_list->isAdding()) {
            m_newName->setText(m_list->newName());
            m_newName->setFocus();
        }
    }
    if (!m_list->isAdding())
        m_newName->clear();
    // An error wins over rows already loaded. The early return leaves the row widgets as they are,
    // and the next listing compares against them again.
    if (const auto &error = m_list->error()) {
        // The no-access text is final: no retry under it.
        std::function<void()> retry;
        if (m_list->list()->canRetry()) {
            QPointer<PaymentMethodsScreen> self(this);
            retry = [self] {
                if (self)
                    self->m_list->load();
            };
        }
        showPanel(m_error, *error, retry);
        return;
    }
    // No rows and no error is taken as still loading.
    if (!m_list->hasRows()) {
        showLoading();
        return;
    }
    // The rows go in before the state is shown, so the list appears already filled.
    placeRows();
    showState(m_scroll);
}

// Works by place, not by id. If only places 1 and 2 of 4 differ, those two widgets are remade;
// adding or deleting a row alters `count` in each `Shown`, so all of them are.
void PaymentMethodsScreen::placeRows()
{
    const QList<Json> rows = m_list->rows();
    QList<PaymentMethodRow::Shown> wanted;
    QStringList said;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString id = PaymentMethodList::id(rows[i]);
        // The typed text goes only to the row being renamed. Given to the others, it would make
        // them differ at each letter and be remade.
        const bool editing = m_list->editedId() == id;
        wanted.append({.row = rows[i],
                       .index = int(i),
                       .count = int(rows.size()),
                       .toggling = m_list->isToggling(id),
                       .editing = editing,
                       .renameText = editing ? m_list->renameText() : QString()});
        said.append(PaymentMethodList::label(rows[i]) +
                    (PaymentMethodList::isShown(rows[i]) ? QString() : QStringLiteral(" (hidden)")));
    }
    // A row is made anew only when what it shows changed, so an open rename
    // keeps its cursor while another row's answer arrives.
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (i < m_rows.size() && m_rows[i]->shown() == wanted[i])
            continue;
        QPointer<PaymentMethodsScreen> self(this);
        const QString id = PaymentMethodList::id(wanted[i].row);
        // The place can be fixed in the callback because `index` is part of `Shown`: a row that
        // lands elsewhere gets a new widget with a new index.
        const int index = int(i);
        // The callbacks outlive this loop, so they hold the id, the index and `run` by value. The
        // inner lambdas may take references, as `run` calls them before it returns.
        const auto run = [self](auto action) {
            if (self)
                action(self->m_list);
        };
        auto *row = new PaymentMethodRow(
            wanted[i],
            {.move = [run,
                      index](int step) { run([&](PaymentMethodList *list) { list->move(index, step); }); },
             .openRename = [run, id] { run([&](PaymentMethodList *list) { list->openRename(id); }); },
             .renameEdited =
                 [run](const QString &text) {
                     run([&](PaymentMethodList *list) { list->setRenameText(text); });
                 },
             .saveRename = [run] { run([](PaymentMethodList *list) { list->saveLabel(); }); },
             .closeRename = [run] { run([](PaymentMethodList *list) { list->closeRename(); }); },
             .toggle = [run, id] { run([&](PaymentMethodList *list) { list->toggleActive(id); }); },
             .remove = [run, id] { run([&](PaymentMethodList *list) { list->remove(id); }); }},
            m_content);
        if (i < m_rows.size()) {
            m_column->replaceWidget(m_rows[i], row);
            // Out of the page at once (its own button may be the one still
            // being tapped, so it goes later).
            m_rows[i]->setParent(nullptr);
            m_rows[i]->deleteLater();
            // Place i of `m_rows` has to stay the widget of row i, which the comparison above
            // relies on.
            m_rows[i] = row;
        } else {
            // After the explanation and the rows before it, above the add
            // line and the stretch.
            m_column->insertWidget(int(i) + 1, row);
            m_rows.append(row);
        }
    }
    // Surplus widgets go from the end, as the places before them already show the rows that
    // remain: with 5 widgets for 4 rows, places 0 to 3 are settled above and the fifth goes.
    while (m_rows.size() > wanted.size()) {
        PaymentMethodRow *gone = m_rows.takeLast();
        m_column->removeWidget(gone);
        gone->setParent(nullptr);
        gone->deleteLater();
    }
    // What the rows say, for support logs and the end-to-end roads.
    if (const QString text = said.join(QStringLiteral(" | ")); text != m_loggedRows) {
        // Kept so that a refresh which alters no label, order or hidden mark logs nothing.
        m_loggedRows = text;
        qCInfo(lcScreen).noquote() << "payment method rows:" << text;
    }
}

} // namespace velk::office
