/*
 * Lets a manager edit the receipt layout beside a preview, with the state held in a
 * ReceiptSettingsPage. Switches and drop-downs write through the page's set(), and its changed
 * signal leads to refresh(), which updates the controls, the logo and the preview. Text fields and
 * phrases write straight into the page's members instead, and loadTexts() fills them after a load,
 * so a refresh does not disturb the caret. The m_filling flag keeps values that refresh() puts
 * into the switches from being written back as edits. The error, loading and form views share one
 * stack, and refresh() chooses between them. Below a set width the preview moves from beside the
 * form to its top.
 */
#include "printing/ui/receipt_settings_screen.h"

#include "core/http/http.h"
#include "core/http/service_identity.h"
#include "i18n/receipt_settings_l.h"
#include "kit/cover_picture.h"
#include "kit/fonts.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_spinner.h"
#include "kit/office/settings_controls.h"
#include "kit/picture_file_picker.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/toggle_switch.h"
#include "kit/unsaved_guard.h"
#include "printing/receipt_settings_page.h"
#include "printing/ui/receipt_preview.h"
#include "sync/offline_store.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::printing {

namespace {

// The largest size of the logo picture in the form. The label around it is 8 pixels larger in both
// directions.
constexpr QSize kThumb{88, 44};
constexpr int kNarrowPreviewHeight = 460;

QLabel *sectionTitle(QWidget *parent)
{
    return plainLabel(QString(), 18, 600, palette::officeText, parent);
}

// Returns the box and hands its layout back through column. The callers pass no parent; the layout
// that later receives the box gives it one.
QWidget *sectionBox(QWidget *parent, QVBoxLayout **column)
{
    auto *box = new QWidget(parent);
    *column = new QVBoxLayout(box);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(8);
    return box;
}

// An unknown value makes findData() return -1, which leaves the box with no selection. refresh()
// relies on that to detect a language that is not in the list.
void selectValue(QComboBox *box, const QVariant &value)
{
    const int at = box->findData(value);
    box->setCurrentIndex(at);
}

} // namespace

// The page exists before buildForm() runs, because the preview is created from its layout. Loading
// starts last, when the widgets and connections that react to it are in place.
ReceiptSettingsScreen::ReceiptSettingsScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficePage(parent)
    , m_page(new ReceiptSettingsPage(OfflineStore::instance(), std::move(api), std::move(user), this))
    , m_logoPicture(new CoverPicture(this))
{
    setObjectName(QStringLiteral("receiptSettingsScreen"));
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = officeAppBar(receiptSettingsL().title, {.actions = {officeLockAction()}});
    column->addWidget(m_title);

    m_body = new QStackedWidget(inner);
    // Shown until the page has settings. The form is built at once but stays behind this view, so
    // its fields can be filled before the user sees them.
    m_loading = officeLoading(m_body);
    m_body->addWidget(m_loading);
    m_formPage = buildForm();
    m_body->addWidget(m_formPage);
    column->addWidget(m_body, 1);
    column->addWidget(officeFooterBar([this] { leave(); }));

    m_guard = new UnsavedGuard([this] { return m_page->snapshot(); },
                               [this]() -> QCoro::Task<> { co_await save(); }, inner, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_guard);

    connect(m_page, &ReceiptSettingsPage::changed, this, &ReceiptSettingsScreen::refresh);
    // The page announces when its state becomes the new baseline, and the guard then compares
    // against that. This is why save() below does not move the baseline itself.
    connect(m_page, &ReceiptSettingsPage::baselineTaken, this,
            [this] { UnsavedGuard::rebase(m_guard->child()); });
    // The logo picture can arrive long after its address was set; this refresh then draws the
    // thumbnail.
    connect(m_logoPicture, &CoverPicture::changed, this, &ReceiptSettingsScreen::refresh);
    bindTexts(this, [this] {
        m_title->setTitle(receiptSettingsL().title);
        // The order matters: retranslate() empties and refills the footer mode box, which drops
        // its selection, and refresh() selects the page's mode again.
        retranslate();
        refresh();
    });
    retranslate();
    refresh();
    // The screen is passed as a parameter, not captured. Parameters are copied into the coroutine,
    // whereas captures live in the lambda object, which is gone once this statement ends while the
    // load may still be waiting. The QPointer then tells whether the screen still exists.
    [](QPointer<ReceiptSettingsScreen> self) -> QCoro::Task<> {
        co_await self->m_page->load();
        if (self)
            self->loadTexts();
    }(this);
}

