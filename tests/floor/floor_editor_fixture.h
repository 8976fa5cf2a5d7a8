#pragma once

#include "editor_on_test_clock.h"

#include <QObject>
#include <QPointF>

#include <memory>

// A fresh editor with an empty plan on the test clock for every test of a
// class built on it; the clock is put back afterwards.
class FloorEditorFixture : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<EditorOnTestClock> m_on;
    velk::platform::TestClock *m_clock = nullptr;
    velk::floor::FloorEditor *m_editor = nullptr;

    velk::floor::FloorEditor &editor() { return *m_editor; }
    const velk::floor::FloorDocument &doc() { return m_editor->document(); }

    // The items added one by one to an empty selection, in this order.
    void select(const QList<velk::floor::EItem *> &items)
    {
        editor().clearSelection();
        for (velk::floor::EItem *item : items)
            editor().press(item, true);
    }

    // An unplaced table reads as (-1, -1).
    static QPointF positionOf(const velk::floor::EItem *item)
    {
        return {item->x.value_or(-1), item->y.value_or(-1)};
    }

private slots:
    void init()
    {
        m_on = std::make_unique<EditorOnTestClock>();
        m_clock = &m_on->installed.clock;
        m_editor = &m_on->editor;
    }

    void cleanup() { m_on.reset(); }
};
