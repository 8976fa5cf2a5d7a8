/*
 * Declares one office screen whose form comes from separate builder methods, each returning a
 * widget, with the controls kept as member pointers so later methods can reach them. The kit and
 * page classes are only forward declared, so a source that uses their members must include their
 * own headers. save() and upload() are coroutines, so either can hand control back to the event
 * loop before its work is done.
 */
#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace velk::printing {
class ReceiptSettingsPage;
}

namespace velk::kit {
class CoverPicture;
class KitButton;
class OfficeAppBar;
class ToggleSwitch;
class UnsavedGuard;
} // namespace velk::kit

namespace velk::printing {

class ReceiptPreview;

// The office page where a manager lays out the location's receipt: the
// header, the body and the promotion and thank-you parts beside a preview
// that follows every switch and drop-down. Works online only; a save is
// followed by a sync so this device prints the new layout at once.
class ReceiptSettingsScreen : public OfficePage
{
    Q_OBJECT
public:
    // From this width the form and the preview stand side by side.
    static constexpr int kWideFrom = 860;
    // At the 860 threshold a preview this wide leaves 540 for the form, before margins and
    // spacing.
    static constexpr int kPreviewWidth = 320;

    // The client and the user arrive by value, and neither is a member declared here.
    ReceiptSettingsScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);
    ~ReceiptSettingsScreen() override;

    // These accessors lend out pointers; the caller must not delete what it gets.
    ReceiptSettingsPage *page() const { return m_page; }
    UnsavedGuard *guard() const { return m_guard; }
    ReceiptPreview *preview() const { return m_preview; }
    bool isWide() const { return m_wide; }

    QCoro::Task<> save();
    QCoro::Task<> upload();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildForm();
    QWidget *buildHeaderSection();
    QWidget *buildBodySection();
    QWidget *buildPromoSection();
    // The optional subtitle is null unless a caller passes an address, so it has to be tested
    // before anything is written through it.
    QWidget *switchRow(const char *key, QLabel **label, QLabel **subtitle = nullptr);
    QComboBox *dropDown(QWidget *parent);
    void placePreview();
    void refresh();
    void loadTexts();
    void rebuildPhrases();
    void retranslate();

    ReceiptSettingsPage *m_page = nullptr;
    UnsavedGuard *m_guard = nullptr;
    OfficeAppBar *m_title = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_errorPanel = nullptr;
    QLabel *m_errorText = nullptr;
    QWidget *m_retry = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_formPage = nullptr;
    // A QBoxLayout can be turned between a row and a column with setDirection(), without moving
    // its widgets to another layout.
    QBoxLayout *m_formLayout = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    ReceiptPreview *m_preview = nullptr;
    // Starts as wide, whatever size the first resize event then brings.
    bool m_wide = true;
    bool m_filling = false;

    // Header.
    QLabel *m_headerSection = nullptr;
    // Only the key's pointer is stored, not its text, so each key must outlive the screen, as a
    // string literal does.
    QList<QPair<const char *, ToggleSwitch *>> m_switches;
    QList<QLabel *> m_switchLabels;
    QWidget *m_logoBlock = nullptr;
    QLabel *m_logoCaption = nullptr;
    QLabel *m_logoThumb = nullptr;
    CoverPicture *m_logoPicture = nullptr;
    KitButton *m_upload = nullptr;
    KitButton *m_removeLogo = nullptr;
    QLabel *m_logoHint = nullptr;
    QLabel *m_showNameLabel = nullptr;
    QLabel *m_showNameHint = nullptr;
    QLabel *m_headerTextCaption = nullptr;
    // QPlainTextEdit emits textChanged for setPlainText() as well as for typing, so a slot on that
    // signal also runs when code fills the field.
    QPlainTextEdit *m_headerText = nullptr;
    QLabel *m_legalNameCaption = nullptr;
    QLineEdit *m_legalName = nullptr;
    QLabel *m_innCaption = nullptr;
    QLineEdit *m_inn = nullptr;

    // Body.
    QLabel *m_bodySection = nullptr;
    QLabel *m_languageCaption = nullptr;
    QComboBox *m_language = nullptr;
    QLabel *m_vatCaption = nullptr;
    QComboBox *m_vat = nullptr;
    QLabel *m_orderNumberLabel = nullptr;
    QLabel *m_cashierLabel = nullptr;
    QLabel *m_itemCodesLabel = nullptr;
    QLabel *m_reviewQrLabel = nullptr;

    // Promotion and thank-you.
    QLabel *m_promoSection = nullptr;
    QLabel *m_promoQrCaption = nullptr;
    QLineEdit *m_promoQrUrl = nullptr;
    QLabel *m_promoQrTextCaption = nullptr;
    QPlainTextEdit *m_promoQrText = nullptr;
    QLabel *m_footerModeCaption = nullptr;
    QComboBox *m_footerMode = nullptr;
    QWidget *m_singleBlock = nullptr;
    QLabel *m_footerTextCaption = nullptr;
    QPlainTextEdit *m_footerText = nullptr;
    QWidget *m_randomBlock = nullptr;
    QLabel *m_phrasesCaption = nullptr;
    QVBoxLayout *m_phraseRows = nullptr;
    // Plain pointers do not clear themselves when a widget is deleted, so an edit must leave this
    // list when its row goes.
    QList<QPlainTextEdit *> m_phraseEdits;
    QLabel *m_phrasesEmpty = nullptr;
    KitButton *m_addPhrase = nullptr;

    KitButton *m_save = nullptr;
    QString m_showLogoLabelText;
};

} // namespace velk::printing
