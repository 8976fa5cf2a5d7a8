/*
 * Opens a form page with one text field and tries to leave it by the back button, Escape or
 * closing the window, then checks whether the unsaved changes question appears and what each
 * answer does. Typing goes from the field into a shared Draft, and the page's snapshot reads that
 * Draft, so an edit makes the page dirty until a rebase takes the current data as the baseline.
 * Tests call open() first, then edit(), tryLeave() and answer(), each of which works on what the
 * one before left on screen.
 */
#include "test_main.h"
#include "ui/widget_input.h"

#include "await.h"
#include "i18n/unsaved_l.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_form_columns.h"
#include "kit/office/office_form_page.h"
#include "kit/press_ink.h"
#include "kit/theme.h"
#include "kit/unsaved_guard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include <memory>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;

namespace {

// What an edit page holds: a name typed into a field, and whether its save
// works at the moment.
struct Draft
{
    // The starting text of the field and so the first baseline of the page.
    QString name = QStringLiteral("Маргарита");
    // Read when the save runs, so a test may set it after open().
    bool saveWorks = true;
    int saves = 0;
};

// Lets a test hold a save half done: the coroutine waits for opened(), and emitting the signal
// lets it go on.
class Gate : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

enum class Leave { BackButton, Escape, WindowClose };
// None clicks nothing, for rows where no question comes up. Dismiss clicks the question's route
// near its corner and none of the buttons.
enum class Answer { None, Stay, Leave, Save, Dismiss };

} // namespace

// Stands outside the namespaces because the macro specializes a Qt template. The test tables carry
// both enums as column values.
Q_DECLARE_METATYPE(Leave)
Q_DECLARE_METATYPE(Answer)

class UnsavedGuardTest : public QObject
{
    Q_OBJECT

private:
    // Parent of the navigator, so resetting it destroys everything open() built. m_nav and m_field
    // are plain pointers and are valid only while it lives.
    std::unique_ptr<QWidget> m_window;
    Navigator *m_nav = nullptr;
    // Turns null by itself when the page is destroyed, which is how pageGone() sees that it was
    // left.
    QPointer<OfficeFormPage> m_page;
    QLineEdit *m_field = nullptr;
    // Replaced by each open(). The lambdas hold their own shared copies, so they never depend on
    // this member still pointing to their Draft.
    std::shared_ptr<Draft> m_draft;

