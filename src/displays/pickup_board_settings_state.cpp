/*
 * Holds the editable state of one location's pickup board: the service's settings object, plus
 * three texts kept apart while they are typed. load() and save() pass the answer through apply()
 * and then rebase(), which sets the baseline that dirty() compares with. The coroutines that call
 * the service remember which location they asked for and, after each wait, check that the object
 * still exists, is open and shows that location before they touch its state. Changes are announced
 * through notify(), which falls silent after close().
 */
#include "displays/pickup_board_settings_state.h"

#include "core/http/http.h"
#include "core/service/api_rejected.h"
#include "core/service/staff_requests.h"
#include "core/service/table_requests.h"
#include "i18n/pickup_board_l.h"
#include "i18n/string_table.h"
#include "platform/clock.h"
#include "sync/lenient_json.h"
#include "sync/offline_store.h"

#include <QPointer>

#include <stdexcept>

namespace velk::displays {

namespace lenient = sync::lenient;

namespace {

// The texts that live in their own members: merged() lays them over the settings, and snapshot()
// blanks them there.
const char *const kTextKeys[] = {"brandText", "cookingTitle", "readyTitle"};

// A board answer whose `settings` is no object.
struct BadAnswer : std::runtime_error
{
    BadAnswer()
        : std::runtime_error("the board answer holds no settings object")
    {}
};

// The service's own words when it refused the request; every other failure, BadAnswer included,
// reads as no connection.
QString failureText(const std::exception &failure)
{
    if (const auto *refused = dynamic_cast<const ApiRejected *>(&failure))
        return refused->text();
    return pickupBoardL().noConnection;
}

} // namespace

PickupBoardSettingsState::PickupBoardSettingsState(sync::OfflineStore &store, ServiceClient api,
                                                   RosterUser user, BoardSettingsSeam seam, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_seam(std::move(seam))
    , m_flashTimer(new ClockTimer(this))
    , m_savedTimer(new ClockTimer(this))
{
    // Both timers end a passing mark, the sample number or the saved sign, so each fires once per
    // start. The mark is cleared before notify(), so listeners already read the new state.
    m_flashTimer->setSingleShot(true);
    m_savedTimer->setSingleShot(true);
    connect(m_flashTimer, &ClockTimer::timeout, this, [this] {
        m_flash.reset();
        notify();
    });
    connect(m_savedTimer, &ClockTimer::timeout, this, [this] {
        m_saved = false;
        notify();
    });
}

PickupBoardSettingsState::~PickupBoardSettingsState()
{
    close();
}

// Also called by the destructor, hence the guard against a second run. Once m_closed is set,
// notify(), toast() and play() do nothing, and a coroutine that resumes later leaves without
// applying its answer.
void PickupBoardSettingsState::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_flashTimer->stop();
    m_savedTimer->stop();
    m_chime.release();
}

QString PickupBoardSettingsState::shownLocation() const
{
    return m_chosen.value_or(m_api.locationId);
}

bool PickupBoardSettingsState::noAccess() const
{
    return !m_user.has(QStringLiteral("settings.manage"));
}

void PickupBoardSettingsState::setUploading(bool on)
{
    if (m_closed)
        return;
    m_uploading = on;
    notify();
}

// A key other than the first two means the ready title, here and in setText() alike.
QString PickupBoardSettingsState::text(const char *key) const
{
    const QLatin1StringView name(key);
    if (name == QLatin1StringView("brandText"))
        return m_brandText;
    if (name == QLatin1StringView("cookingTitle"))
        return m_cookingTitle;
    return m_readyTitle;
}

void PickupBoardSettingsState::setText(const char *key, const QString &text)
{
    const QLatin1StringView name(key);
    QString &field = name == QLatin1StringView("brandText")      ? m_brandText
                     : name == QLatin1StringView("cookingTitle") ? m_cookingTitle
                                                                 : m_readyTitle;
    // Equal text ends here without changed(), so a widget that writes back the value it was just
    // given starts no loop.
    if (field == text)
        return;
    field = text;
    notify();
}

// Works on a copy, so m_settings keeps the stored texts until an answer replaces them. Before a
// load it starts from an empty object.
Json PickupBoardSettingsState::merged() const
{
    Json out = m_settings && m_settings->is_object() ? *m_settings : Json::object();
    for (const char *key : kTextKeys)
        out[key] = json::fromQString(text(key));
    return out;
}

BoardSettings PickupBoardSettingsState::effective() const
{
    return BoardSettings::fromJson(merged());
}

// The form used for comparison: the settings, then the three typed texts. The stored texts are
// nulled so that each counts once, as typed. With a loaded brand "Cafe" it begins
// [{"brandText":null,…},"Cafe",…]; typing "Cafe 2" alters only the second element, and typing
// "Cafe" again makes it equal the baseline.
Json PickupBoardSettingsState::snapshot() const
{
    Json settings = Json();
    if (m_settings) {
        settings = *m_settings;
        for (const char *key : kTextKeys)
            settings[key] = nullptr;
    }
    Json out = Json::array({settings});
    for (const char *key : kTextKeys)
        out.push_back(json::fromQString(text(key)));
    return out;
}

bool PickupBoardSettingsState::dirty() const
{
    return QString::fromStdString(snapshot().dump()) != m_baseline;
}

QString PickupBoardSettingsState::link() const
{
    return velkHttp().identity().base() + QStringLiteral("/board/") + m_token;
}

std::optional<QString> PickupBoardSettingsState::storedText(const char *key) const
{
    if (!m_settings)
        return std::nullopt;
    const Json *value = lenient::member(*m_settings, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return json::toText(*value);
}

// An empty address counts as no logo, for the board's own and the organisation's alike.
std::optional<QString> PickupBoardSettingsState::logoInUse() const
{
    const std::optional<QString> own = storedText("logoUrl");
    if (own && !own->isEmpty())
        return own;
    if (m_orgLogo && !m_orgLogo->isEmpty())
        return m_orgLogo;
    return std::nullopt;
}

QString PickupBoardSettingsState::previewBrand() const
{
    const QString brand = effective().brandText.trimmed();
    return brand.isEmpty() ? m_orgName : brand;
}

// Entries without a text address are left out, so positions here may differ from those in the
// stored list; that is why deletion goes by address. A missing or null name becomes empty.
QList<LibrarySound> PickupBoardSettingsState::library() const
{
    QList<LibrarySound> out;
    if (!m_settings)
        return out;
    for (const Json &entry : lenient::list(*m_settings, "soundLibrary")) {
        const Json *url = lenient::member(entry, "url");
        if (!entry.is_object() || !url || !url->is_string())
            continue;
        const Json *name = lenient::member(entry, "name");
        out.append({name && !name->is_null() ? json::toText(*name) : QString(), json::toText(*url)});
    }
    return out;
}

// Throws before any member changes, so a bad answer leaves the page as it was.
void PickupBoardSettingsState::apply(const Json &answer)
{
    const Json *settings = lenient::member(answer, "settings");
    if (!settings || !settings->is_object())
        throw BadAnswer();
    m_settings = *settings;
    m_token = lenient::text(answer, "token").value_or(QString());
    m_orgName = lenient::text(answer, "orgName").value_or(QString());
    m_orgLogo = lenient::text(answer, "orgLogo");
    // Read from m_settings, which therefore has to be assigned first.
    m_brandText = storedText("brandText").value_or(QString());
    m_cookingTitle = storedText("cookingTitle").value_or(QString());
    m_readyTitle = storedText("readyTitle").value_or(QString());
}

// Must follow apply(), since it takes whatever the state holds now as saved. The page's guard is
// told last, once dirty() is already false.
void PickupBoardSettingsState::rebase()
{
    m_baseline = QString::fromStdString(snapshot().dump());
    if (m_seam.rebase)
        m_seam.rebase();
}

QCoro::Task<> PickupBoardSettingsState::load()
{
    if (m_closed)
        co_return;
    // Without the permission the page shows the error and no request is made.
    if (noAccess()) {
        m_error = pickupBoardL().noAccess;
        notify();
        co_return;
    }
    QPointer<PickupBoardSettingsState> self(this);
    // Marks this load as the newest. If load 1 is still waiting when load 2 starts, m_loads is 2;
    // the answer to load 1 is then dropped, and the busy mark stays for load 2 to clear.
    const quint64 number = ++m_loads;
    const std::optional<QString> asked = m_chosen;
    m_busy = true;
    m_error.reset();
    notify();
    try {
        TableRequests requests(m_api);
        const QString userId = m_user.id;
        const Json answer = co_await requests.boardSettings(asked, userId);
        // The page may have been destroyed during the wait, so self is tested before any member is
        // read.
        if (!self || m_closed)
            co_return;
        QList<std::pair<QString, QString>> locations = m_locations;
        // The list is fetched only while it is empty and only for a user who may manage locations.
        // The inner try keeps its failure from failing the board.
        if (locations.isEmpty() && m_user.has(QStringLiteral("locations.manage"))) {
            try {
                const StaffRequests staff(m_api);
                const OfficeCollection collection = staff.locations();
                const QString userId = m_user.id;
                const Json list = co_await collection.list(userId);
                if (!self || m_closed)
                    co_return;
                // Rows are taken from a "locations" list or, below, from a bare array; a row that
                // yields no id is skipped.
                for (const Json &row : lenient::list(list, "locations"))
                    if (const std::optional<QString> id = lenient::text(row, "id"))
                        locations.append({*id, lenient::text(row, "name").value_or(QString())});
                if (list.is_array())
                    for (const Json &row : list)
                        if (const std::optional<QString> id = lenient::text(row, "id"))
                            locations.append({*id, lenient::text(row, "name").value_or(QString())});
            } catch (const std::exception &) {
                // The selector stays away; the board still loads.
            }
        }
        // A later load, or another location, owns the page now.
        if (number != m_loads || asked != m_chosen)
            co_return;
        apply(answer);
        if (m_locations.isEmpty())
            m_locations = locations;
        rebase();
    } catch (const std::exception &failure) {
        // A load that has been overtaken fails silently; its error would describe a location or
        // request no longer shown.
        if (!self || m_closed || number != m_loads || asked != m_chosen)
            co_return;
        m_error = failureText(failure);
    }
    if (!self || m_closed || number != m_loads)
        co_return;
    m_busy = false;
    notify();
}

// Refused while anything is loading or saving, so two answers never compete for the same settings.
QCoro::Task<bool> PickupBoardSettingsState::save()
{
    if (m_closed || !m_settings || m_busy)
        co_return false;
    QPointer<PickupBoardSettingsState> self(this);
    const std::optional<QString> asked = m_chosen;
    // Taken before the wait: edits made meanwhile do not change what is sent.
    const std::optional<Json> body = merged();
    m_busy = true;
    m_saved = false;
    notify();
    bool done = false;
    try {
        TableRequests requests(m_api);
        const QString userId = m_user.id;
        const Json answer = co_await requests.saveBoardSettings(asked, userId, false, body);
        if (!self || m_closed)
            co_return false;
        // Saved at the service, but for a location no longer shown: its
        // settings are not this page's to show or to rebase on.
        if (asked == m_chosen) {
            apply(answer);
            m_saved = true;
            rebase();
            m_savedTimer->start(kSavedMarkMs);
            done = true;
        }
        // Outside the location check on purpose: a save of the device's own location stands even
        // if the page has since moved to another one.
        if (!asked)
            m_store.syncNow(); // the till's snapshot carries the board
    } catch (const std::exception &failure) {
        if (!self || m_closed)
            co_return false;
        if (asked == m_chosen)
            toast(failureText(failure), true);
    }
    // rebase() and toast() run code supplied by the page, so the object is checked once more
    // before it is touched.
    if (!self || m_closed)
        co_return done;
    // After a switch the new location's load owns the busy mark.
    if (asked == m_chosen)
        m_busy = false;
    notify();
    co_return done;
}

QCoro::Task<> PickupBoardSettingsState::rotate()
{
    if (m_closed || !m_seam.confirmRotate)
        co_return;
    QPointer<PickupBoardSettingsState> self(this);
    const bool confirmed = co_await m_seam.confirmRotate();
    if (!self || m_closed || !confirmed)
        co_return;
    // Read after the question is answered, so the new link belongs to the location shown at that
    // moment.
    const std::optional<QString> asked = m_chosen;
    try {
        TableRequests requests(m_api);
        const QString userId = m_user.id;
        const Json answer = co_await requests.saveBoardSettings(asked, userId, true);
        if (!self || m_closed || asked != m_chosen)
            co_return;
        // Only the token is taken from the answer. Applying its settings would overwrite edits not
        // yet saved.
        if (const std::optional<QString> token = lenient::text(answer, "token"))
            m_token = *token;
        notify();
        toast(pickupBoardL().newLinkReady, false);
    } catch (const std::exception &failure) {
        if (self && !m_closed && asked == m_chosen)
            toast(failureText(failure), true);
    }
}

QCoro::Task<> PickupBoardSettingsState::switchLocation(QString id)
{
    if (m_closed)
        co_return;
    // The own location is stored as none, which save() relies on to recognise it. With own
    // location "A", choosing "A" from "B" gives none and loads; choosing it again equals m_chosen
    // and ends here.
    const std::optional<QString> wanted = id == m_api.locationId ? std::nullopt : std::optional(id);
    if (wanted == m_chosen)
        co_return;
    QPointer<PickupBoardSettingsState> self(this);
    if (dirty()) {
        // Stays false without a confirmDiscard hook, so unsaved edits then block the switch.
        bool discard = false;
        if (m_seam.confirmDiscard)
            discard = co_await m_seam.confirmDiscard();
        if (!self || m_closed)
            co_return;
        if (!discard) {
            notify(); // the selector shows the shown location again
            co_return;
        }
    }
    // Set before load(), which copies it as the location to ask for. Clearing the settings makes
    // set() and save() refuse until the new location's answer arrives.
    m_chosen = wanted;
    m_settings.reset();
    notify();
    co_await load();
}

// Ignored until settings are loaded, as there is no object to change yet.
void PickupBoardSettingsState::set(const QString &key, Json value)
{
    if (m_closed || !m_settings)
        return;
    (*m_settings)[key.toStdString()] = std::move(value);
    notify();
}

void PickupBoardSettingsState::showFlash()
{
    if (m_closed)
        return;
    const BoardSettings settings = effective();
    // Stopped first so that the timer of an earlier call cannot clear the new number early. A
    // flashSeconds of 8 then keeps it for 8000 ms.
    m_flashTimer->stop();
    m_flash = settings.number(kSampleNumber);
    play(settings);
    m_flashTimer->start(qint64(settings.flashSeconds) * 1000);
    notify();
}

// The one place that asks for the audio player, so none is requested before something is to be
// played.
void PickupBoardSettingsState::play(std::optional<BoardSettings> settings)
{
    if (m_closed || !m_seam.audio)
        return;
    m_chime.play(m_seam.audio(), settings ? *settings : effective());
}

bool PickupBoardSettingsState::chooseSound(const QString &sound)
{
    if (m_closed || !m_settings)
        return false;
    const std::optional<QString> url = storedText("soundUrl");
    // A custom sound needs an address. Without one the stored choice stays untouched and the
    // caller is told to ask for a file.
    if (sound == u"custom" && (!url || url->isEmpty())) {
        notify(); // the drop-down shows the stored sound again
        return true;
    }
    set(QStringLiteral("sound"), json::fromQString(sound));
    Json trial = merged();
    trial["sound"] = json::fromQString(sound);
    play(BoardSettings::fromJson(trial));
    return false;
}

void PickupBoardSettingsState::addUploadedSound(const QString &name, const QString &url)
{
    if (m_closed || !m_settings)
        return;
    // Copies the stored array itself rather than library(), so entries that library() leaves out
    // are kept. Anything but an array is replaced by a new one.
    Json library = Json::array();
    if (const Json *kept = lenient::member(*m_settings, "soundLibrary"); kept && kept->is_array())
        library = *kept;
    library.push_back({{"name", json::fromQString(name)}, {"url", json::fromQString(url)}});
    (*m_settings)["sound"] = "custom";
    (*m_settings)["soundUrl"] = json::fromQString(url);
    (*m_settings)["soundLibrary"] = std::move(library);
    notify();
    play();
}

void PickupBoardSettingsState::pickLibrarySound(const LibrarySound &sound)
{
    if (m_closed || !m_settings)
        return;
    (*m_settings)["sound"] = "custom";
    (*m_settings)["soundUrl"] = json::fromQString(sound.url);
    notify();
    play();
}

// Plays from a changed copy, so listening to a sound neither selects it nor makes the page dirty.
void PickupBoardSettingsState::playLibrarySound(const LibrarySound &sound)
{
    Json trial = merged();
    trial["sound"] = "custom";
    trial["soundUrl"] = json::fromQString(sound.url);
    play(BoardSettings::fromJson(trial));
}

// Removes every entry with this address, duplicates included, and keeps entries whose address is
// no text.
void PickupBoardSettingsState::deleteLibrarySound(const LibrarySound &sound)
{
    if (m_closed || !m_settings)
        return;
    Json kept = Json::array();
    for (const Json &entry : lenient::list(*m_settings, "soundLibrary")) {
        const Json *url = lenient::member(entry, "url");
        if (url && url->is_string() && json::toText(*url) == sound.url)
            continue;
        kept.push_back(entry);
    }
    (*m_settings)["soundLibrary"] = std::move(kept);
    // The removed sound was the stored one, so the board goes back to the chime instead of
    // pointing at a sound its library no longer lists.
    if (storedText("soundUrl") == sound.url) {
        (*m_settings)["soundUrl"] = nullptr;
        (*m_settings)["sound"] = "chime";
    }
    notify();
}

void PickupBoardSettingsState::toast(const QString &text, bool error)
{
    if (!m_closed && m_seam.toast)
        m_seam.toast(text, error);
}

// The only place that emits changed(), which is how close() can silence the whole object.
void PickupBoardSettingsState::notify()
{
    if (!m_closed)
        Q_EMIT changed();
}

} // namespace velk::displays
