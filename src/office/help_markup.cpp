/*
 * Reads an article's body in two levels: readHelpBody cuts it into blocks and picks each block's
 * kind, and readHelpSpans cuts running text into plain, bold and link runs. The kind tests run in
 * a fixed order and the first match wins, with the paragraph as the last resort.
 */
#include "office/help_markup.h"

#include <QRegularExpression>

namespace velk::office {

namespace {

bool allLines(const QStringList &lines, const std::function<bool(const QString &)> &rule)
{
    // True for an empty list, so the caller drops empty blocks before asking.
    return std::all_of(lines.begin(), lines.end(), rule);
}

HelpBlock runningBlock(HelpBlock::Kind kind, const QString &text)
{
    return {.kind = kind, .heading = {}, .lines = {readHelpSpans(text)}};
}

} // namespace

QList<HelpBlock> readHelpBody(const QString &body)
{
    static const QRegularExpression separator(QStringLiteral("\\n\\s*\\n"));
    static const QRegularExpression numbered(QStringLiteral("^\\d+\\.\\s"));
    QList<HelpBlock> blocks;
    for (const QString &part : body.split(separator)) {
        QStringList lines;
        // The trim reaches only the outer ends of the block. Inner lines keep their indentation,
        // so an indented "- " on the second line stops the block from being a list.
        for (const QString &line : part.trimmed().split(u'\n')) {
            if (!line.trimmed().isEmpty())
                lines.append(line);
        }
        if (lines.isEmpty())
            continue;
        const QString &first = lines.first();
        if (first.startsWith(QStringLiteral("## "))) {
            // Only the first line goes into the heading, so the text under it needs a blank line
            // in between.
            blocks.append({.kind = HelpBlock::Kind::Heading, .heading = first.mid(3).trimmed(), .lines = {}});
        } else if (allLines(lines, [](const QString &line) { return numbered.match(line).hasMatch(); })) {
            HelpBlock list{.kind = HelpBlock::Kind::Numbered};
            // The typed number stays in the item's text: "3. Pay" is shown with its own 3.
            for (const QString &line : lines)
                list.lines.append(readHelpSpans(line));
            blocks.append(list);
        } else if (allLines(lines,
                            [](const QString &line) { return line.startsWith(QStringLiteral("- ")); })) {
            HelpBlock list{.kind = HelpBlock::Kind::Bulleted};
            // The two characters of "- " give way to a bullet: "- Tea" becomes "• Tea".
            for (const QString &line : lines)
                list.lines.append(readHelpSpans(QStringLiteral("• ") + line.mid(2)));
            blocks.append(list);
        } else if (first.startsWith(QStringLiteral("!> "))) {
            // The lines are joined first, so only the marker at the start of the block is cut off.
            blocks.append(runningBlock(HelpBlock::Kind::Warning, lines.join(u' ').mid(3)));
        } else if (first.startsWith(QStringLiteral("> "))) {
            blocks.append(runningBlock(HelpBlock::Kind::Note, lines.join(u' ').mid(2)));
        } else {
            blocks.append(runningBlock(HelpBlock::Kind::Paragraph, lines.join(u' ')));
        }
    }
    return blocks;
}

QList<HelpSpan> readHelpSpans(const QString &text)
{
    static const QRegularExpression marks(QStringLiteral("\\*\\*(.+?)\\*\\*|\\[(.+?)\\]\\((.+?)\\)"));
    QList<HelpSpan> spans;
    qsizetype at = 0;
    auto plain = [&spans, &text](qsizetype from, qsizetype to) {
        // Skips the empty run that arises when a mark opens the text or two marks touch.
        if (to > from)
            spans.append({.kind = HelpSpan::Kind::Plain, .text = text.mid(from, to - from), .target = {}});
    };
    for (auto it = marks.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        plain(at, match.capturedStart());
        // Group 1 takes part only in the bold alternative; its start is -1 for a link.
        if (match.capturedStart(1) >= 0)
            spans.append({.kind = HelpSpan::Kind::Bold, .text = match.captured(1), .target = {}});
        else
            spans.append(
                {.kind = HelpSpan::Kind::Link, .text = match.captured(2), .target = match.captured(3)});
        // `at` is the end of the last mark, where the next plain run begins: "Pay **now** or"
        // gives "Pay ", bold "now" and " or".
        at = match.capturedEnd();
    }
    plain(at, text.size());
    return spans;
}

} // namespace velk::office