ReceiptSettingsScreen::~ReceiptSettingsScreen() = default;

// Arranges the wide form: the scrolling settings take the spare width and the preview keeps a
// fixed one. placePreview() rearranges the same widgets when the screen is narrow.
QWidget *ReceiptSettingsScreen::buildForm()
{
    auto *form = new QWidget;
    m_formLayout = new QHBoxLayout(form);
    m_formLayout->setContentsMargins(20, 20, 20, 20);
    m_formLayout->setSpacing(20);

    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(24);
    m_column->addWidget(buildHeaderSection());
    m_column->addWidget(buildBodySection());
    m_column->addWidget(buildPromoSection());
    m_save = settingsFilledButton(content);
    m_save->setObjectName(QStringLiteral("receiptSave"));
    connect(m_save, &QAbstractButton::clicked, this, [this] { save(); });
    m_column->addWidget(m_save);
    m_column->addStretch(1);
    m_scroll = verticalScroll(content, form);
    m_formLayout->addWidget(m_scroll, 3);

    m_preview = new ReceiptPreview(m_page->layout(), receiptSettingsL().preview, form);
    m_preview->setObjectName(QStringLiteral("receiptPreview"));
    m_preview->setFixedWidth(kPreviewWidth);
    m_formLayout->addWidget(m_preview);
    return form;
}

// Builds one labelled switch for a layout flag. The key serves three uses: it names the widget
// ("showCashier" gives "switch_showCashier"), it is the key given to set(), and refresh() reads
// the flag by it. The labels are handed back so that retranslate() can set them; a null subtitle
// leaves out the second line.
QWidget *ReceiptSettingsScreen::switchRow(const char *key, QLabel **label, QLabel **subtitle)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    *label = wrappedLabel(QString(), 15, 400, palette::officeText, row);
    texts->addWidget(*label);
    if (subtitle) {
        *subtitle = wrappedLabel(QString(), 13, 400, palette::officeSecondary, row);
        texts->addWidget(*subtitle);
    }
    layout->addLayout(texts, 1);
    auto *toggle = new ToggleSwitch(true, row);
    toggle->setObjectName(QStringLiteral("switch_") + QLatin1String(key));
    // Setting a switch from code also emits toggled, so m_filling separates a refresh from a
    // user's click. The lambda keeps the key as a pointer, not a copy, so callers must pass a
    // string that outlives the switch, such as a literal.
    connect(toggle, &QAbstractButton::toggled, this, [this, key](bool on) {
        if (!m_filling)
            m_page->set(key, on);
    });
    layout->addWidget(toggle, 0, Qt::AlignVCenter);
    // refresh() goes through this list, so a switch registered here follows its flag without
    // further code.
    m_switches.append({key, toggle});
    return row;
}

QComboBox *ReceiptSettingsScreen::dropDown(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    kit::setFont(box, 15);
    box->setMinimumHeight(44);
    // Button and ButtonText colour the closed box, Base and Text its popup list. Setting one pair
    // alone could leave the other in the system's colours.
    QPalette p = box->palette();
    p.setColor(QPalette::Button, rgba(palette::officeSurface));
    p.setColor(QPalette::ButtonText, rgba(palette::officeText));
    p.setColor(QPalette::Base, rgba(palette::officeSurface));
    p.setColor(QPalette::Text, rgba(palette::officeText));
    box->setPalette(p);
    return box;
}

