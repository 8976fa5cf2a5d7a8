#pragma once

#include "core/json.h"
#include "core/numbers/decimal.h"
#include "platform/namespaces.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace velk::i18n {
struct InventoryL;
} // namespace velk::i18n

namespace velk::office {

// The state of one stock count's sheet without its widgets: the count as
// last loaded and the quantities typed into it. A typed text is never
// dropped while the sheet lives: each one carries the revision of its last
// edit, a save remembers the revision it sent, and a load replaces only the
// texts that were not edited after the last save the service took, so what
// is typed while a save is under way survives the reload that follows it.
class StockCountSheet
{
public:
    struct Line
    {
        QString productId;
        QString name;
        QString unit;
        std::optional<Decimal> expected; // the book quantity, when disclosed
        std::optional<Decimal> counted;  // as the service stored it
        std::optional<Decimal> cost;     // minor units for one unit
        QString folded;                  // the name case-folded, for the search
    };

    enum class Tone { Even, Gain, Loss };
    struct Difference
    {
        QString text;
        Tone tone = Tone::Even;
    };

    // Shortage and surplus in minor units, each rounded once, after summing.
    struct Values
    {
        qint64 shortage = 0;
        qint64 surplus = 0;
        int uncounted = 0;
    };

    // What a save sends and the revision of the texts it was built from.
    struct Outgoing
    {
        Json lines = Json::array();
        quint64 revision = 0;
    };

    // Takes a loaded count. Texts edited after the last save the service
    // took stay as typed; the others take the counted quantities loaded. The
    // sheet counts as unchanged only when no text was edited since.
    void load(const Json &count);
    bool hasCount() const { return m_loaded; }
    bool isOpen() const { return m_open; }
    const QString &startedByName() const { return m_startedBy; }
    const std::vector<Line> &lines() const { return m_lines; }
    // Whether any line discloses its book quantity.
    bool hasBook() const { return m_hasBook; }

    // A keystroke or a clear in the item's input.
    void type(const QString &productId, const QString &text);
    QString text(const QString &productId) const;
    bool isChanged() const { return m_lastEdit > m_saved; }

    // The lines to send, in the order the texts were first made: an empty
    // text clears the count (null), a number is sent exactly, anything else
    // is left out, and items never typed into nor loaded counted are not sent.
    Outgoing buildLines() const;
    // The service took a save built at `revision`.
    void saved(quint64 revision) { m_saved = std::max(m_saved, revision); }

    // The line's difference between its typed text and its book quantity;
    // none without a book quantity or a number typed.
    std::optional<Difference> difference(const Line &line, const InventoryL &texts) const;
    // Over the loaded counted quantities (not the typed texts).
    Values values() const;
    // "Недостача: -20 · Излишек: +6"; empty when both are nothing.
    QString valueSummary(const InventoryL &texts) const;
    // The completion question's message.
    QString completionMessage(const InventoryL &texts) const;

    // Item, book and counted column weights at a window width.
    static std::array<int, 3> columnWeights(int windowWidth);
    // How a loaded quantity reads in its input: 5 -> "5", 1.5 -> "1.5".
    static QString loadedText(const Json &value);
    // Whether the line's name holds the search text, case aside.
    static bool matches(const Line &line, const QString &query);

private:
    struct Typed
    {
        QString productId;
        QString text;
        quint64 revision = 0;
    };

    QString moneyParts(const Values &values, const InventoryL &texts) const;

    bool m_loaded = false;
    bool m_open = false;
    bool m_hasBook = false;
    QString m_startedBy;
    std::vector<Line> m_lines;
    // Insertion-ordered: the order texts were first made is the order sent.
    std::vector<Typed> m_typed;
    QHash<QString, qsizetype> m_typedAt;
    quint64 m_lastEdit = 0; // revision of the latest edit
    quint64 m_saved = 0;    // revision the service last took
};

} // namespace velk::office
