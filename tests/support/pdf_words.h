#pragma once

#include <QFile>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// A PDF read back by poppler's command-line tools, as a person's viewer
// would read it: the words on each page with their boxes (points from the
// page's top left), the page count and the fonts.
namespace velktest {

struct PdfWord
{
    int page = 0;
    QRectF box;
    QString text;
};

// The output of a tool on this machine; none when it is missing or fails.
inline std::optional<QString> toolOutput(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

class PdfReadBack
{
public:
    // False when the bytes could not be written or the tools are missing.
    bool read(const QByteArray &pdf)
    {
        if (!m_dir.isValid())
            return false;
        m_path = m_dir.filePath(QStringLiteral("read.pdf"));
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
            return false;
        file.close();
        const auto html =
            toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), m_path, QStringLiteral("-")});
        if (!html)
            return false;
        static const QRegularExpression pageStart(QStringLiteral("<page "));
        static const QRegularExpression word(
            QStringLiteral("<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" "
                           "yMax=\"([-\\d.]+)\">([^<]*)</word>"));
        const QStringList pages = html->split(pageStart);
        for (qsizetype p = 1; p < pages.size(); ++p) {
            auto it = word.globalMatch(pages[p]);
            while (it.hasNext()) {
                const auto m = it.next();
                const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
                const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
                m_words.append({int(p), QRectF(from, to), unescaped(m.captured(5))});
            }
        }
        m_pages = int(pages.size()) - 1;
        return true;
    }

    const QString &path() const { return m_path; }
    int pages() const { return m_pages; }
    const QList<PdfWord> &words() const { return m_words; }

    QList<PdfWord> onPage(int page) const
    {
        QList<PdfWord> out;
        for (const PdfWord &w : m_words) {
            if (w.page == page)
                out.append(w);
        }
        return out;
    }
    // The first word that is `text` exactly (on `page`, 0 for any).
    std::optional<PdfWord> find(const QString &text, int page = 0) const
    {
        for (const PdfWord &w : m_words) {
            if (w.text == text && (page == 0 || w.page == page))
                return w;
        }
        return std::nullopt;
    }
    // The words of one page as text, in reading order, joined by blanks.
    QString text(int page) const
    {
        QStringList parts;
        for (const PdfWord &w : onPage(page))
            parts.append(w.text);
        return parts.join(QLatin1Char(' '));
    }

    // pdffonts' rows: each font's name and whether it is embedded.
    std::optional<QList<QPair<QString, bool>>> fonts() const
    {
        const auto out = toolOutput(QStringLiteral("pdffonts"), {m_path});
        if (!out)
            return std::nullopt;
        QList<QPair<QString, bool>> rows;
        const QStringList lines = out->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (qsizetype i = 2; i < lines.size(); ++i) {
            const QStringList cells = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // name, type words..., encoding, emb, sub, uni, object, ID
            if (cells.size() >= 6)
                rows.append({cells.first(), cells[cells.size() - 5] == QLatin1String("yes")});
        }
        return rows;
    }

private:
    static QString unescaped(QString text)
    {
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        return text;
    }

    QTemporaryDir m_dir;
    QString m_path;
    int m_pages = 0;
    QList<PdfWord> m_words;
};

} // namespace velktest
