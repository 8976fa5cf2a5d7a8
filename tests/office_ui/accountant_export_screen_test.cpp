/*
 * Drives the accountant export page and checks both what it shows and what it requests from a
 * local service. The page loads its meta, then offers locations, a period and sheets; download()
 * fetches a file, asks the save chooser for a path and writes the bytes there. The chooser is
 * replaced by one that answers at once. Meta and files share one path, so a test that scripts a
 * download waits for the form first, or the meta request would take the scripted reply.
 */
#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_choice_chips.h"
#include "kit/office/office_load_error.h"
#include "kit/save_file_chooser.h"
#include "kit/velk_toast.h"
#include "office/ui/accountant_export_screen.h"
#include "platform/clock.h"
#include "standin.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kExportLocation = u"loc-center"_s;
const QString kExportPath = u"/api/pos/loc-center/accountant-export"_s;

// The id is the same for all roles; the tests vary the role and its permissions.
RosterUser accountant(QString role, QStringList permissions)
{
    return {.id = u"u-owner"_s, .role = std::move(role), .permissions = std::move(permissions)};
}

// Answers in place of the save dialog. An empty answer means the user cancelled; the other two
// fields record how often the page asked and with which file name.
class AnsweredSaves final : public SaveFileChooser
{
public:
    std::optional<QString> answer;
    QString suggested;
    int asked = 0;
    QCoro::Task<std::optional<QString>> choose(QWidget *, QString suggestedName) override
    {
        ++asked;
        suggested = suggestedName;
        // A copy goes out, so the same answer serves further calls until a test changes it.
        co_return std::optional<QString>(answer);
    }
};

} // namespace

