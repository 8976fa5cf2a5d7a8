/*
 * Keeps a stock count's loaded lines beside the texts typed for them, and derives the save
 * payload, the differences and the money totals. A save takes buildLines, sends it, hands its
 * revision to saved() and then reloads; load needs that order to tell which texts the service
 * already has. difference reads the typed texts while values reads the loaded counts, so the
 * totals move only after a reload. m_typedAt maps a product to its index in m_typed, which stays
 * valid because entries are only appended.
 */
#include "office/stock_count_sheet.h"

#include "core/numbers/format.h"
#include "i18n/inventory_l.h"
#include "i18n/string_table.h"
#include "office/stock_captions.h"

namespace velk::office {

namespace {

constexpr QChar kNoBreak(0x00A0);

std::optional<Decimal> quantityOf(const Json &line, const char *key)
{
    // The key is checked first because reading a missing member of a const object is not allowed.
    return line.contains(key) ? Decimal::fromJson(line[key]) : std::nullopt;
}

// Keeps a figure and its unit together when the caption wraps.
QString noBreak(QString text)
{
    return text.replace(u' ', kNoBreak);
}

} // namespace

void StockCountSheet::load(const Json &count)
{
    m_loaded = true;
    m_open = memberText(count, "status") == u"open";
    m_startedBy = memberText(count, "startedByName");
    // Only the lines are rebuilt; m_typed stays, since it may hold edits that are not saved yet.
    m_lines.clear();
    m_hasBook = false;
    const Json lines = count.is_object() ? count.value("lines", Json::array()) : Json::array();
    if (!lines.is_array())
        return;
    m_lines.reserve(lines.size());
    for (const Json &row : lines) {
        if (!row.is_object())
            continue;
        Line line{.productId = memberText(row, "productId"),
                  .name = memberText(row, "name"),
                  .unit = memberText(row, "unit"),
                  .expected = quantityOf(row, "expectedQuantity"),
                  .counted = quantityOf(row, "countedQuantity"),
                  .cost = quantityOf(row, "costPerUnit"),
                  .folded = QString()};
        // Lowered once per load, so filtering need not do it again for each search.
        line.folded = line.name.toLower();
        m_hasBook = m_hasBook || line.expected.has_value();
        // A line without a stored count leaves its typed text alone, whatever its revision.
        if (row.contains("countedQuantity") && !row["countedQuantity"].is_null()) {
            const QString loaded = loadedText(row["countedQuantity"]);
            // Suppose a save was built at revision 3 and another item was edited as revision 4
            // while it ran. After saved(3), this load replaces texts up to revision 3 and keeps
            // the one at 4.
            const auto at = m_typedAt.constFind(line.productId);
            if (at == m_typedAt.cend()) {
                // The size before push_back is the new entry's index, so the insert has to come
                // first. Revision 0 marks the text as loaded, not edited.
                m_typedAt.insert(line.productId, qsizetype(m_typed.size()));
                m_typed.push_back({line.productId, loaded, 0});
            } else if (Typed &typed = m_typed[size_t(*at)]; typed.revision <= m_saved) {
                // Typed after the last save the service took: what was typed stays.
                typed.text = loaded;
            }
        }
        m_lines.push_back(std::move(line));
    }
}

void StockCountSheet::type(const QString &productId, const QString &text)
{
    // One counter serves the whole sheet, so a single comparison with m_saved tells whether
    // anything was edited since. Retyping the same text also counts as an edit.
    ++m_lastEdit;
    const auto at = m_typedAt.constFind(productId);
    if (at == m_typedAt.cend()) {
        m_typedAt.insert(productId, qsizetype(m_typed.size()));
        m_typed.push_back({productId, text, m_lastEdit});
        return;
    }
    Typed &typed = m_typed[size_t(*at)];
    typed.text = text;
    typed.revision = m_lastEdit;
}

QString StockCountSheet::text(const QString &productId) const
{
    const auto at = m_typedAt.constFind(productId);
    return at == m_typedAt.cend() ? QString() : m_typed[size_t(*at)].text;
}

StockCountSheet::Outgoing StockCountSheet::buildLines() const
{
    Outgoing out;
    // Taken together with the texts, so an edit made while the save runs gets a higher revision
    // and stays unsaved.
    out.revision = m_lastEdit;
    for (const Typed &typed : m_typed) {
        const QString trimmed = typed.text.trimmed();
        if (trimmed.isEmpty()) {
            out.lines.push_back({{"productId", typed.productId.toStdString()}, {"countedQuantity", nullptr}});
            continue;
        }
        if (const std::optional<Decimal> value = Decimal::parse(trimmed))
            out.lines.push_back(
                {{"productId", typed.productId.toStdString()}, {"countedQuantity", value->toJson()}});
    }
    return out;
}

std::optional<StockCountSheet::Difference> StockCountSheet::difference(const Line &line,
                                                                       const InventoryL &texts) const
{
    if (!line.expected)
        return std::nullopt;
    const std::optional<Decimal> typed = Decimal::parse(text(line.productId));
    if (!typed)
        return std::nullopt;
    // Rounding before the zero test makes tiny differences match: 1.2504 typed against 1.25 leaves
    // 0.0004, which rounds to 0.
    const Decimal diff = (*typed - *line.expected).rounded(3);
    if (diff.isZero())
        return Difference{texts.matches, Tone::Even};
    // A negative figure brings its own minus; only the plus has to be added.
    const QString sign = diff.sign() > 0 ? QStringLiteral("+") : QString();
    QString text = texts.difference + QStringLiteral(": ") +
                   i18n::figuresInSentence(noBreak(sign + formatQty(diff) + u' ' + line.unit));
    // With 10 in the book, 8 typed and a cost of 150 minor units, the quantity part shows -2 and
    // the money part is formatted from -300.
    if (line.cost && line.cost->sign() > 0)
        text +=
            QStringLiteral(" · ") + i18n::figuresInSentence(noBreak(sign + formatMoney(diff * *line.cost)));
    return Difference{text, diff.sign() > 0 ? Tone::Gain : Tone::Loss};
}

StockCountSheet::Values StockCountSheet::values() const
{
    Decimal shortage;
    Decimal surplus;
    Values out;
    for (const Line &line : m_lines) {
        // An uncounted line adds to no total, so it does not pass for a shortage of its whole book
        // quantity.
        if (!line.counted) {
            ++out.uncounted;
            continue;
        }
        if (!line.expected || !line.cost)
            continue;
        const Decimal d = (*line.counted - *line.expected) * *line.cost;
        // Losses and gains are summed apart and never offset: -2 at 150 and +1 at 400 give a
        // shortage of 300 and a surplus of 400, not a net 100.
        if (d.sign() < 0)
            shortage += -d;
        else
            surplus += d;
    }
    out.shortage = shortage.roundedWhole();
    out.surplus = surplus.roundedWhole();
    return out;
}

QString StockCountSheet::moneyParts(const Values &values, const InventoryL &texts) const
{
    QStringList parts;
    // The shortage is held as a positive amount, so its minus is written here.
    if (values.shortage > 0)
        parts.append(texts.shortage + QStringLiteral(": -") + formatMoney(values.shortage));
    if (values.surplus > 0)
        parts.append(texts.surplus + QStringLiteral(": +") + formatMoney(values.surplus));
    return parts.join(u'\n');
}

QString StockCountSheet::valueSummary(const InventoryL &texts) const
{
    // moneyParts separates its parts with a line break for the completion message; the summary
    // needs them on one line.
    return moneyParts(values(), texts).replace(u'\n', QStringLiteral(" · "));
}

QString StockCountSheet::completionMessage(const InventoryL &texts) const
{
    const Values counted = values();
    QStringList parts;
    if (const QString money = moneyParts(counted, texts); !money.isEmpty())
        parts.append(money);
    if (counted.uncounted > 0)
        parts.append(fmt(texts.uncounted, {{QStringLiteral("count"), QString::number(counted.uncounted)}}));
    // With no money difference and nothing uncounted, the closing text stands alone, without the
    // blank line before it.
    if (parts.isEmpty())
        return texts.completeClosing;
    return parts.join(u'\n') + QStringLiteral("\n\n") + texts.completeClosing;
}

std::array<int, 3> StockCountSheet::columnWeights(int windowWidth)
{
    // The weights are relative shares: at 600 the counted column gets 3 of 11, at 599 it gets 4 of
    // 10.
    if (windowWidth >= 600)
        return {5, 3, 3};
    return {4, 2, 4};
}

QString StockCountSheet::loadedText(const Json &value)
{
    // A text is kept as received, so "1.50" keeps its zero.
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    const std::optional<Decimal> number = Decimal::fromJson(value);
    return number ? number->toString() : QString();
}

// The query must already be lower case, because only the name is folded.
bool StockCountSheet::matches(const Line &line, const QString &query)
{
    return query.isEmpty() || line.folded.contains(query);
}

} // namespace velk::office
