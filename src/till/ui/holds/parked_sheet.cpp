/*
 * Shows either a scrollable column of parked orders or a centred text when there are none.
 * setData() adjusts the number of rows at the end of the list, then writes the entries into the
 * rows by position, so a row widget may stand for different orders over time. The scroll area is
 * resized to its content up to a limit, beyond which the list scrolls.
 */
#include "till/ui/holds/parked_sheet.h"

#include "i18n/l.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "till/ui/holds/parked_row.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velk::till {

namespace {

constexpr int kMaxListHeight = 520;
constexpr int kEmptyHeight = 120;

} // namespace

ParkedSheet::ParkedSheet(std::function<void(const QString &)> onOpen, QWidget *parent)
    : QWidget(parent)
    , m_onOpen(std::move(onOpen))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 8);
    outer->setSpacing(0);
    m_empty = kit::plainLabel(l().noHeldOrders, 15, 400, kit::palette::tillSecondary, this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(kEmptyHeight);
    bindTexts(m_empty, [label = m_empty] { label->setText(l().noHeldOrders); });
    outer->addWidget(m_empty);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget;
    list->setAutoFillBackground(false);
    m_column = new QVBoxLayout(list);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The stretch stays the last item and takes up spare height; setData() inserts before it with
    // count() - 1.
    m_column->addStretch(1);
    m_scroll->setWidget(list);
    outer->addWidget(m_scroll);
    // Comes last because setData() uses the label, the scroll area and the column; it puts the
    // sheet into its empty state.
    setData({});
}

QList<ParkedRow *> ParkedSheet::rows() const
{
    QList<ParkedRow *> rows;
    for (const auto &[divider, row] : m_rows)
        rows.append(row);
    return rows;
}

void ParkedSheet::setData(const QList<till::ParkedEntry> &entries)
{
    while (m_rows.size() > entries.size()) {
        auto [divider, row] = m_rows.takeLast();
        // The first row has no divider, and deleting null does nothing. Destroying a widget also
        // takes it out of the layout.
        delete divider;
        delete row;
    }
    while (m_rows.size() < entries.size()) {
        QWidget *divider = nullptr;
        if (!m_rows.isEmpty()) {
            divider = new QWidget;
            divider->setFixedHeight(1);
            divider->setAutoFillBackground(true);
            QPalette pal = divider->palette();
            pal.setColor(QPalette::Window, kit::rgba(kit::palette::tillOutline));
            divider->setPalette(pal);
            m_column->insertWidget(m_column->count() - 1, divider);
        }
        auto *row = new ParkedRow;
        // The uuid is read from the row at the time of the tap, since a later setData() may have
        // given this row another order.
        connect(row, &QAbstractButton::clicked, this, [this, row] {
            if (m_onOpen)
                m_onOpen(row->entry().clientUuid);
        });
        m_column->insertWidget(m_column->count() - 1, row);
        m_rows.append({divider, row});
    }
    for (qsizetype i = 0; i < entries.size(); ++i)
        m_rows[i].second->setEntry(entries[i]);

    m_empty->setVisible(entries.isEmpty());
    m_scroll->setVisible(!entries.isEmpty());
    // Eight entries need 8 * 64 + 7 = 519 and just fit; nine need 584 and are cut to 520. The
    // inner max keeps the divider count at 0 for an empty list.
    const int listHeight =
        int(entries.size()) * ParkedRow::kHeight + int(std::max<qsizetype>(0, entries.size() - 1));
    m_scroll->setFixedHeight(std::min(kMaxListHeight, std::max(0, listHeight)));
}

} // namespace velk::till
