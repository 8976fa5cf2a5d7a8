/*
 * Lays out the label printing screen and keeps it in step with its LabelsPage, which holds the
 * menu, the selection and the field values. Input goes one way, from the search field, list clicks
 * and number fields into the page; the page answers with `changed`, and `refresh` then redraws the
 * state from it. `retranslate` sets the fixed captions, so a language change runs both. Print,
 * generate and replace are coroutines that wait for the page and then show the toast it returns,
 * if there is one.
 */
#include "printing/ui/labels_screen.h"

#include "i18n/barcode_l.h"
#include "kit/confirm_action.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_search_field.h"
#include "kit/office/settings_controls.h"
#include "kit/paper/slip_view.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "printing/label_product_filter.h"
#include "printing/label_product_list.h"
#include "printing/labels_page.h"
#include "printing/ui/label_product_delegate.h"
#include "sync/offline_store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace velk::printing {

namespace {

// A line edit that takes digits alone, or nothing: the pattern also matches the empty text, so the
// field can be cleared. The validator is a child of the edit and is deleted with it.
QLineEdit *digitsField(QWidget *parent)
{
    QLineEdit *edit = settingsLineEdit(QString(), parent);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    return edit;
}

} // namespace

// The page is created in the initializer list because `buildList` and `buildCard` already read
// from it. Signals are connected after all widgets exist, since `refresh` and `retranslate` touch
// them without null checks.
LabelsScreen::LabelsScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficePage(parent)
    , m_page(new LabelsPage(OfflineStore::instance(), std::move(api), std::move(user), this))
{
    setObjectName(QStringLiteral("labelsScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = officeAppBar(barcodeL().title, {.actions = {officeLockAction()}});
    column->addWidget(m_title);

    auto *body = new QWidget(this);
    auto *split = new QHBoxLayout(body);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);
    m_listPanel = buildList();
    m_cardPanel = buildCard();
    // The panels are created without a parent; adding them to this layout makes them children of
    // `body`. The list gets two fifths of the stretch and the card three.
    split->addWidget(m_listPanel, 2);
    split->addWidget(m_cardPanel, 3);
    column->addWidget(body, 1);

    m_print = new BarButton(kit::icon::print, barcodeL().print, {});
    m_print->setObjectName(QStringLiteral("labelsPrint"));
    auto *footer = officeFooterBar([this] { back(); }, {.backLabel = barcodeL().back, .trailing = {m_print}});
    m_back = footer->backButton();
    column->addWidget(footer);

    OfflineStore &store = OfflineStore::instance();
    connect(&store, &OfflineStore::changed, this, [this] {
        // A null menu is passed on just when the page still holds one, so that it gets dropped.
        // Store changes that arrive before the first menu are ignored.
        if (OfflineStore::instance().menu().get() != nullptr || m_page->hasMenu())
            m_page->setMenu(OfflineStore::instance().menu());
    });
    connect(m_page, &LabelsPage::changed, this, &LabelsScreen::refresh);
    bindTexts(this, [this] {
        retranslate();
        refresh();
    });
    m_page->setMenu(store.menu());
    m_page->readPrinterWidth();
    // Many labels are built with empty text, and this first pass fills them.
    retranslate();
    refresh();
}

LabelsScreen::~LabelsScreen() = default;

QWidget *LabelsScreen::buildList()
{
    auto *panel = new QWidget;
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(16, 16, 16, 0);
    col->setSpacing(12);
    m_search = new OfficeSearchField([this](const QString &text) { m_page->setQuery(text); },
                                     barcodeL().searchHint, false, panel);
    m_search->setObjectName(QStringLiteral("labelsSearch"));
    col->addWidget(m_search);
    m_listStack = new QStackedWidget(panel);
    m_listMessage = wrappedLabel(QString(), 15, 400, palette::officeSecondary, m_listStack);
    m_listMessage->setObjectName(QStringLiteral("labelsListMessage"));
    m_listMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_listStack->addWidget(m_listMessage);
    m_list = new QListView(m_listStack);
    m_list->setObjectName(QStringLiteral("labelsList"));
    m_list->setModel(m_page->filter());
    // Valid because the delegate gives each row the same height; the view can then skip measuring
    // rows one by one.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    // The view's own selection is off: the chosen product lives in the page, and the delegate
    // highlights it by id.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette p = m_list->palette();
    p.setColor(QPalette::Base, rgba(palette::officePage));
    m_list->setPalette(p);
    m_delegate = new LabelProductDelegate(m_list);
    m_list->setItemDelegate(m_delegate);
    // The id is read through a role of the clicked index, so the row need not be mapped back from
    // the filter to the model beneath it.
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        m_page->select(index.data(LabelProductList::ProductRole).toString());
    });
    m_listStack->addWidget(m_list);
    col->addWidget(m_listStack, 1);
    return panel;
}

