#include "test_main.h"

#include "kit/cover_picture.h"
#include "shell/ui/pin_backdrop.h"

#include <QPainter>
#include <QTest>
#include <QThreadPool>

using namespace velk::shell;

namespace {

// A cover with something to crop and blur: bands of colour over a gradient.
QImage coverPicture(QSize size, QColor band)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, size.width(), 0);
    gradient.setColorAt(0, Qt::darkGreen);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(picture.rect(), gradient);
    for (int y = 0; y < size.height(); y += 40)
        painter.fillRect(0, y, size.width(), 12, band);
    return picture;
}

// The screen's background painted in one pass over the whole area, as a
// single thread would: the cover cropped (or the dark gradient) under the
// veil, and the same blurred down to a tenth and back up.
PinBackdrop::Images onePass(const QImage &cover, QSize size)
{
    QImage plain(size, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&plain);
        if (cover.isNull()) {
            QLinearGradient gradient(plain.rect().topLeft(), plain.rect().bottomRight());
            gradient.setColorAt(0.0, QColor(0x16, 0x16, 0x18));
            gradient.setColorAt(0.5, QColor(0x17, 0x23, 0x3D));
            gradient.setColorAt(1.0, QColor(0x2A, 0x1B, 0x3D));
            painter.fillRect(plain.rect(), gradient);
        } else {
            painter.drawImage(QPoint(0, 0), velk::kit::coverCrop(cover, size));
        }
        painter.fillRect(plain.rect(), QColor::fromRgba(0x47000000));
    }
    const QSize small(qMax(1, size.width() / 10), qMax(1, size.height() / 10));
    QImage blurred = plain.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {std::move(plain), std::move(blurred)};
}

void sameImages(const PinBackdrop::Images &made, const PinBackdrop::Images &expected)
{
    QCOMPARE(made.plain.size(), expected.plain.size());
    QVERIFY(made.plain == expected.plain);
    QVERIFY(made.blurred == expected.blurred);
}

} // namespace

class PinBackdropTest : public QObject
{
    Q_OBJECT

private slots:
    // What a worker made is what the paint would have made itself, pixel for
    // pixel, with a cover and with the fallback behind it.
    void preparedImagesAreTheScreensOwn_data()
    {
        QTest::addColumn<QImage>("cover");
        QTest::addColumn<QSize>("size");
        QTest::newRow("fallback, wide") << QImage() << QSize(1280, 800);
        QTest::newRow("fallback, narrow") << QImage() << QSize(600, 900);
        QTest::newRow("cover cropped") << coverPicture({1600, 900}, Qt::red) << QSize(1024, 768);
    }
    void preparedImagesAreTheScreensOwn()
    {
        QFETCH(QImage, cover);
        QFETCH(QSize, size);
        PinBackdrop backdrop;
        backdrop.prepare(cover, size);
        const PinBackdrop::Images &made = backdrop.images(cover, size);
        QVERIFY(!made.plain.isNull());
        QVERIFY(!made.blurred.isNull());
        sameImages(made, PinBackdrop::render(cover, size));
    }

    // The background is painted in bands at once and blurred on a worker of
    // its own; whatever the size (bands of unequal height, a single band) it
    // is the picture one pass over the whole area paints, pixel for pixel.
    void bandsPaintWhatOnePassPaints_data()
    {
        QTest::addColumn<QImage>("cover");
        QTest::addColumn<QSize>("size");
        QTest::newRow("fallback, window") << QImage() << QSize(1280, 800);
        QTest::newRow("fallback, odd rows") << QImage() << QSize(1279, 803);
        QTest::newRow("fallback, narrow") << QImage() << QSize(600, 900);
        QTest::newRow("fallback, one band") << QImage() << QSize(120, 50);
        QTest::newRow("cover cropped") << coverPicture({1600, 900}, Qt::red) << QSize(1024, 767);
    }
    void bandsPaintWhatOnePassPaints()
    {
        QFETCH(QImage, cover);
        QFETCH(QSize, size);
        const PinBackdrop::Images expected = onePass(cover, size);
        sameImages(PinBackdrop::render(cover, size), expected);
        PinBackdrop backdrop;
        backdrop.prepare(cover, size);
        sameImages(backdrop.images(cover, size), expected);
    }

