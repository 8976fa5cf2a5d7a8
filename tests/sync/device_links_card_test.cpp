/*
 * Drives the links card on a page of its own with real mouse clicks and checks the links, the QR
 * code's size and place, the clipboard and the toasts. Saving goes through a chooser that suspends
 * until the test emits its signal, so the state while the dialog is open can be checked. The
 * service base and the installed chooser are shared by the whole process, so init sets the one and
 * cleanup drops the other around each test.
 */
#include "await.h"
#include "test_main.h"

#include "core/http/http.h"
#include "i18n/device_links_l.h"
#include "kit/kit_button.h"
#include "kit/links/device_links_card.h"
#include "kit/links/link_row.h"
#include "kit/links/qr_actions.h"
#include "kit/navigator.h"
#include "kit/paper/qr_pictures.h"
#include "kit/paper/qr_view.h"
#include "kit/save_file_chooser.h"
#include "kit/velk_toast.h"
#include "ui/widget_input.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <qcoro/qcorosignal.h>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace linkscardtest {

// A save dialog that stays open until the test answers it.
class HeldSaveChooser final : public QObject, public SaveFileChooser
{
    Q_OBJECT
public:
    bool open = false;
    // Left unset, it is a cancelled dialog; a test that wants a file sets it before emitting
    // answered().
    std::optional<QString> answer;

    // The coroutine stops at the co_await until answered() is emitted. A test must first wait for
    // open: a signal emitted before that has no listener, and the save would hang.
    QCoro::Task<std::optional<QString>> choose(QWidget *, QString) override
    {
        open = true;
        co_await qCoro(this, &HeldSaveChooser::answered);
        open = false;
        // A copy: QCoro 0.8 moves from an lvalue given to co_return.
        co_return std::optional<QString>(answer);
    }

Q_SIGNALS:
    void answered();
};

// The card on a page of its own, at a width.
struct Stage
{
    explicit Stage(int width, std::optional<QString> name = u"Велк Центр"_s)
    {
        // The extra 40 pixels leave a 20 pixel margin on both sides of the card, which gets
        // exactly the width asked for.
        navigator.resize(width + 40, 900);
        auto *page = new QWidget;
        card = new DeviceLinksCard(u"loc-center"_s, std::move(name), page);
        card->setGeometry(20, 20, width, 860);
        navigator.push(page);
        navigator.show();
        settle();
    }

    LinkRow *row(const QString &name) const { return card->findChild<LinkRow *>(name); }
    // Messages of the toasts still open anywhere in the window. A closed toast can remain a child
    // until it is deleted, so those are left out.
    QStringList toasts() const
    {
        QStringList out;
        for (VelkToast *toast : navigator.window()->findChildren<VelkToast *>()) {
            if (!toast->isClosed())
                out.append(toast->message());
        }
        return out;
    }
    KitButton *button(const QString &name) const { return card->findChild<KitButton *>(name); }

    Navigator navigator;
    DeviceLinksCard *card = nullptr;
};

} // namespace linkscardtest

using namespace linkscardtest;

class DeviceLinksCardTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { velkHttp().identity().setBase(u"https://uz.example.test"_s); }
    // The choosers are locals of the test functions, so the installed pointer must not stay behind
    // for the next test.
    void cleanup() { SaveFileChooser::setInstance(nullptr); }

    void linksFollowTheRegion()
    {
        Stage stage(500);
        QCOMPARE(stage.row(u"tillLink"_s)->url(), u"https://uz.example.test/pos/loc-center"_s);
        QCOMPARE(stage.row(u"orderLink"_s)->url(), u"https://uz.example.test/order/loc-center"_s);
        QCOMPARE(stage.card->qrView()->data(), u"https://uz.example.test/order/loc-center"_s);

        // The base changes while the card is hidden, so the new links have to come from showing it
        // again.
        stage.card->hide();
        velkHttp().identity().setBase(u"https://intl.example.test"_s);
        stage.card->show();
        settle();
        QCOMPARE(stage.row(u"tillLink"_s)->url(), u"https://intl.example.test/pos/loc-center"_s);
        QCOMPARE(stage.row(u"orderLink"_s)->url(), u"https://intl.example.test/order/loc-center"_s);
        QCOMPARE(stage.card->qrView()->data(), u"https://intl.example.test/order/loc-center"_s);
        // The picture carries the new base too.
        QTemporaryDir dir;
        HeldSaveChooser chooser;
        chooser.answer = dir.filePath(u"qr.png"_s);
        SaveFileChooser::setInstance(&chooser);
        QTest::mouseClick(stage.button(u"saveQr"_s), Qt::LeftButton);
        QTRY_VERIFY(chooser.open);
        Q_EMIT chooser.answered();
        QTRY_COMPARE(stage.toasts(), QStringList{deviceLinksL().saved});
        QFile saved(*chooser.answer);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Byte for byte against a picture made afresh from the new link, so the old link in the
        // code would fail here even with the right toast.
        QCOMPARE(saved.readAll(), velktest::await(qrPng(u"https://intl.example.test/order/loc-center"_s,
                                                        deviceLinksL().printedTitle, u"Велк Центр"_s)));
    }

    void qrSizeByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("side");
        // One pixel apart, on either side of the change of layout: at 419 the code is 180 wide, at
        // 420 it drops to 168 to leave room beside it.
        QTest::newRow("narrow") << 419 << 180;
        QTest::newRow("wide") << 420 << 168;
    }
    void qrSizeByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, side);
        Stage stage(width);
        QCOMPARE(stage.card->qrView()->width(), side);
        // Both places are mapped to the card's coordinates, since the widgets may sit in different
        // parents. QRect::right() is the last pixel inside: a code 168 wide at x = 0 ends at 167,
        // so the wide layout needs the actions at 183 or further.
        const QRect qr(stage.card->qrView()->mapTo(stage.card, QPoint(0, 0)), stage.card->qrView()->size());
        const QPoint actions = stage.card->qrActions()->mapTo(stage.card, QPoint(0, 0));
        // Narrow: the texts and actions below the code; wide: beside it.
        if (width < DeviceLinksCard::kWideFrom)
            QVERIFY(actions.y() > qr.bottom());
        else
            QVERIFY(actions.x() >= qr.right() + 16 && actions.y() < qr.bottom());
    }

    void copyPutsTheLinkOnTheClipboard()
    {
        Stage stage(500);
        LinkRow *row = stage.row(u"orderLink"_s);
        QTest::mouseClick(row->copyButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"https://uz.example.test/order/loc-center"_s);
        QTRY_COMPARE(stage.toasts(), QStringList{deviceLinksL().copied});
        QCOMPARE(row->copyButton()->toolTip(), deviceLinksL().copyTooltip);
    }

    void cancelledSaveShowsNothing()
    {
        Stage stage(500);
        HeldSaveChooser chooser;
        SaveFileChooser::setInstance(&chooser);
        KitButton *save = stage.button(u"saveQr"_s);
        KitButton *print = stage.button(u"printQr"_s);
        QCOMPARE(save->text(), deviceLinksL().savePng);
        QCOMPARE(print->text(), deviceLinksL().print);
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(chooser.open);
        // While the dialog is open both actions are locked, not just the one clicked, so no print
        // can start in the middle of a save.
        QVERIFY(!save->isEnabled());
        QVERIFY(!print->isEnabled());
        QVERIFY(stage.card->qrActions()->busy());
        Q_EMIT chooser.answered(); // cancelled
        QTRY_VERIFY(save->isEnabled());
        QVERIFY(print->isEnabled());
        // Queued work runs first, so a toast that came late would be there to fail the next check.
        settle();
        QVERIFY(stage.toasts().isEmpty());
    }

    void failedSaveIsAnErrorToast()
    {
        Stage stage(500);
        HeldSaveChooser chooser;
        // The folder does not exist, so the dialog gives a path but the write fails. This must end
        // in a toast, unlike a cancel, and must unlock the button for another try.
        chooser.answer = u"/nonexistent-folder-of-the-test/qr.png"_s;
        SaveFileChooser::setInstance(&chooser);
        QTest::mouseClick(stage.button(u"saveQr"_s), Qt::LeftButton);
        QTRY_VERIFY(chooser.open);
        Q_EMIT chooser.answered();
        QTRY_COMPARE(stage.toasts(), QStringList{deviceLinksL().saveFailed});
        QVERIFY(stage.button(u"saveQr"_s)->isEnabled());
    }
};

VELK_TEST(DeviceLinksCardTest)
#include "device_links_card_test.moc"
