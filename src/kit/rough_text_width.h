#pragma once

#include "platform/namespaces.h"

#include <QFontMetricsF>
#include <QStringView>

#include <optional>
#include <vector>

namespace velk::kit {

// A text's width in one font from its characters' own advances, without
// shaping it: what a list measuring thousands of rows asks first, to lay
// out only the texts that may not fit. Only for texts of characters the
// font draws itself at its own line height (Latin and Cyrillic with their
// punctuation, signs and currency); anything else (Arabic, line breaks,
// direction marks, emoji, a character the font lacks) gets no answer.
// Kerning makes the shaped text at most a few per cent narrower or wider.
class RoughTextWidth
{
public:
    explicit RoughTextWidth(const QFont &font);

    std::optional<qreal> of(QStringView text);
    // Whether `text` plainly fits `width` on one line.
    bool fits(QStringView text, qreal width);

private:
    QFontMetricsF m_exact;
    std::vector<float> m_advances;
};

} // namespace velk::kit
