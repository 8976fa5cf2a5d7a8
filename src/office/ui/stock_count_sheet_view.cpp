/*
 * Shows the lines of a stock count as table rows and paints a quantity input at the end of those
 * in view, with a single real line edit laid over the input being edited. Two numberings run
 * through the code: a line is a position in the sheet, an index is a position among the lines the
 * search lets through, and m_shown maps index to line. A rebuild makes the rows and then filters
 * them, while a search only filters. Typed text leaves as a signal and is read back from the sheet
 * when painting or refilling the editor.
 */
#include "office/ui/stock_count_sheet_view.h"

#include "core/numbers/format.h"
#include "i18n/inventory_l.h"
#include "kit/fonts.h"
#include "kit/office/office_field_frame.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_table_row_painter.h"
#include "kit/office/office_table_rows.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "office/stock_count_sheet.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

constexpr QRgb kGainGreen = 0xFF30D158;
constexpr QRgb kLossRed = 0xFFFF453A;
constexpr int kInset = OfficeTableRowPainter::kInset;

// Taken from the window's width, not the view's. A view without a parent is its own window, so
// weights read before it is placed can differ from later ones.
std::array<int, 3> weightsOf(const QWidget *view)
{
    return StockCountSheet::columnWeights(view->window()->width());
}

} // namespace

StockCountSheetView::StockCountSheetView(StockCountSheet &sheet, QWidget *parent)
    : OfficeListPanel(new OfficeTableRows(), new QWidget, parent)
    , m_sheet(sheet)
{
    setObjectName(QStringLiteral("stockCountLines"));
    m_headerSlot = new QVBoxLayout(header());
    m_headerSlot->setContentsMargins(0, 0, 0, 0);
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("stockCountInput"));
    m_box->installEventFilter(this);
    auto *row = new QHBoxLayout(m_box);
    row->setContentsMargins(8, 0, 4, 0);
    row->setSpacing(2);
    m_editor = bareLineEdit(14, m_box);
    m_editor->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    // The decimal keypad, without a sign; what is typed is not filtered.
    m_editor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_editor->installEventFilter(this);
    row->addWidget(m_editor, 1);
    m_unit = plainLabel(QString(), 13, 400, palette::officeSecondary, m_box);
    row->addWidget(m_unit);
    m_clear = clearFieldSuffix(
        m_editor,
        [this] {
            // clear() does not emit textEdited, so edited() is called by hand; without that the
            // sheet would keep the old text.
            m_editor->clear();
            edited(QString());
        },
        m_box);
    row->addWidget(m_clear);
    // textEdited comes from the user's input and not from setText(), so filling the editor in
    // beginEdit() or rebuild() is not sent out as typing.
    connect(m_editor, &QLineEdit::textEdited, this, &StockCountSheetView::edited);
    connect(m_editor, &QLineEdit::returnPressed, this, [this] {
        // On to the next shown line's input.
        const int at = shownIndexOf(m_editing);
        if (at >= 0 && at + 1 < m_shown.size())
            beginEdit(m_shown[at + 1]);
    });
    m_box->hide();
}

OfficeTableRow StockCountSheetView::rowOf(int line) const
{
    const InventoryL &t = inventoryL();
    const StockCountSheet::Line &l = m_sheet.lines()[size_t(line)];
    const std::array<int, 3> weights = weightsOf(this);
    QList<OfficeCell> cells{{l.name, weights[0], Qt::AlignLeading}};
    OfficeTableRowOptions options;
    options.strong = true;
    if (m_sheet.hasBook()) {
        // A line without an expected quantity still gets an empty cell, or the cell after it would
        // slip out from under its caption.
        cells.append(
            {l.expected ? formatQty(*l.expected) + u' ' + l.unit : QString(), weights[1], Qt::AlignTrailing});
        options.colors[1] = palette::officeSecondary;
    }
    // The input is drawn over this cell's end; its room is kept.
    cells.append({QString(), weights[2], Qt::AlignTrailing});
    if (const auto difference = m_sheet.difference(l, t)) {
        options.sub = difference->text;
        if (difference->tone != StockCountSheet::Tone::Even)
            options.subColour = difference->tone == StockCountSheet::Tone::Gain ? kGainGreen : kLossRed;
    } else if (!m_sheet.isOpen() && !l.counted) {
        // Said only once the count is closed; while it is open, a line without a difference has no
        // sub text.
        options.sub = t.notCounted;
    }
    return officeTableRow(cells, options);
}

