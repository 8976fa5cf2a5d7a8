#include "board_test_ground.h"
#include "json_text.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/service/service_client.h"
#include "displays/pickup_board_settings_state.h"
#include "platform/clock.h"
#include "platform/sound_player.h"
#include "standin.h"
#include "sync/lenient_json.h"
#include "sync/offline_store.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::displays;
using namespace Qt::StringLiterals;

namespace {

RosterUser boardManager(const QStringList &permissions, const QString &role = u"manager"_s)
{
    return {.id = u"u-owner"_s, .name = u"Азиза Каримова"_s, .role = role, .permissions = permissions};
}

const QStringList kBoth{u"settings.manage"_s, u"locations.manage"_s};

QString textAt(const Json &settings, const char *key)
{
    return lenient::text(settings, key).value_or(u"<none>"_s);
}

// The status the stand-in's public board page answers for this link.
int boardPageStatus(const QString &link)
{
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(QUrl(link)));
    QSignalSpy done(reply, &QNetworkReply::finished);
    if (!done.wait(10'000))
        return -1;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

} // namespace

// The board settings page's logic against the stand-in over loopback, on
// the test clock: who sees which location, what each request names, what a
// save, a new link and a switch leave behind, and answers that arrive for a
// location no longer shown.
class PickupBoardSettingsStateTest : public QObject
{
    Q_OBJECT

    BoardTestGround m_ground;
    std::unique_ptr<PickupBoardSettingsState> m_state;
    RecordingSoundPlayer m_sounds;
    QStringList m_said;      // "! <error>" or "ok <text>"
    bool m_discard = false;  // the unsaved-changes question's answer
    int m_asked = 0;         // how often it was asked
    bool m_rotateYes = true; // the new-link question's answer
    int m_rebased = 0;

    standin::StandIn &service() { return *m_ground.service; }

    BoardSettingsSeam seam()
    {
        return {
            .confirmDiscard = [this]() -> QCoro::Task<bool> {
                ++m_asked;
                co_return m_discard;
            },
            .confirmRotate = [this]() -> QCoro::Task<bool> { co_return m_rotateYes; },
            .toast = [this](QString text, bool error) { m_said.append((error ? u"! "_s : u"ok "_s) + text); },
            .rebase = [this] { ++m_rebased; },
            .audio = [this]() -> SoundPlayer * { return &m_sounds; },
        };
    }

    PickupBoardSettingsState &open(const RosterUser &user)
    {
        m_state = std::make_unique<PickupBoardSettingsState>(
            OfflineStore::instance(), ServiceClient(BoardTestGround::location()), user, seam());
        velktest::await(m_state->load());
        return *m_state;
    }

    QList<standin::Request> boardRequests(const QByteArray &method)
    {
        return service().logFor(method, u"/api/pos/loc-center/board"_s);
    }

    Json storedBoard(const QString &location)
    {
        for (const Json &row : service().state()["boards"])
            if (lenient::text(row, "locationId") == location)
                return row;
        return Json();
    }

private slots:
    void init()
    {
        QVERIFY(m_ground.up());
        velktest::await(OfflineStore::instance().start(BoardTestGround::location()));
        m_said.clear();
        m_discard = false;
        m_asked = 0;
        m_rotateYes = true;
        m_rebased = 0;
        m_sounds.played.clear();
    }
    void cleanup()
    {
        m_state.reset();
        m_ground.down();
    }

    // The selector needs both rights and more than one location; without
    // the settings right nothing is asked at all.
    void whoSeesWhat_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("locations");
        QTest::addColumn<int>("boardAsked");
        QTest::addColumn<int>("listAsked");
        QTest::newRow("settings only")
            << u"manager"_s << QStringList{u"settings.manage"_s} << QString() << 0 << 1 << 0;
        QTest::newRow("settings and locations") << u"manager"_s << kBoth << QString() << 2 << 1 << 1;
        QTest::newRow("locations only") << u"manager"_s << QStringList{u"locations.manage"_s}
                                        << u"У вашей роли нет доступа к настройкам"_s << 0 << 0 << 0;
        QTest::newRow("an owner without the right")
            << u"owner"_s << QStringList() << u"У вашей роли нет доступа к настройкам"_s << 0 << 0 << 0;
    }
    void whoSeesWhat()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(QString, error);
        QFETCH(int, locations);
        QFETCH(int, boardAsked);
        QFETCH(int, listAsked);
        PickupBoardSettingsState &state = open(boardManager(permissions, role));
        QCOMPARE(state.error().value_or(QString()), error);
        QCOMPARE(state.settings().has_value(), error.isEmpty());
        QCOMPARE(state.locations().size(), locations);
        QCOMPARE(service().count("GET", u"/api/pos/loc-center/board"_s), boardAsked);
        QCOMPARE(service().count("GET", u"/api/pos/loc-center/locations"_s), listAsked);
        QVERIFY(!state.busy());
        if (error.isEmpty()) {
            QCOMPARE(state.text("readyTitle"), u"Готово / Tayyor"_s);
            QCOMPARE(state.orgName(), u"Кафе «Велк»"_s);
            QVERIFY(!state.dirty());
        }
    }

