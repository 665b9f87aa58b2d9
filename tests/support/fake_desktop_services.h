// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/desktop/desktop_services.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <optional>

namespace lumedra::test {

/**
 * Recording DesktopServices for GUI tests. Every call is appended to calls() as
 * "operation(arguments)"; pickers and confirmations answer from scripted queues, and one that
 * comes without a scripted answer fails the test (and answers none / no). Nothing reaches the
 * real desktop.
 */
class FakeDesktopServices final : public DesktopServices
{
public:
    struct Notice {
        QPointer<QWidget> screen;
        QString text;
        bool queued = false; ///< notice rather than toast
        QString actionText;
    };

    FakeDesktopServices();

    using DesktopServices::notice;
    using DesktopServices::toast;

    // Scripted answers, used in order.
    void answerNextOpenFile(std::optional<QString> path) { m_openFiles.push_back(std::move(path)); }
    void answerNextSaveFile(std::optional<QString> path) { m_saveFiles.push_back(std::move(path)); }
    void answerNextPickFolder(std::optional<QString> path) { m_folders.push_back(std::move(path)); }
    void answerNextConfirm(bool yes) { m_confirms.push_back(yes); }
    /// The next openFile / openFolder / openFolderSelect throws DesktopServicesError.
    void failNextOpen() { m_failNextOpen = true; }
    /// The folder resolveExportDir answers (default: a folder under the test's temp location).
    void setExportDir(const QString &dir) { m_exportDir = dir; }

    // What happened.
    const QStringList &calls() const { return m_calls; }
    const QList<Notice> &notices() const { return m_notices; }
    QStringList noticeTexts() const;
    const QList<ConfirmRequest> &confirmRequests() const { return m_confirmRequests; }
    QStringList openedFiles() const { return m_opened; }
    QStringList printedFiles() const { return m_printed; }
    QStringList shownInFolder() const { return m_shownInFolder; }
    /// Whether any picker or confirmation was asked.
    bool promptsShown() const { return m_prompts > 0; }
    /// Whether every scripted answer was used.
    bool allAnswersUsed() const;

    QCoro::Task<std::optional<QString>> openFileDialog(QWidget *parent, QString initialFolder,
                                                        QString filter) override;
    QCoro::Task<std::optional<QString>> saveFileDialog(QWidget *parent, QString suggestedName,
                                                        QString initialFolder, QString filter) override;
    QCoro::Task<std::optional<QString>> pickFolderDialog(QWidget *parent, QString currentFolder) override;
    QCoro::Task<> openFolderSelect(QString file) override;
    QCoro::Task<> openFolder(QString folder) override;
    QCoro::Task<> openFile(QString pathOrLink) override;
    QCoro::Task<> tryPrintFile(QString file) override;
    QString resolveExportDir() override;
    void toast(QWidget *screen, const QString &text, const MessageOptions &options) override;
    void notice(QWidget *screen, const QString &text, const MessageOptions &options) override;
    QCoro::Task<bool> confirm(QWidget *parent, ConfirmRequest request) override;

private:
    std::optional<QString> nextPath(std::deque<std::optional<QString>> &queue, const char *what);
    void throwIfOpenFails();

    QStringList m_calls;
    QList<Notice> m_notices;
    QList<ConfirmRequest> m_confirmRequests;
    QStringList m_opened;
    QStringList m_printed;
    QStringList m_shownInFolder;
    std::deque<std::optional<QString>> m_openFiles;
    std::deque<std::optional<QString>> m_saveFiles;
    std::deque<std::optional<QString>> m_folders;
    std::deque<bool> m_confirms;
    QString m_exportDir;
    int m_prompts = 0;
    bool m_failNextOpen = false;
};

} // namespace lumedra::test