QWidget *ReceiptSettingsScreen::buildHeaderSection()
{
    QVBoxLayout *col = nullptr;
    QWidget *box = sectionBox(nullptr, &col);
    m_headerSection = sectionTitle(box);
    col->addWidget(m_headerSection);
    QLabel *showLogo = nullptr;
    col->addWidget(switchRow("showLogo", &showLogo));
    // retranslate() finds this label at index 0, so it has to stay the first one appended.
    m_switchLabels.append(showLogo);

    // The logo controls share one widget so that refresh() can hide them together when the logo
    // switch is off.
    m_logoBlock = new QWidget(box);
    auto *logoCol = new QVBoxLayout(m_logoBlock);
    logoCol->setContentsMargins(0, 0, 0, 0);
    logoCol->setSpacing(6);
    m_logoCaption = settingsCaption(m_logoBlock);
    logoCol->addWidget(m_logoCaption);
    auto *logoRow = new QHBoxLayout;
    logoRow->setSpacing(12);
    m_logoThumb = new QLabel(m_logoBlock);
    m_logoThumb->setObjectName(QStringLiteral("logoThumb"));
    // The label comes to 96 by 52 pixels, which leaves at least 4 pixels of white around a picture
    // scaled to fit 88 by 44.
    m_logoThumb->setFixedSize(kThumb + QSize(8, 8));
    m_logoThumb->setAlignment(Qt::AlignCenter);
    m_logoThumb->setStyleSheet(QStringLiteral("background: white; border-radius: 8px;"));
    logoRow->addWidget(m_logoThumb);
    m_upload = settingsOutlinedButton(m_logoBlock);
    m_upload->setObjectName(QStringLiteral("logoUpload"));
    connect(m_upload, &QAbstractButton::clicked, this, [this] { upload(); });
    logoRow->addWidget(m_upload);
    m_removeLogo = settingsOutlinedButton(m_logoBlock);
    m_removeLogo->setObjectName(QStringLiteral("logoRemove"));
    connect(m_removeLogo, &QAbstractButton::clicked, this, [this] { m_page->removeLogo(); });
    logoRow->addWidget(m_removeLogo);
    logoRow->addStretch(1);
    logoCol->addLayout(logoRow);
    m_logoHint = wrappedLabel(QString(), 13, 400, palette::officeSecondary, m_logoBlock);
    logoCol->addWidget(m_logoHint);
    col->addWidget(m_logoBlock);

    col->addWidget(switchRow("showName", &m_showNameLabel, &m_showNameHint));

    m_headerTextCaption = settingsCaption(box);
    col->addWidget(m_headerTextCaption);
    m_headerText = settingsTextEdit(QString(), 3, box);
    m_headerText->setObjectName(QStringLiteral("headerText"));
    // Typing goes directly into the page's texts without set(), so this handler does not call for
    // a refresh. The other text fields on this screen work in the same way.
    connect(m_headerText, &QPlainTextEdit::textChanged, this,
            [this] { m_page->texts.headerText = m_headerText->toPlainText(); });
    col->addWidget(m_headerText);

    m_legalNameCaption = settingsCaption(box);
    col->addWidget(m_legalNameCaption);
    m_legalName = settingsLineEdit(QString(), box);
    m_legalName->setObjectName(QStringLiteral("legalName"));
    connect(m_legalName, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_page->texts.legalName = t; });
    col->addWidget(settingsFieldWithClear(m_legalName, box));

    m_innCaption = settingsCaption(box);
    col->addWidget(m_innCaption);
    m_inn = settingsLineEdit(QString(), box);
    m_inn->setObjectName(QStringLiteral("inn"));
    m_inn->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_inn, &QLineEdit::textChanged, this, [this](const QString &t) { m_page->texts.inn = t; });
    col->addWidget(settingsFieldWithClear(m_inn, box));
    return box;
}

// Language and tax rate are choices with fixed values; the remaining settings here are plain
// flags. Captions stay empty until retranslate() runs.
QWidget *ReceiptSettingsScreen::buildBodySection()
{
    QVBoxLayout *col = nullptr;
    QWidget *box = sectionBox(nullptr, &col);
    m_bodySection = sectionTitle(box);
    col->addWidget(m_bodySection);

    m_languageCaption = settingsCaption(box);
    col->addWidget(m_languageCaption);
    m_language = dropDown(box);
    m_language->setObjectName(QStringLiteral("language"));
    // Languages are listed under their own names, so they need no translation and are added once.
    // The code beside a name is what the page stores.
    m_language->addItem(QStringLiteral("Русский"), QStringLiteral("ru"));
    m_language->addItem(QStringLiteral("O'zbekcha"), QStringLiteral("uz"));
    m_language->addItem(QStringLiteral("English"), QStringLiteral("en"));
    // activated is emitted for a user's choice and not for setCurrentIndex(), so refresh() can
    // change the selection without writing to the page. The other drop-downs use it for the same
    // reason.
    connect(m_language, &QComboBox::activated, this,
            [this](int at) { m_page->set("language", m_language->itemData(at).toString()); });
    col->addWidget(m_language);

    m_vatCaption = settingsCaption(box);
    col->addWidget(m_vatCaption);
    // Left without items here: refresh() builds the list, since it depends on the current rate as
    // well as on the language.
    m_vat = dropDown(box);
    m_vat->setObjectName(QStringLiteral("vat"));
    connect(m_vat, &QComboBox::activated, this,
            [this](int at) { m_page->set("vatPercent", m_vat->itemData(at).toInt()); });
    col->addWidget(m_vat);

    col->addWidget(switchRow("showOrderNumber", &m_orderNumberLabel));
    col->addWidget(switchRow("showCashier", &m_cashierLabel));
    col->addWidget(switchRow("showItemCodes", &m_itemCodesLabel));
    col->addWidget(switchRow("showReviewQr", &m_reviewQrLabel));
    return box;
}