void StockCountSheetView::rebuild(const QString &query)
{
    m_query = query;
    const InventoryL &t = inventoryL();
    const std::array<int, 3> weights = weightsOf(this);
    m_weightsFor = weights[0];
    QList<OfficeCell> captions{{t.colItem, weights[0], Qt::AlignLeading}};
    if (m_sheet.hasBook())
        captions.append({t.colBook, weights[1], Qt::AlignTrailing});
    captions.append({t.colCounted, weights[2], Qt::AlignTrailing});
    if (m_header)
        delete m_header;
    m_header = officeTableHeader(captions, header());
    m_headerSlot->addWidget(m_header);

    const std::vector<StockCountSheet::Line> &lines = m_sheet.lines();
    QList<OfficeTableRow> rows;
    rows.reserve(qsizetype(lines.size()));
    for (int i = 0; i < int(lines.size()); ++i)
        rows.append(rowOf(i));
    this->rows()->setRows(std::move(rows));
    filter(query);
    // m_editing is a position, so it is dropped when the new list is too short for it or the count
    // has closed; placeEditor() then hides the box.
    if (m_editing >= int(lines.size()) || !m_sheet.isOpen())
        m_editing = -1;
    if (m_editing >= 0) {
        const QString text = m_sheet.text(m_sheet.lines()[size_t(m_editing)].productId);
        // setText() moves the caret to the end, so equal text is left alone and otherwise the
        // caret is put back within the new length: from 4 in "12.50" to 2 in "12".
        if (text != m_editor->text()) {
            const int caret = m_editor->cursorPosition();
            m_editor->setText(text);
            m_editor->setCursorPosition(std::min(caret, int(text.size())));
        }
    }
    placeEditor();
    update();
}

void StockCountSheetView::search(const QString &query)
{
    m_query = query;
    filter(query);
    placeEditor();
    update();
}

void StockCountSheetView::filter(const QString &query)
{
    // The rows stay as they are made; only which of them show changes.
    const QString folded = query.trimmed().toLower();
    const std::vector<StockCountSheet::Line> &lines = m_sheet.lines();
    m_shown.clear();
    for (int i = 0; i < int(lines.size()); ++i) {
        // i rises, so m_shown comes out sorted, which both binary searches over it need.
        if (StockCountSheet::matches(lines[size_t(i)], folded))
            m_shown.append(i);
    }
    if (m_shown.size() == int(lines.size())) {
        rows()->setFilter({});
        return;
    }
    // The filter gets its own copy, since the next search clears and refills m_shown while the old
    // filter may still be in place.
    const QList<int> shown = m_shown;
    // Lines in order: the kept index list is sorted.
    rows()->setFilter([shown](int row) { return std::binary_search(shown.cbegin(), shown.cend(), row); });
}

void StockCountSheetView::refreshLine(int line)
{
    if (line < 0 || line >= int(m_sheet.lines().size()))
        return;
    rows()->setRow(line, rowOf(line));
    placeEditor();
}

int StockCountSheetView::shownIndexOf(int line) const
{
    const auto at = std::lower_bound(m_shown.cbegin(), m_shown.cend(), line);
    return at != m_shown.cend() && *at == line ? int(at - m_shown.cbegin()) : -1;
}

QRect StockCountSheetView::inputRect(int index) const
{
    const QRect row = rowRect(index);
    if (row.isEmpty())
        return {};
    // QRect::right() is the last pixel inside, hence the + 1: in a row 600 wide from 0, the box
    // ends at pixel 599 - kInset. Right to left it hangs from the left edge instead.
    const int x =
        layoutDirection() == Qt::RightToLeft ? row.left() + kInset : row.right() - kInset - kInputWidth + 1;
    return {x, row.top() + (row.height() - kInputHeight) / 2, kInputWidth, kInputHeight};
}

bool StockCountSheetView::beginEdit(int line)
{
    if (!m_sheet.isOpen() || shownIndexOf(line) < 0)
        return false;
    // On the line already being edited the text and the caret stay as they are; the call only
    // brings back the box and the focus.
    if (line != m_editing) {
        m_editing = line;
        // Named by its line: the one editor moves from line to line, and
        // support logs and the roads say which line holds the keyboard.
        m_editor->setObjectName(QStringLiteral("stockCount ") + m_sheet.lines()[size_t(line)].name);
        m_editor->setText(m_sheet.text(m_sheet.lines()[size_t(line)].productId));
        m_unit->setText(m_sheet.lines()[size_t(line)].unit);
        m_editor->setCursorPosition(int(m_editor->text().size()));
    }
    placeEditor();
    m_editor->setFocus(Qt::OtherFocusReason);
    update();
    return true;
}

void StockCountSheetView::placeEditor()
{
    const int index = m_editing >= 0 ? shownIndexOf(m_editing) : -1;
    if (index < 0) {
        // The view takes the focus before the box is hidden, otherwise Qt would pass it on to the
        // next widget in the focus chain.
        if (m_box->hasFocus() || m_editor->hasFocus())
            setFocus();
        m_box->hide();
        return;
    }
    m_box->setGeometry(inputRect(index));
    m_clear->setVisible(!m_editor->text().isEmpty());
    m_box->show();
}

// The sheet is not written here: the receiver of typed() has to store the text there, or the next
// rebuild() puts the old text back into the editor.
void StockCountSheetView::edited(const QString &text)
{
    if (m_editing < 0)
        return;
    m_clear->setVisible(!text.isEmpty());
    emit typed(m_editing, text);
}