    // A screen resized or given another cover after its images were asked
    // for draws the new ones, never those made or being made before.
    void aChangeIsNeverServedEarlierImages_data()
    {
        QTest::addColumn<QImage>("preparedCover");
        QTest::addColumn<QSize>("preparedSize");
        QTest::addColumn<QImage>("cover");
        QTest::addColumn<QSize>("size");
        const QImage first = coverPicture({800, 600}, Qt::red);
        const QImage second = coverPicture({800, 600}, Qt::blue);
        QTest::newRow("resized") << first << QSize(1280, 800) << first << QSize(900, 700);
        QTest::newRow("cover came") << QImage() << QSize(1280, 800) << first << QSize(1280, 800);
        QTest::newRow("cover changed") << first << QSize(1280, 800) << second << QSize(1280, 800);
        QTest::newRow("cover gone") << first << QSize(1280, 800) << QImage() << QSize(1280, 800);
    }
    void aChangeIsNeverServedEarlierImages()
    {
        QFETCH(QImage, preparedCover);
        QFETCH(QSize, preparedSize);
        QFETCH(QImage, cover);
        QFETCH(QSize, size);
        const PinBackdrop::Images expected = PinBackdrop::render(cover, size);
        {
            // Asked for without a word of the change.
            PinBackdrop backdrop;
            backdrop.prepare(preparedCover, preparedSize);
            sameImages(backdrop.images(cover, size), expected);
        }
        {
            // Told of the change while the first ones may still be made.
            PinBackdrop backdrop;
            backdrop.prepare(preparedCover, preparedSize);
            backdrop.prepare(cover, size);
            sameImages(backdrop.images(cover, size), expected);
        }
        {
            // Told of it after the first ones were taken.
            PinBackdrop backdrop;
            backdrop.prepare(preparedCover, preparedSize);
            backdrop.images(preparedCover, preparedSize);
            backdrop.prepare(cover, size);
            sameImages(backdrop.images(cover, size), expected);
        }
    }

    // The images made ahead of any screen go to the first backdrop that asks,
    // and only when it asks for the same; one asking for another size or
    // with a cover draws its own, whether it prepared first or not.
    void imagesMadeAheadOnlyForTheSameAsk_data()
    {
        QTest::addColumn<QSize>("aheadSize");
        QTest::addColumn<QImage>("cover");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("prepared");
        const QImage cover = coverPicture({800, 600}, Qt::red);
        for (const bool prepared : {true, false}) {
            const char *how = prepared ? "prepared" : "painted at once";
            QTest::addRow("same, %s", how) << QSize(1280, 800) << QImage() << QSize(1280, 800) << prepared;
            QTest::addRow("other size, %s", how)
                << QSize(1280, 800) << QImage() << QSize(1024, 768) << prepared;
            QTest::addRow("a cover, %s", how) << QSize(1280, 800) << cover << QSize(1280, 800) << prepared;
        }
    }
    void imagesMadeAheadOnlyForTheSameAsk()
    {
        QFETCH(QSize, aheadSize);
        QFETCH(QImage, cover);
        QFETCH(QSize, size);
        QFETCH(bool, prepared);
        PinBackdrop::prepareAhead(aheadSize);
        PinBackdrop backdrop;
        if (prepared)
            backdrop.prepare(cover, size);
        sameImages(backdrop.images(cover, size), PinBackdrop::render(cover, size));
    }

    // A screen not laid out yet has nothing to draw.
    void noAreaNoImages()
    {
        PinBackdrop backdrop;
        backdrop.prepare(QImage(), QSize(0, 800));
        QVERIFY(backdrop.images(QImage(), QSize(0, 800)).plain.isNull());
        QVERIFY(backdrop.images(QImage(), QSize(0, 800)).blurred.isNull());
    }

    // The screen may go while its images are being made: the worker holds
    // its own copies and ends without it.
    void screenGoneWhileMade()
    {
        const QImage cover = coverPicture({1600, 1000}, Qt::red);
        for (int i = 0; i < 4; ++i) {
            PinBackdrop backdrop;
            backdrop.prepare(cover, QSize(1280 + i, 800));
        }
        QThreadPool::globalInstance()->waitForDone();
        PinBackdrop backdrop;
        backdrop.prepare(cover, QSize(1280, 800));
        sameImages(backdrop.images(cover, QSize(1280, 800)), PinBackdrop::render(cover, QSize(1280, 800)));
    }
};

VELK_TEST(PinBackdropTest)

#include "pin_backdrop_test.moc"