QWidget *ReceiptSettingsScreen::buildPromoSection()
{
    QVBoxLayout *col = nullptr;
    QWidget *box = sectionBox(nullptr, &col);
    m_promoSection = sectionTitle(box);
    col->addWidget(m_promoSection);

    m_promoQrCaption = settingsCaption(box);
    col->addWidget(m_promoQrCaption);
    m_promoQrUrl = settingsLineEdit(QString(), box);
    m_promoQrUrl->setObjectName(QStringLiteral("promoQrUrl"));
    connect(m_promoQrUrl, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_page->texts.promoQrUrl = t; });
    col->addWidget(settingsFieldWithClear(m_promoQrUrl, box));

    m_promoQrTextCaption = settingsCaption(box);
    col->addWidget(m_promoQrTextCaption);
    m_promoQrText = settingsTextEdit(QString(), 2, box);
    m_promoQrText->setObjectName(QStringLiteral("promoQrText"));
    connect(m_promoQrText, &QPlainTextEdit::textChanged, this,
            [this] { m_page->texts.promoQrText = m_promoQrText->toPlainText(); });
    col->addWidget(m_promoQrText);

    m_footerModeCaption = settingsCaption(box);
    col->addWidget(m_footerModeCaption);
    // Its items are translated, so retranslate() adds them. The stored values are "single" and
    // "random".
    m_footerMode = dropDown(box);
    m_footerMode->setObjectName(QStringLiteral("footerMode"));
    connect(m_footerMode, &QComboBox::activated, this,
            [this](int at) { m_page->set("footerMode", m_footerMode->itemData(at).toString()); });
    col->addWidget(m_footerMode);

    // One of two alternative blocks. This one holds the single footer text and the next one the
    // list of phrases; refresh() shows the one the footer mode calls for. The hidden block keeps
    // its contents.
    m_singleBlock = new QWidget(box);
    auto *single = new QVBoxLayout(m_singleBlock);
    single->setContentsMargins(0, 0, 0, 0);
    single->setSpacing(8);
    m_footerTextCaption = settingsCaption(m_singleBlock);
    single->addWidget(m_footerTextCaption);
    m_footerText = settingsTextEdit(QString(), 2, m_singleBlock);
    m_footerText->setObjectName(QStringLiteral("footerText"));
    connect(m_footerText, &QPlainTextEdit::textChanged, this,
            [this] { m_page->texts.footerText = m_footerText->toPlainText(); });
    single->addWidget(m_footerText);
    col->addWidget(m_singleBlock);

    m_randomBlock = new QWidget(box);
    auto *random = new QVBoxLayout(m_randomBlock);
    random->setContentsMargins(0, 0, 0, 0);
    random->setSpacing(8);
    m_phrasesCaption = settingsCaption(m_randomBlock);
    random->addWidget(m_phrasesCaption);
    // Phrase rows have a layout of their own, so rebuildPhrases() can empty it without touching
    // the caption, the empty note or the add button.
    m_phraseRows = new QVBoxLayout;
    m_phraseRows->setSpacing(8);
    random->addLayout(m_phraseRows);
    m_phrasesEmpty = wrappedLabel(QString(), 14, 400, palette::officeSecondary, m_randomBlock);
    m_phrasesEmpty->setObjectName(QStringLiteral("phrasesEmpty"));
    random->addWidget(m_phrasesEmpty);
    m_addPhrase = settingsOutlinedButton(m_randomBlock);
    m_addPhrase->setObjectName(QStringLiteral("addPhrase"));
    connect(m_addPhrase, &QAbstractButton::clicked, this, [this] {
        // The page's list changes first and the rows are then built from it, so the list remains
        // the source for what is shown.
        m_page->addPhrase();
        rebuildPhrases();
    });
    random->addWidget(m_addPhrase);
    col->addWidget(m_randomBlock);
    return box;
}

