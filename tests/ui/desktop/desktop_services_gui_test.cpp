// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "fake_desktop_services.h"
#include "ui/desktop/desktop_services_qt.h"
#include "core/files/folder_rules.h"
#include "gui_test_helpers.h"
#include "ui/desktop/desktop_services_system.h"

#include <QElapsedTimer>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <deque>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {
namespace {

using test::child;
using test::FakeDesktopServices;
using test::waitUntil;

/// Records what would reach the operating system and answers from a script.
class RecordingPlatform final : public DesktopServicesPlatform
{
public:
    // Tests how the Qt desktop services route printing, opening, showing in the file manager and
    // export folders to the platform layer. A recording platform logs each request, answers from
    // fields the tests set, and is owned by the services under test. The tests also cover the real
    // process runner's timeout, the Qt file pickers and confirmation dialog, and queued notices
    // and toasts. Finally they check that the scripted fake desktop services record calls and fail
    // on unscripted prompts. The await helpers drive a coroutine on the event loop until it
    // finishes and rethrow any exception on the caller's stack, so EXPECT_THROW works on them.
    struct Run {
        QString program;
        QStringList arguments;
    };

    // The timeout is ignored. Each call is logged and gets the scripted result.
    QCoro::Task<ProcessResult> runProcess(QString program, QStringList arguments, std::chrono::milliseconds) override
    {
        runs.push_back({program, arguments});
        co_return processResult;
    }
    bool openUrl(const QUrl &url) override
    {
        urls.push_back(url);
        return openUrlAnswer;
    }
    QCoro::Task<bool> showItemInFileManager(QString file) override
    {
        shownItems.push_back(file);
        co_return fileManagerAnswers;
    }
    // Shell printing is always reported as failed here.
    bool shellPrint(const QString &file) override
    {
        shellPrinted.push_back(file);
        return false;
    }

    std::vector<Run> runs;
    std::vector<QUrl> urls;
    QStringList shownItems;
    QStringList shellPrinted;
    // By default the process starts and exits with code 0.
    ProcessResult processResult{true, 0, {}};
    bool openUrlAnswer = true;
    bool fileManagerAnswers = true;
};

/// Runs @p task to completion on the event loop and returns its value.
template<typename T>
T await(QCoro::Task<T> task)
{
    // The result is held in an optional so that T need not be default-constructible.
    std::optional<T> result;
    bool done = false;
    std::exception_ptr error;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            result = co_await std::move(task);
        } catch (...) {
            // The exception is kept here and rethrown after the loop, outside the coroutine.
            error = std::current_exception();
        }
        done = true;
    };
    // The task object is kept in a named variable while waitUntil spins the event loop.
    auto started = runner();
    waitUntil([&] { return done; });
    if (error)
        std::rethrow_exception(error);
    return *result;
}

void await(QCoro::Task<> task)
{
    bool done = false;
    std::exception_ptr error;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    auto started = runner();
    waitUntil([&] { return done; });
    if (error)
        std::rethrow_exception(error);
}

class DesktopServicesQtTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The raw pointer is taken before ownership moves into the services, so tests can keep
        // scripting and inspecting the platform.
        auto owned = std::make_unique<RecordingPlatform>();
        platform = owned.get();
        // The email lambda reads the fixture member through this, so later changes to email are
        // seen.
        services = std::make_unique<DesktopServicesQt>([this] { return email; }, std::move(owned));
    }

    /// A file under the temporary folder whose name would break a command line.
    QString awkwardFile() const
    {
        const QString folder = dir.filePath(u"A folder with spaces"_s);
        QDir().mkpath(folder);
        // The folder and file names contain spaces, quotes, an ampersand, $() and backticks, so
        // any shell splitting or expansion would change the path.
        return QDir(folder).filePath(u"it's \"quoted\" & $(not run) `x`.pdf"_s);
    }

    QTemporaryDir dir;
    QString email = u"ana@example.pt"_s;
    RecordingPlatform *platform = nullptr;
    std::unique_ptr<DesktopServicesQt> services;
};