// The accountant export over the stand-in: the form as the meta shapes it,
// the file asked for and saved where the user chose, one download at a
// time, and the refusals.
class AccountantExportScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Built anew by init() and dropped by cleanup(), so no test works with the location of the one
    // before.
    std::unique_ptr<StartedLocation> m_location;
    AnsweredSaves m_saves;

    struct Shown : velktest::ShownPage<AccountantExportScreen>
    {
        // The default user is an owner with an empty permission list, whom the page admits by
        // role.
        explicit Shown(RosterUser user = accountant(u"owner"_s, {}))
            : ShownPage(new AccountantExportScreen(ServiceClient(kExportLocation), std::move(user)))
        {}
        // Goes through all toasts in the window, since more than one may exist at a time.
        bool toasted(const QString &text) const
        {
            for (const VelkToast *toast : window.findChildren<VelkToast *>()) {
                if (toast->message() == text)
                    return true;
            }
            return false;
        }
        // Finds a sheet's button by its object name; the result is null if the form does not offer
        // that sheet.
        KitButton *sheet(const QString &key) const
        {
            return page->findChild<KitButton *>(u"accountantSheet_"_s + key);
        }
    };

    // The file requests alone, the latest one last. The meta request goes to the same path and is
    // told apart by its "meta" query item, whereas m_service.count() includes both.
    QList<standin::Request> exports() const
    {
        QList<standin::Request> out;
        for (const standin::Request &request : m_service.log()) {
            if (request.path == kExportPath && !request.query.hasQueryItem(u"meta"_s))
                out.append(request);
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    // The service is reset before the location starts, so a test counts its own requests. With the
    // answer cleared, the chooser acts as cancelled unless a test sets a path.
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kExportLocation);
        m_saves.answer.reset();
        m_saves.asked = 0;
        SaveFileChooser::setInstance(&m_saves);
    }
    // The chooser pointer is global, so it is cleared to keep later code from reaching an object
    // owned by this test class.
    void cleanup()
    {
        m_location.reset();
        SaveFileChooser::setInstance(nullptr);
    }

    // Without both rights: the text alone, no download, nothing asked.
    void withoutTheRights()
    {
        // This manager has reports.view but lacks expenses.manage, and the page needs both.
        Shown shown(accountant(u"manager"_s, {u"reports.view"_s}));
        auto *error = shown.page->findChild<OfficeLoadError *>();
        QVERIFY(error);
        QCOMPARE(error->message(), u"Нужны права на отчёты и расходы"_s);
        QVERIFY(!error->retryButton());
        QVERIFY(!shown.page->downloadButton());
        // The count ignores the query, so zero means that not even the meta was requested.
        QCOMPARE(m_service.count("GET", kExportPath), 0);
    }

    // The meta's two locations: "Все точки" first and chosen; payroll as the
    // owner holds it: nine sheets, no note.
    void formFromTheMeta()
    {
        Shown shown;
        QTRY_VERIFY(shown.page->locationChips());
        QCOMPARE(shown.page->locationChips()->chips().size(), 3);
        QCOMPARE(shown.page->locationChips()->chips().first()->text(), u"Все точки"_s);
        QCOMPARE(shown.page->locationChips()->selected().toString(), u"all"_s);
        QCOMPARE(shown.page->sheetButtons().size(), 9);
        QVERIFY(!shown.page->payrollNote());
        QCOMPARE(shown.page->periodChips()->selected().toString(), u"prev"_s);
    }

    // A failed meta: this location, payroll by the user's own right.
    void metaFailed()
    {
        m_service.script("GET", kExportPath, {.status = 502});
        Shown shown(accountant(u"manager"_s, {u"reports.view"_s, u"expenses.manage"_s}));
        QTRY_VERIFY(m_service.count("GET", kExportPath) == 1);
        QVERIFY(!shown.page->locationChips());
        // Seven sheets instead of nine: the user holds both required rights but none for payroll,
        // so those sheets are left out and a note appears.
        QCOMPARE(shown.page->sheetButtons().size(), 7);
        QVERIFY(shown.page->payrollNote());
        // Without location chips the form falls back to the location its service client was made
        // for.
        QCOMPARE(shown.page->form().effectiveLocation(), u"loc-center"_s);
    }

    // The cash sheet of a period: its query, the proposed name, the saved
    // bytes the stand-in's CSV; the workbook likewise.
    void downloads()
    {
        QTemporaryDir dir;
        m_saves.answer = dir.filePath(u"cash.csv"_s);
        Shown shown;
        QTRY_VERIFY(shown.page->locationChips());
        shown.page->locationChips()->chips()[1]->click(); // the first location by name
        // await() runs the download to its end, saving included, so the file can be read straight
        // afterwards.
        velktest::await(shown.page->download(u"cash"_s));
        QCOMPARE(exports().size(), 1);
        const QUrlQuery query = exports().last().query;
        QCOMPARE(query.queryItemValue(u"format"_s), u"csv"_s);
        QCOMPARE(query.queryItemValue(u"sheet"_s), u"cash"_s);
        QCOMPARE(query.queryItemValue(u"location"_s), u"loc-center"_s);
        const QString from = shown.page->form().from();
        const QString to = shown.page->form().to();
        QCOMPARE(query.queryItemValue(u"from"_s), from);
        QCOMPARE(m_saves.suggested, u"velk-buhgalter-cash-"_s + from + u'_' + to + u".csv"_s);
        QFile saved(*m_saves.answer);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The bytes must begin with the header itself in UTF-8; anything in front of it, such as a
        // byte order mark, would fail here.
        QVERIFY(saved.readAll().startsWith(u"Дата;Операция"_s.toUtf8()));

        m_saves.answer = dir.filePath(u"book.xlsx"_s);
        // No sheet means the whole workbook: the query carries no sheet item, the name has no
        // sheet part and ends in .xlsx. The period has not changed, so from and to still apply.
        velktest::await(shown.page->download(std::nullopt));
        QVERIFY(!exports().last().query.hasQueryItem(u"sheet"_s));
        QCOMPARE(m_saves.suggested, u"velk-buhgalter-"_s + from + u'_' + to + u".xlsx"_s);
        QVERIFY(QFile::exists(*m_saves.answer));
    }

    // While a sheet downloads every button is off and only that sheet spins.
    void oneAtATime()
    {
        Shown shown;
        QTRY_VERIFY(shown.page->locationChips());
        // A held reply waits for releaseHeld(), which keeps the page busy for as long as the
        // checks need. It is scripted once the form is up, so this single reply goes to the
        // sheet's request.
        m_service.script("GET", kExportPath, {.body = "x", .times = 1, .held = true});
        shown.sheet(u"sales"_s)->click();
        QTRY_VERIFY(shown.page->isBusy());
        for (KitButton *button : shown.page->sheetButtons())
            QVERIFY(!button->isEnabled());
        QVERIFY(!shown.page->downloadButton()->isActive());
        QVERIFY(shown.page->sheetSpinner());
        // QCOMPARE needs both sides to have the same type, hence the cast to QWidget.
        QCOMPARE(shown.page->sheetSpinner()->parentWidget(), static_cast<QWidget *>(shown.sheet(u"sales"_s)));
        QVERIFY(shown.page->progress()->isVisibleTo(shown.page));
        // A second press does nothing while the first runs.
        velktest::await(shown.page->download(u"cash"_s));
        // The two requests are the meta and the sales sheet; a third would mean that the cash
        // download got through.
        QTRY_COMPARE(m_service.count("GET", kExportPath), 2);
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(!shown.page->isBusy());
        QCOMPARE(m_saves.asked, 1); // cancelled: nothing saved, no toast
        QVERIFY(!shown.page->sheetSpinner());
        for (KitButton *button : shown.page->sheetButtons())
            QVERIFY(button->isEnabled());
    }

    // A refusal shows its text; anything else the page's own.
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << 422 << QByteArray(R"({"message":"Период закрыт"})") << u"Период закрыт"_s;
        QTest::newRow("server error") << 500 << QByteArray() << u"Не удалось выгрузить файл"_s;
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        Shown shown;
        QTRY_VERIFY(shown.page->locationChips());
        // The reply is good for one request, and the meta has already been answered, so the
        // download receives it.
        m_service.script("GET", kExportPath, {.status = status, .body = body, .times = 1});
        velktest::await(shown.page->download(u"cash"_s));
        QTRY_VERIFY(shown.toasted(text));
        // The chooser is asked after a successful reply, so a failed download does not bother the
        // user with a place to save.
        QCOMPARE(m_saves.asked, 0);
    }

    // A file that cannot be written is a failure, not a success.
    void writeFails()
    {
        // On Linux no user can create files under /proc, not even root, so the write fails whoever
        // runs the tests.
        m_saves.answer = u"/proc/velk-cannot-write/file.csv"_s;
        Shown shown;
        QTRY_VERIFY(shown.page->locationChips());
        velktest::await(shown.page->download(u"cash"_s));
        QTRY_VERIFY(shown.toasted(u"Не удалось выгрузить файл"_s));
        // The busy state has to end after a failure too, or the buttons would stay off.
        QVERIFY(!shown.page->isBusy());
    }
};

VELK_TEST(AccountantExportScreenTest)
#include "accountant_export_screen_test.moc"
