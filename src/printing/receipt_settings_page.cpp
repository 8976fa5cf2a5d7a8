/*
 * Loads, edits and saves the receipt settings as one JSON object. load() fills the object and
 * copies its text keys into separate fields; switches write straight into the object through
 * set(), while texts and phrases return to it only when save() calls writeFields(). Until a load
 * succeeds the object is absent, so saving, uploading and set() do nothing and the getters answer
 * with defaults. The requests are coroutines that the page may not outlive, so each one checks a
 * QPointer after waiting before it touches a member.
 */
#include "printing/receipt_settings_page.h"

#include "core/service/api_rejected.h"
#include "core/service/table_requests.h"
#include "i18n/receipt_settings_l.h"
#include "platform/clock.h"
#include "sync/offline_store.h"

#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace velk::printing {

const QString ReceiptSettingsPage::kPermission = QStringLiteral("settings.manage");

namespace {

// A text value of the object, "" for anything else.
QString textAt(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<QString>() : QString();
}

// Outer spaces are dropped, so two snapshots that differ only in them compare equal.
Snapshot trimmedList(const QStringList &texts)
{
    Snapshot::List out;
    for (const QString &text : texts)
        out.emplace_back(text.trimmed());
    return Snapshot(std::move(out));
}

} // namespace