TEST_F(DesktopServicesQtTest, printPassesThePathAsOneArgumentToLp)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "lp is the Linux print path";
#endif
    const QString file = awkwardFile();
    await(services->tryPrintFile(file));
    ASSERT_EQ(platform->runs.size(), 1u);
    EXPECT_EQ(platform->runs[0].program, u"lp"_s);
    // "--" ends lp's option parsing. The path is passed whole as one argument, never through a
    // shell.
    EXPECT_EQ(platform->runs[0].arguments, (QStringList{u"--"_s, file}));
    EXPECT_TRUE(platform->urls.empty()) << "a printed file is not opened as well";
}

TEST_F(DesktopServicesQtTest, printFallsBackToOpeningTheFile)
{
    const QString file = awkwardFile();
    // One case exits with code 1, the other never starts. Both must fall back to opening the file.
    for (const ProcessResult &failure : {ProcessResult{true, 1, {}}, ProcessResult{false, -1, {}}}) {
        platform->urls.clear();
        platform->processResult = failure;
        await(services->tryPrintFile(file));
        ASSERT_EQ(platform->urls.size(), 1u);
        EXPECT_EQ(platform->urls[0], QUrl::fromLocalFile(file));
        // Converting back to a local path gives the original, odd characters included.
        EXPECT_EQ(platform->urls[0].toLocalFile(), file);
    }
}

TEST_F(DesktopServicesQtTest, aPrintSystemThatNeverAnswersIsAFailureNotAnOpenedFile)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "lp is the Linux print path";
#endif
    // A timeout counts as a failure and throws. It does not trigger the open-file fallback.
    ProcessResult hung;
    hung.started = true;
    hung.timedOut = true;
    platform->processResult = hung;
    EXPECT_THROW(await(services->tryPrintFile(awkwardFile())), DesktopServicesError);
    EXPECT_TRUE(platform->urls.empty());
}

TEST(DesktopServicesSystem, aProgramPastItsTimeOutIsStoppedAndSaysSo)
{
    DesktopServicesSystem system;
    QElapsedTimer clock;
    clock.start();
    // sleep 30 with a 200 ms limit must be stopped and report timedOut well before 10 s.
    const ProcessResult r = await(system.runProcess(u"sleep"_s, {u"30"_s}, std::chrono::milliseconds(200)));
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_LT(clock.elapsed(), 10000);

    // A quick program under a generous limit reports its real exit code.
    const ProcessResult quick = await(system.runProcess(u"true"_s, {}, std::chrono::seconds(20)));
    EXPECT_FALSE(quick.timedOut);
    EXPECT_EQ(quick.exitCode, 0);
}

TEST_F(DesktopServicesQtTest, showInFolderAsksTheFileManagerElseOpensTheParent)
{
    const QString file = awkwardFile();
    await(services->openFolderSelect(file));
    EXPECT_EQ(platform->shownItems, QStringList{file});
    EXPECT_TRUE(platform->urls.empty());

    // When the file manager refuses, the file's parent folder is opened instead. When that also
    // fails, the call throws.
    platform->fileManagerAnswers = false;
    await(services->openFolderSelect(file));
    ASSERT_EQ(platform->urls.size(), 1u);
    EXPECT_EQ(platform->urls[0].toLocalFile(), QFileInfo(file).absolutePath());

    platform->openUrlAnswer = false;
    EXPECT_THROW(await(services->openFolderSelect(file)), DesktopServicesError);
}