// Replaces the rows with new ones made from the page's phrases. It runs after a load and when a
// phrase is added or removed, but not while typing, because new editors would lose the focus and
// the caret.
void ReceiptSettingsScreen::rebuildPhrases()
{
    while (QLayoutItem *item = m_phraseRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These pointers belonged to the rows just removed and must not be searched any more. The loop
    // below refills the list.
    m_phraseEdits.clear();
    const ReceiptSettingsL &t = receiptSettingsL();
    for (int i = 0; i < m_page->phrases.size(); ++i) {
        auto *row = new QWidget(m_randomBlock);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *edit = settingsTextEdit(t.phraseHint, 2, row);
        edit->setObjectName(QStringLiteral("phrase"));
        // Filled before the signal is connected, so the initial text is not reported as typing.
        edit->setPlainText(m_page->phrases[i]);
        // Row positions are found at the time of typing through m_phraseEdits, which has the same
        // order as the page's phrases. An editor that is not found gives -1, and the range check
        // then leaves the phrases alone.
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
            const int at = int(m_phraseEdits.indexOf(edit));
            if (at >= 0 && at < m_page->phrases.size())
                m_page->phrases[at] = edit->toPlainText();
        });
        layout->addWidget(edit, 1);
        auto *remove = new KitButton(t.deletePhrase,
                                     {.kind = KitButton::Kind::Text, .label = rgba(palette::error)}, row);
        remove->setObjectName(QStringLiteral("deletePhrase"));
        connect(remove, &QAbstractButton::clicked, this, [this, edit] {
            m_page->removePhrase(int(m_phraseEdits.indexOf(edit)));
            rebuildPhrases();
        });
        layout->addWidget(remove, 0, Qt::AlignTop);
        m_phraseRows->addWidget(row);
        // Appended in loop order, so index i here and in the page's phrases means the same phrase.
        // The handlers above depend on this.
        m_phraseEdits.append(edit);
    }
    // Updates what depends on the number of phrases, such as the note for an empty list.
    refresh();
}

// Copies the page's texts into the fields. This is kept apart from refresh(), which runs on many
// changes and would otherwise reset the caret in a field being edited.
void ReceiptSettingsScreen::loadTexts()
{
    m_filling = true;
    // A copy, because filling a field triggers its handler, which writes to the page's texts while
    // they are being read here.
    const ReceiptSettingsPage::Texts texts = m_page->texts;
    m_headerText->setPlainText(texts.headerText);
    m_legalName->setText(texts.legalName);
    m_inn->setText(texts.inn);
    m_promoQrUrl->setText(texts.promoQrUrl);
    m_promoQrText->setPlainText(texts.promoQrText);
    m_footerText->setPlainText(texts.footerText);
    m_filling = false;
    rebuildPhrases();
}

