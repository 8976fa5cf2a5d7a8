#include "await.h"
#include "installed_stores.h"
#include "office_screen_fixture.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/menu/menu.h"
#include "i18n/receipt_settings_l.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/office_load_error.h"
#include "kit/paper/slip_view.h"
#include "kit/picture_file_picker.h"
#include "kit/toast_host.h"
#include "kit/toggle_switch.h"
#include "kit/unsaved_guard.h"
#include "kit/velk_toast.h"
#include "platform/clock.h"
#include "printing/receipt_printer.h"
#include "printing/receipt_settings_page.h"
#include "printing/ui/receipt_preview.h"
#include "printing/ui/receipt_settings_screen.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/outbox_journal.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

const QString kScreenLocation = u"loc-center"_s;
const RosterUser kScreenOwner{.id = u"u-owner"_s, .name = u"Азиза"_s, .permissions = {u"settings.manage"_s}};

struct ShownReceipt : ShownOfficeScreen<ReceiptSettingsScreen>
{
    explicit ShownReceipt(const RosterUser &user = kScreenOwner, QSize size = {1280, 800})
        : ShownOfficeScreen(new ReceiptSettingsScreen(ServiceClient(kScreenLocation), user), size)
    {
        // Either outcome ends the wait, loaded settings or an error, so tests of a failed load can
        // use this fixture too. After it a test may read the widgets without waiting for the first
        // load.
        QTRY_VERIFY(screen->page()->settings() || screen->page()->error());
    }
    bool previewHasVat() const
    {
        for (const QLabel *label : screen->preview()->slipView()->findChildren<QLabel *>(u"slipText"_s)) {
            if (label->text().contains(u"НДС"_s))
                return true;
        }
        return false;
    }
    void choose(const char *box, const QVariant &value) const
    {
        QComboBox *combo = find<QComboBox>(QString::fromLatin1(box));
        const int at = combo->findData(value);
        QVERIFY(at >= 0);
        combo->setCurrentIndex(at);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so it is sent by hand.
        emit combo->activated(at);
    }
    QString saveText() const { return find<KitButton>(u"receiptSave"_s)->text(); }
};

} // namespace

// The receipt layout screen driven as a person would, against the stand-in.
class ReceiptSettingsScreenTest : public QObject
{
    Q_OBJECT

private:
    InstalledStores m_stores;
    ServedLocation m_service;
    TestClock m_clock;

    // Returns a reference into the service's live state, so a test can edit the row before the
    // screen asks for it. Rows without a locationId compare as an empty string and are passed
    // over. If none matches, qFatal() ends the whole run, which is why nothing is returned after
    // the loop.
    standin::Json &storedRow()
    {
        for (standin::Json &row : m_service->state()["receiptSettings"]) {
            if (row.value("locationId", std::string()) == kScreenLocation.toStdString())
                return row;
        }
        qFatal("no receipt settings");
    }

private Q_SLOTS:
    void initTestCase() { OutboxJournal::setFolder(m_stores.path(u"journal"_s)); }

    void init() { m_service.start(kScreenLocation); }

    void cleanup()
    {
        // Runs after a failed test as well, so the clock that saveCaptions() installs does not
        // reach the next one.
        Clock::setInstance(nullptr);
        m_service.stop();
    }