    void open(QSize size, bool canSave)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(size);
        m_nav = new Navigator(m_window.get());
        m_nav->resize(size);
        // A first route below the form, so that leaving the form has somewhere to go back to.
        m_nav->push(new QWidget);
        m_draft = std::make_shared<Draft>();
        m_field = new QLineEdit(m_draft->name);
        // textEdited comes from user edits and not from setText(), so a test that fills the field
        // in code has to change the draft itself.
        QObject::connect(m_field, &QLineEdit::textEdited, m_field,
                         [draft = m_draft](const QString &text) { draft->name = text; });
        // Reads the draft at the moment of the call, so each snapshot holds the name as it is
        // then.
        OfficeFormSettings settings{.snapshot =
                                        [draft = m_draft] {
                                            return Snapshot::map({{QStringLiteral("name"), draft->name}});
                                        },
                                    .title = QStringLiteral("Товар"),
                                    .saveLabel = QStringLiteral("Сохранить"),
                                    .backLabel = QStringLiteral("Назад")};
        m_page = new OfficeFormPage(std::move(settings), m_field);
        // Without a save action the question offers only staying and leaving.
        if (canSave) {
            m_page->setSaveAction([draft = m_draft, page = m_page]() -> QCoro::Task<> {
                // A failed save is played as one that returns normally but doesn't rebase, so the
                // page is still dirty afterwards. Nothing is awaited here, so the save ends within
                // the call.
                ++draft->saves;
                // A save that works leaves the page's data as the new baseline.
                if (draft->saveWorks && page)
                    UnsavedGuard::rebase(page->body());
                co_return;
            });
        }
        m_nav->push(m_page);
        // Closing the window goes through the same question only because of this; the navigator
        // alone covers routes.
        guardWindowClose(m_window.get(), m_nav);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        settle();
    }

    // Null when the top route is not a modal one, which the tests read as "not asked".
    ModalRoute *question() const { return qobject_cast<ModalRoute *>(m_nav->top()); }
    QString questionTitle() const
    {
        auto *title = question() ? question()->findChild<QLabel *>(QStringLiteral("modalTitle")) : nullptr;
        return title ? title->text() : QString();
    }
    // Finds the button by object name. Null when there is no question or it lacks that button, so
    // it also tells whether saving is offered.
    QAbstractButton *questionButton(const char *name) const
    {
        return question() ? question()->findChild<QAbstractButton *>(QString::fromLatin1(name)) : nullptr;
    }

    // Types over the selected text as a user would, so textEdited fires and the draft follows the
    // field.
    void edit(const QString &text)
    {
        m_field->setFocus();
        m_field->selectAll();
        typeText(m_field, text);
    }

    void tryLeave(Leave how)
    {
        switch (how) {
        case Leave::BackButton:
            QVERIFY(m_page->backButton());
            QTest::mouseClick(m_page->backButton()->ink(), Qt::LeftButton);
            break;
        case Leave::Escape:
            // The key goes to the focused field, so Escape has to work from there and not only
            // from the page itself.
            m_field->setFocus();
            QTest::keyClick(m_field, Qt::Key_Escape);
            break;
        case Leave::WindowClose:
            // The close can be refused, in which case the window stays visible.
            m_window->close();
            break;
        }
        settle();
    }

    // Expects the question to be open and to have the button for the reply, except for None. Save
    // therefore needs a page opened with canSave.
    void answer(Answer a)
    {
        switch (a) {
        case Answer::None:
            return;
        case Answer::Stay:
            QTest::mouseClick(questionButton("unsavedStay"), Qt::LeftButton);
            break;
        case Answer::Leave:
            QTest::mouseClick(questionButton("unsavedLeave"), Qt::LeftButton);
            break;
        case Answer::Save:
            QTest::mouseClick(questionButton("unsavedSave"), Qt::LeftButton);
            break;
        case Answer::Dismiss:
            QTest::mouseClick(question(), Qt::LeftButton, {}, QPoint(3, 3));
            break;
        }
        settle();
    }

    bool pageGone(Leave how) const
    {
        // m_window keeps the window object alive until cleanup(), so a successful close shows only
        // in its visibility. The other two ways destroy the page.
        if (how == Leave::WindowClose)
            return !m_window->isVisible();
        return m_page.isNull();
    }