    // A failing list of locations leaves the selector away; the board still
    // loads.
    void locationsFailureIsIgnored()
    {
        service().script("GET", u"/api/pos/loc-center/locations"_s, {.status = 500});
        PickupBoardSettingsState &state = open(boardManager(kBoth));
        QVERIFY(!state.error());
        QVERIFY(state.settings());
        QVERIFY(state.locations().isEmpty());
    }

    // The own location names no id; the one shown already asks nothing;
    // another names it and is asked once, without the list again.
    void requestsNameTheChosenLocation()
    {
        PickupBoardSettingsState &state = open(boardManager(kBoth));
        QVERIFY(!boardRequests("GET").last().target.contains("id="));
        velktest::await(state.switchLocation(u"loc-center"_s));
        QCOMPARE(boardRequests("GET").size(), 1);
        velktest::await(state.switchLocation(u"loc-park"_s));
        QCOMPARE(boardRequests("GET").size(), 2);
        QCOMPARE(boardRequests("GET").last().queryValue(u"id"_s), u"loc-park"_s);
        QCOMPARE(state.chosenLocation(), std::optional(u"loc-park"_s));
        QCOMPARE(service().count("GET", u"/api/pos/loc-center/locations"_s), 1);
        // The park had no board yet: the stand-in made one, empty.
        QCOMPARE(state.text("readyTitle"), QString());
        QVERIFY(state.token() != textAt(storedBoard(u"loc-center"_s), "token"));
        velktest::await(state.switchLocation(u"loc-center"_s));
        QVERIFY(!state.chosenLocation());
        QVERIFY(!boardRequests("GET").last().target.contains("id="));
        QCOMPARE(state.text("readyTitle"), u"Готово / Tayyor"_s);
    }

    // A switch with unsaved edits asks; staying keeps the location and the
    // edits, discarding loads the other.
    void dirtySwitchAsks_data()
    {
        QTest::addColumn<bool>("discard");
        QTest::newRow("stay") << false;
        QTest::newRow("discard") << true;
    }
    void dirtySwitchAsks()
    {
        QFETCH(bool, discard);
        PickupBoardSettingsState &state = open(boardManager(kBoth));
        velktest::await(state.switchLocation(u"loc-center"_s));
        QCOMPARE(m_asked, 0);
        state.setText("readyTitle", u"Заберите"_s);
        QVERIFY(state.dirty());
        m_discard = discard;
        QSignalSpy repainted(&state, &PickupBoardSettingsState::changed);
        velktest::await(state.switchLocation(u"loc-park"_s));
        QCOMPARE(m_asked, 1);
        QVERIFY(repainted.count() >= 1);
        QCOMPARE(state.chosenLocation().has_value(), discard);
        QCOMPARE(state.text("readyTitle"), discard ? QString() : u"Заберите"_s);
        QCOMPARE(state.dirty(), !discard);
        QCOMPARE(boardRequests("GET").size(), discard ? 2 : 1);
    }

    // The television's link is the service base, "/board/" and the token,
    // an empty token too; the stand-in's page opens only for the current
    // token.
    void linkOfTheToken()
    {
        PickupBoardSettingsState &state = open(boardManager(kBoth));
        QCOMPARE(state.link(), service().baseUrl() + u"/board/brd-7f2c"_s);
        QCOMPARE(boardPageStatus(state.link()), 200);
        service().state()["boards"][0].erase("token");
        velktest::await(state.load());
        QCOMPARE(state.token(), QString());
        QCOMPARE(state.link(), service().baseUrl() + u"/board/"_s);
    }

    // A new link changes the token only: the old link stops answering, the
    // edits stay unsaved and no saved mark shows. A refusal asks nothing.
    void newLinkChangesOnlyTheToken()
    {
        PickupBoardSettingsState &state = open(boardManager(kBoth));
        const QString oldLink = state.link();
        state.setText("readyTitle", u"Заберите"_s);
        state.set(u"readyColor"_s, "#7C3AED");
        m_rotateYes = false;
        velktest::await(state.rotate());
        QCOMPARE(boardRequests("POST").size(), 0);
        m_rotateYes = true;
        const int rebased = m_rebased;
        velktest::await(state.rotate());
        QCOMPARE(boardRequests("POST").size(), 1);
        const Json body = boardRequests("POST").last().json();
        QCOMPARE(body.value("rotate", false), true);
        QVERIFY(!body.contains("settings"));
        QVERIFY(!body.contains("id"));
        QVERIFY(state.link() != oldLink);
        QCOMPARE(state.token(), textAt(storedBoard(u"loc-center"_s), "token"));
        QCOMPARE(boardPageStatus(oldLink), 404);
        QCOMPARE(boardPageStatus(state.link()), 200);
        QCOMPARE(m_said, QStringList{u"ok Новая ссылка готова"_s});
        QVERIFY(state.dirty());
        QCOMPARE(m_rebased, rebased);
        QVERIFY(!state.saved());
        QCOMPARE(state.text("readyTitle"), u"Заберите"_s);
        QCOMPARE(textAt(storedBoard(u"loc-center"_s)["settings"], "readyTitle"), u"Готово / Tayyor"_s);
    }