ReceiptSettingsPage::ReceiptSettingsPage(OfflineStore &store, ServiceClient api, RosterUser user,
                                         QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_savedTimer(new ClockTimer(this))
{
    // One start() gives one timeout, which clears the saved mark and tells the page.
    m_savedTimer->setSingleShot(true);
    connect(m_savedTimer, &ClockTimer::timeout, this, [this] {
        m_saved = false;
        emit changed();
    });
}

ReceiptSettingsPage::~ReceiptSettingsPage() = default;

bool ReceiptSettingsPage::canRetry() const
{
    // The cause is told from the text alone, so noAccess must stay different from the texts the
    // other failures give.
    return m_error && *m_error != receiptSettingsL().noAccess;
}

void ReceiptSettingsPage::setBusy(bool busy)
{
    // Emits even when the flag keeps its value: callers change other state just before and rely on
    // this signal to announce it.
    m_busy = busy;
    emit changed();
}

QCoro::Task<> ReceiptSettingsPage::load()
{
    if (!m_user.has(kPermission)) {
        m_error = receiptSettingsL().noAccess;
        emit changed();
        co_return;
    }
    // Turns null if the page is destroyed while the request is pending.
    QPointer self(this);
    m_error.reset();
    setBusy(true);
    // The outcome stays in locals until the page is known to be alive; the catch blocks must not
    // write to members.
    std::optional<QString> failure;
    Json answer;
    try {
        answer = co_await TableRequests(m_api).receiptSettings(m_user.id);
    } catch (const ApiRejected &refused) {
        // A refusal shows the service's own text; other exceptions read as a lost connection.
        failure = refused.text();
    } catch (const std::exception &) {
        failure = receiptSettingsL().noConnection;
    }
    if (!self)
        co_return;
    if (!failure) {
        const auto settings = answer.find("settings");
        // An answer without a settings object still counts as loaded: the page gets an empty
        // object and shows the defaults.
        m_settings = settings != answer.end() && settings->is_object() ? *settings : Json::object();
        const auto org = answer.find("orgLogo");
        m_orgLogo =
            org != answer.end() && org->is_string() ? std::optional(org->get<QString>()) : std::nullopt;
        const Json &s = *m_settings;
        texts = {.headerText = textAt(s, "headerText"),
                 .legalName = textAt(s, "legalName"),
                 .inn = textAt(s, "inn"),
                 .promoQrUrl = textAt(s, "promoQrUrl"),
                 .promoQrText = textAt(s, "promoQrText"),
                 .footerText = textAt(s, "footerText")};
        // A repeated load must replace the phrases, not append to them.
        phrases.clear();
        const auto list = s.find("footerPhrases");
        if (list != s.end() && list->is_array()) {
            // An entry that is not text becomes an empty phrase, so the others keep their
            // positions.
            for (const Json &phrase : *list)
                phrases.append(phrase.is_string() ? phrase.get<QString>() : QString());
        }
        // Comes after the object, texts and phrases are all filled, so a snapshot taken by a
        // listener holds the loaded state.
        emit baselineTaken();
    } else {
        // The settings and fields of an earlier load stay as they were.
        m_error = failure;
    }
    setBusy(false);
}

// Needs loaded settings; save() checks that first. The legal name, INN and QR address are trimmed,
// the other texts and the phrases go in as typed. Keys not named here keep their values.
void ReceiptSettingsPage::writeFields()
{
    Json &s = *m_settings;
    s["headerText"] = texts.headerText;
    s["legalName"] = texts.legalName.trimmed();
    s["inn"] = texts.inn.trimmed();
    s["promoQrUrl"] = texts.promoQrUrl.trimmed();
    s["promoQrText"] = texts.promoQrText;
    s["footerText"] = texts.footerText;
    Json list = Json::array();
    for (const QString &phrase : phrases)
        list.push_back(phrase);
    s["footerPhrases"] = std::move(list);
}

QCoro::Task<std::optional<QString>> ReceiptSettingsPage::save()
{
    // An ignored call returns the same empty value as a success.
    if (!m_settings || m_busy)
        co_return std::nullopt;
    QPointer self(this);
    m_saved = false;
    setBusy(true);
    // Done before the request, so the fields stay in the object even if sending fails.
    writeFields();
    std::optional<QString> failure;
    Json answer;
    try {
        answer = co_await TableRequests(m_api).saveReceiptSettings(*m_settings, m_user.id);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = receiptSettingsL().noConnection;
    }
    if (!self)
        co_return std::nullopt;
    if (!failure) {
        const auto stored = answer.find("settings");
        // The service's version replaces the one sent; if the answer has no object, the sent one
        // stays.
        if (stored != answer.end() && stored->is_object())
            m_settings = *stored;
        m_saved = true;
        emit baselineTaken();
        m_savedTimer->start(kSavedShownMs);
        emit changed();
        // Busy remains set during the sync, so another save or upload cannot start until it ends.
        // The page may go away during this second wait too, hence the second check.
        co_await m_store.syncNow();
        if (!self)
            co_return std::nullopt;
    }
    setBusy(false);
    co_return failure;
}

QCoro::Task<std::optional<QString>> ReceiptSettingsPage::uploadLogo(QByteArray bytes, QString fileName)
{
    if (!m_settings || m_busy)
        co_return std::nullopt;
    QPointer self(this);
    setBusy(true);
    std::optional<QString> failure;
    QString url;
    try {
        url = co_await TableRequests(m_api).uploadReceiptLogo(bytes, fileName, m_user.id);
    } catch (const ApiRejected &refused) {
        // A refusal may carry no error text; the general upload message then takes its place.
        failure = refused.error().value_or(receiptSettingsL().logoUploadFailed);
    } catch (const std::exception &) {
        failure = receiptSettingsL().logoUploadFailed;
    }
    if (!self)
        co_return std::nullopt;
    // No baselineTaken() follows, so a new address shows in snapshot() as a change until a save.
    if (!failure)
        (*m_settings)["logoUrl"] = url;
    setBusy(false);
    co_return failure;
}

// Only a stored false reads as off. An absent key, null or the text "false" reads as on, as does
// everything before the settings are loaded.
bool ReceiptSettingsPage::flag(const char *key) const
{
    if (!m_settings)
        return true;
    const auto it = m_settings->find(key);
    return it == m_settings->end() || !it->is_boolean() || it->get<bool>();
}

QString ReceiptSettingsPage::language() const
{
    const QString stored = m_settings ? textAt(*m_settings, "language") : QString();
    return stored.isEmpty() ? QStringLiteral("ru") : stored;
}

int ReceiptSettingsPage::vatPercent() const
{
    if (!m_settings)
        return 12;
    const auto it = m_settings->find("vatPercent");
    if (it == m_settings->end() || !it->is_number())
        return 12;
    const double v = it->get<double>();
    // Clamping comes before the cast because converting a double outside the range of int is
    // undefined. 12.5 gives 13, and 1e9 gives 1000000.
    return std::isfinite(v) ? int(std::clamp(std::round(v), -1e6, 1e6)) : 12;
}

QString ReceiptSettingsPage::footerMode() const
{
    const QString stored = m_settings ? textAt(*m_settings, "footerMode") : QString();
    // Any stored text other than "random" reads as "single".
    return stored == u"random" ? stored : QStringLiteral("single");
}

void ReceiptSettingsPage::set(const char *key, Json value)
{
    if (!m_settings)
        return;
    (*m_settings)[key] = std::move(value);
    emit changed();
}

ReceiptLayout ReceiptSettingsPage::layout() const
{
    try {
        return ReceiptLayout::fromJson(m_settings.value_or(Json::object()));
    } catch (const std::exception &) {
        // A key of a type the tills cannot read: the preview shows the
        // layout they would fall back to.
        return ReceiptLayout::fromJson(Json::object());
    }
}

bool ReceiptSettingsPage::hasOwnLogo() const
{
    return m_settings && !textAt(*m_settings, "logoUrl").isEmpty();
}

std::optional<QString> ReceiptSettingsPage::logoAddress(const QString &base) const
{
    if (!m_settings)
        return std::nullopt;
    QString picture;
    if (hasOwnLogo()) {
        picture = textAt(*m_settings, "logoUrl");
    } else {
        const auto own = m_settings->find("logoUrl");
        // Only an absent or null key lets the organisation's logo in. A stored "" is neither an
        // own logo nor null, so it yields no picture.
        const bool none = own == m_settings->end() || own->is_null();
        if (!none || !m_orgLogo || m_orgLogo->isEmpty())
            return std::nullopt;
        picture = *m_orgLogo;
    }
    // Only the service's own pictures or a web address: a stored file: or
    // other scheme is never fetched.
    const QUrl url(picture);
    // Plain joining adds no slash: the separator must come from the base or from the stored path.
    if (url.isRelative())
        return base + picture;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return picture;
    return std::nullopt;
}

// Writes null, not "": logoAddress() falls back to the organisation's logo for null, but shows
// nothing for an empty text.
void ReceiptSettingsPage::removeLogo()
{
    set("logoUrl", nullptr);
}

void ReceiptSettingsPage::addPhrase()
{
    phrases.append(QString());
    emit changed();
}

void ReceiptSettingsPage::removePhrase(int index)
{
    // An index outside the list is ignored without a signal. After a removal the later phrases
    // move down by one.
    if (index < 0 || index >= phrases.size())
        return;
    phrases.removeAt(index);
    emit changed();
}

// Holds both the object and the fields, because a typed text is not in the object before a save.
// Without loaded settings the first entry is an empty Snapshot.
Snapshot ReceiptSettingsPage::snapshot() const
{
    return Snapshot::map(
        {{QStringLiteral("settings"), m_settings ? Snapshot::fromJson(*m_settings) : Snapshot()},
         {QStringLiteral("texts"), trimmedList({texts.headerText, texts.legalName, texts.inn,
                                                texts.promoQrUrl, texts.promoQrText, texts.footerText})},
         {QStringLiteral("phrases"), trimmedList(phrases)}});
}

} // namespace velk::printing
