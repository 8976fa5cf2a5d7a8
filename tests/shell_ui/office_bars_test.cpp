/*
 * Drives the office bar widgets and compares their sizes, colours, captions, taps and routes with
 * fixed numbers. Slots ending in _data fill a table, and Qt Test runs the slot of the same name
 * once per row. Where width or visibility matters, the widget sits in a shown window that the test
 * waits for before it measures. The text scale, the tap sound and the offline store are shared by
 * the whole process, so init and cleanup set the first two back around each row and the lock test
 * empties the store itself.
 */
#include "shell_ui_fixture.h"
#include "test_main.h"

#include "await.h"
#include "core/roster_user.h"
#include "core/tap_sound.h"
#include "i18n/l.h"
#include "kit/edge_fade_scroll.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_lock_action.h"
#include "kit/press_ink.h"
#include "platform/sound_player.h"
#include "shell/ui/shell_screens.h"
#include "sync/offline_store.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::kit;

namespace {

// A window of a given width holding one widget.
std::unique_ptr<QWidget> windowWith(QWidget *child, int width)
{
    // The layout makes the window the child's parent, so the returned pointer owns both. Callers
    // create the child with new, don't delete it, and keep the holder alive for as long as they
    // use the child.
    auto window = std::make_unique<QWidget>();
    auto *column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    // The alignment lets the child keep its own preferred size. Without it the layout would
    // stretch the child to the window's width, and a measured width would say nothing about the
    // widget.
    column->addWidget(child, 0, Qt::AlignLeft | Qt::AlignTop);
    column->addStretch(1);
    window->resize(width, 300);
    window->show();
    return window;
}

class UserPage : public QWidget
{
public:
    explicit UserPage(const QString &name) { setObjectName(name); }
};

} // namespace

class OfficeBarsTest : public QObject
{
    Q_OBJECT

private:
    // The tap sound singleton holds a plain pointer to this recorder, so cleanup takes the pointer
    // back before the test object goes.
    RecordingSoundPlayer m_sounds;

private slots:
    void init()
    {
        // One recorder serves all rows; without clearing it, the sound of an earlier tap would be
        // counted in the next row.
        m_sounds.played.clear();
        TapSound::instance().setPlayer(&m_sounds);
    }

    void cleanup()
    {
        TapSound::instance().setPlayer(nullptr);
        // Rows leave the scale at values such as 1.3, and the captions and footer checked later
        // count on 1.0.
        kit::TextScale::instance().setValue(1.0);
    }

