#pragma once

#include "kit/navigator.h"
#include "kit/theme.h"
#include "platform/namespaces.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace velk::kit {

struct ModalOptions
{
    // A title (an empty one too) gives the modal a header row.
    std::optional<QString> title;
    // Defaults to on exactly when a title is given.
    std::optional<bool> showClose;
    QColor backgroundColor = QColor::fromRgba(palette::tillSurface);
    // Colours the title, the close icon and the separator.
    QColor foregroundColor = QColor::fromRgba(palette::tillText);
    // Share of the window height the modal may take.
    double maxHeightFactor = 0.85;
    // Asked on a tap on the barrier: the modal closes only when it answers
    // true. Empty: every such tap closes it.
    std::function<bool()> barrierCloses;
};

// Builds the body of a modal. `modal` is the modal's own widget: the body is
// made inside it, and its buttons close the modal with
// Navigator::of(modal)->popFromWith(button, value).
using ModalBuilder = std::function<QWidget *(QWidget *modal)>;

// Opens a centred modal over the current route of the context's navigator:
// a dimmed barrier (a tap on it closes the modal with nothing), a rounded
// card at most `width` wide. Focus leaves the page below first and the
// platform's input panel is hidden. With no navigator it yields nothing.
RouteFuture openCenteredModal(QWidget *context, ModalBuilder builder, int width, ModalOptions options = {});

template <typename T>
QCoro::Task<std::optional<T>> showCenteredModal(QWidget *context, ModalBuilder builder, int width,
                                                ModalOptions options = {})
{
    RouteFuture future = openCenteredModal(context, std::move(builder), width, std::move(options));
    co_return resultAs<T>(co_await future);
}

// The route widget of an open modal: the barrier, with the card inside.
class ModalRoute : public QWidget
{
    Q_OBJECT
public:
    ModalRoute(int width, const ModalOptions &options, QWidget *parent = nullptr);

    QWidget *card() const { return m_card; }
    // Places the body under the header.
    void setBody(QWidget *body);
    bool hasHeader() const { return m_header != nullptr; }

    static constexpr QRgb kBarrier = 0x8A000000; // black at 54 %

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent *event) override;

private:
    void insetHeader();
    void placeCard();
    void dismiss();

    int m_width;
    double m_heightFactor;
    std::function<bool()> m_barrierCloses;
    QWidget *m_card = nullptr;
    QWidget *m_header = nullptr;
    QVBoxLayout *m_column = nullptr;
    bool m_pressOnBarrier = false;
};

} // namespace velk::kit
