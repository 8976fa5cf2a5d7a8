/*
 * Puts together a new stock document, a type and a list of lines, and posts it. The shared
 * StockDocument in m_document holds the state; the widgets mirror it, through fillLines() for the
 * rows and follow() for what is chosen, shown and enabled, so a change to the document is followed
 * by one of the two. A posting can go on after the screen is gone, and open() waits for it before
 * it answers. Lines leave the document as the service takes them, and their rows go from the top.
 */
#include "office/ui/stock_document_screen.h"

#include "core/numbers/format.h"
#include "i18n/stock_levels_l.h"
#include "i18n/string_table.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/office_divided_panel.h"
#include "kit/office/office_icon_button.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "kit/till/entry_dialogs.h"
#include "kit/toast_handle.h"
#include "kit/velk_toast.h"
#include "office/stock_captions.h"
#include "office/ui/stock_movement_dialog.h"
#include "office/ui/stock_type_button.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QTimer>

#include "platform/signal_awaiter.h"

namespace velk::office {

namespace {

struct TypeLook
{
    QChar icon;
    QRgb colour;
};

// A type other than the two named falls to the last look; typeCaption() divides the types the same
// way, so a new type needs a case in both.
TypeLook typeLook(const QString &type)
{
    if (type == u"supply")
        return {icon::add, qRgb(0x30, 0xD1, 0x58)};
    if (type == u"writeoff")
        return {icon::remove, qRgb(0xFF, 0x45, 0x3A)};
    return {icon::tune, qRgb(0x0A, 0x84, 0xFF)};
}

QString typeCaption(const QString &type)
{
    const StockLevelsL &t = stockLevelsL();
    if (type == u"supply")
        return t.supply;
    if (type == u"writeoff")
        return t.writeoff;
    return t.inventoryAdjust;
}

// The guarded pointer is a parameter, so it lives in this coroutine's frame: follow() may replace
// the save action, and its lambda with it, while submit() is still running.
QCoro::Task<> submitIfOpen(QPointer<StockDocumentScreen> self)
{
    if (self)
        co_await self->submit();
}

// Waits for the posting under way to end (the line in flight).
QCoro::Task<> settled(std::shared_ptr<StockDocument> document)
{
    if (!document->isPosting())
        co_return;
    // A timer turns the callback into a signal that can be awaited, and start(0) resumes the wait
    // from the event loop, not from inside the document's callback.
    auto *signal = new QTimer;
    signal->setSingleShot(true);
    QPointer<QTimer> live(signal);
    document->whenSettled([live] {
        if (live)
            live->start(0);
    });
    co_await platform::nextSignal(signal, &QTimer::timeout);
    signal->deleteLater();
}

} // namespace

// m_document exists only after the base's constructor, so snapshot must not be called from there.
// onSave starts empty; follow() sets it once the document can be posted. user.id is read before
// m_user moves the user away.
StockDocumentScreen::StockDocumentScreen(ServiceClient api, RosterUser user, QList<StockLevel> items,
                                         QWidget *parent)
    : OfficeFormPage({.snapshot = [this] { return m_document->snapshot(); },
                      .title = stockLevelsL().newDocument,
                      .saveLabel = stockLevelsL().post,
                      .onSave = {},
                      .maxWidth = 960,
                      .userId = user.id},
                     new QWidget, parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_items(std::move(items))
{
    setObjectName(QStringLiteral("stockDocumentScreen"));
    const StockLevelsL &t = stockLevelsL();
    QWidget *page = body();
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(plainLabel(t.documentType, 13, 500, palette::officeSecondary, page));
    column->addWidget(buildTypes(page));
    column->addSpacing(12);
    m_panel = new OfficeDividedPanel(page);
    m_panel->setObjectName(QStringLiteral("stockDocumentLines"));
    column->addWidget(m_panel);
    m_noLines = wrappedLabel(t.noLines, 15, 400, palette::officeSecondary, page);
    m_noLines->setObjectName(QStringLiteral("stockDocumentNoLines"));
    m_noLines->setAlignment(Qt::AlignCenter);
    m_noLines->setContentsMargins(0, 16, 0, 16);
    column->addWidget(m_noLines);
    m_add = new KitButton(t.addLine,
                          {.kind = KitButton::Kind::Outlined,
                           .label = rgba(palette::officeText),
                           .outline = rgba(palette::officeOutline),
                           .minHeight = 52,
                           .fontPx = 15,
                           .icon = icon::add},
                          page);
    m_add->setObjectName(QStringLiteral("stockDocumentAdd"));
    QPointer<StockDocumentScreen> self(this);
    connect(m_add, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->addLine();
    });
    column->addWidget(m_add);
    column->addStretch(1);
    // Last, as it ends in follow(), which touches the type buttons, the panel, the empty note and
    // the add button.
    fillLines();
}

StockDocumentScreen::~StockDocumentScreen()
{
    // A posting under way ends after the line in flight.
    m_document->stop();
}

QCoro::Task<bool> StockDocumentScreen::open(QPointer<QWidget> context, ServiceClient api, RosterUser user,
                                            QList<StockLevel> items)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return false;
    auto *page = new StockDocumentScreen(std::move(api), std::move(user), std::move(items));
    // Held before the push, since the page may be deleted when it returns while its posting goes
    // on.
    const std::shared_ptr<StockDocument> document = page->m_document;
    const std::optional<bool> posted = co_await navigator->push<bool>(page);
    // Left while a line was on its way: whether it was taken decides.
    co_await settled(document);
    // A page left without a result still counts once a line was taken: left after two of three
    // lines, taken() is 2 and the answer is true.
    co_return posted.value_or(false) || document->taken() > 0;
}

