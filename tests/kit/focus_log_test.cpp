#include "test_main.h"

#include "kit/focus_log.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

QStringList g_focusLog;
QtMessageHandler g_focusOtherLogs = nullptr;

void keepFocusLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArrayView(context.category) == "velk.screen" &&
        message.startsWith(u"focus: "))
        g_focusLog.append(message.mid(7));
    else if (g_focusOtherLogs)
        g_focusOtherLogs(type, context, message);
}

QString lastFocus()
{
    return g_focusLog.isEmpty() ? QString() : g_focusLog.last();
}

// The screen log on and read for the test's length.
auto listen()
{
    QLoggingCategory::setFilterRules(u"velk.screen.info=true"_s);
    g_focusLog.clear();
    g_focusOtherLogs = qInstallMessageHandler(keepFocusLog);
    return qScopeGuard([] {
        qInstallMessageHandler(g_focusOtherLogs);
        QLoggingCategory::setFilterRules(QString());
    });
}

} // namespace

// The screen log's line on the control holding the keyboard, which the
// end-to-end roads wait for before and after they type: the field by its
// name, with what arrived in it; never a secret's text.
class FocusLogTest : public QObject
{
    Q_OBJECT

private slots:
    // A field says itself when it takes the keyboard and again with each
    // key; an editor without a name of its own goes by its named box, and
    // by its new name once it moves to serve another line; a drop-down says
    // what is picked; a button holding the keyboard says no text.
    void saysTheFieldHoldingTheKeyboardAndItsText()
    {
        const auto stopListening = listen();
        const FocusLog focusLog;
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        auto *name = new QLineEdit(&page);
        name->setObjectName(u"staffName"_s);
        column->addWidget(name);
        auto *box = new QWidget(&page);
        box->setObjectName(u"countBox"_s);
        auto *bare = new QLineEdit(box);
        column->addWidget(box);
        auto *note = new QPlainTextEdit(&page);
        note->setObjectName(u"note"_s);
        column->addWidget(note);
        auto *position = new QComboBox(&page);
        position->setObjectName(u"staffPosition"_s);
        position->addItems({u"Без должности"_s, u"Стажёр"_s});
        column->addWidget(position);
        auto *save = new QPushButton(u"Сохранить"_s, &page);
        save->setObjectName(u"formSave"_s);
        column->addWidget(save);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));

        name->setFocus();
        QTRY_COMPARE(lastFocus(), u"staffName | "_s);
        QTest::keyClicks(name, u"Lola"_s);
        QCOMPARE(lastFocus(), u"staffName | Lola"_s);

        bare->setFocus();
        QTRY_COMPARE(lastFocus(), u"countBox | "_s);
        QTest::keyClicks(bare, u"7,5"_s);
        QCOMPARE(lastFocus(), u"countBox | 7,5"_s);
        bare->setObjectName(u"stockCount Сахар"_s);
        QCOMPARE(lastFocus(), u"stockCount Сахар | 7,5"_s);

        note->setFocus();
        QTRY_COMPARE(lastFocus(), u"note | "_s);
        QTest::keyClicks(note, u"a"_s);
        QTest::keyClick(note, Qt::Key_Return);
        QTest::keyClicks(note, u"b"_s);
        QCOMPARE(lastFocus(), u"note | a\\nb"_s);

        position->setFocus();
        QTRY_COMPARE(lastFocus(), u"staffPosition | Без должности"_s);
        position->setCurrentIndex(1);
        QCOMPARE(lastFocus(), u"staffPosition | Стажёр"_s);

        save->setFocus();
        QTRY_COMPARE(lastFocus(), u"formSave"_s);
        // Text changing in a field without the keyboard says nothing.
        const qsizetype said = g_focusLog.size();
        name->setText(u"Other"_s);
        QCOMPARE(g_focusLog.size(), said);
    }

    void secretsAreSaidByLengthOnly_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("password echo") << 0;
        QTest::newRow("sensitive to input methods") << 1;
        QTest::newRow("marked, its text shown by an eye") << 2;
    }

    // A PIN typed, its eye then showing it: the log never holds its digits.
    void secretsAreSaidByLengthOnly()
    {
        QFETCH(int, kind);
        const auto stopListening = listen();
        const FocusLog focusLog;
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        auto *pin = new QLineEdit(&page);
        pin->setObjectName(u"staffPin"_s);
        if (kind == 0)
            pin->setEchoMode(QLineEdit::Password);
        else if (kind == 1)
            pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData);
        else
            FocusLog::markSecret(pin);
        column->addWidget(pin);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));

        pin->setFocus();
        QTRY_COMPARE(lastFocus(), u"staffPin | 0 hidden"_s);
        QTest::keyClicks(pin, u"5678"_s);
        QCOMPARE(lastFocus(), u"staffPin | "_s + FocusLog::hidden(4));
        pin->setEchoMode(QLineEdit::Normal);
        pin->setText(u"56789"_s);
        QCOMPARE(lastFocus(), u"staffPin | 5 hidden"_s);
        QVERIFY2(!g_focusLog.join(u'\n').contains(u"567"_s), qPrintable(g_focusLog.join(u'\n')));
    }
};

VELK_TEST(FocusLogTest)
#include "focus_log_test.moc"
