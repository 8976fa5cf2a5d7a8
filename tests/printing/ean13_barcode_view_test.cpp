/*
 * Draws EAN-13 codes with Ean13BarcodeView, saves the picture and has the external zbarimg program
 * read it back, so the bars are judged by an independent reader. A second test checks that an
 * invalid code shrinks the widget to nothing, both at construction and after setData(). The
 * read-back needs zbarimg on the search path and fails without it.
 */
#include "test_main.h"

#include "core/paper/ean13.h"
#include "kit/paper/ean13_barcode_view.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::kit;

namespace {

// What a scanner reads from the view drawn on white with a quiet zone
// around it; the process's output, or its error.
QString scanned(Ean13BarcodeView &view, const QString &file)
{
    // The blank margin in pixels on each side; a reader needs it to find where the bars begin and
    // end.
    constexpr int kQuiet = 30;
    QImage image(view.size() + QSize(2 * kQuiet, 2 * kQuiet), QImage::Format_RGB32);
    image.fill(Qt::white);
    view.render(&image, QPoint(kQuiet, kQuiet));
    // The reader is a separate process, so the picture has to be on disk before it starts. Each
    // failure returns a bracketed text that can't equal a code, so the comparison in readBack()
    // fails and shows the reason.
    if (!image.save(file, "PNG"))
        return QStringLiteral("<not saved>");
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty())
        return QStringLiteral("<no zbarimg on this machine>");
    QProcess reader;
    // All symbologies are switched off and EAN-13 alone is switched on again, so a match means the
    // bars were read as EAN-13.
    reader.start(zbarimg, {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                           QStringLiteral("-Sean13.enable"), file});
    // Also false when the program could not be started, not just after 30 seconds.
    if (!reader.waitForFinished(30000))
        return QStringLiteral("<zbarimg did not finish>");
    return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
}

} // namespace

class Ean13BarcodeViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readBack_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<qreal>("barWidth");
        // The first digit has no bars of its own and shows in the parity of the left half, so
        // codes with different first digits exercise different patterns.
        for (const char *code :
             {"4601234567893", "4006381333931", "2200015001254", "9780201379624", "5901234123457",
              "0123456789012", "8712345678906", "9999999999994", "3000000000007"}) {
            QTest::newRow(code) << QString::fromLatin1(code) << qreal(190);
        }
        // A symbol is 95 modules wide: 285 / 95 = 3 dots each, against 190 / 95 = 2 in the rows
        // above.
        QTest::newRow("three dots a module") << "4601234567893" << qreal(285);
    }
    void readBack()
    {
        QFETCH(QString, code);
        QFETCH(qreal, barWidth);
        QTemporaryDir dir;
        Ean13BarcodeView view(code, barWidth);
        QCOMPARE(view.height() >= Ean13BarcodeView::kBarHeight + 2, true);
        QVERIFY(view.width() >= barWidth);
        QCOMPARE(scanned(view, dir.filePath(QStringLiteral("code.png"))), code);
    }

    void invalidCodeTakesNoRoom_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("wrong check digit") << "4601234567890";
        QTest::newRow("12 digits") << "460123456789";
        QTest::newRow("a full-width digit") << QStringLiteral("460123456789３");
        QTest::newRow("empty") << "";
    }
    void invalidCodeTakesNoRoom()
    {
        QFETCH(QString, code);
        Ean13BarcodeView view(code);
        // The hint is checked beside the size because a layout asks for the hint and would
        // otherwise still reserve room.
        QCOMPARE(view.size(), QSize(0, 0));
        QCOMPARE(view.sizeHint(), QSize(0, 0));
        // A valid code given later makes room, an invalid one takes it back.
        view.setData(QStringLiteral("4601234567893"), 190);
        QVERIFY(view.width() >= 190);
        view.setData(code, 190);
        QCOMPARE(view.size(), QSize(0, 0));
    }
};

VELK_TEST(Ean13BarcodeViewTest)

#include "ean13_barcode_view_test.moc"