// Sets the texts that depend on the language alone. Tax items, the save button and the preview
// title also depend on state and are left to refresh(), which the callers run next.
void ReceiptSettingsScreen::retranslate()
{
    const ReceiptSettingsL &t = receiptSettingsL();
    m_headerSection->setText(t.headerSection);
    m_switchLabels.value(0)->setText(t.showLogoSwitch);
    m_logoCaption->setText(t.logoCaption);
    m_upload->setText(t.upload);
    m_removeLogo->setText(t.removeLogo);
    m_logoHint->setText(t.logoHint);
    m_showNameLabel->setText(t.showNameSwitch);
    m_showNameHint->setText(t.showNameHint);
    m_headerTextCaption->setText(t.headerTextCaption);
    m_headerText->setPlaceholderText(t.headerTextHint);
    m_legalNameCaption->setText(t.legalNameCaption);
    m_innCaption->setText(t.innCaption);
    m_bodySection->setText(t.bodySection);
    m_languageCaption->setText(t.languageCaption);
    m_vatCaption->setText(t.vatCaption);
    m_orderNumberLabel->setText(t.orderNumberSwitch);
    m_cashierLabel->setText(t.cashierSwitch);
    m_itemCodesLabel->setText(t.itemCodesSwitch);
    m_reviewQrLabel->setText(t.reviewQrSwitch);
    m_promoSection->setText(t.promoSection);
    m_promoQrCaption->setText(t.promoQrCaption);
    m_promoQrUrl->setPlaceholderText(t.promoQrHint);
    m_promoQrTextCaption->setText(t.promoQrTextCaption);
    m_footerModeCaption->setText(t.footerModeCaption);
    // Translated items cannot stay across a language change, so the list is built anew. The
    // selection is lost with it until refresh() restores it from the page.
    m_footerMode->clear();
    m_footerMode->addItem(t.footerSingle, QStringLiteral("single"));
    m_footerMode->addItem(t.footerRandom, QStringLiteral("random"));
    m_footerTextCaption->setText(t.footerTextCaption);
    m_footerText->setPlaceholderText(t.footerTextHint);
    m_phrasesCaption->setText(t.phrases);
    m_phrasesEmpty->setText(t.phrasesEmpty);
    m_addPhrase->setText(QStringLiteral("+ ") + t.addPhrase);
    for (QPlainTextEdit *edit : std::as_const(m_phraseEdits))
        edit->setPlaceholderText(t.phraseHint);
}