    // A save of the own location stores the merged settings (unknown keys
    // and the library kept), marks it saved for 1.5 s on the test clock and
    // refreshes the till's menu; another location's starts no sync.
    void saveStoresAndSyncsOnlyTheOwn_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("syncs");
        QTest::newRow("own") << u"loc-center"_s << true;
        QTest::newRow("another") << u"loc-park"_s << false;
    }
    void saveStoresAndSyncsOnlyTheOwn()
    {
        QFETCH(QString, location);
        QFETCH(bool, syncs);
        service().state()["boards"][0]["settings"]["tvZoom"] = 1.25;
        PickupBoardSettingsState &state = open(boardManager(kBoth));
        velktest::await(state.switchLocation(location));
        state.setText("readyTitle", u"  Заберите "_s);
        state.set(u"readyColor"_s, "#7C3AED");
        service().clearLog();
        QVERIFY(velktest::await(state.save()));
        const Json body = boardRequests("POST").last().json();
        QCOMPARE(body.contains("id"), !syncs);
        QCOMPARE(textAt(body["settings"], "readyTitle"), u"  Заберите "_s);
        const Json stored = storedBoard(location)["settings"];
        QCOMPARE(textAt(stored, "readyTitle"), u"  Заберите "_s);
        QCOMPARE(textAt(stored, "readyColor"), u"#7C3AED"_s);
        if (syncs) {
            QCOMPARE(jsonText(stored["tvZoom"]), u"1.25"_s);
            QVERIFY(stored["soundLibrary"].is_array());
            QTRY_VERIFY(service().count("GET", u"/api/pos/loc-center/menu"_s) >= 1);
            QTRY_VERIFY(OfflineStore::instance().menu());
            QTRY_COMPARE(OfflineStore::instance().menu()->board.settings.readyTitle, u"  Заберите "_s);
        }
        QVERIFY(state.saved());
        QVERIFY(!state.dirty());
        QVERIFY(!state.busy());
        m_ground.clock->advance(PickupBoardSettingsState::kSavedMarkMs - 1);
        QVERIFY(state.saved());
        m_ground.clock->advance(1);
        QVERIFY(!state.saved());
        if (!syncs) {
            // Back at the own location a save syncs: the first menu read the
            // service saw comes after that save, none after the other's.
            velktest::await(state.switchLocation(u"loc-center"_s));
            QVERIFY(velktest::await(state.save()));
            QTRY_VERIFY(service().count("GET", u"/api/pos/loc-center/menu"_s) >= 1);
            QStringList order;
            for (const standin::Request &request : service().log())
                if (request.path.endsWith(u"/menu"_s) ||
                    (request.method == "POST" && request.path.endsWith(u"/board"_s)))
                    order.append(QString::fromLatin1(request.method) + u' ' + request.queryValue(u"id"_s) +
                                 lenient::text(request.json(), "id").value_or(QString()));
            QCOMPARE(order.mid(0, 3), (QStringList{u"POST loc-park"_s, u"POST "_s, u"GET "_s}));
        }
    }

    // A refused save keeps the edits and says why.
    void refusedSaveKeepsTheEdits()
    {
        PickupBoardSettingsState &state = open(boardManager(kBoth));
        state.setText("readyTitle", u"Заберите"_s);
        service().script("POST", u"/api/pos/loc-center/board"_s,
                         {.status = 400, .body = R"({"message":"Неверные настройки табло"})"});
        QVERIFY(!velktest::await(state.save()));
        QCOMPARE(m_said, QStringList{u"! Неверные настройки табло"_s});
        QVERIFY(state.dirty());
        QVERIFY(!state.saved());
        QVERIFY(!state.busy());
        QCOMPARE(state.text("readyTitle"), u"Заберите"_s);
    }

    // The preview's call: 35 as the settings write it, their sound, and
    // gone after flashSeconds, with the board's own call switched off too.
    void previewCall_data()
    {
        QTest::addColumn<int>("digits");
        QTest::addColumn<bool>("flash");
        QTest::addColumn<QString>("number");
        QTest::newRow("three digits") << 3 << true << u"035"_s;
        QTest::newRow("four digits, call off") << 4 << false << u"0035"_s;
        QTest::newRow("as is") << 0 << true << u"35"_s;
    }
    void previewCall()
    {
        QFETCH(int, digits);
        QFETCH(bool, flash);
        QFETCH(QString, number);
        PickupBoardSettingsState &state = open(boardManager(kBoth));
        state.set(u"numberDigits"_s, digits);
        state.set(u"flash"_s, flash);
        state.set(u"flashSeconds"_s, 7);
        state.showFlash();
        QCOMPARE(state.flashNumber(), std::optional(number));
        QCOMPARE(m_sounds.played, QStringList{u"sounds/board-chime.wav"_s});
        m_ground.clock->advance(6'999);
        QCOMPARE(state.flashNumber(), std::optional(number));
        m_ground.clock->advance(1);
        QVERIFY(!state.flashNumber());
    }

    // Typing changes what is saved and previewed, untrimmed, and makes the
    // page dirty; typing it back clears that.
    void typingDirtiesAndPreviews()
    {
        PickupBoardSettingsState &state = open(boardManager(kBoth));
        QSignalSpy repainted(&state, &PickupBoardSettingsState::changed);
        state.setText("brandText", u"  "_s);
        QCOMPARE(repainted.count(), 1);
        QVERIFY(state.dirty());
        QCOMPARE(textAt(state.merged(), "brandText"), u"  "_s);
        QCOMPARE(state.previewBrand(), u"Кафе «Велк»"_s);
        state.setText("brandText", u" Велк "_s);
        QCOMPARE(state.previewBrand(), u"Велк"_s);
        state.setText("brandText", u"Велк Центр · Спасибо, что вы с нами!"_s);
        QVERIFY(!state.dirty());
    }

    // The sound library: an upload is chosen, appended (the same file twice
    // is two entries) and played; deleting the chosen one falls back to the
    // chime; a custom choice without a file asks for one and keeps the sound.
    void soundLibrary()
    {
        PickupBoardSettingsState &state = open(boardManager(kBoth));
        QVERIFY(state.chooseSound(u"custom"_s));
        QCOMPARE(state.effective().sound, u"chime"_s);
        const QString url = service().baseUrl() + u"/files/board/gong.mp3"_s;
        state.addUploadedSound(u"gong.mp3"_s, url);
        state.addUploadedSound(u"gong.mp3"_s, url + u"?2"_s);
        QCOMPARE(state.library().size(), 2);
        QCOMPARE(state.effective().sound, u"custom"_s);
        QCOMPARE(state.effective().soundUrl, url + u"?2"_s);
        QCOMPARE(m_sounds.played.size(), 2);
        QCOMPARE(m_sounds.played.last(), url + u"?2"_s);
        QVERIFY(!state.chooseSound(u"bell"_s));
        QCOMPARE(m_sounds.played.last(), u"sounds/board-bell.wav"_s);
        state.pickLibrarySound(state.library().first());
        QCOMPARE(state.effective().soundUrl, url);
        state.deleteLibrarySound(state.library().first());
        QCOMPARE(state.library(), (QList<LibrarySound>{{u"gong.mp3"_s, url + u"?2"_s}}));
        QCOMPARE(state.effective().sound, u"chime"_s);
        velktest::await(state.save());
        QCOMPARE(storedBoard(u"loc-center"_s)["settings"]["soundLibrary"].size(), std::size_t(1));
    }

    // A save that ends after the page switched location is dropped: the
    // shown location keeps its own settings and nothing is marked saved.
    void lateSaveAnswerIsDropped()
    {
        PickupBoardSettingsState &state = open(boardManager(kBoth));
        state.setText("readyTitle", u"Центр"_s);
        service().script("POST", u"/api/pos/loc-center/board"_s,
                         {.times = 1, .applyFirst = true, .held = true});
        bool saved = true;
        const auto saving = [&]() -> QCoro::Task<> { saved = co_await state.save(); };
        QCoro::Task<> running = saving();
        QTRY_COMPARE(boardRequests("POST").size(), 1);
        m_discard = true;
        velktest::await(state.switchLocation(u"loc-park"_s));
        QCOMPARE(state.chosenLocation(), std::optional(u"loc-park"_s));
        const int rebased = m_rebased;
        QCOMPARE(service().releaseHeld(), 1);
        QTRY_VERIFY(!saved);
        QCOMPARE(state.text("readyTitle"), QString());
        QCOMPARE(m_rebased, rebased);
        QVERIFY(!state.saved());
        QVERIFY(!state.dirty());
        QCOMPARE(textAt(storedBoard(u"loc-center"_s)["settings"], "readyTitle"), u"Центр"_s);
    }
};

VELK_TEST(PickupBoardSettingsStateTest)

#include "pickup_board_settings_state_test.moc"
