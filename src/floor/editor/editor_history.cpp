/*
 * Keeps undo and redo as two stacks of whole-document copies: checkpoint() fills the first, and
 * undo() and redo() are the same step with the stacks swapped.
 */
#include "floor/editor/editor_history.h"

#include "platform/clock.h"

namespace velk::floor {

void EditorHistory::checkpoint(const FloorDocument &document, bool coalesce)
{
    const qint64 now = Clock::instance().nowMs();
    // Coalesced edits at 5000, 5500 and 6000 ms make one step, as each comes under 600 ms after
    // the one before.
    if (coalesce && now - m_lastCheckpointMs < kWindowMs) {
        m_lastCheckpointMs = now;
        return;
    }
    m_lastCheckpointMs = coalesce ? now : 0;
    m_undo.append(document.copy());
    if (m_undo.size() > kSteps)
        m_undo.removeFirst();
    m_redo.clear();
}

std::optional<FloorDocument> EditorHistory::undo(const FloorDocument &current)
{
    return step(m_undo, m_redo, current);
}

std::optional<FloorDocument> EditorHistory::redo(const FloorDocument &current)
{
    // No limit here: the two stacks together never pass kSteps.
    return step(m_redo, m_undo, current);
}

std::optional<FloorDocument> EditorHistory::step(QList<FloorDocument> &from, QList<FloorDocument> &to,
                                                 const FloorDocument &current)
{
    if (from.isEmpty())
        return std::nullopt;
    to.append(current.copy());
    // Ends a coalescing run, so the next edit records a step and clears the redo stack.
    m_lastCheckpointMs = 0;
    return from.takeLast();
}

void EditorHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_lastCheckpointMs = 0;
}

} // namespace velk::floor