QWidget *LabelsScreen::buildCard()
{
    auto *panel = new QWidget;
    auto *outer = new QVBoxLayout(panel);
    outer->setContentsMargins(16, 16, 16, 16);
    // Holds two pages, the prompt to pick a product and the card itself; `refresh` switches
    // between them.
    m_cardStack = new QStackedWidget(panel);
    m_pick = wrappedLabel(QString(), 16, 400, palette::officeSecondary, m_cardStack);
    m_pick->setAlignment(Qt::AlignCenter);
    m_cardStack->addWidget(m_pick);

    m_card = new QWidget(m_cardStack);
    auto *col = new QVBoxLayout(m_card);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    m_name = wrappedLabel(QString(), 20, 600, palette::officeText, m_card);
    m_name->setObjectName(QStringLiteral("labelsName"));
    col->addWidget(m_name);

    m_noBarcodeRow = new QWidget(m_card);
    auto *noCode = new QHBoxLayout(m_noBarcodeRow);
    noCode->setContentsMargins(0, 0, 0, 0);
    m_noBarcode = wrappedLabel(QString(), 15, 400, palette::warning, m_noBarcodeRow);
    noCode->addWidget(m_noBarcode, 1);
    m_generate = settingsFilledButton(m_noBarcodeRow);
    m_generate->setObjectName(QStringLiteral("labelsGenerate"));
    connect(m_generate, &QAbstractButton::clicked, this, [this] { generate(); });
    noCode->addWidget(m_generate);
    col->addWidget(m_noBarcodeRow);
    m_replace = settingsOutlinedButton(m_card);
    m_replace->setObjectName(QStringLiteral("labelsReplace"));
    connect(m_replace, &QAbstractButton::clicked, this, [this] { replace(); });
    col->addWidget(m_replace, 0, Qt::AlignLeft);

    auto *fields = new QHBoxLayout;
    fields->setSpacing(16);
    auto *copiesCol = new QVBoxLayout;
    m_copiesCaption = settingsCaption(m_card);
    copiesCol->addWidget(m_copiesCaption);
    m_copies = digitsField(m_card);
    m_copies->setObjectName(QStringLiteral("labelsCopies"));
    // Set before the connection below, so the starting value is not sent back to the page as if it
    // had been typed. `refresh` leaves both number fields alone, which keeps it from disturbing
    // typing.
    m_copies->setText(m_page->copiesField);
    connect(m_copies, &QLineEdit::textChanged, m_page, &LabelsPage::setCopiesField);
    copiesCol->addWidget(m_copies);
    copiesCol->addStretch(1);
    fields->addLayout(copiesCol, 1);
    auto *sellByCol = new QVBoxLayout;
    m_sellByCaption = settingsCaption(m_card);
    sellByCol->addWidget(m_sellByCaption);
    m_sellBy = digitsField(m_card);
    m_sellBy->setObjectName(QStringLiteral("labelsSellBy"));
    connect(m_sellBy, &QLineEdit::textChanged, m_page, &LabelsPage::setSellByField);
    sellByCol->addWidget(m_sellBy);
    m_tooMany = wrappedLabel(QString(), 13, 400, palette::error, m_card);
    m_tooMany->setObjectName(QStringLiteral("labelsTooMany"));
    sellByCol->addWidget(m_tooMany);
    sellByCol->addStretch(1);
    fields->addLayout(sellByCol, 1);
    col->addLayout(fields);

    m_previewCaption = settingsCaption(m_card);
    col->addWidget(m_previewCaption);
    m_paper = new QWidget(m_card);
    m_paper->setObjectName(QStringLiteral("labelsPaper"));
    // A plain child widget does not paint its palette's window colour without this. Paper and ink
    // are fixed to white and black, whatever the theme.
    m_paper->setAutoFillBackground(true);
    QPalette paper = m_paper->palette();
    paper.setColor(QPalette::Window, Qt::white);
    m_paper->setPalette(paper);
    auto *paperCol = new QVBoxLayout(m_paper);
    // The 12 px on the left and right are the 24 that `refresh` takes off the preview's maximum
    // width.
    paperCol->setContentsMargins(12, 12, 12, 12);
    m_preview = new SlipView(m_paper);
    m_preview->setObjectName(QStringLiteral("labelsPreview"));
    QPalette ink = m_preview->palette();
    ink.setColor(QPalette::WindowText, Qt::black);
    ink.setColor(QPalette::Text, Qt::black);
    m_preview->setPalette(ink);
    paperCol->addWidget(m_preview);
    col->addWidget(m_paper, 0, Qt::AlignLeft);
    col->addStretch(1);
    m_cardStack->addWidget(m_card);
    outer->addWidget(m_cardStack);
    return panel;
}

// Sets just the texts that depend on the language alone. The list message, product name and
// preview also depend on the page's state and are set in `refresh`.
void LabelsScreen::retranslate()
{
    const BarcodeL &t = barcodeL();
    m_title->setTitle(t.title);
    m_print->setLabel(t.print);
    m_back->setLabel(t.back);
    m_search->editor()->setPlaceholderText(t.searchHint);
    m_pick->setText(t.pickProduct);
    m_noBarcode->setText(t.noBarcode);
    m_generate->setText(t.generate);
    m_replace->setText(t.replaceBarcode);
    m_copiesCaption->setText(t.labelCount);
    m_sellByCaption->setText(t.sellByDays);
    m_sellBy->setPlaceholderText(t.sellByEmpty);
    m_tooMany->setText(t.tooMany);
    m_previewCaption->setText(t.previewCaption);
}