QWidget *StockDocumentScreen::buildTypes(QWidget *page)
{
    auto *box = new QWidget(page);
    box->setObjectName(QStringLiteral("stockDocumentTypes"));
    m_typeRow = new QBoxLayout(QBoxLayout::LeftToRight, box);
    m_typeRow->setContentsMargins(0, 0, 0, 0);
    m_typeRow->setSpacing(8);
    QPointer<StockDocumentScreen> self(this);
    for (const QString &type : StockDocument::kTypes) {
        const TypeLook look = typeLook(type);
        auto *button = new StockTypeButton(look.icon, typeCaption(type), look.colour, box);
        button->setObjectName(QStringLiteral("stockDocumentType_") + type);
        connect(button, &QAbstractButton::clicked, this, [self, type] {
            if (self && self->m_document->setType(type)) {
                qCInfo(lcScreen).noquote() << "stock document: type" << type;
                self->follow();
            }
        });
        m_typeRow->addWidget(button, 1);
        // m_types has the order of kTypes; follow() pairs the two by index.
        m_types.append(button);
    }
    return box;
}

// Finds the buttons by the object name fillLines() gives them, so the two names must match; the
// order is that of the rows.
QList<QAbstractButton *> StockDocumentScreen::removeButtons() const
{
    QList<QAbstractButton *> buttons;
    for (QWidget *row : m_lineRows)
        buttons.append(row->findChild<QAbstractButton *>(QStringLiteral("stockDocumentRemove")));
    return buttons;
}