private Q_SLOTS:
    void initTestCase() { installVelkTheme(*qApp); }
    void cleanup()
    {
        m_window.reset();
        settle();
    }

    void leaving_data()
    {
        QTest::addColumn<Leave>("how");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("canSave");
        QTest::addColumn<bool>("saveWorks");
        QTest::addColumn<Answer>("reply");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("gone");

        // Each way of leaving gets the same seven rows, 21 in all, so the three can't drift apart
        // in what they ask or keep.
        for (Leave how : {Leave::BackButton, Leave::Escape, Leave::WindowClose}) {
            const QByteArray name = how == Leave::BackButton ? "back"
                                    : how == Leave::Escape   ? "esc"
                                                             : "window";
            QTest::newRow(name + ": clean leaves at once")
                << how << false << true << true << Answer::None << false << true;
            QTest::newRow(name + ": edited, stay")
                << how << true << false << true << Answer::Stay << true << false;
            QTest::newRow(name + ": edited, dismissed")
                << how << true << true << true << Answer::Dismiss << true << false;
            // Leaving with and without a save action are separate rows, because the question has
            // different buttons and a different title in each.
            QTest::newRow(name + ": edited, leave")
                << how << true << false << true << Answer::Leave << true << true;
            QTest::newRow(name + ": edited, don't save")
                << how << true << true << true << Answer::Leave << true << true;
            QTest::newRow(name + ": edited, save works")
                << how << true << true << true << Answer::Save << true << true;
            QTest::newRow(name + ": edited, save fails")
                << how << true << true << false << Answer::Save << true << false;
        }
    }
    void leaving()
    {
        QFETCH(Leave, how);
        QFETCH(bool, edited);
        QFETCH(bool, canSave);
        QFETCH(bool, saveWorks);
        QFETCH(Answer, reply);
        QFETCH(bool, asked);
        QFETCH(bool, gone);
        open({1000, 700}, canSave);
        // Set after open() because open() makes a new Draft; the save reads it only when it runs.
        m_draft->saveWorks = saveWorks;
        if (edited)
            edit(QStringLiteral("Пепперони"));
        QCOMPARE(m_page->guard()->isDirty(), edited);

        tryLeave(how);
        QCOMPARE(bool(question()), asked);
        if (asked) {
            QCOMPARE(questionTitle(), canSave ? unsavedL().saveTitle : unsavedL().discardTitle);
            QCOMPARE(bool(questionButton("unsavedSave")), canSave);
            QVERIFY(questionButton("unsavedStay") && questionButton("unsavedLeave"));
        }
        answer(reply);
        // Any answer closes the question, even a save that then fails and keeps the page.
        QVERIFY(!question());
        QCOMPARE(pageGone(how), gone);
        // After the back button or Escape the field is destroyed with its page, so the checks
        // below would use a dead pointer. Only edited rows get past this point.
        if (gone)
            return;
        // Still there, with the edit kept, and the next attempt asks again.
        QCOMPARE(m_field->text(), QStringLiteral("Пепперони"));
        QVERIFY(m_page->guard()->isDirty());
        // Asking a second time shows that the first answer left no pending state behind that would
        // swallow the attempt.
        tryLeave(how);
        QVERIFY(question());
        answer(Answer::Stay);
        QVERIFY(!pageGone(how));
    }

    // While the question or the save it started is pending, further attempts
    // to leave do nothing; a save that leaves the data changed keeps the page.
    void attemptsWhileSavingAreIgnored()
    {
        open({1000, 700}, true);
        Gate gate;
        // Replaces the save from open() with one that waits for the gate and never rebases, so the
        // page is still dirty when it ends.
        m_page->setSaveAction([&gate]() -> QCoro::Task<> { co_await qCoro(&gate, &Gate::opened); });
        edit(QStringLiteral("Пепперони"));
        tryLeave(Leave::BackButton);
        QVERIFY(question());
        answer(Answer::Save);
        QVERIFY(!question());
        // The question has closed but the save is still waiting, and isAsking() covers that
        // stretch too. maybePop() therefore returns false and opens no second question.
        QVERIFY(m_page->guard()->isAsking());
        QVERIFY(!m_nav->maybePop());
        settle();
        QVERIFY(!question());
        QVERIFY(m_page);
        // Resumes the save. The data still differs from the baseline, so the page stays, and with
        // nothing pending the next attempt asks again.
        Q_EMIT gate.opened();
        settle();
        QVERIFY(m_page);
        QVERIFY(!m_page->guard()->isAsking());
        tryLeave(Leave::BackButton);
        QVERIFY(question());
        answer(Answer::Stay);
    }

    // A page that fills itself after a load and rebases is not dirty.
    void rebaseAfterLoad_data()
    {
        QTest::addColumn<bool>("rebase");
        QTest::newRow("rebased") << true;
        QTest::newRow("not rebased") << false;
    }
    void rebaseAfterLoad()
    {
        QFETCH(bool, rebase);
        open({1000, 700}, false);
        // Changes the draft directly, as setText() below doesn't emit textEdited. Without this
        // line the snapshot would keep the old name and the page would look clean in both rows.
        m_draft->name = QStringLiteral("loaded");
        m_field->setText(m_draft->name);
        if (rebase)
            UnsavedGuard::rebase(m_field);
        QCOMPARE(m_page->guard()->isDirty(), !rebase);
        tryLeave(Leave::BackButton);
        // The rebased page leaves without a question, though its text differs from what it was
        // opened with.
        QCOMPARE(bool(question()), !rebase);
    }

    void rebaseOutsideAGuardDoesNothing()
    {
        QWidget loose;
        // With no guard around the widget, rebase() has nothing to update and must simply return,
        // so shared form code may call it anywhere.
        UnsavedGuard::rebase(&loose);
        QVERIFY(!UnsavedGuard::enclosing(&loose));
    }

    // A page that closes itself with a plain pop is not held back.
    void plainPopIsNotIntercepted()
    {
        open({1000, 700}, true);
        edit(QStringLiteral("Пепперони"));
        // popFrom() takes the page away even though it is dirty, unlike maybePop(), which the
        // guard can hold back.
        QVERIFY(m_nav->popFrom(m_page));
        settle();
        QVERIFY(!m_page);
        QVERIFY(!question());
    }

    // Three buttons on a narrow dialog stack with save on top; two, or a wide
    // dialog, share one row.
    void buttonPlacement_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("canSave");
        QTest::addColumn<bool>("stacked");
        QTest::newRow("three, narrow") << 400 << true << true;
        QTest::newRow("three, wide") << 1000 << true << false;
        QTest::newRow("two, narrow") << 400 << false << false;
    }
    void buttonPlacement()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, canSave);
        QFETCH(bool, stacked);
        open({windowWidth, 700}, canSave);
        edit(QStringLiteral("x"));
        tryLeave(Leave::BackButton);
        QVERIFY(question());
        QAbstractButton *stay = questionButton("unsavedStay");
        QAbstractButton *leave = questionButton("unsavedLeave");
        const QRect s = stay->geometry();
        const QRect l = leave->geometry();
        // From top to bottom: save, leave, stay. Save and stay have the same width.
        if (stacked) {
            const QRect v = questionButton("unsavedSave")->geometry();
            QVERIFY(v.bottom() < l.top());
            QVERIFY(l.bottom() < s.top());
            QCOMPARE(s.width(), v.width());
        } else {
            QCOMPARE(s.top(), l.top());
            QCOMPARE(s.width(), l.width());
            // QRect::right() is the last column inside, so the gap needs the − 1: an edge at 199
            // and the next button at 212 give 12. Either button may come first.
            QVERIFY(l.left() - s.right() - 1 == 12 || s.left() - l.right() - 1 == 12);
        }
        answer(Answer::Stay);
    }

    // The body of a form page keeps its cards at the top and whole, narrow or wide.
    void formBodyLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("599") << 599;
        QTest::newRow("1100") << 1100;
    }
    void formBodyLayout()
    {
        QFETCH(int, width);
        // Builds its own window because open() always puts a single field in the page, while this
        // test needs the two cards.
        m_window = std::make_unique<QWidget>();
        m_window->resize(width, 900);
        m_nav = new Navigator(m_window.get());
        m_nav->resize(width, 900);
        m_nav->push(new QWidget);
        auto *columns =
            new OfficeFormColumns({new QLineEdit(QStringLiteral("a"))}, {new QLineEdit(QStringLiteral("b"))},
                                  QStringLiteral("L"), QStringLiteral("R"));
        // Pages hand their body in as a column of their own.
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(columns);
        auto *page =
            new OfficeFormPage({.snapshot = [] { return Snapshot(); }, .title = QStringLiteral("T")}, body);
        m_nav->push(page);
        m_window->show();
        settle();
        const QRect left = columns->leftCard()->geometry();
        const QRect right = columns->rightCard()->geometry();
        // Body and cards start at the very top and the body is no taller than its cards, so spare
        // height in the 900 px window neither centres nor stretches them.
        QCOMPARE(columns->mapTo(page->body()->parentWidget(), QPoint(0, 0)).y(), 0);
        QCOMPARE(body->height(), columns->height());
        QVERIFY(right.height() > 0);
        QVERIFY(columns->height() >= right.bottom());
        // The switch is at 840 + 32 = 872: at 599 the right card sits 16 px below the left one, at
        // 1100 both start at the same height. The + 1 is there because bottom() is the last row
        // inside the card.
        if (width < 840 + 32)
            QCOMPARE(right.top(), left.bottom() + 1 + 16);
        else
            QCOMPARE(right.top(), left.top());
    }

    void confirmDiscard_data()
    {
        QTest::addColumn<Answer>("reply");
        QTest::addColumn<bool>("result");
        QTest::newRow("stay") << Answer::Stay << false;
        QTest::newRow("dismissed") << Answer::Dismiss << false;
        QTest::newRow("leave") << Answer::Leave << true;
    }
    void confirmDiscard()
    {
        QFETCH(Answer, reply);
        QFETCH(bool, result);
        open({1000, 700}, false);
        // Asks outright, although nothing was edited. The question is already up when the call
        // returns, before the task is awaited.
        auto task = confirmDiscardChanges(m_page);
        QVERIFY(question());
        QVERIFY(!questionButton("unsavedSave"));
        answer(reply);
        // Awaited only after the click; before it, nobody would be there to answer. Dismissing
        // counts as staying.
        QCOMPARE(velktest::await(std::move(task)), result);
    }
};

VELK_TEST(UnsavedGuardTest)

#include "unsaved_guard_test.moc"
