#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"
#include "ui/shown_toast.h"

#include "displays/pickup_board_settings_state.h"
#include "displays/ui/board_colour_field.h"
#include "displays/ui/pickup_board_settings_form.h"
#include "displays/ui/pickup_board_settings_screen.h"
#include "displays/ui/pickup_board_view.h"
#include "kit/kit_button.h"
#include "kit/links/link_row.h"
#include "kit/new_sound_player.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_load_error.h"
#include "kit/paper/qr_view.h"
#include "kit/picture_file_picker.h"
#include "kit/toggle_switch.h"
#include "kit/unsaved_guard.h"
#include "platform/clock.h"
#include "platform/sound_player.h"
#include "standin.h"
#include "sync/lenient_json.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::displays;
using namespace velk::platform;
using namespace Qt::StringLiterals;

namespace {

const QString kBoardPath = u"/api/pos/loc-center/board"_s;
const QString kSoundPath = u"/api/pos/loc-center/board/sound"_s;
// The two rights act separately: settings.manage opens the form, and locations.manage adds the
// location selector to it but opens nothing by itself.
const QStringList kBoardRights{u"settings.manage"_s, u"locations.manage"_s};

// The file dialog answered by the test: the path it holds, or none.
class BoardSoundPicker final : public PictureFilePicker
{
public:
    // No value stands for a cancelled dialog, which is also the state a new picker starts in.
    std::optional<QString> path;
    // Lets a test wait until the dialog was opened even when a cancel leaves nothing else to see.
    int asked = 0;

    QCoro::Task<std::optional<QString>> pick(QWidget *, QStringList) override
    {
        ++asked;
        // A copy: the member stays the answer of the next pick too.
        const std::optional<QString> answer = path;
        co_return answer;
    }
};

// The board settings page over a first page, on the test clock, against the
// stand-in; its sounds go to a recording player.
struct ShownBoardSettings
{
    TestClock clock;
    standin::StandIn service;
    std::unique_ptr<StartedLocation> location;
    std::unique_ptr<velktest::ShownPage<PickupBoardSettingsScreen>> shown;
    // Turns null when the page is deleted, which is how a test sees that the page was left.
    QPointer<PickupBoardSettingsScreen> screen;

    // The order matters: the clock and the player maker are in place before the page exists, and
    // the seed changes the board before the page first loads it. If the service cannot listen,
    // screen stays null and loaded() stays false.
    explicit ShownBoardSettings(const QStringList &permissions = kBoardRights,
                                const std::function<void(standin::StandIn &)> &seed = {},
                                QSize size = {1280, 800})
    {
        Clock::setInstance(&clock);
        setSoundPlayerMaker([] { return std::make_unique<RecordingSoundPlayer>(); });
        if (!service.listen())
            return;
        if (seed)
            seed(service);
        location = std::make_unique<StartedLocation>(service, u"loc-center"_s);
        // The role is the owner's in every test, yet access follows the permission list: with
        // locations.manage alone this same user is refused.
        const RosterUser owner{
            .id = u"u-owner"_s, .name = u"Азиза Каримова"_s, .role = u"owner"_s, .permissions = permissions};
        screen = new PickupBoardSettingsScreen(ServiceClient(u"loc-center"_s), owner);
        shown = std::make_unique<velktest::ShownPage<PickupBoardSettingsScreen>>(screen, size);
    }

    // The page goes first and the location next, while the service, the clock and the player maker
    // they may use are still there. The clock's instance is cleared before the clock member itself
    // is destroyed.
    ~ShownBoardSettings()
    {
        shown.reset();
        location.reset();
        setSoundPlayerMaker({});
        Clock::setInstance(nullptr);
    }