    void noAccessHasNoRetry()
    {
        ShownReceipt shown(RosterUser{.id = u"u-cashier"_s, .permissions = {u"shift.manage"_s}});
        OfficeLoadError *panel = shown.find<OfficeLoadError>(u"receiptLoadError"_s);
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->message(), receiptSettingsL().noAccess);
        QVERIFY(!panel->retryButton());
    }

    void loadErrorRetries()
    {
        // Scripted ahead of the screen because its first GET goes out while ShownReceipt is being
        // built. With times = 1 only that request gets the 503, and the one sent by the retry
        // click gets the ordinary reply.
        m_service->script("GET", u"/api/pos/loc-center/receipt"_s, {.status = 503, .body = "{}", .times = 1});
        ShownReceipt shown;
        OfficeLoadError *panel = shown.find<OfficeLoadError>(u"receiptLoadError"_s);
        QCOMPARE(panel->message(), receiptSettingsL().noConnection);
        QVERIFY(panel->retryButton());
        QTest::mouseClick(static_cast<QAbstractButton *>(panel->retryButton()), Qt::LeftButton);
        QTRY_VERIFY(shown.screen->page()->settings());
        QVERIFY(shown.find<QLineEdit>(u"legalName"_s)->isVisible());
        QCOMPARE(shown.find<QLineEdit>(u"legalName"_s)->text(), u"ООО Велк Общепит"_s);
    }

    // No stored VAT shows "12%" with VAT lines; "Без НДС" drops them, and
    // back asks the guard's question.
    void vatAndGuard()
    {
        storedRow().erase("vatPercent");
        ShownReceipt shown;
        QCOMPARE(shown.find<QComboBox>(u"vat"_s)->currentText(), u"12%"_s);
        QVERIFY(shown.previewHasVat());
        // Filling in the default must not count as an edit, or leaving an untouched screen would
        // raise the question.
        QVERIFY(!shown.screen->guard()->isDirty());
        shown.choose("vat", 0);
        QCOMPARE(shown.find<QComboBox>(u"vat"_s)->currentText(), receiptSettingsL().noVat);
        QVERIFY(!shown.previewHasVat());
        QVERIFY(shown.screen->guard()->isDirty());
        shown.navigator->maybePop();
        QTRY_VERIFY(shown.screen->guard()->isAsking());
        QVERIFY(shown.screen);
    }

    // Switches redraw the preview at once; typed text waits for the save.
    void switchesAndTexts()
    {
        ShownReceipt shown;
        ToggleSwitch *orderNumber = shown.find<ToggleSwitch>(u"switch_showOrderNumber"_s);
        QVERIFY(orderNumber->isChecked());
        QTest::mouseClick(orderNumber, Qt::LeftButton);
        QVERIFY(!shown.screen->page()->flag("showOrderNumber"));
        QCOMPARE(shown.screen->preview()->slipView()->findChildren<QLabel *>(u"slipText"_s).isEmpty(), false);
        shown.find<QLineEdit>(u"legalName"_s)->setText(u"ООО Новое"_s);
        QVERIFY(shown.screen->guard()->isDirty());
        // The guard already counts the typed name as a change although the layout still holds the
        // loaded one, so it cannot rely on the layout alone.
        QCOMPARE(shown.screen->page()->layout().legalName, u"ООО Велк Общепит"_s);
    }

    // A picture picked for the logo is uploaded and its thumbnail shows what
    // the service serves back at the logo's address.
    void uploadedLogoShowsItsThumbnail()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(u"logo.png"_s);
        QImage logo(80, 40, QImage::Format_RGB32);
        logo.fill(Qt::black);
        QVERIFY(logo.save(file, "PNG"));
        // Takes the place of the file dialog: it answers at once with the prepared path and
        // ignores both arguments.
        struct Picker : PictureFilePicker
        {
            QString file;
            QCoro::Task<std::optional<QString>> pick(QWidget *, QStringList) override { co_return file; }
        } picker;
        picker.file = file;
        PictureFilePicker::setInstance(&picker);
        // The picker lives on this stack frame while the instance pointer is global, and a failing
        // QVERIFY returns early. The guard clears the pointer on each way out, before the picker
        // is destroyed.
        const auto pickerBack = qScopeGuard([] { PictureFilePicker::setInstance(nullptr); });
        ShownReceipt shown;
        // A click toggles, so it is made only when the logo is off.
        if (!shown.screen->page()->flag("showLogo"))
            QTest::mouseClick(shown.find<ToggleSwitch>(u"switch_showLogo"_s), Qt::LeftButton);
        QLabel *thumb = shown.find<QLabel>(u"logoThumb"_s);
        QVERIFY(thumb->isVisible());
        // Empty before the upload, otherwise the wait further down would pass on an older picture.
        QVERIFY(thumb->pixmap().isNull());
        QTest::mouseClick(shown.find<QAbstractButton>(u"logoUpload"_s), Qt::LeftButton);
        QTRY_VERIFY(!thumb->pixmap().isNull());
        // Black as uploaded, not a placeholder.
        const QImage shownPicture = thumb->pixmap().toImage();
        QCOMPARE(shownPicture.pixelColor(shownPicture.rect().center()), QColor(Qt::black));
    }

    // Random mode without phrases shows the note; a phrase can be added and
    // removed.
    void phrases()
    {
        ShownReceipt shown;
        QVERIFY(!shown.find<QLabel>(u"phrasesEmpty"_s)->isVisible());
        shown.choose("footerMode", u"random"_s);
        QLabel *note = shown.find<QLabel>(u"phrasesEmpty"_s);
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), receiptSettingsL().phrasesEmpty);
        QVERIFY(!shown.find<QPlainTextEdit>(u"footerText"_s)->isVisible());
        QTest::mouseClick(shown.find<KitButton>(u"addPhrase"_s), Qt::LeftButton);
        QTRY_VERIFY(!note->isVisible());
        QPlainTextEdit *phrase = shown.find<QPlainTextEdit>(u"phrase"_s);
        QVERIFY(phrase);
        phrase->setPlainText(u"До встречи"_s);
        // Phrases go into the page as they are typed, without waiting for a save as legalName
        // does.
        QCOMPARE(shown.screen->page()->phrases, QStringList{u"До встречи"_s});
        QTest::mouseClick(shown.find<KitButton>(u"deletePhrase"_s), Qt::LeftButton);
        QVERIFY(shown.screen->page()->phrases.isEmpty());
        QTRY_VERIFY(note->isVisible());
    }

    // The save button's three captions, the saved one for 1.5 s on the clock.
    void saveCaptions()
    {
        // Installed before the screen exists, so the saved caption ends when the test advances the
        // clock and no real time has to pass.
        Clock::setInstance(&m_clock);
        ShownReceipt shown;
        const ReceiptSettingsL &t = receiptSettingsL();
        QCOMPARE(shown.saveText(), t.save);
        shown.find<QLineEdit>(u"legalName"_s)->setText(u"ООО Велк Плюс"_s);
        // The task is held unfinished, which lets the caption and the disabled button be checked
        // in the middle of a save. await() then lets the request finish.
        auto saving = shown.screen->save();
        QCOMPARE(shown.saveText(), t.saving);
        QVERIFY(!shown.find<KitButton>(u"receiptSave"_s)->isEnabled());
        velktest::await(std::move(saving));
        QCOMPARE(shown.saveText(), t.saved);
        QVERIFY(!shown.screen->guard()->isDirty());
        m_clock.advance(ReceiptSettingsPage::kSavedShownMs);
        QCOMPARE(shown.saveText(), t.save);
        // A save also updates the menu in the offline store, not just the page.
        QCOMPARE(OfflineStore::instance().menu()->receiptSettings.legalName, u"ООО Велк Плюс"_s);
    }

    void refusedSaveShowsTheText()
    {
        ShownReceipt shown;
        shown.find<QLineEdit>(u"inn"_s)->setText(u"12"_s);
        m_service->script("POST", u"/api/pos/loc-center/receipt"_s,
                          {.status = 400, .body = R"({"error":"ИНН из 9 цифр"})"});
        velktest::await(shown.screen->save());
        // The toast must show the reply's error text word for word. The typed value stays in its
        // field and the guard stays dirty, so the number can be corrected and saved again.
        QCOMPARE(shown.toast(), u"ИНН из 9 цифр"_s);
        QCOMPARE(shown.find<QLineEdit>(u"inn"_s)->text(), u"12"_s);
        QVERIFY(shown.screen->guard()->isDirty());
    }

    // The two widths sit on either side of the switch: 859 is still narrow and 860 is already
    // wide, so the bound itself belongs to the wide layout.
    void layoutSplitsAt860_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("859") << 859 << false;
        QTest::newRow("860") << 860 << true;
    }

    void layoutSplitsAt860()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        ShownReceipt shown(kScreenOwner, {width, 800});
        QCOMPARE(shown.screen->isWide(), wide);
        // Checks both directions: at 860 the preview has exactly kPreviewWidth, and at 859 it must
        // have some other width.
        QCOMPARE(shown.screen->preview()->width() == ReceiptSettingsScreen::kPreviewWidth, wide);
    }
};

VELK_TEST(ReceiptSettingsScreenTest)
#include "receipt_settings_screen_test.moc"
