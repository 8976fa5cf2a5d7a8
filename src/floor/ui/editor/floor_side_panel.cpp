/*
 * Chooses what the editor's side panel shows for the current selection and turns its buttons into
 * calls on the editor. The empty and group panels live as long as the side panel and are only
 * shown or hidden, while the properties panel is made for one item and replaced when another is
 * selected. refresh() drives all of this: it drops outdated properties, sets visibility, then
 * fills in the visible panel from the editor's state. Nothing here calls refresh(), so the owner
 * must do so after a change in the editor.
 */
#include "floor/ui/editor/floor_side_panel.h"

#include "floor/editor/floor_editor.h"
#include "floor/ui/editor/floor_empty_panel.h"
#include "floor/ui/editor/floor_group_panel.h"
#include "floor/ui/editor/floor_object_props.h"
#include "floor/ui/editor/floor_table_props.h"
#include "i18n/floor_editor_l.h"

#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velk::floor {

namespace {

const QColor kPanelFill(0x2C, 0x2C, 0x2E);

} // namespace

// The editor is kept by reference and used by the callbacks below, so it must outlive this panel.
FloorSidePanel::FloorSidePanel(FloorEditor &editor, std::function<void()> pickUnderlay, QWidget *parent)
    : QScrollArea(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("floorEditorSidePanel"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    m_empty = new FloorEmptyPanel({.pickUnderlay = std::move(pickUnderlay),
                                   .moveUnderlay = [this](bool on) { m_editor.setMoveUnderlay(on); },
                                   .place = [this](ETable *table) { m_editor.placeTable(table); }});
    m_group = new FloorGroupPanel({.align = [this](arrange::Align kind) { m_editor.align(kind); },
                                   .distribute = [this](bool horizontal) { m_editor.distribute(horizontal); },
                                   .duplicate = [this] { m_editor.duplicateSelected(); },
                                   .remove = [this] { m_editor.deleteSelected(); }});
    column->addWidget(m_empty);
    column->addWidget(m_group);
    // The stretch stays last and takes up spare height, which keeps the panels at the top;
    // properties are later inserted at index 0, above it.
    column->addStretch(1);
    // The content's layout has to be in place before the content is handed to the scroll area.
    setWidget(m_content);
}

// Retires the current properties panel, if there is one, and clears all three pointers, so that
// refresh() builds a new one instead of reusing it.
void FloorSidePanel::dropProps()
{
    // The panel may be the one whose button is being tapped: it goes once
    // the tap is over.
    for (QWidget *props : {static_cast<QWidget *>(m_tableProps), static_cast<QWidget *>(m_objectProps)}) {
        if (props) {
            // Hiding takes effect at once, while deleteLater() waits for the event loop, so the
            // old panel neither shows beside its successor nor dies inside its own click handler.
            props->hide();
            props->deleteLater();
        }
    }
    m_tableProps = nullptr;
    m_objectProps = nullptr;
    m_propsItem = nullptr;
}

// Brings the panel in line with the editor and can be called repeatedly: with the same item
// selected, the existing properties panel is kept and only given new data, so text being typed in
// it survives.
void FloorSidePanel::refresh()
{
    const FloorEditorL &t = floorEditorL();
    const FloorDocument &doc = m_editor.document();
    const QList<EItem *> &selection = m_editor.selection();
    EItem *one = m_editor.sel();
    // Also true when one is null while a properties panel is still up, so clearing the selection
    // removes that panel.
    if (one != m_propsItem)
        dropProps();
    auto *column = static_cast<QVBoxLayout *>(m_content->layout());

    m_group->setVisible(selection.size() >= 2);
    if (selection.size() >= 2)
        m_group->setData(t, selection.size());

    m_empty->setVisible(selection.isEmpty());
    // The state is gathered only when the empty panel will show it, which spares the walk over all
    // tables for other selections.
    if (selection.isEmpty()) {
        FloorEmptyPanel::State state{.hasUnderlay = m_editor.underlay() != nullptr,
                                     .moveUnderlay = m_editor.moveUnderlay(),
                                     .uploading = m_editor.uploading(),
                                     .unplaced = {}};
        // Tables of other halls are passed over, and the document's order is kept for the chips.
        for (const auto &table : doc.tables) {
            if (table->zone == doc.currentHall && !table->placed())
                state.unplaced.append(table.get());
        }
        m_empty->setData(t, state);
    }

    if (!one)
        return;
    if (one->isTable()) {
        auto *table = static_cast<ETable *>(one);
        if (!m_tableProps) {
            m_tableProps = new FloorTableProps(
                table,
                {.change =
                     [this, table](std::function<void(ETable &)> mutation) {
                         // The inner lambda captures mutation by reference, so it has to run
                         // before change() returns. It ignores the document argument and works on
                         // the captured table.
                         m_editor.change([&](FloorDocument &) { mutation(*table); }, true);
                     },
                 .duplicate = [this] { m_editor.duplicateSelected(); },
                 .remove = [this] { m_editor.deleteSelected(); },
                 .takeOff = [this, table] { m_editor.takeOff(table); },
                 .moveToHall = [this, table](const QString &hall) { m_editor.moveToHall(table, hall); }});
            column->insertWidget(0, m_tableProps);
            // A widget added to a parent that is already visible starts out hidden, so it is shown
            // explicitly.
            m_tableProps->show();
            m_propsItem = one;
        }
        QStringList labels;
        for (const QString &hall : doc.halls)
            labels.append(m_editor.hallLabel(hall));
        m_tableProps->setData(doc.halls, labels, t);
    } else {
        // Same pattern as for tables: the panel is made once per selected object, then refilled on
        // each refresh.
        auto *object = static_cast<EObj *>(one);
        if (!m_objectProps) {
            m_objectProps = new FloorObjectProps(
                object, {.change =
                             [this, object](std::function<void(EObj &)> mutation) {
                                 m_editor.change([&](FloorDocument &) { mutation(*object); }, true);
                             },
                         .duplicate = [this] { m_editor.duplicateSelected(); },
                         .remove = [this] { m_editor.deleteSelected(); }});
            column->insertWidget(0, m_objectProps);
            m_objectProps->show();
            m_propsItem = one;
        }
        m_objectProps->setData(t);
    }
}

void FloorSidePanel::paintEvent(QPaintEvent *)
{
    // A scroll area receives its viewport's paint events here, so the painter must open on the
    // viewport and not on the panel itself.
    QPainter(viewport()).fillRect(viewport()->rect(), kPanelFill);
}

} // namespace velk::floor
