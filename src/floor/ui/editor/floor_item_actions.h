#pragma once

#include <QWidget>

#include <functional>

#include "kit/screen_namespaces.h"

namespace velk::i18n {
struct FloorEditorL;
}

namespace velk::floor {

class FloorToolButton;

// The row of item actions under a panel: copy, take off the plan (only when
// given) and delete, wrapping when narrow.
class FloorItemActions : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> remove;
        std::function<void()> duplicate;
        std::function<void()> unplace; // none: no button
    };

    explicit FloorItemActions(Actions actions, QWidget *parent = nullptr);

    void setTexts(const FloorEditorL &t);

    FloorToolButton *copyButton() const { return m_copy; }
    FloorToolButton *unplaceButton() const { return m_unplace; }
    FloorToolButton *deleteButton() const { return m_delete; }

private:
    FloorToolButton *m_copy = nullptr;
    FloorToolButton *m_unplace = nullptr;
    FloorToolButton *m_delete = nullptr;
};

} // namespace velk::floor