    // The null check comes first, so this may be polled after a failed start or after the page was
    // left; form() and sounds() have no such check.
    bool loaded() const { return screen && screen->showing() == u"form" && !screen->state().busy(); }
    PickupBoardSettingsForm *form() const { return screen->form(); }
    // A copy of the first board's settings as the service holds them now; call it again after a
    // save to see the new values.
    Json stored() { return service.state()["boards"][0]["settings"]; }
    // The cast is right only because the constructor installed a maker of RecordingSoundPlayer
    // before the page was made.
    RecordingSoundPlayer *sounds() const { return static_cast<RecordingSoundPlayer *>(screen->audio()); }
};

// What zbarimg reads from the QR code as drawn.
QString readQr(QrView *view)
{
    // The code is drawn 40 px in from each edge of a white image 80 px larger, because a QR reader
    // needs a quiet margin around it.
    QImage image(view->size() + QSize(80, 80), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is saved.
        QPainter painter(&image);
        view->render(&painter, QPoint(40, 40));
    }
    const QString zbarimg = QStandardPaths::findExecutable(u"zbarimg"_s);
    if (zbarimg.isEmpty())
        return u"<no zbarimg>"_s;
    QTemporaryDir dir;
    const QString file = dir.filePath(u"qr.png"_s);
    image.save(file, "PNG");
    QProcess reader;
    // With --raw the output is the content alone, without the code type in front; the line end
    // after it is trimmed below.
    reader.start(zbarimg, {u"--quiet"_s, u"--raw"_s, file});
    if (!reader.waitForFinished(30000))
        return u"<zbarimg did not finish>"_s;
    return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
}

// A short sound file of the test's own.
QString soundFile(QTemporaryDir &dir, const QString &name, qint64 size = 64)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(size, 'w'));
    return file.fileName();
}

} // namespace

