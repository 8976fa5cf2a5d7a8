#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

#include "platform/namespaces.h"

namespace velk::platform {
class Prefs;
} // namespace velk::platform

namespace velk::core {

// Stored by position under velk.tileSize: 0, 1, 2.
enum class TileSize { Small, Medium, Large };

// How this device shows the till: product tile size and prices on tiles (per
// device), and the text scale (per staff member, applied for the user the
// till last opened for). Every setter changes the value and announces it
// before writing it, so screens repaint first.
class WorkplacePrefs : public QObject
{
    Q_OBJECT
public:
    static WorkplacePrefs &instance();
    explicit WorkplacePrefs(Prefs *prefs = nullptr, QObject *parent = nullptr);

    // The only text scales ever taken: 0.85, 1.0, 1.15 and 1.3.
    static const QList<double> &textScales();

    std::optional<QString> activeUserId() const { return m_activeUserId; }
    double textScale() const { return m_textScale; }
    TileSize tileSize() const { return m_tileSize; }
    bool showPrices() const { return m_showPrices; }

    // Tile size and prices from the store; the text scale waits for a user.
    void load();
    // The user whose text scale applies; reads their stored scale.
    void setActiveUser(const QString &userId);
    void setTextScale(double scale);
    void setTileSize(TileSize size);
    void setShowPrices(bool on);

Q_SIGNALS:
    void changed();

private:
    Prefs &prefs() const;
    static bool isTextScale(double scale);

    Prefs *m_prefs = nullptr;
    std::optional<QString> m_activeUserId;
    double m_textScale = 1.0;
    TileSize m_tileSize = TileSize::Medium;
    bool m_showPrices = true;
};

} // namespace velk::core
