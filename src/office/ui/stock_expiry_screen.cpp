/*
 * Shows the batches that expire within a chosen number of days and writes one off on request. The
 * constructor builds an error state and a list state; refresh() picks between these and loading
 * from m_errorText and m_batches. load() fills those fields from the service, and setHorizon() and
 * a successful writeOff() both end in it, so the rows follow the service's answer and are not
 * edited locally. After an await the coroutines test a QPointer to the page before touching
 * members, and m_generation makes an older load drop its result.
 */
#include "office/ui/stock_expiry_screen.h"

#include "core/numbers/format.h"
#include "core/service/api_rejected.h"
#include "i18n/stock_expiry_l.h"
#include "i18n/stock_levels_l.h"
#include "i18n/string_table.h"
#include "kit/kit_button.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_choice_chips.h"
#include "kit/office/office_divided_panel.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_option.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/velk_toast.h"
#include "office/ui/expiry_batch_row.h"
#include "office/ui/stock_movement_dialog.h"
#include "sync/offline_store.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::office {

// The base is initialised before m_user, so user.id is read before the user is moved from.
StockExpiryScreen::StockExpiryScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : OfficeLoadPage({.title = std::move(title),
                      .load = [this] { load(); },
                      .refreshName = QStringLiteral("stockExpiryRefresh"),
                      .userId = user.id},
                     parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
{
    setObjectName(QStringLiteral("stockExpiryScreen"));
    const StockExpiryL &t = stockExpiryL();
    // It loads on opening, on a new horizon, on retry and after a write-off.
    refreshButton()->hide();
    m_error = new OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(QStringLiteral("stockExpiryError"));
    addState(QStringLiteral("error"), m_error);

    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(8);
    column->addWidget(plainLabel(t.expiresWithin, 13, 500, palette::officeSecondary, header));
    QList<OfficeOption> options;
    for (int days : kHorizons)
        options.append(
            {days, fmt(t.daysChip, {{QStringLiteral("n"), figuresInSentence(QString::number(days))}})});
    QPointer<StockExpiryScreen> self(this);
    m_chips = new OfficeChoiceChips(
        options, m_horizon,
        [self](const QVariant &value) {
            if (self)
                self->setHorizon(value.toInt());
        },
        header);
    // The options were appended in kHorizons order, so one index serves both lists: chip 0 becomes
    // expiry-horizon-3 and chip 3 expiry-horizon-30.
    for (qsizetype i = 0; i < m_chips->chips().size(); ++i)
        m_chips->chips()[i]->setObjectName(QStringLiteral("expiry-horizon-%1").arg(kHorizons[i]));
    column->addWidget(m_chips);
    column->addWidget(wrappedLabel(t.explanation, 12, 400, palette::officeSecondary, header));

    m_panel = new OfficeDividedPanel;
    m_panel->setObjectName(QStringLiteral("stockExpiryRows"));
    m_empty = wrappedLabel(t.empty, 15, 400, palette::officeSecondary);
    m_empty->setObjectName(QStringLiteral("stockExpiryEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(0, 24, 0, 24);
    // Header, rows and empty text share one state, so the horizon chips stay in reach when no
    // batch is found.
    m_list = new OfficeListBody({header, m_panel, m_empty}, {.wide = true}, body());
    m_list->setObjectName(QStringLiteral("stockExpiryList"));
    addState(QStringLiteral("list"), m_list);
    new ScreenPlaces(this);
    // Every write-off button says "Списать": the roads find a batch's by its name.
    new ScreenPlaces(this, QStringLiteral("expiry batches"),
                     [](const QString &name) { return name.startsWith(u"expiry-"); });
    refresh();
}

void StockExpiryScreen::setHorizon(int days)
{
    // A tap during a load or a write-off is dropped, not queued. A value that is no number
    // converts to 0, which is not a horizon, and is dropped too.
    if (m_loading || !kHorizons.contains(days))
        return;
    m_horizon = days;
    load();
}

QCoro::Task<> StockExpiryScreen::load()
{
    if (!m_user.has(QString::fromLatin1(kPermission))) {
        m_errorText = stockLevelsL().noAccess;
        refresh();
        co_return;
    }
    // Only the newest run may publish: if this one takes 4 and another raises the counter to 5,
    // the answer for 4 is discarded below.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_errorText.reset();
    refresh();
    QPointer<StockExpiryScreen> self(this);
    const int days = m_horizon;
    std::optional<Json> answer;
    std::optional<QString> failure;
    try {
        answer = co_await m_api.stockExpiry(days, m_user.id);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = stockLevelsL().offlineError;
    }
    // The page is tested first, as m_generation is a member. An overtaken run leaves m_loading to
    // the run that replaced it.
    if (!self || generation != m_generation)
        co_return;
    if (answer) {
        QList<ExpiryBatch> batches;
        if (answer->is_array()) {
            for (const Json &lot : *answer)
                batches.append(ExpiryBatch::fromJson(lot));
        }
        m_batches = std::move(batches);
    } else {
        // The earlier batches stay in m_batches, but refresh() looks at the error first and shows
        // that instead.
        m_errorText = failure;
    }
    m_loading = false;
    refresh();
}

QCoro::Task<> StockExpiryScreen::writeOff(int index)
{
    if (m_loading || !m_batches || index < 0 || index >= m_batches->size())
        co_return;
    const StockLevelsL &levels = stockLevelsL();
    const StockExpiryL &t = stockExpiryL();
    // Copied, because a load finishing while the dialog is open replaces m_batches and would leave
    // a reference dangling.
    const ExpiryBatch batch = (*m_batches)[index];
    StockMovementDialog::Setup setup;
    setup.title = batch.name;
    // The dialog starts with all that remains of the batch and the expiry reason filled in.
    setup.form = {.type = QStringLiteral("writeoff"),
                  .quantityText = formatQty(batch.remaining),
                  .noteText = t.expiredReason};
    setup.quantityCaption = levels.quantity + QStringLiteral(", ") + batch.unit;
    setup.headLine = batch.bestBefore(t);
    setup.saveLabel = t.writeOff;
    setup.quantityName = QStringLiteral("expiry-writeoff-qty");
    QPointer<StockExpiryScreen> self(this);
    const std::optional<StockMovementForm> form = co_await StockMovementDialog::open(this, setup);
    if (!self || !form)
        co_return;
    // The write-off is of the item: the service takes it from its stock.
    ++m_generation;
    // The raised generation discards a load begun while the dialog was open. The flag blocks a
    // second write-off and a change of horizon until the reload ends.
    m_loading = true;
    refresh();
    std::optional<QString> failure;
    try {
        co_await form->post(m_api, batch.productId, m_user.id);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = levels.offlineError;
    }
    if (!self)
        co_return;
    if (failure) {
        // Cleared before refresh(), which enables the buttons from this flag; the batches are
        // unchanged, so the user can try again.
        m_loading = false;
        refresh();
        showVelkToast(this, *failure, ToastKind::Error);
        co_return;
    }
    showVelkToast(this, t.writtenOff, ToastKind::Success);
    OfflineStore::instance().syncNow();
    co_await load();
}

// Brings the widgets in line with the fields and can be called at any time. The order of the tests
// matters: an error wins over old batches, and loading shows only while there are none, so a
// reload keeps the list on screen.
void StockExpiryScreen::refresh()
{
    QPointer<StockExpiryScreen> self(this);
    if (m_errorText) {
        // No access is final: no retry.
        showFailure(m_error, *m_errorText, m_user.has(QString::fromLatin1(kPermission)));
    } else if (!m_batches) {
        showLoading();
    } else {
        const QList<ExpiryBatch> &batches = *m_batches;
        while (m_rows.size() > batches.size()) {
            ExpiryBatchRow *row = m_rows.takeLast();
            // deleteLater() waits for the event loop, so the row is hidden now to leave the panel
            // at once.
            row->hide();
            row->deleteLater();
        }
        while (m_rows.size() < batches.size()) {
            auto *row = new ExpiryBatchRow(m_panel);
            // Rows are added and removed only at the end, so this number stays the row's position.
            // Going from 5 batches to 3 drops rows 4 and 3, and a later fourth batch gets a new
            // row with index 3.
            const int index = int(m_rows.size());
            connect(row->writeOffButton(), &QAbstractButton::clicked, this, [self, index] {
                if (self)
                    self->writeOff(index);
            });
            m_panel->rows()->addWidget(row);
            m_rows.append(row);
        }
        for (qsizetype i = 0; i < batches.size(); ++i) {
            m_rows[i]->setBatch(batches[i]);
            // During a reload the old batches are still shown, and their indexes may not fit the
            // coming answer.
            m_rows[i]->writeOffButton()->setEnabled(!m_loading);
        }
        m_panel->setVisible(!batches.isEmpty());
        m_empty->setVisible(batches.isEmpty());
        m_chips->setSelected(m_horizon);
        m_chips->setEnabled(!m_loading);
        showState(m_list);
    }
    qCInfo(lcScreen).noquote() << "stock expiry:" << showing() << m_horizon << "days,"
                               << (m_batches ? int(m_batches->size()) : -1) << "batches"
                               << (m_loading ? "(loading)" : "");
}

} // namespace velk::office
