// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "fake_desktop_services.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace lumedra::test {

// The default export folder is "lumedra-test-exports" under the system temp location; it is not
// created until resolveExportDir().
FakeDesktopServices::FakeDesktopServices()
    : m_exportDir(QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                      .filePath(u"lumedra-test-exports"_s))
{
}

QStringList FakeDesktopServices::noticeTexts() const
{
    QStringList texts;
    for (const Notice &n : m_notices)
        texts << n.text;
    return texts;
}

// Looks only at the four answer queues; a pending failNextOpen is not counted.
bool FakeDesktopServices::allAnswersUsed() const
{
    return m_openFiles.empty() && m_saveFiles.empty() && m_folders.empty() && m_confirms.empty();
}

// Every prompt is counted, even one without an answer. A nullopt in the queue stands for a
// cancelled picker. An empty queue fails the test and answers as cancelled. The front is copied
// before pop_front destroys it.
std::optional<QString> FakeDesktopServices::nextPath(std::deque<std::optional<QString>> &queue, const char *what)
{
    ++m_prompts;
    if (queue.empty()) {
        ADD_FAILURE() << "unexpected " << what << " with no scripted answer";
        return std::nullopt;
    }
    const bool chosen = queue.front().has_value();
    const QString path = chosen ? *queue.front() : QString();
    queue.pop_front();
    return chosen ? std::optional<QString>(path) : std::nullopt;
}

// One-shot: the flag is cleared before the throw, so only the next open-type call fails.
void FakeDesktopServices::throwIfOpenFails()
{
    if (m_failNextOpen) {
        m_failNextOpen = false;
        throw DesktopServicesError("scripted failure");
    }
}

QCoro::Task<std::optional<QString>> FakeDesktopServices::openFileDialog(QWidget *, QString initialFolder,
                                                                         QString filter)
{
    // The call is recorded before the answer is taken, so calls() also lists prompts that had no
    // scripted answer.
    m_calls << u"openFileDialog(%1; %2)"_s.arg(initialFolder, filter);
    co_return nextPath(m_openFiles, "open-file picker");
}

QCoro::Task<std::optional<QString>> FakeDesktopServices::saveFileDialog(QWidget *, QString suggestedName,
                                                                         QString initialFolder, QString filter)
{
    m_calls << u"saveFileDialog(%1; %2; %3)"_s.arg(suggestedName, initialFolder, filter);
    co_return nextPath(m_saveFiles, "save-file picker");
}

QCoro::Task<std::optional<QString>> FakeDesktopServices::pickFolderDialog(QWidget *, QString currentFolder)
{
    m_calls << u"pickFolderDialog(%1)"_s.arg(currentFolder);
    co_return nextPath(m_folders, "folder picker");
}

QCoro::Task<> FakeDesktopServices::openFolderSelect(QString file)
{
    m_calls << u"openFolderSelect(%1)"_s.arg(file);
    // The throw comes after the call is recorded and before the path is stored, so a failed open
    // shows only in calls(). Thrown inside the coroutine, it surfaces at the caller's co_await.
    throwIfOpenFails();
    m_shownInFolder << file;
    co_return;
}

QCoro::Task<> FakeDesktopServices::openFolder(QString folder)
{
    m_calls << u"openFolder(%1)"_s.arg(folder);
    throwIfOpenFails();
    m_opened << folder;
    co_return;
}

QCoro::Task<> FakeDesktopServices::openFile(QString pathOrLink)
{
    m_calls << u"openFile(%1)"_s.arg(pathOrLink);
    throwIfOpenFails();
    m_opened << pathOrLink;
    co_return;
}

QCoro::Task<> FakeDesktopServices::tryPrintFile(QString file)
{
    // tryPrintFile ignores failNextOpen and always records the file.
    m_calls << u"tryPrintFile(%1)"_s.arg(file);
    m_printed << file;
    co_return;
}

QString FakeDesktopServices::resolveExportDir()
{
    m_calls << u"resolveExportDir()"_s;
    // mkpath also succeeds when the folder exists, so repeated calls are fine; its result is not
    // checked.
    QDir().mkpath(m_exportDir);
    return m_exportDir;
}

void FakeDesktopServices::toast(QWidget *screen, const QString &text, const MessageOptions &options)
{
    m_calls << u"toast(%1)"_s.arg(text);
    // queued is false for a toast and true for a notice. The screen is held in a QPointer, so it
    // reads as null once that widget is deleted.
    m_notices.append({screen, text, false, options.actionText});
}

void FakeDesktopServices::notice(QWidget *screen, const QString &text, const MessageOptions &options)
{
    m_calls << u"notice(%1)"_s.arg(text);
    m_notices.append({screen, text, true, options.actionText});
}

QCoro::Task<bool> FakeDesktopServices::confirm(QWidget *, ConfirmRequest request)
{
    m_calls << u"confirm(%1)"_s.arg(request.title);
    // The request is recorded and the prompt counted before the queue is checked. A missing answer
    // fails the test and answers no.
    m_confirmRequests.append(request);
    ++m_prompts;
    if (m_confirms.empty()) {
        ADD_FAILURE() << "unexpected confirmation \"" << request.title.toStdString() << "\" with no scripted answer";
        co_return false;
    }
    const bool yes = m_confirms.front();
    m_confirms.pop_front();
    co_return yes;
}

} // namespace lumedra::test
