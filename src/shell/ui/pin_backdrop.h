#pragma once

#include <QFuture>
#include <QImage>
#include <QSize>

#include <optional>

namespace velk::shell {

// The PIN screen's background at one size: the cover cropped under its veil
// (or the fallback gradient while there is no cover), and the same blurred
// for the frosted keys. Both are full-window images that take longer to make
// than the rest of the screen's first frame, so they are made on a worker as
// soon as the screen knows its size and cover; the paint that needs them
// takes them from there (and waits, or makes them itself, if they are not
// ready). Whatever way they were made, they are the same pixels.
class PinBackdrop
{
public:
    struct Images
    {
        QImage plain;
        QImage blurred;
    };

    PinBackdrop() = default;
    PinBackdrop(const PinBackdrop &) = delete;
    PinBackdrop &operator=(const PinBackdrop &) = delete;
    ~PinBackdrop();

    // Both images for `cover` (none: the fallback) over an area of `size`.
    static Images render(const QImage &cover, QSize size);

    // Starts making the images for `cover` at `size` on a worker; the ones
    // made or being made for another cover or size are dropped.
    void prepare(const QImage &cover, QSize size);

    // Starts making the images without a cover at `size` before any screen
    // asks: what a start's first PIN screen shows while its cover comes over
    // the network. The first backdrop that asks for anything takes them if
    // it asks for the same, and drops them otherwise.
    static void prepareAhead(QSize size);
    // Drops the ones made ahead that no screen took.
    static void dropAhead();

    // The images for `cover` at `size`: those prepared for them, waited for
    // if still being made, or made now when nothing was prepared for them.
    const Images &images(const QImage &cover, QSize size);

private:
    struct Key
    {
        qint64 cover = 0;
        QSize size;
        bool operator==(const Key &) const = default;
    };
    static Key keyOf(const QImage &cover, QSize size) { return {cover.cacheKey(), size}; }
    static QFuture<Images> start(const QImage &cover, QSize size);
    // The images made ahead when they are the ones for `key`; none otherwise.
    // The ones made ahead go either way.
    static std::optional<QFuture<Images>> takeAhead(const Key &key);
    struct AheadSlot;
    static AheadSlot &aheadSlot();
    void drop();

    std::optional<Key> m_key;
    QFuture<Images> m_making;
    Images m_made;
};

} // namespace velk::shell