void StockCountSheetView::logPlaces()
{
    if (m_placesPending || !lcScreen().isInfoEnabled())
        return;
    m_placesPending = true;
    // Once the layouts have placed the rows.
    QTimer::singleShot(0, this, [this] {
        m_placesPending = false;
        if (!isVisible() || !m_sheet.isOpen())
            return;
        // Where each input in sight stands in the window, by its line's name.
        const QRegion seen = visibleRegion();
        QStringList places;
        for (int index = std::max(0, rowAt(seen.boundingRect().top())); index < m_shown.size(); ++index) {
            const QRect box = inputRect(index);
            if (box.top() > seen.boundingRect().bottom())
                break;
            // An input counts as in sight when its centre is, so one cut by the edge may still be
            // listed.
            if (!seen.contains(box.center()))
                continue;
            const QPoint at = mapTo(window(), box.center());
            places.append(QStringLiteral("%1@%2,%3")
                              .arg(m_sheet.lines()[size_t(m_shown[index])].name)
                              .arg(at.x())
                              .arg(at.y()));
        }
        const QString text = places.join(QStringLiteral(" | "));
        if (text == m_loggedPlaces)
            return;
        m_loggedPlaces = text;
        qCInfo(lcScreen).noquote() << QStringLiteral("places stockCountLines:") << text;
    });
}

void StockCountSheetView::paintEvent(QPaintEvent *event)
{
    OfficeListPanel::paintEvent(event);
    logPlaces();
    if (m_shown.isEmpty())
        return;
    // The inputs of the rows in view, but the live one: frame, text, unit.
    QPainter p(this);
    const QFont text = kit::font(14, 400);
    const QFont unit = kit::font(13, 400);
    // Painting starts at the row under the top of the dirty area and stops below its bottom, so
    // the cost follows what is repainted and not the number of lines.
    const int first = std::max(0, rowAt(event->rect().top()));
    const bool open = m_sheet.isOpen();
    for (int index = first; index < m_shown.size(); ++index) {
        const QRect box = inputRect(index);
        if (box.top() > event->rect().bottom())
            break;
        const int line = m_shown[index];
        if (box.isEmpty() || (line == m_editing && m_box->isVisible()))
            continue;
        p.setOpacity(open ? 1.0 : 0.5);
        paintOfficeFieldFrame(p, box, false);
        const StockCountSheet::Line &l = m_sheet.lines()[size_t(line)];
        const QRect inner = box.adjusted(8, 0, -8, 0);
        p.setFont(unit);
        p.setPen(rgba(palette::officeSecondary));
        const int unitWidth = QFontMetrics(unit).horizontalAdvance(l.unit);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRect unitRect =
            rtl ? QRect(inner.left(), inner.top(), unitWidth, inner.height())
                : QRect(inner.right() - unitWidth + 1, inner.top(), unitWidth, inner.height());
        p.drawText(unitRect, Qt::AlignVCenter | Qt::AlignHCenter, l.unit);
        // The unit takes its width and a gap of 4 from the text: the inner box is 110 - 16 = 94
        // wide, so a unit 20 wide leaves 70.
        const QRect textRect =
            rtl ? inner.adjusted(unitWidth + 4, 0, 0, 0) : inner.adjusted(0, 0, -unitWidth - 4, 0);
        p.setFont(text);
        p.setPen(rgba(palette::officeText));
        p.drawText(textRect, Qt::AlignVCenter | (rtl ? Qt::AlignLeft : Qt::AlignRight),
                   QFontMetrics(text).elidedText(m_sheet.text(l.productId), Qt::ElideLeft, textRect.width()));
    }
}

void StockCountSheetView::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Other buttons get -1 and go on to the base class, as does a press outside an input or on a
    // closed count.
    const int index = event->button() == Qt::LeftButton ? rowAt(at.y()) : -1;
    if (index >= 0 && inputRect(index).contains(at) && beginEdit(m_shown[index])) {
        event->accept();
        return;
    }
    OfficeListPanel::mousePressEvent(event);
}

// m_weightsFor is -1 until the first rebuild(), so a resize before it builds no rows; later ones
// remake them only when the first weight differs.
void StockCountSheetView::resizeEvent(QResizeEvent *event)
{
    OfficeListPanel::resizeEvent(event);
    // The column weights follow the window's width.
    if (m_weightsFor >= 0 && weightsOf(this)[0] != m_weightsFor)
        rebuild(m_query);
    // Needed also when the weights stay: the input hangs from the row's end, which moves with the
    // width.
    placeEditor();
}

bool StockCountSheetView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::Paint) {
        QPainter p(m_box);
        paintOfficeFieldFrame(p, m_box->rect(), m_editor->hasFocus());
        return false;
    }
    // The frame shows the editor's focus but belongs to the box, which is not repainted by itself
    // when a child's focus changes.
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_box->update();
    return OfficeListPanel::eventFilter(watched, event);
}

} // namespace velk::office