void StockDocumentScreen::fillLines()
{
    // Rows follow the lines: one appended per new line, the first dropped
    // as the service takes it, any removed where it stands.
    const QList<StockDocument::Line> &lines = m_document->lines();
    // Existing rows are not compared with their lines, only counted. With three rows and two lines
    // left the first row goes, which fits a line the service has taken; a removal elsewhere has to
    // take its own row out first, as removeLine() does.
    while (m_lineRows.size() > lines.size()) {
        QWidget *row = m_lineRows.takeFirst();
        row->hide();
        row->deleteLater();
    }
    QPointer<StockDocumentScreen> self(this);
    for (qsizetype i = m_lineRows.size(); i < lines.size(); ++i) {
        const StockDocument::Line &line = lines[i];
        auto *row = new QWidget(m_panel);
        row->setObjectName(QStringLiteral("stockDocumentLine"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(14, 10, 6, 10);
        layout->setSpacing(10);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(wrappedLabel(line.name, 15, 700, palette::officeText, row));
        if (line.expiresAt) {
            auto *dated = new QHBoxLayout;
            dated->setSpacing(4);
            dated->addWidget(iconLabel(icon::calendarToday, 14, palette::officeSecondary, row));
            dated->addWidget(
                plainLabel(fmtDay(expiryDayKey(*line.expiresAt)), 12, 400, palette::officeSecondary, row));
            dated->addStretch(1);
            texts->addLayout(dated);
        }
        layout->addLayout(texts, 1);
        // A line without a unit would end in a space, which trimmed() takes off.
        QLabel *qty = plainLabel((formatQty(line.quantity) + u' ' + line.unit).trimmed(), 15, 600,
                                 palette::officeText, row);
        qty->setObjectName(QStringLiteral("stockDocumentQty"));
        layout->addWidget(qty);
        auto *remove = new OfficeIconButton(icon::close, 18, rgba(palette::officeSecondary), 18, row);
        remove->setObjectName(QStringLiteral("stockDocumentRemove"));
        // The row is captured and its index looked up at the click, because rows above it may have
        // gone since; a row already taken out gives -1, which removeLine() ignores.
        connect(remove, &QAbstractButton::clicked, this, [self, row] {
            if (self)
                self->removeLine(self->m_lineRows.indexOf(row));
        });
        layout->addWidget(remove);
        m_panel->rows()->addWidget(row);
        m_lineRows.append(row);
    }
    follow();
}

void StockDocumentScreen::follow()
{
    const bool posting = m_document->isPosting();
    for (qsizetype i = 0; i < m_types.size(); ++i)
        m_types[i]->setSelected(StockDocument::kTypes[i] == m_document->type());
    // Locked types keep their look (the chosen one blue); they only stop reacting.
    for (StockTypeButton *button : m_types)
        button->setCursor(m_document->canChangeType() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    for (QAbstractButton *remove : removeButtons())
        remove->setEnabled(!posting);
    m_panel->setVisible(!m_document->lines().isEmpty());
    m_noLines->setVisible(m_document->lines().isEmpty());
    m_add->setEnabled(!posting);
    const bool canPost = m_document->canPost();
    // The action is set only when the guard disagrees with the document, so repeated calls leave a
    // fitting one in place.
    if (canPost != guard()->canSave()) {
        QPointer<StockDocumentScreen> self(this);
        setSaveAction(canPost ? UnsavedGuard::SaveAction([self] { return submitIfOpen(self); })
                              : UnsavedGuard::SaveAction());
    }
}

void StockDocumentScreen::resizeEvent(QResizeEvent *event)
{
    OfficeFormPage::resizeEvent(event);
    placeTypes();
}

void StockDocumentScreen::placeTypes()
{
    const QBoxLayout::Direction direction =
        width() >= kOneRowWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_typeRow->direction() != direction)
        m_typeRow->setDirection(direction);
}

// Two dialogs in a row; after each the page may have closed or the choice been cancelled, and
// either ends it without a line.
QCoro::Task<> StockDocumentScreen::addLine()
{
    if (m_document->isPosting() || m_items.isEmpty())
        co_return;
    const StockLevelsL &t = stockLevelsL();
    QPointer<StockDocumentScreen> self(this);
    const std::optional<StockLevel> item = co_await pickOption(
        this, [](const StockLevel &level) { return level.name; }, m_items, t.pickItem);
    if (!self || !item)
        co_return;
    const std::optional<StockMovementForm> form = co_await askLine(this, *item, m_document->type());
    if (!self || !form)
        co_return;
    // This overload checks isPosting() again, as a posting may have started while the dialogs were
    // open.
    addLine(*item, *form);
}

// item and type come by value, so they stay in the coroutine's frame while the dialog waits.
QCoro::Task<std::optional<StockMovementForm>> StockDocumentScreen::askLine(QWidget *context, StockLevel item,
                                                                           QString type)
{
    const StockLevelsL &t = stockLevelsL();
    StockMovementDialog::Setup setup;
    setup.title = item.name;
    setup.form.type = type;
    setup.quantityCaption = t.quantity + QStringLiteral(", ") + item.unit;
    setup.documentLine = true;
    setup.withNote = false;
    setup.saveLabel = t.save;
    const std::optional<StockMovementForm> form = co_await StockMovementDialog::open(context, setup);
    co_return form;
}

void StockDocumentScreen::addLine(const StockLevel &item, StockMovementForm form)
{
    if (m_document->isPosting() || !form.canSave(true))
        return;
    m_document->add({.productId = item.id,
                     .name = item.name,
                     .unit = item.unit,
                     .quantity = form.quantity().value_or(Decimal()),
                     .costPerUnit = form.costPerUnit(),
                     .expiresAt = form.expiry()});
    qCInfo(lcScreen).noquote() << "stock document:" << m_document->lines().size() << "lines";
    fillLines();
}

void StockDocumentScreen::removeLine(qsizetype index)
{
    if (m_document->isPosting() || index < 0 || index >= m_lineRows.size())
        return;
    // The line and its row leave together, before fillLines(). With A, B and C and B removed, both
    // lists hold A and C and their sizes agree; had B's row stayed, fillLines() would drop the
    // first one, A's.
    m_document->remove(index);
    QWidget *row = m_lineRows.takeAt(index);
    // Hidden at once but deleted later: the click that leads here comes from a button inside this
    // row.
    row->hide();
    row->deleteLater();
    fillLines();
}

QCoro::Task<> StockDocumentScreen::submit()
{
    if (!m_document->canPost())
        co_return;
    QPointer<StockDocumentScreen> self(this);
    // post() gets the shared document and not the screen, so the posting can go on when the page
    // closes; self keeps the progress callback from reaching a deleted page.
    QCoro::Task<StockDocument::Outcome> posting = StockDocument::post(m_document, m_api, m_user.id, [self] {
        if (self)
            self->fillLines();
    });
    // Before the wait, so the buttons are locked while the first line is on its way.
    follow();
    const StockDocument::Outcome outcome = co_await std::move(posting);
    if (!self)
        co_return;
    fillLines();
    const QString message = outcome.message(stockLevelsL());
    qCInfo(lcScreen).noquote() << "stock document: posted" << outcome.posted << "of" << outcome.total;
    // An incomplete posting keeps the page open, with the lines the service has not taken still
    // listed.
    if (!outcome.complete()) {
        showVelkToast(this, message, ToastKind::Error);
        co_return;
    }
    Navigator *navigator = Navigator::of(this);
    // Over what stays once the page has closed.
    showVelkToast(navigator ? static_cast<QWidget *>(navigator) : this, message, ToastKind::Success);
    if (navigator)
        navigator->popFromWith(this, true);
}

} // namespace velk::office