    void barHeight_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("height");
        // Both one-line rows give 64, so the scale doesn't move that height here. The two-line
        // rows do grow: 73.32 − 65.4 = 7.92 for 0.3 of scale, which is 26.4 per whole unit.
        QTest::newRow("one line at 1") << 1.0 << 1 << 64.0;
        QTest::newRow("two lines at 1") << 1.0 << 2 << 65.4;
        QTest::newRow("one line at 1.3") << 1.3 << 1 << 64.0;
        QTest::newRow("two lines at 1.3") << 1.3 << 2 << 73.32;
    }
    void barHeight()
    {
        QFETCH(double, scale);
        QFETCH(int, lines);
        QFETCH(double, height);
        kit::TextScale::instance().setValue(scale);
        // The leading :: reaches the free function; the bare name would find this slot instead.
        // The comparison is relative because values such as 73.32 have no exact binary form.
        QVERIFY(qFuzzyCompare(::barHeight(lines), height));
    }

    void slotWidth_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("slot");
        QTest::addColumn<int>("outer");
        // The slot grows with the text scale: 92 × 1.15 = 105.8. At scale 1 the 400 window gets a
        // slot of 88 and 8 of outer space, where the 800 window gets 92 and 16.
        QTest::newRow("wide window at 1.15") << 1024 << 1.15 << 105.8 << 16;
        QTest::newRow("narrow window at 1") << 400 << 1.0 << 88.0 << 8;
        QTest::newRow("wide window at 1") << 800 << 1.0 << 92.0 << 16;
    }
    void slotWidth()
    {
        QFETCH(int, window);
        QFETCH(double, scale);
        QFETCH(double, slot);
        QFETCH(int, outer);
        // Set before the button is built, so the button never sees the scale of another row.
        kit::TextScale::instance().setValue(scale);
        auto *button = new BarButton(kit::icon::refresh, QStringLiteral("Ok"), {.onTap = [] {}});
        auto holder = windowWith(button, window);
        QVERIFY(QTest::qWaitForWindowExposed(holder.get()));
        QVERIFY(qFuzzyCompare(button->slotWidth(), slot));
        // A widget's width is whole pixels, so the slot is rounded up before the outer space is
        // added: 105.8 becomes 106, and 106 + 16 = 122. The narrow row gives 88 + 8 = 96.
        QCOMPARE(button->width(), int(std::ceil(slot)) + outer);
    }

    void captionFitting()
    {
        auto *button = new BarButton(kit::icon::refresh, QStringLiteral("go"), {.onTap = [] {}});
        auto holder = windowWith(button, 800);
        QVERIFY(QTest::qWaitForWindowExposed(holder.get()));
        // A short caption keeps 12 on one line, in upper case.
        QCOMPARE(button->captionPx(), 12.0);
        QCOMPARE(button->captionLines(), QStringList{QStringLiteral("GO")});
        // One word far too long for the slot: the size bottoms out at 10.
        button->setLabel(QStringLiteral("Supercalifragilisticexpialidocious"));
        QCOMPARE(button->captionPx(), 10.0);
        QCOMPARE(button->captionLines().size(), 2);
        // U+2026 is the ellipsis. Text that still doesn't fit on two lines at size 10 is cut at
        // the end of the second line; it gets neither a third line nor a smaller size.
        QVERIFY(button->captionLines().last().endsWith(QChar(0x2026)));
        // Two words that fit one at a time but not side by side: two lines at 12.
        button->setLabel(QStringLiteral("Delivery Banquet"));
        QCOMPARE(button->captionPx(), 12.0);
        QCOMPARE(button->captionLines(),
                 (QStringList{QStringLiteral("DELIVERY"), QStringLiteral("BANQUET")}));
        // Never more than two lines.
        button->setLabel(QStringLiteral("one two three four five six seven eight"));
        QCOMPARE(button->captionLines().size(), 2);
        QVERIFY(button->captionLines().last().endsWith(QChar(0x2026)));
    }

    void fittingRule()
    {
        // 12 × available / widest × 0.95 between the limits.
        const QString word = QStringLiteral("WWWWWWWWWW");
        // With 10000 available the formula gives far more than 12, so this checks the upper limit.
        const qreal wide = BarButton::fittedCaptionPx(word, 10000);
        QCOMPARE(wide, 12.0);
        // The width of the word depends on the installed font, so a range is checked instead of
        // one number. By the formula the result drops below 12 once the word is wider than 95, and
        // reaches 10 at 114: 12 × 100 / 114 × 0.95 = 10.
        const qreal px = BarButton::fittedCaptionPx(word, 100);
        QVERIFY(px >= 10);
        QVERIFY(px < 12);
    }

    void taps_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("disabled") << false;
    }
    void taps()
    {
        QFETCH(bool, enabled);
        int taps = 0;
        BarButtonOptions options;
        // A button is disabled by having no tap callback; the options carry no separate flag for
        // it here.
        if (enabled)
            options.onTap = [&taps] { ++taps; };
        auto *button = new BarButton(kit::icon::refresh, QStringLiteral("Check"), options);
        auto holder = windowWith(button, 800);
        QVERIFY(QTest::qWaitForWindowExposed(holder.get()));
        // Press and release are sent apart so that the tint can be read while the button is held
        // down. A disabled button must show no tint, run no callback and play no sound.
        QTest::mousePress(button->ink(), Qt::LeftButton);
        QCOMPARE(button->ink()->isTinted(), enabled);
        QTest::mouseRelease(button->ink(), Qt::LeftButton);
        QCOMPARE(taps, enabled ? 1 : 0);
        QCOMPARE(m_sounds.played.size(), enabled ? 1 : 0);
        // The colour has an alpha byte, 0x61. QColor's constructor from a QRgb ignores alpha, so
        // fromRgba is needed for the comparison to hold.
        QCOMPARE(button->iconColour(), enabled ? QColor(Qt::white) : QColor::fromRgba(0x61EBEBF5));
    }

    void colours_data()
    {
        QTest::addColumn<bool>("light");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QRgb>("icon");
        QTest::addColumn<QRgb>("caption");
        // The first byte is alpha: 0xA6 is 166 of 255, about 65 %, and 0x61 is 97, about 38 %.
        // Enabled buttons have different colours for icon and caption, disabled ones use one
        // colour for both.
        QTest::newRow("enabled light") << true << true << QRgb(0xFFF2F2F7) << QRgb(0xFFAEAEB2);
        QTest::newRow("enabled dark") << false << true << QRgb(0xFFFFFFFF) << QRgb(0xA6EBEBF5);
        QTest::newRow("disabled light") << true << false << QRgb(0xFFAEAEB2) << QRgb(0xFFAEAEB2);
        QTest::newRow("disabled dark") << false << false << QRgb(0x61EBEBF5) << QRgb(0x61EBEBF5);
    }
    void colours()
    {
        QFETCH(bool, light);
        QFETCH(bool, enabled);
        QFETCH(QRgb, icon);
        QFETCH(QRgb, caption);
        // The button starts without a callback and gets one afterwards, so the enabled rows also
        // check that the colours follow a later setOnTap. No window is needed because the colours
        // are read from getters.
        BarButton button(kit::icon::refresh, QStringLiteral("x"), {.light = light});
        if (enabled)
            button.setOnTap([] {});
        QCOMPARE(button.iconColour().rgba(), icon);
        QCOMPARE(button.captionColour().rgba(), caption);
        // The override colours an enabled button only.
        button.setColour(QColor(0xFF0A84FF));
        QCOMPARE(button.iconColour().rgba(), enabled ? QRgb(0xFF0A84FF) : icon);
    }

    // The title keeps to the window's start, whatever the script of the
    // title itself (a Russian name in an Arabic window included).
    void titleKeepsToTheStart_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QString>("title");
        QTest::newRow("ltr") << false << QStringLiteral("Товар");
        QTest::newRow("rtl, cyrillic title") << true << QStringLiteral("Товар");
        QTest::newRow("rtl, arabic title") << true << QStringLiteral("منتج");
    }
    void titleKeepsToTheStart()
    {
        QFETCH(bool, rtl);
        QFETCH(QString, title);
        auto *bar = officeAppBar(title, {.light = true});
        bar->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        auto window = windowWith(bar, 600);
        // The layout would give the bar just its preferred width. The limits of 150 and 450 below
        // are meant for a bar of exactly 600.
        bar->setFixedWidth(600);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QImage image = bar->grab().toImage();
        // The title is the only light ink on the bar.
        int left = image.width(), right = -1;
        // Finds the leftmost and rightmost light pixel of the drawn toolbar, which shows where the
        // title really landed, including the effect of its script.
        for (int y = 0; y < OfficeAppBar::kToolbarHeight; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        // If nothing light was drawn, left is still the image width and right is −1, and both
        // limits below would pass. This check turns an empty bar into a failure.
        QVERIFY(right >= 0);
        // The title must lie within 150 pixels of the start edge: right of 600 − 150 = 450 in a
        // right-to-left window, left of 150 otherwise.
        if (rtl)
            QVERIFY2(left > 450, qPrintable(QString::number(left)));
        else
            QVERIFY2(right < 150, qPrintable(QString::number(right)));
    }

    void footerWhileTyping_data()
    {
        QTest::addColumn<bool>("keepTrailing");
        QTest::newRow("trailing goes") << false;
        QTest::newRow("trailing stays") << true;
    }
    void footerWhileTyping()
    {
        QFETCH(bool, keepTrailing);
        // Declared before the holder, so it outlives the footer whose callback refers to it.
        int back = 0;
        auto *save = new BarButton(kit::icon::refresh, l().save, {.onTap = [] {}});
        auto *footer = officeFooterBar([&back] { ++back; },
                                       {.leading = {new BarButton(kit::icon::refresh, l().search, {})},
                                        .trailing = {save},
                                        .keepTrailingWhileTyping = keepTrailing});
        auto holder = windowWith(footer, 900);
        footer->setFixedWidth(900);
        QVERIFY(QTest::qWaitForWindowExposed(holder.get()));
        QCOMPARE(footer->height(), 65);
        QCOMPARE(footer->backButton()->label(), l().back);
        QVERIFY(footer->leadingScroll()->isVisible());
        QVERIFY(save->isVisible());
        // The leading commands may take at most 60 % of the width less 16: 884 × 0.6 = 530.4, cut
        // to 530. They scroll within that space.
        QVERIFY(footer->leadingScroll()->maximumWidth() <= int((900 - 16) * 0.6));

        footer->setTyping(true);
        QVERIFY(!footer->backButton()->isVisible());
        QVERIFY(!footer->leadingScroll()->isVisible());
        QCOMPARE(save->isVisible(), keepTrailing);

        // Leaving typing must bring back everything it hid, whichever row is running. The click
        // that follows proves that the back button still works after being hidden.
        footer->setTyping(false);
        QVERIFY(footer->backButton()->isVisible());
        QVERIFY(footer->leadingScroll()->isVisible());
        QVERIFY(save->isVisible());
        QTest::mouseClick(footer->backButton()->ink(), Qt::LeftButton);
        QCOMPARE(back, 1);
    }

    void footerWithoutBack()
    {
        auto *footer = officeFooterBar({}, {.backLabel = QStringLiteral("Close")});
        // An empty callback leaves the back button out altogether, even with a label given, so
        // backButton() can be null.
        QVERIFY(!footer->backButton());
        // This footer was never put in a window, so it has no parent to delete it.
        delete footer;
    }

    // The lock needs a location; the user who locked the page carries it
    // on, anyone else lands on their own start screen.
    void lock_data()
    {
        QTest::addColumn<QString>("unlockedBy");
        QTest::addColumn<QString>("top");
        QTest::addColumn<int>("depth");
        // The depth counts routes: home and the locked page make 2. Another user's landing screen
        // replaces both, which leaves 1.
        QTest::newRow("same user") << "U1"
                                   << "locked page" << 2;
        QTest::newRow("another user") << "U2"
                                      << "landing U2" << 1;
    }
    void lock()
    {
        QFETCH(QString, unlockedBy);
        QFETCH(QString, top);
        QFETCH(int, depth);
        TestDevice device;
        NamedShellScreens screens;

        Navigator navigator;
        navigator.resize(900, 600);
        navigator.push(new UserPage(QStringLiteral("home")));
        auto *page = new UserPage(QStringLiteral("locked page"));
        auto *column = new QVBoxLayout(page);
        // The lock is told its user directly, so this test needs nobody signed in.
        auto *lock = officeLockAction({.light = true, .userId = QStringLiteral("U1")});
        column->addWidget(officeAppBar(QStringLiteral("Staff"), {.actions = {lock}, .light = true}));
        navigator.push(page);
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        // No location yet: the lock takes no space.
        QVERIFY(!lock->isVisible());

        // Starting the store gives it a location, and the lock that is already on screen must
        // appear without the page being rebuilt.
        velktest::await(OfflineStore::instance().start(QStringLiteral("L1")));
        QVERIFY(lock->isVisible());
        QCOMPARE(lock->button()->toolTip(), l().lock);
        QTest::mouseClick(lock->button(), Qt::LeftButton);
        QCOMPARE(navigator.depth(), 3);
        QWidget *unlock = navigator.top();
        QCOMPARE(unlock->objectName(), QStringLiteral("unlock L1"));
        // Closes the unlock screen with the user who unlocked as its result. That id, set against
        // the lock's U1, decides whether the page stays.
        navigator.popFromWith(unlock, RosterUser{.id = unlockedBy, .name = unlockedBy});
        QVERIFY(settle([&] { return navigator.depth() == depth; }));
        QCOMPARE(navigator.top()->objectName(), top);

        // The store is a singleton. If L1 stayed set, the next row would find the lock visible
        // before its own start.
        OfflineStore::instance().clear();
    }
};

VELK_TEST(OfficeBarsTest)

#include "office_bars_test.moc"