// Can be called at any time after construction and repeatedly: it derives visibility, texts and
// the preview from the page and the current width, and keeps no state of its own.
void LabelsScreen::refresh()
{
    const BarcodeL &t = barcodeL();
    const std::optional<MenuProduct> &selected = m_page->selected();
    const bool wide = isWide();
    // Below 900 px one panel shows at a time: the card once a product is selected, otherwise the
    // list.
    m_listPanel->setVisible(wide || !selected);
    m_cardPanel->setVisible(wide || selected);

    // Checked before the row count, so that a missing menu gets its own message and is not
    // reported as a search without results.
    if (!m_page->hasMenu()) {
        m_listMessage->setText(t.menuNotLoaded);
        m_listStack->setCurrentWidget(m_listMessage);
    } else if (m_page->filter()->rowCount() == 0) {
        m_listMessage->setText(t.nothingFound);
        m_listStack->setCurrentWidget(m_listMessage);
    } else {
        m_listStack->setCurrentWidget(m_list);
    }
    m_delegate->setSelectedId(selected ? selected->id : QString());
    // The new id changes nothing in the model, so the view would not repaint the rows by itself.
    m_list->viewport()->update();

    // Set before the early return, so the button is also updated when nothing is selected. An
    // empty function means there is nothing to run on a tap.
    m_print->setOnTap(m_page->canPrint() ? std::function<void()>([this] { print(); })
                                         : std::function<void()>());
    if (!selected) {
        m_cardStack->setCurrentWidget(m_pick);
        return;
    }
    m_cardStack->setCurrentWidget(m_card);
    m_name->setText(selected->label());
    const bool hasCode = m_page->barcodeOfSelected().has_value();
    // A product without a code shows the warning row with the generate button, disabled while the
    // page is busy or the user may not manage codes. With a code, the replace button shows
    // instead, but just to those who may manage.
    m_noBarcodeRow->setVisible(!hasCode);
    m_generate->setEnabled(!m_page->isBusy() && m_page->canManage());
    m_replace->setVisible(hasCode && m_page->canManage());
    m_replace->setEnabled(!m_page->isBusy());
    m_tooMany->setVisible(m_page->sellByTooLarge());

    // One copy at the printer's width, made smaller when the paper would be
    // wider than the card allows.
    SlipView::Data data{.lines = m_page->lines(1), .width = m_page->paperWidth()};
    QFont style = SlipView::defaultStyle();
    // The type is fixed-width, so one digit's advance times the columns gives the paper's width.
    // With 9 px digits, 48 columns take 432 px against a room of 336, and a 15 px font shrinks to
    // floor(15 × 336 / 432) = 11. The size stops at 6 px even if the paper is then still too wide.
    const qreal across = QFontMetricsF(style).horizontalAdvance(QLatin1Char('0')) * data.width;
    const int room = kMaxPreviewWidth - 24;
    if (across > room)
        style.setPixelSize(std::max(6, int(std::floor(style.pixelSize() * room / across))));
    data.style = style;
    m_preview->setData(std::move(data));
}

void LabelsScreen::showToast(const QString &text, bool error)
{
    showVelkToast(this, text, error ? ToastKind::Error : ToastKind::Success);
}

// On a narrow screen the first step back returns from the card to the list, and the next one
// leaves. On a wide screen, where both are visible, it leaves at once.
void LabelsScreen::back()
{
    if (!isWide() && m_page->selected()) {
        m_page->clearSelection();
        return;
    }
    leave();
}

QCoro::Task<> LabelsScreen::print()
{
    // The screen can be destroyed while the page is working. The guarded pointer is then null, and
    // no member may be touched after the wait.
    QPointer self(this);
    const std::optional<LabelsPage::Toast> toast = co_await m_page->print();
    if (self && toast)
        showToast(toast->text, toast->error);
}

QCoro::Task<> LabelsScreen::generate()
{
    QPointer self(this);
    const std::optional<LabelsPage::Toast> toast = co_await m_page->generate();
    if (self && toast)
        showToast(toast->text, toast->error);
}

QCoro::Task<> LabelsScreen::replace()
{
    QPointer self(this);
    const BarcodeL &t = barcodeL();
    const ConfirmRequest question{
        .title = t.replaceTitle, .message = t.replaceBody, .confirmLabel = t.replace, .danger = true};
    const bool confirmed = co_await confirmAction(this, question);
    // `self` is tested again after each wait, here before `m_page` is read, because the screen may
    // close while the question is open.
    if (!self || !confirmed)
        co_return;
    const std::optional<LabelsPage::Toast> toast = co_await m_page->replace();
    if (self && toast)
        showToast(toast->text, toast->error);
}

// Crossing the 900 px limit changes which panels are visible, and the width is read just in
// `refresh` and `back`, so each resize has to refresh.
void LabelsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}

} // namespace velk::printing