TEST_F(DesktopServicesQtTest, openHandsLinksAndPathsToTheDefaultHandlerWithoutAShell)
{
    struct Case {
        QString input;
        QUrl expected;
    };
    const QString file = awkwardFile();
    // Only mailto and well-formed https strings are passed as links. An https string containing a
    // space, or any other scheme, is resolved as a file path relative to the working directory.
    const Case cases[] = {
        {file, QUrl::fromLocalFile(file)},
        {u"mailto:cliente@example.pt?subject=Relat%C3%B3rio"_s, QUrl(u"mailto:cliente@example.pt?subject=Relat%C3%B3rio"_s)},
        {u"https://example.pt/a b"_s, QUrl::fromLocalFile(QFileInfo(u"https://example.pt/a b"_s).absoluteFilePath())},
        {u"https://example.pt/relatorio"_s, QUrl(u"https://example.pt/relatorio"_s)},
        // Other schemes are not links we open; they are read as (odd) file names.
        {u"javascript:alert(1)"_s, QUrl::fromLocalFile(QFileInfo(u"javascript:alert(1)"_s).absoluteFilePath())},
    };
    for (const Case &c : cases) {
        platform->urls.clear();
        await(services->openFile(c.input));
        ASSERT_EQ(platform->urls.size(), 1u) << c.input.toStdString();
        EXPECT_EQ(platform->urls[0], c.expected) << c.input.toStdString();
    }
    // Opening never starts a process.
    EXPECT_TRUE(platform->runs.empty());

    platform->openUrlAnswer = false;
    EXPECT_THROW(await(services->openFile(file)), DesktopServicesError);
}

TEST_F(DesktopServicesQtTest, exportFolderFollowsTheChosenBaseFolderAndTheUser)
{
    // HOME points inside the temporary folder, so the fallback export path lands there.
    QProcessEnvironment env;
    env.insert(u"HOME"_s, dir.filePath(u"home"_s));
    services->setEnvironment(env);

    // No folder chosen: the user folder inside the profile's Documents/Lumedra/Exports.
    services->setBackupFolderSetting([] { return QString(); });
    const QString fallback = services->resolveExportDir();
    EXPECT_EQ(QDir::cleanPath(fallback),
              QDir::cleanPath(dir.filePath(u"home/Documents/Lumedra/Exports/ana@example.pt"_s)));
    EXPECT_TRUE(QFileInfo(fallback).isDir());

    // A chosen base folder that already ends in the user folder is not nested twice.
    const QString base = dir.filePath(u"Backups"_s);
    // The chosen folder already ends in the user's email in different case and with a trailing
    // slash. The result must not nest the email again, uses the lower-case email, and appends
    // Exports.
    QDir().mkpath(base + u"/ANA@example.pt"_s);
    services->setBackupFolderSetting([base]() -> QString { return base + u"/ANA@example.pt/"_s; });
    const QString chosen = services->resolveExportDir();
    EXPECT_EQ(QDir::cleanPath(chosen), QDir::cleanPath(base + u"/ana@example.pt/Exports"_s));
    EXPECT_TRUE(QFileInfo(chosen).isDir());

    // The setting is read from the settings store by default.
    QSettings().setValue(u"backup_folder"_s, base);
    // A null getter makes the services read backup_folder from QSettings.
    services->setBackupFolderSetting(nullptr);
    EXPECT_EQ(QDir::cleanPath(services->resolveExportDir()), QDir::cleanPath(chosen));
    // Removed so the stored setting does not leak into other tests.
    QSettings().remove(u"backup_folder"_s);
}

/// The file dialog the running picker opened.
QFileDialog *findFileDialog(const QString &name)
{
    QFileDialog *found = nullptr;
    // The picker opens asynchronously as a top-level window, so the test polls for a visible one
    // by object name.
    waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                found = qobject_cast<QFileDialog *>(w);
        return found != nullptr;
    });
    return found;
}