// The pickup board settings page as a manager uses it, against the stand-in
// on loopback: who sees what, the television link, typing into the preview,
// leaving with edits, and the controls of its two cards.
class PickupBoardSettingsScreenTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, also when a check ended it
    // early. The pickers are locals of the tests, so a pointer left here would dangle in the next
    // one.
    void cleanup() { PictureFilePicker::setInstance(nullptr); }

    // "asked" is the number of GET requests for the board: without settings.manage the page shows
    // its error without sending one.
    void opening_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("showing");
        QTest::addColumn<bool>("selector");
        QTest::addColumn<int>("asked");
        QTest::newRow("no right: the role's text, no retry, nothing asked")
            << QStringList{u"locations.manage"_s} << u"error"_s << false << 0;
        QTest::newRow("settings only: no selector")
            << QStringList{u"settings.manage"_s} << u"form"_s << false << 1;
        QTest::newRow("both rights, two locations: the selector")
            << QStringList{u"settings.manage"_s, u"locations.manage"_s} << u"form"_s << true << 1;
    }
    void opening()
    {
        QFETCH(QStringList, permissions);
        QFETCH(QString, showing);
        QFETCH(bool, selector);
        QFETCH(int, asked);
        ShownBoardSettings shown(permissions);
        QTRY_COMPARE(shown.screen->showing(), showing);
        // Waiting for the page to be idle first makes the request count below final, which matters
        // most for the row that expects 0.
        QTRY_VERIFY(!shown.screen->state().busy());
        QCOMPARE(shown.service.count("GET", kBoardPath), asked);
        QCOMPARE(shown.screen->saveButton()->isVisible(), showing == u"form");
        if (showing == u"error") {
            QCOMPARE(shown.screen->errorPanel()->message(), u"У вашей роли нет доступа к настройкам"_s);
            QVERIFY(!shown.screen->errorPanel()->retryButton());
            return;
        }
        QCOMPARE(shown.screen->locationField()->isVisible(), selector);
        if (selector) {
            QCOMPARE(shown.screen->locationBox()->count(), 2);
            QCOMPARE(shown.screen->locationBox()->currentText(), u"Велк Центр"_s);
        }
        QCOMPARE(shown.screen->preview()->readyTexts(), (QStringList{u"024"_s, u"031"_s, u"035"_s}));
        QCOMPARE(shown.screen->preview()->cookingTexts(),
                 (QStringList{u"029"_s, u"033"_s, u"038"_s, u"041"_s}));
    }

    // Without a token the link still reads "/board/" at the end, and the QR
    // code carries exactly that link.
    void emptyTokenLink()
    {
        // The seed removes the token before the page loads, so the link is the service's address,
        // "/board/" and nothing after it.
        ShownBoardSettings shown({u"settings.manage"_s}, [](standin::StandIn &service) {
            service.state()["boards"][0].erase("token");
        });
        QTRY_VERIFY(shown.loaded());
        const QString link = shown.service.baseUrl() + u"/board/"_s;
        // Compared before the QR code is read, so the link is checked even where zbarimg is
        // missing and the test skips.
        QCOMPARE(shown.screen->state().link(), link);
        const QString read = readQr(shown.screen->qr());
        if (read == u"<no zbarimg>")
            QSKIP("zbarimg is not installed");
        QCOMPARE(read, link);
    }

    // The QR code stands beside the link from a 420 px card, under it
    // narrower; the preview comes first on a narrow page.
    void narrowPage()
    {
        // The whole page is 420 px wide, so the card inside it falls below the 420 px it needs for
        // link and code side by side.
        ShownBoardSettings shown({u"settings.manage"_s}, {}, QSize(420, 800));
        QTRY_VERIFY(shown.loaded());
        QVERIFY(!shown.screen->sideBySide());
        QTRY_VERIFY(!shown.screen->linkSideBySide());
        // The widgets may have different parents, so their corners are mapped into the page before
        // the heights are compared.
        QVERIFY(shown.screen->preview()->mapTo(shown.screen, QPoint()).y() <
                shown.form()->mapTo(shown.screen, QPoint()).y());
        QVERIFY(shown.screen->qr()->mapTo(shown.screen, QPoint()).y() >
                shown.screen->linkRow()->mapTo(shown.screen, QPoint()).y());
    }

    // Typing repaints the preview and makes the page dirty; leaving then
    // asks, and choosing save leaves only once the save went through.
    void typeThenLeaveWithSave_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("saved: leaves") << 200;
        QTest::newRow("refused: stays") << 400;
    }
    void typeThenLeaveWithSave()
    {
        QFETCH(int, status);
        ShownBoardSettings shown;
        QTRY_VERIFY(shown.loaded());
        QLineEdit *ready = shown.form()->readyEdit();
        ready->setFocus();
        // With the old title selected, the typed text replaces it instead of being added to it.
        ready->selectAll();
        QTest::keyClicks(ready, u"Take it"_s);
        QCOMPARE(shown.screen->preview()->settings().readyTitle, u"Take it"_s);
        QVERIFY(shown.screen->guard()->isDirty());
        // Refused, the save gets one scripted 400 whose message must reach the toast. Otherwise
        // the service applies the save but holds its answer until releaseHeld(), which gives the
        // test a moment to look at the page while the save is under way.
        if (status != 200)
            shown.service.script(
                "POST", kBoardPath,
                {.status = status, .body = R"({"message":"Неверные настройки табло"})", .times = 1});
        else
            shown.service.script("POST", kBoardPath, {.times = 1, .applyFirst = true, .held = true});
        // With unsaved edits this brings up the question instead of leaving; the question is then
        // the navigator's top page, so its save button is looked for there.
        shown.shown->navigator->maybePop();
        QTRY_VERIFY(shown.shown->navigator->top()->findChild<QAbstractButton *>(u"unsavedSave"_s));
        shown.shown->navigator->top()->findChild<QAbstractButton *>(u"unsavedSave"_s)->click();
        QTRY_COMPARE(shown.service.count("POST", kBoardPath), 1);
        if (status == 200) {
            // Still there while the answer is held.
            QVERIFY(shown.screen);
            // Exactly 1 answer was held, so leaving sent a single save.
            QCOMPARE(shown.service.releaseHeld(), 1);
            QTRY_VERIFY(!shown.screen);
            QCOMPARE(sync::lenient::text(shown.stored(), "readyTitle"), std::optional(u"Take it"_s));
            return;
        }
        QTRY_COMPARE(velktest::shownToastText(shown.screen), u"Неверные настройки табло"_s);
        // After a refusal nothing is lost: the page is still there, still dirty, and keeps the
        // typed text, so the save can be tried again.
        QVERIFY(shown.screen);
        QVERIFY(shown.screen->guard()->isDirty());
        QCOMPARE(shown.form()->readyEdit()->text(), u"Take it"_s);
    }

    // Values the drop-down does not offer show no selection while the
    // preview uses them; a missing colour shows black; the call switched off
    // hides its seconds yet keeps them; the texts stop at 80 characters.
    void shownValues_data()
    {
        // An index of -1 is QComboBox's "no selection"; 1, 2 and 5 digits give it, while 4 digits
        // is the entry at index 2.
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("shownIndex");
        QTest::newRow("one digit") << 1 << -1;
        QTest::newRow("two digits") << 2 << -1;
        QTest::newRow("five digits") << 5 << -1;
        QTest::newRow("four digits") << 4 << 2;
    }
    void shownValues()
    {
        QFETCH(int, digits);
        QFETCH(int, shownIndex);
        // Both changes are made in the service's data before the page loads, as if the board had
        // been saved that way.
        ShownBoardSettings shown({u"settings.manage"_s}, [digits](standin::StandIn &service) {
            Json &settings = service.state()["boards"][0]["settings"];
            settings["numberDigits"] = digits;
            settings.erase("readyColor");
        });
        QTRY_VERIFY(shown.loaded());
        PickupBoardSettingsForm *form = shown.form();
        QCOMPARE(form->digitsBox()->currentIndex(), shownIndex);
        QCOMPARE(shown.screen->preview()->settings().numberDigits, digits);
        // Taken by position: index 3 has to stay the ready colour if the form's colour fields are
        // reordered.
        BoardColourField *readyColour = form->colourFields()[3];
        QCOMPARE(readyColour->shownText(), u"#000000"_s);
        QCOMPARE(readyColour->swatch(), QColor(Qt::black));
        // Field and preview differ here: the field shows black for the missing colour, while the
        // preview paints with the default from BoardSettings.
        QCOMPARE(shown.screen->preview()->settings().readyColor, BoardSettings().readyColor);
        QCOMPARE(form->readyEdit()->maxLength(), 80);
        QVERIFY(form->secondsField()->isVisible());
        form->flash()->click();
        QVERIFY(!form->secondsField()->isVisible());
        velktest::await(shown.screen->state().save());
        // The fallbacks, true here and 0 below, are not the expected values, so a key missing from
        // the saved settings fails the test instead of passing by its default.
        QCOMPARE(shown.stored().value("flash", true), false);
        QCOMPARE(shown.stored().value("flashSeconds", 0), 4);
    }

    // The sound: "Свой файл" without a file opens the picker and a cancel
    // keeps the sound; an upload is chosen, appended and played, the same
    // file twice makes two entries; deleting the chosen one falls back to
    // the chime; "Прослушать" is off for silence.
    void sounds()
    {
        // Declared before the page, so the picker outlives it.
        BoardSoundPicker picker;
        PictureFilePicker::setInstance(&picker);
        QTemporaryDir dir;
        ShownBoardSettings shown({u"settings.manage"_s});
        QTRY_VERIFY(shown.loaded());
        PickupBoardSettingsForm *form = shown.form();
        QComboBox *sound = form->soundBox();
        QCOMPARE(sound->currentText(), u"Колокольчик"_s);
        QVERIFY(!form->librarySection()->isVisible());
        // QComboBox sends activated for a user's choice and not for setCurrentIndex, so emitting
        // it plays the choice without opening the list. The picker holds no path yet, so this is
        // the cancel.
        emit sound->activated(sound->findData(u"custom"_s));
        QTRY_COMPARE(picker.asked, 1);
        QCOMPARE(sound->currentText(), u"Колокольчик"_s);
        QCOMPARE(shown.service.count("POST", kSoundPath), 0);

        picker.path = soundFile(dir, u"gong.wav"_s);
        form->uploadSoundButton()->click();
        QTRY_COMPARE(form->libraryRows().size(), 1);
        // The picker still holds the same path, so the same file goes up a second time and must
        // not be merged with the first entry.
        form->uploadSoundButton()->click();
        QTRY_COMPARE(form->libraryRows().size(), 2);
        QCOMPARE(shown.service.logFor("POST", kSoundPath).last().path, kSoundPath);
        const QList<LibrarySound> library = shown.screen->state().library();
        QCOMPARE(library.size(), 2);
        QCOMPARE(library[0].name, u"gong.wav"_s);
        QCOMPARE(sound->currentText(), u"Свой файл"_s);
        // The latest upload becomes the chosen sound, so the address in effect is that of entry 1,
        // not entry 0.
        QCOMPARE(shown.screen->state().effective().soundUrl, library[1].url);
        QVERIFY(shown.sounds());
        // Played from the service, where the upload's address points.
        QVERIFY(!shown.sounds()->played.isEmpty());
        QCOMPARE(shown.sounds()->played.last(), shown.service.baseUrl() + library[1].url);

        // Entry 1 is the chosen sound. Deleting it goes back to the chime even though the other
        // upload is still in the library.
        auto *remove = form->libraryRows()[1]->findChild<QAbstractButton *>(u"boardLibraryDelete"_s);
        remove->click();
        QTRY_COMPARE(form->libraryRows().size(), 1);
        QCOMPARE(sound->currentText(), u"Колокольчик"_s);

        QVERIFY(form->listenButton()->isEnabled());
        emit sound->activated(sound->findData(u"none"_s));
        QVERIFY(!form->listenButton()->isEnabled());
    }

    // An upload the service refuses says why; an answer without an address
    // and a file past the bound say the upload failed; nothing is chosen.
    void soundUploadFailures_data()
    {
        // "sent" counts the uploads that reached the service. A file past the bound is turned down
        // before any request, so its row expects 0.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("sent");
        // The reason stands under "error" here, while a refused save gives it under "message";
        // both have to reach the toast. The cast to qint64 is needed because Qt Test checks each
        // value against its column's type.
        QTest::newRow("refused") << 400 << QByteArray(R"({"error":"Файл слишком большой"})") << qint64(64)
                                 << u"Файл слишком большой"_s << 1;
        QTest::newRow("no address") << 200 << QByteArray("{}") << qint64(64) << u"Не удалось загрузить файл"_s
                                    << 1;
        // One byte over the bound is the smallest size that must fail. The empty body means that
        // no answer is scripted, so the status in this row is not used.
        QTest::newRow("past the bound")
            << 200 << QByteArray() << kMaxPictureFileBytes + 1 << u"Не удалось загрузить файл"_s << 0;
    }
    void soundUploadFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(qint64, size);
        QFETCH(QString, said);
        QFETCH(int, sent);
        BoardSoundPicker picker;
        PictureFilePicker::setInstance(&picker);
        QTemporaryDir dir;
        ShownBoardSettings shown({u"settings.manage"_s});
        QTRY_VERIFY(shown.loaded());
        if (!body.isEmpty())
            shown.service.script("POST", kSoundPath, {.status = status, .body = body});
        QFile big(dir.filePath(u"big.wav"_s));
        if (size > 64) {
            big.open(QIODevice::WriteOnly);
            // resize sets the length without the test building a buffer of that size in memory.
            big.resize(size);
            big.close();
            picker.path = big.fileName();
        } else {
            picker.path = soundFile(dir, u"gong.wav"_s);
        }
        shown.form()->uploadSoundButton()->click();
        // The toast marks the end of the attempt, so the count, the library and the button are
        // read only after it.
        QTRY_COMPARE(velktest::shownToastText(shown.screen), said);
        QCOMPARE(shown.service.count("POST", kSoundPath), sent);
        QVERIFY(shown.screen->state().library().isEmpty());
        QCOMPARE(shown.form()->soundBox()->currentText(), u"Колокольчик"_s);
        // The button has to be usable again after each failure, so that another file can be tried.
        QVERIFY(shown.form()->uploadSoundButton()->isEnabled());
    }
};

VELK_TEST(PickupBoardSettingsScreenTest)

#include "pickup_board_settings_screen_test.moc"
