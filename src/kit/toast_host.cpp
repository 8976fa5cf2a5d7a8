/*
 * Keeps one current toast per area and positions it along the bottom edge. show() retires the
 * previous toast, records the new one, places it and starts its time; the event filter places it
 * again when the area is resized or changes direction. The host is a direct child of its area, and
 * both lookups rely on that.
 */
#include "kit/toast_host.h"

#include "kit/screen_log.h"
#include "kit/velk_toast.h"

namespace velk::kit {

namespace {

constexpr int kWideWindow = 720;
constexpr int kWideWidth = 560;
constexpr int kNarrowGap = 12;

} // namespace

ToastHost::ToastHost(QWidget *area)
    : QObject(area)
    , m_area(area)
{
    area->installEventFilter(this);
}

ToastHost *ToastHost::attach(QWidget *area)
{
    if (auto *host = area->findChild<ToastHost *>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new ToastHost(area);
}

ToastHost *ToastHost::of(const QWidget *context)
{
    // Starts at the context itself; a null context falls straight through to nullptr.
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *host = w->findChild<ToastHost *>(QString(), Qt::FindDirectChildrenOnly))
            return host;
    }
    return nullptr;
}

void ToastHost::show(VelkToast *toast)
{
    if (m_current && m_current != toast)
        m_current->dismiss();
    // Set before place(), which positions m_current. Moving a widget to a new parent hides it, so
    // show() has to come after setParent().
    m_current = toast;
    toast->setParent(m_area);
    place();
    toast->show();
    toast->raise();
    toast->beginShowing();
    // Every area's toasts in the screen log, not only the window's: a
    // screen with a host of its own (the tables') would otherwise be silent.
    qCInfo(lcScreen).noquote() << "toast:" << toast->message();
    emit shown(toast->message());
}

void ToastHost::raiseToast()
{
    if (m_current)
        m_current->raise();
    // Overlays that block the whole area (the busy layer) stay above toasts.
    for (QWidget *child : m_area->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Raised in list order, which is the stacking order, so several overlays keep their order
        // among themselves.
        if (child->property("velkOverlay").toBool())
            child->raise();
    }
}

void ToastHost::place()
{
    VelkToast *toast = m_current;
    if (!toast)
        return;
    const int areaWidth = m_area->width();
    const int windowWidth = m_area->window() ? m_area->window()->width() : 0;
    int left = kNarrowGap;
    int right = kNarrowGap;
    int bottom = kNarrowGap;
    if (const auto &margin = toast->margin()) {
        left = margin->left();
        right = margin->right();
        bottom = margin->bottom();
    } else if (windowWidth >= kWideWindow) {
        left = (areaWidth - kWideWidth) / 2;
        // Takes the odd pixel: in an area 1001 wide, left is 220 and right 221, and the toast
        // stays 560 wide.
        right = areaWidth - kWideWidth - left;
    }
    const int width = std::max(0, areaWidth - left - right);
    const int height = toast->heightForWidth(width);
    toast->setGeometry(left, m_area->height() - bottom - height, width, height);
}

bool ToastHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        place();
    return QObject::eventFilter(watched, event);
}

} // namespace velk::kit