TEST_F(DesktopServicesQtTest, pickersAnswerTheChoiceOrNothingWhenCancelled)
{
    QWidget window;
    window.show();
    const QString chosen = dir.filePath(u"backup 2026.lumedra.json"_s);

    {
        std::optional<QString> answer;
        bool done = false;
        auto run = [&]() -> QCoro::Task<> {
            // The call suspends until the dialog finishes, while the test body drives it.
            answer = co_await services->saveFileDialog(&window, u"backup.lumedra.json"_s, dir.path(), kBackupSaveFilter);
            done = true;
        };
        auto task = run();
        QFileDialog *dialog = findFileDialog(u"saveFileDialog"_s);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // Overwrite confirmation must stay on for the save picker.
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        dialog->selectFile(chosen);
        static_cast<QDialog *>(dialog)->accept(); // as the dialog's own OK button does
        waitUntil([&] { return done; });
        EXPECT_EQ(answer, chosen);
    }
    {
        // The answer starts non-empty, so an empty result proves that cancelling reset it.
        std::optional<QString> answer = u"not yet"_s;
        bool done = false;
        auto run = [&]() -> QCoro::Task<> {
            answer = co_await services->openFileDialog(&window, dir.path(), kBackupOpenFilter);
            done = true;
        };
        auto task = run();
        QFileDialog *dialog = findFileDialog(u"openFileDialog"_s);
        ASSERT_TRUE(dialog);
        dialog->reject();
        waitUntil([&] { return done; });
        EXPECT_EQ(answer, std::nullopt);
    }
    {
        // A folder whose name a shell would expand opens the picker there like any other.
        const QString odd = dir.filePath(u"$(x) (1) `y`"_s);
        QDir().mkpath(odd);
        std::optional<QString> answer;
        bool done = false;
        auto run = [&]() -> QCoro::Task<> {
            answer = co_await services->pickFolderDialog(&window, odd);
            done = true;
        };
        auto task = run();
        QFileDialog *dialog = findFileDialog(u"pickFolderDialog"_s);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(QDir::cleanPath(dialog->directory().absolutePath()), QDir::cleanPath(odd));
        static_cast<QDialog *>(dialog)->accept(); // as the dialog's own OK button does
        waitUntil([&] { return done; });
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(QDir::cleanPath(*answer), QDir::cleanPath(odd));
    }
}