// Chooses the view first: an error comes before everything else, then loading while there are no
// settings, then the form. The first two return early, so the controls are set only when there are
// settings to show.
void ReceiptSettingsScreen::refresh()
{
    const ReceiptSettingsL &t = receiptSettingsL();
    if (const std::optional<QString> &error = m_page->error()) {
        const bool retry = m_page->canRetry();
        // The panel is kept while its message and the presence of a retry button still fit, and is
        // replaced otherwise. Repeated refreshes with the same error therefore build nothing new.
        if (!m_errorPanel || m_errorText->text() != *error || bool(m_retry) != retry) {
            if (m_errorPanel) {
                m_body->removeWidget(m_errorPanel);
                // Deletion is deferred because this refresh may have been caused by a click on the
                // panel's own retry button, whose handler would then still be running.
                m_errorPanel->deleteLater();
            }
            auto *panel = new OfficeLoadError(*error,
                                              retry ? std::function<void()>([this] {
                                                  // As in the constructor, the screen is a parameter
                                                  // so that it lives in the coroutine. The fields are
                                                  // filled again after the new load because the texts
                                                  // may have changed.
                                                  [](QPointer<ReceiptSettingsScreen> self) -> QCoro::Task<> {
                                                      co_await self->m_page->load();
                                                      if (self)
                                                          self->loadTexts();
                                                  }(this);
                                              })
                                                    : std::function<void()>(),
                                              m_body);
            panel->setObjectName(QStringLiteral("receiptLoadError"));
            m_errorPanel = panel;
            // Kept so that the next refresh can compare the displayed message with the current
            // one.
            m_errorText = panel->findChild<QLabel *>(QStringLiteral("loadErrorMessage"));
            m_retry = panel->retryButton();
            m_body->addWidget(panel);
        }
        m_body->setCurrentWidget(m_errorPanel);
        return;
    }
    if (!m_page->settings()) {
        m_body->setCurrentWidget(m_loading);
        return;
    }
    m_body->setCurrentWidget(m_formPage);

    // From here to the reset below, switch signals come from code. Without the flag, setting a
    // switch would pass its value back to the page as a user's change.
    m_filling = true;
    for (const auto &[key, toggle] : std::as_const(m_switches))
        toggle->setChecked(m_page->flag(key));
    selectValue(m_language, m_page->language());
    // A language missing from the list is displayed as Russian. The page's own value stays as it
    // is, because setting the index from code does not emit activated.
    if (m_language->currentIndex() < 0)
        selectValue(m_language, QStringLiteral("ru"));
    // A rate this page does not offer is shown as it is, never changed
    // behind the manager's back.
    const int vat = m_page->vatPercent();
    // The list is rebuilt because its last item depends on the rate. A rate of 15 gives 12%, no
    // tax and 15%, with the last selected; a rate of 0 gives the two standard items with the
    // second selected.
    m_vat->clear();
    m_vat->addItem(QStringLiteral("12%"), 12);
    m_vat->addItem(t.noVat, 0);
    if (vat != 12 && vat != 0)
        m_vat->addItem(QString::number(vat) + u'%', vat);
    selectValue(m_vat, vat);
    selectValue(m_footerMode, m_page->footerMode());
    m_filling = false;

    m_logoBlock->setVisible(m_page->flag("showLogo"));
    m_upload->setEnabled(!m_page->isBusy());
    m_removeLogo->setVisible(m_page->hasOwnLogo());
    m_removeLogo->setEnabled(!m_page->isBusy());
    const std::optional<QString> logo = m_page->logoAddress(velkHttp().identity().base());
    m_logoPicture->setUrl(logo.value_or(QString()));
    const QImage &picture = m_logoPicture->image();
    // An address alone is not enough, as the picture may not have arrived yet; without an address,
    // no picture may remain. Scaling keeps the proportions: a 400 by 100 logo becomes 88 by 22.
    if (logo && !picture.isNull())
        m_logoThumb->setPixmap(
            QPixmap::fromImage(picture.scaled(kThumb, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    else
        m_logoThumb->clear();

    const bool random = m_page->footerMode() == u"random";
    m_singleBlock->setVisible(!random);
    m_randomBlock->setVisible(random);
    m_phrasesEmpty->setVisible(m_page->phrases.isEmpty());

    // Busy takes precedence over saved, so a new save of an already saved page still shows that it
    // is in progress.
    m_save->setText(m_page->isBusy() ? t.saving : m_page->isSaved() ? t.saved : t.save);
    m_save->setEnabled(!m_page->isBusy());
    // Brings the preview up to date with the page's layout, which is how a switch or drop-down
    // change becomes visible there.
    m_preview->setData(m_page->layout(), t.preview);
}

// A returned text describes a failure and becomes a toast. Success needs no toast, as the button
// label set in refresh() shows the saved state.
QCoro::Task<> ReceiptSettingsScreen::save()
{
    QPointer self(this);
    const std::optional<QString> failure = co_await m_page->save();
    if (self && failure)
        showVelkToast(this, *failure, ToastKind::Error);
}

QCoro::Task<> ReceiptSettingsScreen::upload()
{
    // Without settings there is no layout to attach a logo to, and a busy page must finish first.
    // Both are checked before the file picker opens.
    if (!m_page->settings() || m_page->isBusy())
        co_return;
    QPointer self(this);
    const std::optional<PickedPicture> picked = co_await pickPictureFile(this);
    // The picker can stay open for a long time: the screen may have been closed meanwhile, or the
    // user may have chosen nothing.
    if (!self || !picked)
        co_return;
    const std::optional<QString> failure = co_await m_page->uploadLogo(picked->bytes, picked->name);
    if (self && failure)
        showVelkToast(this, *failure, ToastKind::Error);
}

// Moves the one preview widget between two places instead of keeping two, so its contents carry
// over.
void ReceiptSettingsScreen::placePreview()
{
    const bool wide = width() >= kWideFrom;
    // Resizing sends many events, and the layouts need to change only when the width crosses the
    // limit.
    if (wide == m_wide)
        return;
    m_wide = wide;
    if (wide) {
        m_column->removeWidget(m_preview);
        // Undoes the fixed height of the narrow arrangement. A fixed size sets both the minimum
        // and the maximum, so both are released before the preview can fill the height beside the
        // form.
        m_preview->setMinimumHeight(0);
        m_preview->setMaximumHeight(QWIDGETSIZE_MAX);
        m_preview->setFixedWidth(kPreviewWidth);
        m_formLayout->addWidget(m_preview);
    } else {
        m_formLayout->removeWidget(m_preview);
        // The same release for the width: otherwise the preview would keep its side-panel width
        // inside the column.
        m_preview->setMinimumWidth(0);
        m_preview->setMaximumWidth(QWIDGETSIZE_MAX);
        m_preview->setFixedHeight(kNarrowPreviewHeight);
        // Index 0 puts it above the header section, within the scroll area, so it scrolls along
        // with the settings.
        m_column->insertWidget(0, m_preview);
    }
}

void ReceiptSettingsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width is known here, both for the first layout and after the window changes, so this is
    // where the arrangement is decided.
    placePreview();
}

} // namespace velk::printing
