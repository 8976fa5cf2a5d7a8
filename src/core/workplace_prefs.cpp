/*
 * Keeps display choices: tile size and price display under fixed keys, text scale under a key for
 * each user. load() reads the first two, and setActiveUser() reads the scale of the user it is
 * given. A setter ignores an unchanged value; otherwise it updates the field, emits changed() and
 * then writes to the preferences.
 */
#include "core/workplace_prefs.h"

#include "platform/prefs.h"

namespace velk::core {

namespace {
const QString kTileSizeKey = QStringLiteral("velk.tileSize");
const QString kShowPricesKey = QStringLiteral("velk.showPrices");

QString textScaleKey(const QString &userId)
{
    return QStringLiteral("velk.textScale.") + userId;
}
} // namespace

WorkplacePrefs &WorkplacePrefs::instance()
{
    static WorkplacePrefs prefs;
    return prefs;
}

WorkplacePrefs::WorkplacePrefs(Prefs *prefs, QObject *parent)
    : QObject(parent)
    , m_prefs(prefs)
{}

Prefs &WorkplacePrefs::prefs() const
{
    return m_prefs ? *m_prefs : Prefs::instance();
}

const QList<double> &WorkplacePrefs::textScales()
{
    static const QList<double> scales = {0.85, 1.0, 1.15, 1.3};
    return scales;
}

bool WorkplacePrefs::isTextScale(double scale)
{
    // Stored values come back through JSON's shortest round-trip form, so the
    // four constants compare exactly.
    return textScales().contains(scale);
}

void WorkplacePrefs::load()
{
    // Only 0 to 2 is cast to TileSize. Another number, or none, keeps the current size and emits
    // nothing.
    if (const auto stored = prefs().integer(kTileSizeKey); stored && *stored >= 0 && *stored <= 2) {
        m_tileSize = TileSize(*stored);
        Q_EMIT changed();
    }
    if (const auto stored = prefs().boolean(kShowPricesKey)) {
        m_showPrices = *stored;
        Q_EMIT changed();
    }
}

void WorkplacePrefs::setActiveUser(const QString &userId)
{
    if (m_activeUserId == userId)
        return;
    m_activeUserId = userId;
    const auto stored = prefs().number(textScaleKey(userId));
    // Falls back to 1.0, so a user without a valid stored scale does not inherit the previous
    // user's.
    m_textScale = stored && isTextScale(*stored) ? *stored : 1.0;
    Q_EMIT changed();
}

void WorkplacePrefs::setTextScale(double scale)
{
    // A scale off the list, such as 1.1, is ignored.
    if (!isTextScale(scale) || scale == m_textScale)
        return;
    m_textScale = scale;
    Q_EMIT changed();
    // Without an active user there is no key to store under, so the scale applies but is not
    // saved.
    if (m_activeUserId)
        prefs().setNumber(textScaleKey(*m_activeUserId), scale);
}

void WorkplacePrefs::setTileSize(TileSize size)
{
    if (size == m_tileSize)
        return;
    m_tileSize = size;
    Q_EMIT changed();
    prefs().setInteger(kTileSizeKey, qint64(size));
}

void WorkplacePrefs::setShowPrices(bool on)
{
    if (on == m_showPrices)
        return;
    m_showPrices = on;
    Q_EMIT changed();
    prefs().setBoolean(kShowPricesKey, on);
}

} // namespace velk::core