TEST_F(DesktopServicesQtTest, confirmationAnswersYesOnlyForItsAffirmativeButton)
{
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    enum class Answer { confirm, cancel, escape, returnKey };
    // Only the affirmative button yields true. Cancel and Escape yield false, and Return on its
    // own must not close the dialog.
    const std::pair<Answer, bool> cases[] = {
        {Answer::confirm, true}, {Answer::cancel, false}, {Answer::escape, false}, {Answer::returnKey, false}};
    for (const auto &[how, expected] : cases) {
        std::optional<bool> answer;
        auto run = [&]() -> QCoro::Task<> {
            answer = co_await services->confirm(
                &window, {u"Apagar cliente"_s, u"Queres mesmo apagar \"Cafe Sol\"?"_s, u"Cancelar"_s, u"Apagar"_s, true});
        };
        auto task = run();
        auto *dialog = window.findChild<QDialog *>(u"confirmDialog"_s);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(child<QLabel>(dialog, u"confirmText"_s)->text(), u"Queres mesmo apagar \"Cafe Sol\"?"_s);
        EXPECT_EQ(child<QPushButton>(dialog, u"confirmAcceptButton"_s)->text(), u"Apagar"_s);
        switch (how) {
        case Answer::confirm:
            QTest::mouseClick(child<QPushButton>(dialog, u"confirmAcceptButton"_s), Qt::LeftButton);
            break;
        case Answer::cancel:
            QTest::mouseClick(child<QPushButton>(dialog, u"confirmCancelButton"_s), Qt::LeftButton);
            break;
        case Answer::escape:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case Answer::returnKey:
            // Return alone never confirms: the dialog stays open until a button or Escape.
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
            QTest::keyClick(dialog, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_FALSE(answer.has_value());
            EXPECT_TRUE(dialog->isVisible());
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        }
        waitUntil([&] { return answer.has_value(); });
        EXPECT_EQ(answer, expected) << int(how);
        // The test waits until the dialog is destroyed, so the next case finds its own new dialog.
        waitUntil([&] { return window.findChild<QDialog *>(u"confirmDialog"_s) == nullptr; });
    }
}

TEST_F(DesktopServicesQtTest, confirmationWhoseScreenClosesAnswersNo)
{
    // The window is on the heap so it can be deleted while the confirmation is pending.
    auto *window = new QWidget;
    window->show();
    std::optional<bool> answer;
    auto run = [&]() -> QCoro::Task<> {
        answer = co_await services->confirm(window, {u"T"_s, u"?"_s, u"Cancelar"_s, u"Sim"_s, false});
    };
    auto task = run();
    ASSERT_TRUE(window->findChild<QDialog *>(u"confirmDialog"_s));
    // Deleting the window takes the dialog with it, which must answer false.
    delete window;
    waitUntil([&] { return answer.has_value(); });
    EXPECT_EQ(answer, false);
}

TEST_F(DesktopServicesQtTest, noticeWithoutAWindowAppearsWhenOneIsShown)
{
    // With no window the notice is queued and counted until some window is shown.
    services->notice(nullptr, u"Exportação concluída."_s);
    EXPECT_EQ(services->pendingNoticeCount(), 1);

    QWidget window;
    window.resize(600, 400);
    window.show();
    waitUntil([&] {
        const auto bars = MessageBar::visibleBars(&window);
        return bars.size() == 1 && bars.front()->text() == u"Exportação concluída."_s;
    });
    EXPECT_EQ(services->pendingNoticeCount(), 0);

    // A toast replaces it; a queued notice waits for the toast.
    services->toast(&window, u"Guardado."_s, {.durationMs = 0});
    services->notice(&window, u"Depois"_s);
    waitUntil([&] { return MessageBar::visibleBars(&window).size() == 1; });
    EXPECT_EQ(MessageBar::visibleBars(&window).front()->text(), u"Guardado."_s);
    MessageBar::visibleBars(&window).front()->dismiss();
    waitUntil([&] {
        const auto bars = MessageBar::visibleBars(&window);
        return bars.size() == 1 && bars.front()->text() == u"Depois"_s;
    });
}

// ---- the recording fake ---------------------------------------------------------------------

TEST(FakeDesktopServicesTest, recordsCallsAndAnswersFromTheScript)
{
    FakeDesktopServices fake;
    // Answers are queued per prompt kind and used by the matching call.
    fake.answerNextSaveFile(u"/tmp/x.lumedra.json"_s);
    fake.answerNextPickFolder(std::nullopt);
    fake.answerNextConfirm(true);
    EXPECT_EQ(await(fake.saveFileDialog(nullptr, u"x.lumedra.json"_s, u"/tmp"_s, kBackupSaveFilter)),
              std::optional<QString>(u"/tmp/x.lumedra.json"_s));
    EXPECT_EQ(await(fake.pickFolderDialog(nullptr, {})), std::nullopt);
    EXPECT_TRUE(await(fake.confirm(nullptr, {u"Terminar sessão"_s, u"?"_s, u"Cancelar"_s, u"Sair"_s})));
    await(fake.tryPrintFile(u"/tmp/a b.pdf"_s));
    fake.toast(nullptr, u"Olá"_s);
    EXPECT_TRUE(fake.allAnswersUsed());
    EXPECT_TRUE(fake.promptsShown());
    EXPECT_EQ(fake.printedFiles(), QStringList{u"/tmp/a b.pdf"_s});
    EXPECT_EQ(fake.noticeTexts(), QStringList{u"Olá"_s});
    EXPECT_EQ(fake.confirmRequests().front().confirmText, u"Sair"_s);
    // Five calls are counted: save, pick folder, confirm, print and toast.
    EXPECT_EQ(fake.calls().size(), 5);

    // Only the next openFile throws. The following one succeeds and is recorded.
    fake.failNextOpen();
    EXPECT_THROW(await(fake.openFile(u"/tmp/a.pdf"_s)), DesktopServicesError);
    await(fake.openFile(u"/tmp/a.pdf"_s));
    EXPECT_EQ(fake.openedFiles(), QStringList{u"/tmp/a.pdf"_s});
}

TEST(FakeDesktopServicesTest, anUnscriptedPromptFailsTheTest)
{
    FakeDesktopServices fake;
    bool answer = true;
    // An unscripted confirmation reports a non-fatal failure and answers false, so the caller
    // still proceeds.
    EXPECT_NONFATAL_FAILURE(answer = await(fake.confirm(nullptr, {u"Apagar"_s, {}, {}, {}})),
                            "unexpected confirmation");
    EXPECT_FALSE(answer);
    std::optional<QString> path = u"x"_s;
    // An unscripted open-file picker likewise fails the test and returns nothing.
    EXPECT_NONFATAL_FAILURE(path = await(fake.openFileDialog(nullptr, {}, {})), "unexpected open-file picker");
    EXPECT_EQ(path, std::nullopt);
}

} // namespace
} // namespace lumedra
