#pragma once

#include "floor/editor/floor_document.h"
#include "platform/namespaces.h"

#include <QList>

#include <optional>

namespace velk::floor {

// The floor editor's undo and redo: whole-document snapshots, newest last,
// at most 100 steps between the two stacks. Edits that come within 600 ms of
// each other with `coalesce` share one step (the window slides from edit to
// edit); a plain step always ends such a run.
class EditorHistory
{
public:
    static constexpr qsizetype kSteps = 100;
    static constexpr qint64 kWindowMs = 600;

    // Records `document` as it is before a change. Reads the clock.
    void checkpoint(const FloorDocument &document, bool coalesce = false);
    // The document to restore for one step back or forward, `current` kept
    // for the way back; none when there is no step.
    std::optional<FloorDocument> undo(const FloorDocument &current);
    std::optional<FloorDocument> redo(const FloorDocument &current);
    void clear();

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    qsizetype undoSteps() const { return m_undo.size(); }

private:
    std::optional<FloorDocument> step(QList<FloorDocument> &from, QList<FloorDocument> &to,
                                      const FloorDocument &current);

    QList<FloorDocument> m_undo;
    QList<FloorDocument> m_redo;
    qint64 m_lastCheckpointMs = 0; // 0 is the epoch: no run of coalesced edits
};

} // namespace velk::floor
